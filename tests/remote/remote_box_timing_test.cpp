// The remote engines against boxes of different timing. Every reply line is taken
// for the command it answers: a box whose "OK" is there before the program reads
// again loses nothing, two lines read together are two replies, and what the box
// sent before a command never counts as the command's reply.
#include "RemoteReadRig.h"
#include "RemoteWriteRig.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// How quickly the box answers a command.
struct BoxTiming {
    const char *name;
    bool atOnce;
};

const BoxTiming boxTimings[] = {
    // Its normal timing: a digit command is answered once its digits are played.
    {"AfterPlayingTheDigits", false},
    // Reached through its tty, or with the PC busy between sending and reading.
    {"AtOnce", true},
};

std::string timingName(const ::testing::TestParamInfo<BoxTiming> &info)
{
    return info.param.name;
}

// The cases print as their names.
template <typename Case>
void printName(const Case &c, std::ostream *os)
{
    *os << c.name;
}
void PrintTo(const BoxTiming &c, std::ostream *os)
{
    printName(c, os);
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each command of a report ("> " lines) with the reply reported next ("< " lines),
// both without their line ends; a command with no reply after it has an empty one.
QList<std::pair<QByteArray, QByteArray>> exchanges(const QByteArray &report)
{
    QList<std::pair<QByteArray, QByteArray>> pairs;
    for (const QByteArray &line : report.split('\n')) {
        const QByteArray entry = line.trimmed();
        if (entry.startsWith("> "))
            pairs.append({entry.mid(2), QByteArray()});
        else if (entry.startsWith("< ") && !pairs.isEmpty() && pairs.last().second.isEmpty())
            pairs.last().second = entry.mid(2);
    }
    return pairs;
}

class RemoteReadBoxTiming : public ::testing::TestWithParam<BoxTiming> {};

TEST_P(RemoteReadBoxTiming, ReadsAllThreePartsAskingForEachBlockOnce)
{
    RemoteReadRig rig;
    rig.box.answersAtOnce = GetParam().atOnce;
    ASSERT_TRUE(rig.start({true, true, true}));
    ASSERT_TRUE(rig.runToEnd(std::chrono::minutes(20)));

    EXPECT_TRUE(rig.readView.finished);
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.blockRequests(), (QByteArrayList{"10", "11", "12", "13", "14", "27", "15", "16", "17", "20", "21",
                                                   "22", "23", "24", "25", "26"}));
    EXPECT_EQ(rig.count("ATDE8**"), 16);
    EXPECT_EQ(rig.working, rig.communicator.memory);
    EXPECT_TRUE(rig.link.isConnected());

    const QByteArray report = fileText(rig.reportPath());
    EXPECT_FALSE(report.contains("repeat")) << report.toStdString();
    // The reply reported after each request and arming is the box's own "OK".
    for (const auto &[command, reply] : exchanges(report)) {
        if (command.startsWith("ATDE8*") || command == "AT@RECE") {
            EXPECT_EQ(reply, "OK") << command.constData();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, RemoteReadBoxTiming, ::testing::ValuesIn(boxTimings), timingName);

class RemoteWriteBoxTiming : public ::testing::TestWithParam<BoxTiming> {};

TEST_P(RemoteWriteBoxTiming, WritesAllSevenPagesSendingEachCodeOnce)
{
    RemoteWriteRig rig;
    rig.box.answersAtOnce = GetParam().atOnce;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runToEnd());

    EXPECT_TRUE(rig.writeView.finished);
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.writeView.pages, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    const QByteArrayList expected = allFixtureCommands(rig.model);
    EXPECT_EQ(rig.programmingCommands(), expected);
    EXPECT_EQ(rig.communicator.programmed.size(), expected.size());
    EXPECT_FALSE(rig.writeView.statuses.contains(WriteStatus::TimedOut));
    EXPECT_FALSE(rig.writeView.statuses.contains(WriteStatus::Refused));
    EXPECT_TRUE(rig.link.isConnected());

    const QByteArray report = rig.reportText();
    EXPECT_FALSE(report.contains("R E P E A T")) << report.toStdString();
    // The reply reported after each programming code and each arming is the box's
    // "OK" to it, never a line left from the code before.
    for (const auto &[command, reply] : exchanges(report)) {
        if (command.startsWith("ATDE") || command == "AT@RECE") {
            EXPECT_EQ(reply, "OK") << command.constData();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, RemoteWriteBoxTiming, ::testing::ValuesIn(boxTimings), timingName);

// A line the box sent before a command (a late answer, line noise) is dropped when
// the command goes; it is not the command's reply.
struct StaleCase {
    const char *name;
    QByteArray stale;
    // Runs the engine with the stale line arriving just before the command; returns
    // how often the command went out, and the messages shown.
    std::function<int(const QByteArray &, QStringList &)> run;
};

int staleBeforeDialStep(const QByteArray &stale, QStringList &messages)
{
    RemoteRig rig;
    rig.startDialling();
    EXPECT_TRUE(rig.runUntil([&] { return rig.commands().contains("ATDE0123456"); }));
    // In the wait after the dialling step was answered, before step 5 goes.
    rig.clock.schedule(rig.clock.now() + milliseconds(1700), [&] { rig.box.inject(stale); });
    EXPECT_TRUE(rig.runUntil([&] { return rig.link.isRemoteMode(); }));
    messages = rig.messages.messages;
    return rig.count("ATDE3B");
}

int staleBeforeKeepAlive(const QByteArray &stale, QStringList &messages)
{
    RemoteRig rig;
    EXPECT_TRUE(rig.connect());
    EXPECT_TRUE(rig.runUntil([&] { return rig.link.isIdle(); }));
    const qsizetype before = rig.commands().size();
    // In the idle period, before the next "8A" goes.
    rig.box.inject(stale);
    EXPECT_TRUE(rig.runUntil([&] { return !rig.link.isIdle(); }));
    EXPECT_TRUE(rig.runUntil([&] { return rig.link.isIdle(); }));
    messages = rig.messages.messages;
    return int(rig.commands().mid(before).count("ATDE8A"));
}

int staleBeforePage(const QByteArray &stale, QStringList &messages)
{
    RemoteWriteRig rig;
    // In the pause before the page's first code.
    rig.writeView.onPage = [&](int) { rig.box.inject(stale); };
    EXPECT_TRUE(rig.start(WritePageChoice::only({WritePageId::Lift})));
    EXPECT_TRUE(rig.runToEnd());
    EXPECT_TRUE(rig.writeView.finished);
    EXPECT_FALSE(rig.writeView.statuses.contains(WriteStatus::Refused));
    messages = rig.messages.messages;
    return int(rig.programmingCommands().count("ATDE312"));
}

int staleBeforeBlockRequest(const QByteArray &stale, QStringList &messages)
{
    RemoteReadRig rig;
    // In the pause between the first block and the request for the second.
    rig.readView.onBlockCounter = [&](int count) {
        if (count == 1)
            rig.box.inject(stale);
    };
    EXPECT_TRUE(rig.start({false, false, true}));
    EXPECT_TRUE(rig.runToEnd());
    EXPECT_TRUE(rig.readView.finished);
    EXPECT_EQ(rig.working.mid(176, 64), rig.communicator.memory.mid(176, 64));
    messages = rig.messages.messages;
    return int(rig.blockRequests().count("24"));
}

void PrintTo(const StaleCase &c, std::ostream *os)
{
    printName(c, os);
}

class StaleInput : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleInput, BeforeACommandIsNotItsReply)
{
    const StaleCase &c = GetParam();
    QStringList messages;
    EXPECT_EQ(c.run(c.stale, messages), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Engines, StaleInput,
    ::testing::Values(StaleCase{"ErrBeforeADialStep", "ERR\r\n", staleBeforeDialStep},
                      StaleCase{"ErrBeforeAKeepAlive", "ERR\r\n", staleBeforeKeepAlive},
                      StaleCase{"ErrBeforeAPage", "ERR\r\n", staleBeforePage},
                      StaleCase{"FullBeforeABlockRequest", "FULL\r\n", staleBeforeBlockRequest}),
    [](const auto &info) { return std::string(info.param.name); });

// The box does not answer "AT@NORM" itself; the lines come in the pieces given,
// 100 ms apart, beginning just after the command went.
struct LinesCase {
    const char *name;
    QByteArrayList pieces;
};

void PrintTo(const LinesCase &c, std::ostream *os)
{
    printName(c, os);
}

class DiallingReplyLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(DiallingReplyLines, AreTakenOneByOneInTheirOrder)
{
    RemoteRig rig;
    rig.startDialling();
    ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains("AT@DEFAULT"); }));
    rig.box.faults.unanswered = 1;
    ASSERT_TRUE(rig.runUntil([&] { return rig.commands().contains("AT@NORM"); }));
    const Nanos sent = rig.clock.now();
    for (int i = 0; i < GetParam().pieces.size(); ++i) {
        const QByteArray piece = GetParam().pieces[i];
        rig.clock.schedule(sent + milliseconds(10 + 100 * i), [&rig, piece] { rig.box.inject(piece); });
    }
    ASSERT_TRUE(rig.runUntil([&] { return rig.link.isRemoteMode(); }));

    // The wrong line first, then the "OK" that lets the dialling go on.
    ASSERT_GE(rig.view.replies.size(), 4);
    EXPECT_EQ(rig.view.replies.mid(0, 4), (QList<QByteArray>{"RESET", "OK", "XX", "OK"}));
    EXPECT_EQ(rig.count("AT@NORM"), 1);
    EXPECT_FALSE(rig.view.statuses.contains(DialStatus::TimedOut));
    EXPECT_TRUE(rig.messages.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, DiallingReplyLines,
    ::testing::Values(LinesCase{"TwoLinesInOneRead", {"XX\r\nOK\r\n"}},
                      LinesCase{"TheSecondLineInPieces", {"XX\r\nO", "K\r\n"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RemoteWriteReplyLines, TheCodesOkIsItsReplyWhenAnotherLineFollowsItInTheSameRead)
{
    RemoteWriteRig rig;
    rig.box.answersAtOnce = true;
    // The page's first code goes 1300 ms after the page starts; its "OK" is there as
    // soon as the command line has arrived, and another line comes 1 ms after it,
    // before the write reads.
    std::function<void()> injectOnceTaken = [&] {
        if (rig.commands().contains("ATDE312"))
            rig.clock.schedule(rig.clock.now() + milliseconds(1), [&rig] { rig.box.inject("XX\r\n"); });
        else
            rig.clock.schedule(rig.clock.now() + milliseconds(1), injectOnceTaken);
    };
    rig.writeView.onPage = [&](int) { rig.clock.schedule(rig.clock.now() + milliseconds(1290), injectOnceTaken); };
    ASSERT_TRUE(rig.start(WritePageChoice::only({WritePageId::Lift})));
    ASSERT_TRUE(rig.runToEnd());

    EXPECT_TRUE(rig.writeView.finished);
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.programmingCommands(), fixtureCommands(CommunicatorModel::TkvC)[4]);
    EXPECT_FALSE(rig.writeView.statuses.contains(WriteStatus::TimedOut));
    const auto pairs = exchanges(rig.reportText());
    ASSERT_FALSE(pairs.isEmpty());
    EXPECT_EQ(pairs.first(), (std::pair<QByteArray, QByteArray>{"ATDE312", "OK"}));
}

// A step that resumes after a wait sends nothing when its exchange ended meanwhile.
struct EndedCase {
    const char *name;
    // Runs the engine, ending the connection inside one of its waits; returns the
    // commands the box got from the end on.
    std::function<QByteArrayList()> run;
};

QByteArrayList commandsFrom(RemoteRig &rig, qsizetype from)
{
    return rig.commands().mid(from);
}

QByteArrayList endedInTheDialWait()
{
    RemoteRig rig;
    rig.startDialling();
    EXPECT_TRUE(rig.runUntil([&] { return rig.commands().contains("ATDE0123456"); }));
    qsizetype from = 0;
    rig.clock.schedule(rig.clock.now() + milliseconds(1500), [&] {
        from = rig.commands().size();
        rig.link.hangUpOnExit();
    });
    rig.clock.advanceBy(seconds(60));
    return commandsFrom(rig, from);
}

QByteArrayList endedInTheKeepAlivesWait()
{
    RemoteRig rig;
    EXPECT_TRUE(rig.connect());
    // The keep-alive's "ATDE8A" has reached the box; its answer comes after the two
    // digits, then "AT@RECE" and its "OK", then the 500 ms before "AT@RECN": 450 ms on
    // is inside that wait.
    EXPECT_TRUE(rig.runUntil([&] { return rig.commands().size() == DialStep::Count + 1; }));
    qsizetype from = 0;
    rig.clock.schedule(rig.clock.now() + milliseconds(450), [&] {
        from = rig.commands().size();
        rig.link.hangUpOnExit();
    });
    rig.clock.advanceBy(seconds(60));
    return commandsFrom(rig, from);
}

QByteArrayList endedInTheReadsWait()
{
    RemoteReadRig rig;
    qsizetype from = 0;
    // In the pause before the second block's request.
    rig.readView.onBlockCounter = [&](int count) {
        if (count != 1)
            return;
        rig.clock.schedule(rig.clock.now() + milliseconds(500), [&] {
            from = rig.commands().size();
            rig.link.remoteDisconnect();
        });
    };
    EXPECT_TRUE(rig.start({false, false, true}));
    rig.clock.advanceBy(std::chrono::minutes(1));
    EXPECT_EQ(rig.read.state(), RemoteRead::State::Closed);
    EXPECT_FALSE(rig.readView.finished);
    EXPECT_FALSE(rig.link.isTimerActive());
    return commandsFrom(rig, from);
}

QByteArrayList endedInTheWritesWait()
{
    RemoteWriteRig rig;
    qsizetype from = 0;
    // In the pause before the page's first code.
    rig.writeView.onPage = [&](int) {
        rig.clock.schedule(rig.clock.now() + milliseconds(500), [&] {
            from = rig.commands().size();
            rig.link.remoteDisconnect();
        });
    };
    EXPECT_TRUE(rig.start(WritePageChoice::only({WritePageId::Lift})));
    rig.clock.advanceBy(std::chrono::minutes(1));
    EXPECT_EQ(rig.write.state(), RemoteWrite::State::Closed);
    EXPECT_FALSE(rig.writeView.finished);
    EXPECT_FALSE(rig.link.isTimerActive());
    return commandsFrom(rig, from);
}

void PrintTo(const EndedCase &c, std::ostream *os)
{
    printName(c, os);
}

class EndedMeanwhile : public ::testing::TestWithParam<EndedCase> {};

TEST_P(EndedMeanwhile, NothingIsSentAfterTheHangUp)
{
    EXPECT_EQ(GetParam().run(), (QByteArrayList{"ATDE9", "ATDE9", "ATH", "AT@BASIC"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, EndedMeanwhile,
                         ::testing::Values(EndedCase{"Dialling", endedInTheDialWait},
                                           EndedCase{"KeepAlive", endedInTheKeepAlivesWait},
                                           EndedCase{"Read", endedInTheReadsWait},
                                           EndedCase{"Write", endedInTheWritesWait}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
