/*
 * Builds a test bench for the remote link. A virtual clock drives a simulated black box on a
 * simulated USB bus, and the box passes the line on to a simulated communicator, while a
 * RemoteLink reports to a recording view and message presenter. Tests call startDialling or
 * connect, advance virtual time with runUntil, and inspect commands() and the recorded view state.
 */
#pragma once

// A BlackBox with a communicator behind its telephone line on a simulated USB bus,
// the remote link talking to it, and virtual time.

#include "app/LanguageTable.h"
#include "remote/RemoteLink.h"
#include "remote/RemoteView.h"
#include "sim/SimBlackBox.h"
#include "sim/SimFtdiApi.h"
#include "sim/SimRemoteCommunicator.h"
#include "sim/VirtualClock.h"
#include "support/RecordingMessagePresenter.h"

#include <QList>

// Stores what the link reports instead of drawing it; the lists keep every call in order and the
// counters tally how often each event came.
struct RecordingRemoteView : RemoteView {
    void showDialStep(int step) override { lastStep = step; }
    void setDialStatus(DialStatus status) override { statuses.append(status); }
    void setDialStatusText(const QString &text) override { statusText = text; }
    void traceReply(const QByteArray &reply, const QByteArray &) override { replies.append(reply); }
    void setBlackBoxCaption(const QString &serial) override { caption = serial; }
    void blackBoxSelected(const QString &serial) override { caption = serial; }
    void connectAbandoned() override { ++abandoned; }
    void remoteConnected() override { ++connected; }
    void remoteDisconnected() override { ++disconnected; }

    int lastStep = -1;
    QList<DialStatus> statuses;
    QString statusText;
    QList<QByteArray> replies;
    QString caption;
    int abandoned = 0;
    int connected = 0;
    int disconnected = 0;
};

struct RemoteRig {
    static constexpr Nanos minute = std::chrono::minutes(1);

    // Members are built in declaration order, so the clock, communicator, box, bus, texts,
    // presenter and view all exist before the link that is given them.
    explicit RemoteRig(CommLog *log = nullptr, SimKind model = SimKind::TkvC)
        : communicator(model), box(clock, communicator), link(bus, clock, messages, texts, log, &view)
    {
        // The first bus device has no box behind it; the second routes its traffic to box.
        bus.devices = {{"ZEDA-USB", "USB-LNK", nullptr}, {"QUE00042", "QUENTAmodul", &box}};
        communicator.parallelNumber = "3";
        communicator.password = "1234";
        // The dial parameters carry the communicator's own parallel number and password, with the
        // telephone number padded by spaces.
        dial.telephoneNumber = QStringLiteral(" 0123456 ");
        dial.parallelNumber = QStringLiteral("3");
        dial.password = QStringLiteral("1234");
    }

    // Connect menu, Select and the Connect button.
    void startDialling()
    {
        link.beginConnect();
        link.selectBlackBox(0);
        link.startDialling(dial);
    }
    bool runUntil(const std::function<bool()> &done, Nanos limit = minute) { return clock.runUntil(done, limit); }
    bool connect()
    {
        startDialling();
        // Waits up to ten virtual minutes for either remote mode or the end of dialling, then
        // succeeds only if remote mode was reached, so a dial that gives up and a timeout both
        // yield false.
        return runUntil([this] { return link.isRemoteMode() || !link.isDialling(); }, std::chrono::minutes(10))
            && link.isRemoteMode();
    }
    // The command lines the box has taken by now (those still on the line are not yet).
    const QByteArrayList &commands()
    {
        bus.settle();
        return box.commands;
    }
    int count(const QByteArray &command) { return int(commands().count(command)); }
    QString text(int key) const { return texts.text(QStringLiteral("Remote"), key); }
    // Example: failure(5) gives text 33, a space, then text 5 in single quotes.
    QString failure(int key) const { return text(33) + QStringLiteral(" '") + text(key) + u'\''; }

    VirtualClock clock;
    SimRemoteCommunicator communicator;
    SimBlackBox box;
    SimFtdiApi bus{clock};
    LanguageTable texts;
    RecordingMessagePresenter messages;
    RecordingRemoteView view;
    DialParameters dial;
    RemoteLink link;
};
