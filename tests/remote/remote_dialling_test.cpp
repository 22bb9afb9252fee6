/*
 * Tests the dialling handshake of the remote link against a simulated box and communicator that
 * run on a virtual clock. Each test builds a fresh RemoteRig, starts dialling or connects, and
 * lets `runUntil` or `advanceBy` move the clock until a condition holds. It then checks the
 * commands the box received, the view's statuses and counters, the messages shown and the link's
 * state. Faults are set in `rig.box.faults` or on `rig.communicator`, either before dialling or
 * once a given command has gone. The table-driven tests build a new rig per case under
 * SCOPED_TRACE, so no state carries from one case to the next.
 */
#include "RemoteRig.h"

#include "app/CommLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The commands of a clean connect in order; the last "ATDE8A" is the keep-alive's first command,
// sent after the handshake's own one, as the count in the fault test below also assumes.
const QByteArrayList FullHandshake = {"AT@RESET", "AT@DEFAULT", "AT@NORM",  "ATA",     "ATDE0123456",
                                      "ATDE3B",   "AT@RECE",    "AT@RECN",  "ATDE#1234", "ATDE8A",
                                      "AT@RECE",  "AT@RECN",    "ATDE8A"};

TEST(RemoteDialling, TheHandshakeReachesProgrammingModeAndStartsTheKeepAlive)
{
    RemoteRig rig;
    ASSERT_TRUE(rig.connect());
    // Waits for the keep-alive's first command so the comparison sees the whole list; the result
    // is not asserted because the EXPECT_EQ below reports any shortfall.
    rig.runUntil([&] { return rig.commands().size() == FullHandshake.size(); });
    EXPECT_EQ(rig.commands(), FullHandshake);
    EXPECT_EQ(rig.view.connected, 1);
    EXPECT_EQ(rig.view.statuses.last(), DialStatus::Connected);
    EXPECT_EQ(rig.view.statusText, rig.text(42));
    EXPECT_TRUE(rig.link.isConnected());
    EXPECT_FALSE(rig.link.isDialling());
    // Still 0 because a cycle is counted only when its idle period ends, and the first cycle has
    // only just begun.
    EXPECT_EQ(rig.link.keepAliveCycles(), 0);
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    EXPECT_EQ(rig.communicator.state(), SimRemoteCommunicator::State::Programming);
}

TEST(RemoteDialling, WaitsTheSetPausesWithLongerWaitsForGsm)
{
    for (const bool gsm : {false, true}) {
        SCOPED_TRACE(gsm);
        RemoteRig rig;
        rig.dial.gsm = gsm;
        rig.startDialling();
        // The dialling step's "OK" comes after its 7 digits; step 5 follows after
        // the dial wait and its own 2 s.
        ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains("ATDE0123456"); }));
        const Nanos dialled = rig.clock.now();
        ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains("ATDE3B"); }));
        const Nanos elapsed = rig.clock.now() - dialled;
        // Worked numbers: without GSM the gap is at least 700 + 1500 + 550 = 2750 ms, with GSM 700
        // + 5000 + 550 = 6250 ms, each with up to 90 ms of slack.
        const Nanos expected = std::chrono::milliseconds(700 + (gsm ? 5000 : 1500) + 550);
        EXPECT_GE(elapsed, expected);
        // The ticks, and the command lines' time on the cable.
        EXPECT_LE(elapsed, expected + std::chrono::milliseconds(90));
    }
}

TEST(RemoteDialling, PendingBytesBeforeTheResetLineDoNotStopIt)
{
    RemoteRig rig;
    rig.link.beginConnect();
    rig.link.selectBlackBox(0);
    // The noise reaches the opened box before dialling starts; the 20 ms lets it arrive before the
    // reset line is sent.
    rig.box.inject("noise");
    rig.clock.advanceBy(std::chrono::milliseconds(20));
    rig.link.startDialling(rig.dial);
    ASSERT_TRUE(rig.runUntil([&] { return rig.link.isRemoteMode(); }));
    // They came before the reset was sent: dropped, not part of its reply.
    EXPECT_EQ(rig.view.replies.first(), "RESET");
}

