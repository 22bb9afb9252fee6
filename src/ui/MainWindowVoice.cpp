// The main window's voice and audio commands: the voice messages of a TKV-C3 or a
// voice module, the older voice module's window, the tone samples.

#include "ui/MainWindow.h"

#include "ui/AppState.h"
#include "ui/LegacyTalkerDialog.h"
#include "ui/ToneSamplesDialog.h"
#include "ui/VoiceMessagesDialog.h"

#include "app/MessagePresenter.h"
#include "link/LinkPort.h"
#include "protocol/CommandExchange.h"

#include <QAction>

namespace {

const QString talkerType = QStringLiteral("Talker");

// A device answers an identification within some 40 ms (34 bytes at most, at 9600
// baud); one that has not answered this long after the poll stopped will not.
constexpr Millis identificationReplyWait{200};
// Only a safety net: a read or write ends by its own time-out long before.
constexpr Nanos transferWaitLimit = std::chrono::minutes(2);

}  // namespace

// A TKV-C3 keeps voice messages of its own; the older communicators do not.
bool MainWindow::voiceUploadPossible() const
{
    return state_.linkReady() && state_.deviceInfo().deviceType == QLatin1String("Alarm")
           && state_.model() == CommunicatorModel::TkvC3;
}

void MainWindow::waitForExchangeIdle()
{
    Clock &clock = state_.clock();
    stopDevicePoll();
    clock.wait(Millis(50));
    // A read or write ends by itself, by its time-out at the latest.
    const Nanos start = clock.now();
    while (const CommandExchange *exchange = state_.exchange()) {
        if (exchange->isIdle() || clock.now() - start > transferWaitLimit)
            break;
        clock.wait(Millis(10));
    }
    // Its end starts the device poll again.
    stopDevicePoll();
    const Nanos asked = clock.now();
    while (const CommandExchange *exchange = state_.exchange()) {
        if (!exchange->isActive() || clock.now() - asked > identificationReplyWait)
            break;
        clock.wait(Millis(10));
    }
    const CommandExchange *exchange = state_.exchange();
    LinkPort *link = state_.link();
    if (!exchange || !link || !exchange->isIdle() || !exchange->isActive())
        return;
    // The device is silent. Left waiting, the identification would run into its
    // time-out under the window that follows, show its message and start the device
    // poll again there. Released, the cable ends it at the exchange's next tick, without
    // a word; a COM-port cable is then taken again for that window.
    link->close();
    const Nanos released = clock.now();
    while (state_.exchange() == exchange && exchange->isActive() && clock.now() - released < identificationReplyWait)
        clock.wait(Millis(2));
    if (!link->isPolled())
        link->open();
}

void MainWindow::runVoiceWindow(QDialog &dialog)
{
    execDialog(dialog);
    setShellMenusEnabled(true);
    startDevicePoll();
}

void MainWindow::openVoiceMessages()
{
    if (!voiceUploadPossible() || !state_.link())
        return;
    stopDevicePoll();
    waitForExchangeIdle();
    VoiceMessagesDialog dialog(state_, VoiceDevice::Communicator, this);
    runVoiceWindow(dialog);
}

void MainWindow::openTalker()
{
    if (!state_.link() || !state_.linkReady() || state_.deviceInfo().deviceType != talkerType)
        return;
    stopDevicePoll();
    waitForExchangeIdle();
    if (state_.model() != CommunicatorModel::TkvC) {
        VoiceMessagesDialog dialog(state_, VoiceDevice::Module, this);
        runVoiceWindow(dialog);
    } else {
        LegacyTalkerDialog dialog(state_, this);
        runVoiceWindow(dialog);
    }
}

void MainWindow::openToneSamples()
{
    if (state_.soundOutputs.isEmpty()) {
        state_.messages().showMessage(state_.texts().text(QStringLiteral("Message"), 54));
        return;
    }
    ToneSamplesDialog dialog(state_, this);
    execDialog(dialog);
}
