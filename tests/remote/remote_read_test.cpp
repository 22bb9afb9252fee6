/*
 * Drives RemoteReadRig through remote reads of the communicator's memory and checks what comes
 * out: the blocks requested in order, the read view's progress and decoded phases, the user
 * messages, the three images (working, fresh, previous), the decoded parameter set and the
 * exchange report written to disk. Each test builds its own rig, starts a read with start(), or
 * with connect() or connectAndRest() followed by beginRead(), may inject faults or view callbacks,
 * and lets runToEnd() play the exchange out. Block names are two characters, a bank digit then a
 * block digit, and each block fills 16 bytes of the image.
 */
#include "RemoteReadRig.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// One read-choice case: which phases are ticked, the blocks the read must request in order, the
// progress maximum the view must show and reach, and the phases the view reports as decoded, in
// order.
struct ChoiceCase {
    const char *name;
    ReadChoices choices;
    QByteArrayList blocks;  // "bank block", in reading order
    int maximum;
    QList<ReadPhase> decoded;
};

// Blocks of each phase in the order they are read; "27" closes the basic phase after "14". The
// order matters because blockRequests() is compared as a list.
const QByteArrayList BasicBlocks{"10", "11", "12", "13", "14", "27"};
const QByteArrayList EmergencyBlocks{"15", "16", "17", "20", "21", "22"};
const QByteArrayList OtherBlocks{"23", "24", "25", "26"};

class RemoteReadChoices : public ::testing::TestWithParam<ChoiceCase> {};

// After a full run, the requested blocks, the progress and the decoded phases must match the case,
// no message may be posted, and only the chosen blocks may change the working image.
TEST_P(RemoteReadChoices, ReadsTheChosenBlocksInOrderIntoTheImages)
{
    const ChoiceCase &c = GetParam();
    RemoteReadRig rig;
    ASSERT_TRUE(rig.start(c.choices));
    // Copy kept to prove the read never writes into the previous image.
    const QByteArray before = rig.previous;
    ASSERT_TRUE(rig.runToEnd());

    EXPECT_EQ(rig.blockRequests(), c.blocks);
    EXPECT_EQ(rig.readView.maximum_, c.maximum);
    EXPECT_EQ(rig.readView.progress, c.maximum);
    EXPECT_EQ(rig.readView.decoded, c.decoded);
    EXPECT_TRUE(rig.readView.finished);
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();

    // The read blocks come from the communicator; the others keep the previous image.
    QByteArray expected = rig.previous;
    // Builds the expected working image by starting from the previous image and overwriting the 16
    // bytes of each chosen block with the communicator's bytes, so every unchosen block must still
    // equal the previous image.
    for (const QByteArray &block : c.blocks) {
        // Both characters are digits, so subtracting '0' gives the bank and block numbers; "23"
        // becomes ReadBlock{2, 3}, whose bytes the other tests find at offset 176.
        const int offset = ReadBlock{block[0] - '0', block[1] - '0'}.imageOffset();
        expected.replace(offset, 16, rig.communicator.memory.mid(offset, 16));
    }
    EXPECT_EQ(rig.working, expected);
    // At the end the fresh image equals the working image.
    EXPECT_EQ(rig.fresh, rig.working);
    EXPECT_EQ(rig.previous, before);
    // Byte 15 of the previous image holds imageMarker; the marker test clears the same byte in the
    // communicator's memory to stop decoding.
    EXPECT_EQ(quint8(rig.previous[15]), imageMarker);
    // The keep-alive has the link again.
    EXPECT_TRUE(rig.link.isConnected());
}

// The naming lambda gives each instance the case's name, such as OnlyOther, in place of an index.
INSTANTIATE_TEST_SUITE_P(
    Choices, RemoteReadChoices,
    ::testing::Values(ChoiceCase{"All", {true, true, true}, BasicBlocks + EmergencyBlocks + OtherBlocks, 33,
                                 {ReadPhase::Basic, ReadPhase::Emergency, ReadPhase::Other}},
                      ChoiceCase{"OnlyOther", {false, false, true}, OtherBlocks, 9, {ReadPhase::Other}},
                      ChoiceCase{"BasicAndOther", {true, false, true}, BasicBlocks + OtherBlocks, 21,
                                 {ReadPhase::Basic, ReadPhase::Other}},
                      ChoiceCase{"OnlyEmergency", {false, true, false}, EmergencyBlocks, 13,
                                 {ReadPhase::Emergency}}),
    [](const auto &info) { return std::string(info.param.name); });