// Faults the exchange recovers from.
TEST(RemoteDialling, RecoversFromLineFaults)
{
    struct Case {
        const char *name;
        std::function<void(RemoteRig &)> inject;
        QByteArray repeated;  // the command sent twice because of the fault
    };
    // Each fault is set to fire once, so the exchange must resend one command and then finish
    // normally without any message.
    const Case cases[] = {
        {"a noisy parallel number is not answered", [](RemoteRig &r) { r.box.faults.noisyDigits = 1; }, "ATDE3B"},
        {"a lost \"B\" asks the communicator again", [](RemoteRig &r) { r.box.faults.lostAnswers = 1; },
         "ATDE8A"},
        {"one \"ERR\" resends the step", [](RemoteRig &r) { r.box.faults.errReplies = 1; }, "ATDE3B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RemoteRig rig;
        rig.startDialling();
        // Step 5 (select) for noise and "ERR"; the "B" for the lost answer.
        const QByteArray trigger = c.repeated == "ATDE8A" ? "ATDE#1234" : "ATDE0123456";
        ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains(trigger); }));
        c.inject(rig);
        ASSERT_TRUE(rig.runUntil([&] { return rig.link.isRemoteMode(); }, std::chrono::minutes(2)));
        rig.clock.advanceBy(std::chrono::milliseconds(20));  // the keep-alive's first command on its way
        // Worked numbers: "ATDE3B" is expected twice (sent plus resent); "ATDE8A" is expected
        // three times (the handshake's, its resend and the keep-alive's first).
        EXPECT_EQ(rig.count(c.repeated), 2 + (c.repeated == "ATDE8A" ? 1 : 0));  // + the keep-alive's
        EXPECT_TRUE(rig.messages.messages.isEmpty());
    }
}

