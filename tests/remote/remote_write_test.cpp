/*
 * Drives RemoteWriteRig through remote writes of settings pages to the communicator. It checks the
 * commands sent, the pages the write view reports, the communicator's memory afterwards, the
 * report text, how single faults are recovered and how lasting faults end the write. The rig is
 * built for a model; start() takes a WritePageChoice (all pages by default) and runToEnd() plays
 * the exchange out. The writeView callbacks onPage and onStatus let a case inject a fault at a
 * chosen moment.
 */
#include "RemoteWriteRig.h"
#include "protocol/AlarmImageCodec.h"

#include <gtest/gtest.h>

namespace {

// Runs the full-write tests once per communicator model.
class RemoteWriteOfModel : public ::testing::TestWithParam<CommunicatorModel> {};

TEST_P(RemoteWriteOfModel, EveryPageGoesOnceAndTheCommunicatorKeepsTheValues)
{
    RemoteWriteRig rig(GetParam(), true);
    const QByteArray before = rig.communicator.memory;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_TRUE(rig.writeView.finished);
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();
    // All seven pages are reported in order, and the communicator programmed as many entries as
    // programming commands went out.
    EXPECT_EQ(rig.writeView.pages, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rig.communicator.programmed.size(), rig.programmingCommands().size());
    EXPECT_TRUE(rig.link.isConnected());

    // What the communicator now holds is what the program would write on the cable,
    // apart from the status values and the few settings the pages do not carry.
    ParameterStatus status;
    // The expected image is the encoding of the rig's set, with a default ParameterStatus, for the
    // rig's model.
    const QByteArray expected = encodeAlarmImage(rig.set, status, rig.model);
    QStringList differences;
    // Each differing byte is listed with its 1-based position, the new value, the value before the
    // write and the expected value, so a failure shows all mismatches at once.
    for (int i = 0; i < alarmImageLength; ++i)
        if (rig.communicator.memory[i] != expected[i])
            differences << QStringLiteral("%1: %2 (was %3) expected %4")
                               .arg(i + 1)
                               .arg(quint8(rig.communicator.memory[i]))
                               .arg(quint8(before[i]))
                               .arg(quint8(expected[i]));
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

TEST_P(RemoteWriteOfModel, SendsThePageTablesStringForString)
{
    RemoteWriteRig rig(GetParam());
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runToEnd());
    // The programming commands must equal the model's fixture commands, in order and string for
    // string.
    EXPECT_EQ(rig.programmingCommands(), allFixtureCommands(GetParam()));
    EXPECT_TRUE(rig.writeView.finished);
}

// Instances are named after the model with '-' removed, since gtest parameter names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Models, RemoteWriteOfModel,
                         ::testing::Values(CommunicatorModel::TkvC, CommunicatorModel::TkvC2),
                         [](const auto &info) { return modelName(info.param).remove(u'-').toStdString(); });

// The lift page alone; it is page 5 in the view and index 4 in the fixture command lists.
const WritePageChoice liftOnly = WritePageChoice::only({WritePageId::Lift});

// The lift page sends exactly its ten fixture commands. The progress maximum is ten, the view
// reports only page 5, and the write's timer is stopped afterwards.
TEST(RemoteWrite, OnlyTheLiftPageSendsItsTenCommandsAndCloses)
{
    RemoteWriteRig rig;
    ASSERT_TRUE(rig.start(liftOnly));
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_EQ(rig.programmingCommands(), fixtureCommands(CommunicatorModel::TkvC)[4]);
    EXPECT_TRUE(rig.writeView.finished);
    EXPECT_EQ(rig.writeView.pages, QList<int>{5});
    EXPECT_EQ(rig.writeView.progressMaximum, 10);
    EXPECT_FALSE(rig.write.isTimerActive());
}

// With every page unticked, start() still succeeds, but nothing is programmed, no message is
// posted and the link stays connected.
TEST(RemoteWrite, NoPageTickedClosesWithoutWriting)
{
    RemoteWriteRig rig;
    WritePageChoice none;
    none.pages.fill(false);
    ASSERT_TRUE(rig.start(none));
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_TRUE(rig.programmingCommands().isEmpty());
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    EXPECT_TRUE(rig.link.isConnected());
}

// After splitting on '\n', each report line ends in '\r'. The report opens with the title and the
// connection header, then "START sequence", the first programming command ATDE312 and the AT@RECE
// and AT@RECN exchange. "< BOK" and ATDE301 must appear later, and "End of report " is the line
// before the final empty one.
TEST(RemoteWrite, ReportHoldsEveryExchange)
{
    RemoteWriteRig rig;
    ASSERT_TRUE(rig.start(liftOnly));
    ASSERT_TRUE(rig.runToEnd());
    const QList<QByteArray> lines = rig.reportText().split('\n');
    ASSERT_GT(lines.size(), 20);
    EXPECT_TRUE(lines[0].startsWith("Write report "));
    EXPECT_EQ(lines[1], "Communicator on telephone number :0123456  - number of communicator :3  - "
                        "normal connection\r");
    // Each command and reply with its own CR LF, so an empty line follows each.
    const QList<QByteArray> first{"START sequence\r", "\r", "> ATDE312\r", "\r", "< OK\r", "\r",
                                  "> AT@RECE\r",       "\r", "< OK\r",      "\r", "> AT@RECN\r", "\r"};
    EXPECT_EQ(lines.mid(2, first.size()), first);
    EXPECT_TRUE(lines.contains("< BOK\r"));
    EXPECT_TRUE(lines.contains("> ATDE301\r"));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("End of report ")) << lines[lines.size() - 2].toStdString();
}