// start() without choices reads every phase, so the working image must equal the communicator's
// memory byte for byte, and the decoded set and status must equal a direct decodeAlarmImage of
// that memory for the TkvC model.
TEST(RemoteRead, FullReadDecodesTheCommunicatorsMemory)
{
    RemoteReadRig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_EQ(rig.working, rig.communicator.memory);
    ParameterSet expected;
    ParameterStatus expectedStatus;
    ASSERT_TRUE(decodeAlarmImage(rig.communicator.memory, CommunicatorModel::TkvC, expected, expectedStatus).ok());
    EXPECT_EQ(rig.set, expected);
    EXPECT_EQ(rig.status, expectedStatus);
}

// connect() leaves a keep-alive exchange in flight, since the link is not idle. beginRead() must
// wait for its reply instead of interleaving, and still request exactly the four other blocks into
// bytes 176 to 239 without any message.
TEST(RemoteRead, StartedWhileTheKeepAliveExchangesWaitsForItsReply)
{
    RemoteReadRig rig;
    ASSERT_TRUE(rig.connect());
    ASSERT_FALSE(rig.link.isIdle());
    ASSERT_TRUE(rig.beginRead({false, false, true}));
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_EQ(rig.blockRequests(), (QByteArrayList{"23", "24", "25", "26"}));
    EXPECT_EQ(rig.working.mid(176, 64), rig.communicator.memory.mid(176, 64));
    EXPECT_TRUE(rig.messages.messages.isEmpty()) << rig.messages.messages.join(u'|').toStdString();
}

// Zeroing byte 15 removes the marker. The basic blocks are still read, so the first 80 bytes
// match, but the read does not finish, it posts exactly one message and it leaves the parameter
// set as it was.
TEST(RemoteRead, AMemoryWithoutItsMarkerIsReadButNotDecoded)
{
    RemoteReadRig rig;
    rig.communicator.memory[15] = 0;
    const ParameterSet untouched = rig.set;
    ASSERT_TRUE(rig.start({true, false, false}));
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_FALSE(rig.readView.finished);
    EXPECT_EQ(rig.messages.messages.size(), 1);
    EXPECT_EQ(rig.set, untouched);
    EXPECT_EQ(rig.working.left(80), rig.communicator.memory.left(80));
}

// With no phase ticked, start() returns false, posts text 45 and sends no command, and the
// keep-alive link stays connected.
TEST(RemoteRead, WithoutAChoiceNothingIsSent)
{
    RemoteReadRig rig;
    ASSERT_TRUE(rig.connect());
    const qsizetype sent = rig.commands().size();
    EXPECT_FALSE(rig.read.start({false, false, false}, false));
    EXPECT_EQ(rig.messages.messages, QStringList{rig.text(45)});
    EXPECT_EQ(rig.commands().size(), sent);
    EXPECT_TRUE(rig.link.isConnected());
}

// A fault case: inject arms a single fault on the rig before the read begins.
struct FaultCase {
    const char *name;
    std::function<void(RemoteReadRig &)> inject;
    QByteArray note;  // the start of the re-request's note
};

class RemoteReadFaults : public ::testing::TestWithParam<FaultCase> {};