// Every limit of the dialling ends it with its message.
TEST(RemoteDialling, EachLimitEndsTheAttemptWithItsMessage)
{
    struct Case {
        const char *name;
        QByteArray faultAfter;  // the fault begins once this command was sent
        std::function<void(RemoteRig &)> inject;
        std::function<QString(const RemoteRig &)> message;
        QByteArray counted;
        int sent;
        // `sent` is how often `counted` went out before dialling stopped; it is counted before
        // finishConnectDialog adds anything.
        bool abandoned;  // ended as by the first Cancel (else by the disconnect)
    };
    const Case cases[] = {
        {"silence: 10 resends after time-outs", {}, [](RemoteRig &r) { r.box.faults.silent = true; },
         [](const RemoteRig &r) { return r.failure(44); }, "AT@RESET", 12, false},
        {"\"ERR\" more than 10 times", {}, [](RemoteRig &r) { r.box.faults.errReplies = -1; },
         [](const RemoteRig &r) { return r.failure(43); }, "AT@RESET", 12, false},
        {"wrong replies more than 10 times", "AT@RESET", [](RemoteRig &r) {
             // The box stays silent, and 11 "NO" lines arrive 5200 ms apart after "AT@RESET" went,
             // one more than the 10 wrong replies allowed to "AT@DEFAULT".
             r.box.faults.silent = true;
             for (int i = 1; i <= 11; ++i)
                 r.clock.schedule(r.clock.now() + std::chrono::milliseconds(5200 * i), [&r] { r.box.inject("NO\r\n"); });
         },
         [](const RemoteRig &r) { return r.text(33) + " '" + r.text(41) + "AT@DEFAULT\r\n'"; }, "AT@DEFAULT", 11,
         false},
        {"the communicator never answers \"A\"", {}, [](RemoteRig &r) { r.communicator.parallelNumber = "7"; },
         [](const RemoteRig &r) { return r.text(33) + "'B -> A'"; }, "ATDE3B", 40, true},
        {"a wrong password never gets a \"B\"", {}, [](RemoteRig &r) { r.communicator.password = "4321"; },
         [](const RemoteRig &r) { return r.text(33) + "'8A -> B'"; }, "ATDE8A", 40, true},
        {"the far end hangs up", "ATDE#1234", [](RemoteRig &r) { r.box.remoteHangUp(); },
         [](const RemoteRig &r) { return r.text(33) + "'8A -> B'"; }, "ATDE8A", 40, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RemoteRig rig;
        // Cases with no `faultAfter` are faulty from the start; the others inject only once that
        // command is in the log.
        if (c.faultAfter.isEmpty())
            c.inject(rig);
        rig.startDialling();
        if (!c.faultAfter.isEmpty()) {
            ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains(c.faultAfter); }));
            c.inject(rig);
        }
        // Up to 15 virtual minutes, enough for the 40 tries of the slowest cases.
        ASSERT_TRUE(rig.runUntil([&] { return !rig.link.isDialling(); }, std::chrono::minutes(15)));
        EXPECT_EQ(rig.messages.messages, QStringList{c.message(rig)});
        EXPECT_EQ(rig.count(c.counted), c.sent);
        EXPECT_FALSE(rig.link.isTimerActive());
        EXPECT_FALSE(rig.link.isRemoteMode());
        // Exactly one of the two view counters rises, depending on which way the attempt ended.
        EXPECT_EQ(rig.view.abandoned, c.abandoned ? 1 : 0);
        EXPECT_EQ(rig.view.disconnected, c.abandoned ? 0 : 1);
        // The first Cancel releases the box, so the dialog's end reports no box.
        rig.link.finishConnectDialog();
        EXPECT_EQ(rig.messages.messages.size(), c.abandoned ? 2 : 1);
        // However it ended, the last four commands are the same hang-up sequence.
        EXPECT_EQ(rig.commands().mid(rig.commands().size() - 4),
                  QByteArrayList({"ATDE9", "ATDE9", "ATH", "AT@BASIC"}));
    }
}

TEST(RemoteDialling, AFloodWithoutLineEndIsAWrongReplyNotAGrowingBuffer)
{
    RemoteRig rig;
    rig.startDialling();
    ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains("AT@RESET"); }));
    rig.box.faults.silent = true;
    int floods = 0;
    std::function<void()> flood = [&] {
        // 100 bytes with no line end every 150 ms while still dialling, so the box's buffer would
        // grow without bound if it were never cut.
        rig.box.inject(QByteArray(100, 'x'));
        ++floods;
        if (rig.link.isDialling())
            rig.clock.schedule(rig.clock.now() + std::chrono::milliseconds(150), flood);
    };
    // The flood starts only once the reset was answered and step 1 is running, so it counts as
    // wrong replies to "AT@DEFAULT".
    ASSERT_TRUE(rig.runUntil([&] { return rig.link.step() == 1; }));
    flood();
    size_t longest = 0;
    ASSERT_TRUE(rig.runUntil([&] {
        // Sampled at every check of the run, so the largest length the receive buffer ever held is
        // recorded.
        longest = std::max(longest, size_t(rig.link.receiveBuffer().text().size()));
        return !rig.link.isDialling();
    }));
    // At most one flood piece beyond ReplyBuffer::MaxLength, so the buffer is cut at its limit
    // instead of growing.
    EXPECT_LE(longest, size_t(ReplyBuffer::MaxLength + 100));
    EXPECT_EQ(rig.messages.messages, QStringList{rig.text(33) + " '" + rig.text(41) + "AT@DEFAULT\r\n'"});
}