// A recovery case: the fault to inject when the page starts, how many times the first command goes
// out, and a text the recovery must leave in the report.
struct RecoveryCase {
    const char *name;
    std::function<void(RemoteWriteRig &)> inject;
    int sendsOfFirst;      // how often the first command goes out
    const char *reported;  // a report line the recovery leaves (may be empty)
};

class RemoteWriteRecovers : public ::testing::TestWithParam<RecoveryCase> {};

// The fault is armed from onPage, so it strikes the page's first command. After recovery only that
// command may be repeated: what follows its copies must be the rest of the lift page, once each,
// and the page's value must land in memory.
TEST_P(RemoteWriteRecovers, FromOneFaultAndWritesThePage)
{
    const RecoveryCase &c = GetParam();
    RemoteWriteRig rig;
    rig.writeView.onPage = [&](int) { c.inject(rig); };
    ASSERT_TRUE(rig.start(liftOnly));
    ASSERT_TRUE(rig.runToEnd());

    EXPECT_TRUE(rig.writeView.finished);
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();
    const QByteArrayList expected = fixtureCommands(CommunicatorModel::TkvC)[4];
    const QByteArrayList sent = rig.programmingCommands();
    EXPECT_EQ(sent.count(expected[0]), c.sendsOfFirst);
    EXPECT_EQ(sent.mid(c.sendsOfFirst), expected.mid(1));
    EXPECT_EQ(quint8(rig.communicator.memory[64]), 4);  // blocking: the engineer's presence
    // An empty text skips the report check.
    if (*c.reported) {
        EXPECT_TRUE(rig.reportText().contains(c.reported)) << rig.reportText().toStdString();
    }
}