// connectAndRest() lets the link settle, so the fault hits the first request of the read; block 23
// must then be requested exactly twice and the image must still end up correct.
TEST_P(RemoteReadFaults, OneFaultCausesOneReRequestOfTheSameBlock)
{
    const FaultCase &c = GetParam();
    RemoteReadRig rig;
    ASSERT_TRUE(rig.connectAndRest());
    c.inject(rig);
    ASSERT_TRUE(rig.beginRead({false, false, true}));
    ASSERT_TRUE(rig.runToEnd());

    EXPECT_EQ(rig.blockRequests(), (QByteArrayList{"23", "23", "24", "25", "26"}));
    EXPECT_TRUE(rig.readView.finished);
    EXPECT_EQ(rig.working.mid(176, 64), rig.communicator.memory.mid(176, 64));

    QFile report(rig.reportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // Exactly one "repeat" note follows a "> ATDE8*23" line, and that note starts with the case's
    // text.
    EXPECT_EQ(text.count("> ATDE8*23\r\n   repeat"), 1);
    EXPECT_TRUE(text.contains("> ATDE8*23\r\n" + c.note)) << text.toStdString();
}

// Wrong checksums, short blocks and line noise each end in a checksum re-request, while a checksum
// that arrives late ends in a time-out re-request.
INSTANTIATE_TEST_SUITE_P(
    Faults, RemoteReadFaults,
    ::testing::Values(
        FaultCase{"WrongChecksum", [](RemoteReadRig &rig) { rig.communicator.faults.wrongChecksums = 1; },
                  "   repeat for checksum"},
        FaultCase{"ShortDigits", [](RemoteReadRig &rig) { rig.communicator.faults.shortBlocks = 1; },
                  "   repeat for checksum"},
        FaultCase{"LineNoise", [](RemoteReadRig &rig) { rig.box.faults.noisyAnswers = 1; },
                  "   repeat for checksum"},
        FaultCase{"NotAvailable", [](RemoteReadRig &rig) { rig.communicator.faults.lateChecksums = 1; },
                  "   repeat timeout"}),
    [](const auto &info) { return std::string(info.param.name); });

// The note must show the received checksum, then " <> ", then the computed one. The computed value
// is the sum of the 16 bytes of block 23 (offset 176) modulo 256, as two upper-case hex digits,
// and the rig's wrong checksum is one higher. For a sum of 0x1FF the note reads "repeat for
// checksum00 <> FF".
TEST(RemoteRead, ChecksumMismatchNamesBothChecksums)
{
    RemoteReadRig rig;
    rig.communicator.faults.wrongChecksums = 1;
    ASSERT_TRUE(rig.start({false, false, true}));
    ASSERT_TRUE(rig.runToEnd());
    int sum = 0;
    for (const char byte : rig.communicator.memory.mid(176, 16))
        sum += quint8(byte);
    const QByteArray computed = QByteArray::number(sum % 256, 16).toUpper().rightJustified(2, '0');
    const QByteArray received = QByteArray::number((sum + 1) % 256, 16).toUpper().rightJustified(2, '0');
    QFile report(rig.reportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("   repeat for checksum" + received + " <> " + computed + "\r\n"));
}

// Splitting on '\n' leaves a '\r' at the end of each line. The report opens with a title and the
// connection header, and lists each command ("> ") and reply ("< ") followed by an empty line,
// because the logged text carries its own CR LF before the report's. It ends with "End of report "
// and a final '\n', which leaves an empty last element.
TEST(RemoteRead, ReportHoldsEveryExchangeLine)
{
    RemoteReadRig rig;
    ASSERT_TRUE(rig.start({false, false, true}));
    ASSERT_TRUE(rig.runToEnd());
    QFile report(rig.reportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = report.readAll().split('\n');
    ASSERT_GT(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith("Read report "));
    EXPECT_EQ(lines[1], "Communicator on telephone number :0123456  - number of communicator :3  - "
                        "normal connection\r");
    // The request with its own CR LF, then the report's: an empty line follows.
    const QList<QByteArray> first{"> ATDE8*23\r", "\r", "< OK\r", "\r", "> AT@RECE\r", "\r", "< OK\r", "\r",
                                  "< FULL\r", "\r", "> AT@RECN\r", "\r"};
    EXPECT_EQ(lines.mid(2, first.size()), first);
    EXPECT_TRUE(lines.contains("> ATDE8**\r"));
    EXPECT_TRUE(lines.contains("   checksum\r"));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("End of report ")) << lines[lines.size() - 2].toStdString();
    EXPECT_TRUE(lines.last().isEmpty());
}

// The view's block counter calls back after each block, and cancelling at count 2 stops the read
// after blocks 10 and 11. Those 32 bytes are in the working and fresh images, but nothing is
// decoded and the set is unchanged. The read's timer is stopped, the link is back with the
// keep-alive and the report is closed.
TEST(RemoteRead, CancelMidPhaseKeepsTheValuesButNotTheImages)
{
    RemoteReadRig rig;
    const ParameterSet untouched = rig.set;
    rig.readView.onBlockCounter = [&rig](int count) {
        if (count == 2) {
            rig.read.requestCancel();
            // Inside a step the cancel waits for the step to unwind.
            EXPECT_NE(rig.read.state(), RemoteRead::State::Closed);
        }
    };
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_EQ(rig.blockRequests(), (QByteArrayList{"10", "11"}));
    EXPECT_FALSE(rig.readView.finished);
    EXPECT_TRUE(rig.readView.decoded.isEmpty());
    EXPECT_EQ(rig.set, untouched);
    EXPECT_EQ(rig.working.left(32), rig.communicator.memory.left(32));
    EXPECT_EQ(rig.fresh, rig.working);
    EXPECT_FALSE(rig.read.isTimerActive());
    EXPECT_TRUE(rig.link.isConnected());
    QFile report(rig.reportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("End of report "));
}

// A remote hang-up after the first block makes each request of block 11 time out and be repeated.
// After a minute of clock time the read is still waiting for data and has posted no message.
// Outside a step, requestCancel() closes at once and keeps block 10 in the image, and the report
// shows "repeat time" after the request for 11.
TEST(RemoteRead, HangUpMidReadRequestsTheBlockAgainUntilCancelled)
{
    RemoteReadRig rig;
    rig.readView.onBlockCounter = [&rig](int count) {
        if (count == 1)
            rig.box.remoteHangUp();
    };
    ASSERT_TRUE(rig.start());
    rig.clock.advanceBy(std::chrono::minutes(1));
    EXPECT_EQ(rig.read.state(), RemoteRead::State::WaitingForData);
    const QByteArrayList requests = rig.blockRequests();
    ASSERT_GE(requests.size(), 4);
    EXPECT_EQ(requests.mid(0, 4), (QByteArrayList{"10", "11", "11", "11"}));
    EXPECT_TRUE(rig.messages.messages.isEmpty());

    rig.read.requestCancel();
    EXPECT_EQ(rig.read.state(), RemoteRead::State::Closed);
    EXPECT_EQ(rig.working.left(16), rig.communicator.memory.left(16));
    QFile report(rig.reportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("> ATDE8*11\r\n   repeat time\r\n"));
}

// Fifteen "XX" lines arrive 200 ms apart, starting one second after the rest. The read must close
// with text 36 naming the AT@RECE step that expected OK, must not finish, and must hand the link
// back connected.
TEST(RemoteRead, MoreThanTenUnexpectedRepliesCloseTheReading)
{
    RemoteReadRig rig;
    ASSERT_TRUE(rig.connectAndRest());
    const Nanos begin = rig.clock.now() + std::chrono::seconds(1);
    for (int i = 0; i < 15; ++i)
        rig.clock.schedule(begin + std::chrono::milliseconds(200) * i, [&rig] { rig.box.inject("XX\r\n"); });
    ASSERT_TRUE(rig.beginRead());
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_EQ(rig.messages.messages, QStringList{rig.text(36) + QStringLiteral(" - 'RECE -> OK'")});
    EXPECT_FALSE(rig.readView.finished);
    EXPECT_TRUE(rig.link.isConnected());
}

// closeReport() after the first block stops the report: block 23 is logged, but 24 and the closing
// line are not, while the read itself still finishes.
TEST(RemoteRead, UntickingTheReportStopsReporting)
{
    RemoteReadRig rig;
    rig.readView.onBlockCounter = [&rig](int count) {
        if (count == 1)
            rig.read.closeReport();
    };
    ASSERT_TRUE(rig.start({false, false, true}));
    ASSERT_TRUE(rig.runToEnd());
    EXPECT_TRUE(rig.readView.finished);
    QFile report(rig.reportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.contains("> ATDE8*23\r\n"));
    EXPECT_FALSE(text.contains("ATDE8*24"));
    EXPECT_FALSE(text.contains("End of report"));
}

}  // namespace