TEST(RemoteDialling, ACancelDuringAPauseActsWhenTheStepHasUnwound)
{
    RemoteRig rig;
    rig.startDialling();
    ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains("ATDE0123456"); }));
    bool hungUpAtOnce = true;
    // Inside the wait after dialling.
    rig.clock.schedule(rig.clock.now() + std::chrono::milliseconds(1500), [&] {
        rig.link.requestCancel();
        // Records whether "ATH" went out inside the cancel call; it must not, because the cancel
        // waits until the paused step returns.
        hungUpAtOnce = rig.commands().contains("ATH");
    });
    ASSERT_TRUE(rig.runUntil([&] { return !rig.link.isDialling(); }));
    EXPECT_FALSE(hungUpAtOnce);
    EXPECT_FALSE(rig.commands().contains("ATDE3B"));
    // The five commands up to dialling are followed only by the hang-up; step 5 never goes.
    EXPECT_EQ(rig.commands().mid(5), QByteArrayList({"ATDE9", "ATDE9", "ATH", "AT@BASIC"}));
    EXPECT_EQ(rig.view.abandoned, 1);
    EXPECT_FALSE(rig.link.isTimerActive());
    EXPECT_TRUE(rig.link.blackBox().isOpen());  // the second Cancel keeps the box open
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    // Nothing more happens afterwards.
    rig.clock.advanceBy(std::chrono::seconds(30));
    // 9 = the 5 dialling commands plus the 4 of the hang-up: nothing is sent in the 30 s after.
    EXPECT_EQ(rig.commands().size(), 9);
}

TEST(RemoteDialling, ConnectRefusesWithoutABoxAndReportsAFailedOpen)
{
    RemoteRig rig;
    rig.bus.devices = {{"ZEDA-USB", "USB-LNK", nullptr}};
    // With no matching device listed, beginConnect refuses and shows one message.
    EXPECT_FALSE(rig.link.beginConnect());
    EXPECT_EQ(rig.messages.messages, QStringList{rig.text(31)});

    rig.messages.messages.clear();
    rig.bus.devices = {{"QUE9", "QUENTAmodul", nullptr}};  // listed, cannot be opened
    ASSERT_TRUE(rig.link.beginConnect());
    // This device is listed, so the dialog begins, but opening it fails with a message that names
    // it.
    EXPECT_FALSE(rig.link.selectBlackBox(0));
    EXPECT_EQ(rig.messages.messages, QStringList{rig.text(39) + " QUE9 " + rig.text(38)});
    EXPECT_EQ(rig.view.caption, "QUE9");
    rig.link.finishConnectDialog();
    EXPECT_EQ(rig.messages.messages.last(), rig.text(32));
}

TEST(RemoteDialling, LogsSendsRepliesAndTheConnection)
{
    QTemporaryDir folder;
    RecordingMessagePresenter logMessages;
    // The log writes to a file in a temporary folder that is removed with `folder`.
    CommLog log(folder.filePath("LOG_comm_file.TXT"), &logMessages);
    log.begin(QStringLiteral("test"));
    RemoteRig rig(&log);
    ASSERT_TRUE(rig.connect());
    rig.link.remoteDisconnect();
    // The log is stopped before the file is read, so its closing banner is expected to be there.
    log.stop();
    QFile file(log.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Each fragment is looked for with `contains`, so times and the lines between fragments may
    // vary.
    for (const QByteArray &expected :
         {QByteArray(">>> Remote programing <<<\r\n"), QByteArray("- connected BlackBox -  > in time: "),
          QByteArray("    > 0 send: AT@RESET\r\n        /"), QByteArray("dial:  0123456 \r\n"),
          QByteArray("    > 0 receive: RESET\r\n         /"), QByteArray("    > 7 receive: AOK\r\n         /"),
          QByteArray("Connect to communicator remote\r\n  \r\n"), QByteArray("disconnect Blackbox: "),
          QByteArray(">>> Remote programing ended <<<\r\n")})
        EXPECT_TRUE(text.contains(expected)) << expected.constData();
}

}  // namespace