// An ERR reply, a lost answer or noisy digits (the last two reported as DTMF not received) make
// the first command go out twice. A late acknowledgement and a reply in pieces are waited for, so
// the command goes out once. A stray "X" with no reply after it is dropped at the time-out, and
// the command is sent again.
INSTANTIATE_TEST_SUITE_P(
    Faults, RemoteWriteRecovers,
    ::testing::Values(
        RecoveryCase{"Err", [](RemoteWriteRig &r) { r.box.faults.errReplies = 1; }, 2, "< ERR\r\n"},
        RecoveryCase{"LostB", [](RemoteWriteRig &r) { r.box.faults.lostAnswers = 1; }, 2,
                     "TX - RECN dtmf   not receive DTMF -  R E P E A T"},
        RecoveryCase{"LineNoise", [](RemoteWriteRig &r) { r.box.faults.noisyDigits = 1; }, 2,
                     "TX - RECN dtmf   not receive DTMF -  R E P E A T"},
        RecoveryCase{"LateB", [](RemoteWriteRig &r) { r.communicator.faults.lateAcknowledgements = 1; }, 1, ""},
        // A line that arrives in pieces is kept until it is complete...
        RecoveryCase{"ReplyInPieces", [](RemoteWriteRig &r) { r.box.faults.slowReplies = true; }, 1, ""},
        // ...but a piece that never ends does not stick to the reply after a time-out.
        RecoveryCase{"PieceOfALineThenNoReply",
                     [](RemoteWriteRig &r) {
                         r.box.faults.unanswered = 1;
                         r.box.inject("X");
                     },
                     2, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A limit case: the lasting fault, the single message the write must end with, and how many times
// ATDE312 is sent before the write gives up.
struct LimitCase {
    const char *name;
    std::function<void(RemoteWriteRig &)> inject;
    std::function<QString(RemoteWriteRig &)> message;
    int sendsOfFirst;
};

class RemoteWriteLimits : public ::testing::TestWithParam<LimitCase> {};

// runToEnd() is given an hour of clock time for the retries to run out. Afterwards the view is not
// finished, exactly the case's message is posted, the timer is stopped and the link is back in
// remote mode.
TEST_P(RemoteWriteLimits, EndTheWritingWithTheirMessage)
{
    const LimitCase &c = GetParam();
    RemoteWriteRig rig;
    rig.writeView.onPage = [&](int) { c.inject(rig); };
    ASSERT_TRUE(rig.start(liftOnly));
    ASSERT_TRUE(rig.runToEnd(std::chrono::hours(1)));
    EXPECT_FALSE(rig.writeView.finished);
    EXPECT_EQ(rig.messages.messages, QStringList{c.message(rig)});
    EXPECT_EQ(rig.programmingCommands().count("ATDE312"), c.sendsOfFirst);
    EXPECT_FALSE(rig.write.isTimerActive());
    // The keep-alive has the link again (or the box is gone).
    EXPECT_TRUE(rig.link.isRemoteMode());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RemoteWriteLimits,
    ::testing::Values(
        LimitCase{"ErrEveryTime", [](RemoteWriteRig &r) { r.box.faults.errReplies = -1; },
                  [](RemoteWriteRig &r) { return r.failure(43); }, 12},
        LimitCase{"SilentBox", [](RemoteWriteRig &r) { r.box.faults.silent = true; },
                  [](RemoteWriteRig &r) { return r.failure(44); }, 12},
        LimitCase{"NoBEver", [](RemoteWriteRig &r) { r.box.faults.lostAnswers = -1; },
                  [](RemoteWriteRig &r) { return r.text(35) + QStringLiteral("TX - max. repeat"); }, 3},
        LimitCase{"HungUp", [](RemoteWriteRig &r) { r.box.remoteHangUp(); },
                  [](RemoteWriteRig &r) { return r.text(35) + QStringLiteral("TX - max. repeat"); }, 3},
        LimitCase{"WrongReplies",
                  [](RemoteWriteRig &r) {
                      r.box.faults.silent = true;
                      const Nanos begin = r.clock.now() + std::chrono::seconds(3);
                      for (int i = 0; i < 15; ++i)
                          r.clock.schedule(begin + std::chrono::milliseconds(300) * i,
                                           [&r] { r.box.inject("XX\r\n"); });
                  },
                  [](RemoteWriteRig &r) {
                      return r.text(33) + QStringLiteral(" '") + r.text(41) + QStringLiteral(" ATDE312\r\n'");
                  },
                  1},
        LimitCase{"ReceiveNotAnswered",
                  [](RemoteWriteRig &r) {
                      r.writeView.onStatus = [&r](WriteStatus status) {
                          if (status == WriteStatus::Normal)
                              r.box.faults.silent = true;
                      };
                  },
                  [](RemoteWriteRig &r) { return r.text(35) + QStringLiteral("TX - RECE   not receive OK"); }, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A blocking polarity that also sends information is not written. ATDE342 is dropped from the lift
// page and byte 64 keeps its old value. The report names code 34 and its parameter, and one
// message, starting with entry 23 of the Extensions section, lists "34 Polarity of blocking".
TEST(RemoteWrite, BlockingWithInformationIsLeftOutAndTold)
{
    RemoteWriteRig rig;
    setChoice(rig.set, "blockingPolarity",
              "Blocking of dialing from Pushbutton 1 is done by opening the terminals + send info", rig.model);
    const quint8 blockingBefore = quint8(rig.communicator.memory[64]);
    ASSERT_TRUE(rig.start(liftOnly));
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_TRUE(rig.writeView.finished);
    QByteArrayList expected = fixtureCommands(CommunicatorModel::TkvC)[4];
    expected.removeAll("ATDE342");
    EXPECT_EQ(rig.programmingCommands(), expected);
    EXPECT_EQ(quint8(rig.communicator.memory[64]), blockingBefore);
    EXPECT_TRUE(rig.reportText().contains("Not written: code 34 (blockingPolarity), "));
    ASSERT_EQ(rig.messages.messages.size(), 1);
    EXPECT_TRUE(rig.messages.messages[0].startsWith(rig.texts.text(QStringLiteral("Extensions"), 23)));
    EXPECT_TRUE(rig.messages.messages[0].contains(QStringLiteral("34 Polarity of blocking")));
}

// Cancelling when page 6 starts does not close inside the callback, so the lift page (page 5) is
// complete: all its commands went out and bytes 64 to 73 changed. Bytes 240 to 250 keep their old
// values. The view does not finish, the link stays connected and the report is closed.
TEST(RemoteWrite, CancelBetweenPagesKeepsWhatWasWritten)
{
    RemoteWriteRig rig;
    rig.writeView.onPage = [&rig](int page) {
        if (page == 6) {
            rig.write.requestCancel();
            EXPECT_NE(rig.write.state(), RemoteWrite::State::Closed);
        }
    };
    const QByteArray before = rig.communicator.memory;
    ASSERT_TRUE(rig.start(WritePageChoice::only({WritePageId::Lift, WritePageId::Handsfree})));
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_FALSE(rig.writeView.finished);
    EXPECT_EQ(rig.programmingCommands(), fixtureCommands(CommunicatorModel::TkvC)[4]);
    EXPECT_NE(rig.communicator.memory.mid(64, 10), before.mid(64, 10));
    EXPECT_EQ(rig.communicator.memory.mid(240, 11), before.mid(240, 11));
    EXPECT_TRUE(rig.link.isConnected());
    EXPECT_TRUE(rig.reportText().contains("End of report "));
}

}  // namespace
