/*
 * Tests CommandExchange through an ExchangeRig, which connects it to a simulated device and cable,
 * a virtual clock, a client, a view and a message recorder. Each test starts a read, a write or an
 * identification and runs the rig until it is idle. It then checks the bytes the device received,
 * the blocks handed to the client, the last result, the progress values, the messages and the log
 * lines. Parameterized suites repeat the cases over cables, device kinds and block lengths. Fault
 * settings on the simulated device produce long, short, silent, refusing or vanishing replies.
 */
#include "app/CommLog.h"
#include "support/ExchangeRig.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exact text expected after every time-out and every lost link.
const QString kTimeoutMessage = QStringLiteral("Communication error - Lift intercom is not connected");

// Maps a simulated kind to the device type string the exchange takes. Every communicator kind
// falls to "Alarm".
QString deviceTypeOf(SimKind kind)
{
    switch (kind) {
    case SimKind::Option: return QStringLiteral("Option");
    case SimKind::Switch: return QStringLiteral("Switch");
    default: return QStringLiteral("Alarm");
    }
}

// Identification flags with just the given model selected.
ModelFlags flagsFor(CommunicatorModel model)
{
    ModelFlags flags;
    flags.select(model);
    return flags;
}

} // namespace

class CommandExchangeRead : public ::testing::TestWithParam<RigCable> {};

TEST_P(CommandExchangeRead, BlockInPiecesAdvancesProgressAndDecodesOnceWhole)
{
    ExchangeRig rig(SimKind::TkvC2, GetParam());
    // Cables other than the USB one get 64-byte pieces, so the block arrives over several ticks.
    if (GetParam() != RigCable::Usb)
        rig.raw().setPieceSize(64);  // the chip hands over packets of its own
    rig.exchange.readParameters(QStringLiteral("Alarm"));
    ASSERT_TRUE(rig.runToIdle());

    ASSERT_EQ(rig.client.blocks.size(), 1);
    // The block arrives once, equal to the device memory byte for byte, and the request sent was
    // "RP".
    EXPECT_EQ(rig.client.blocks.front(), rig.device().memory());
    EXPECT_EQ(rig.exchange.lastResult(), ExchangeResult::Completed);
    EXPECT_EQ(rig.device().received, QByteArray("RP"));
    EXPECT_TRUE(rig.messages.messages.isEmpty());

    // Starts at 1, moves by 50 for every tick that sees part of the block, then full.
    const QList<int> &p = rig.view.progress;
    ASSERT_GE(p.size(), 4);
    EXPECT_EQ(p.front(), 1);
    // 250 marks the full bar. An index above 1 means at least one partial step happened between
    // the start and full.
    const int full = int(p.indexOf(250));
    ASSERT_GT(full, 1);
    for (int i = 1; i < full; ++i)
        EXPECT_EQ(p[i], p[i - 1] + 50) << "step " << i;
    EXPECT_EQ(p.back(), 1);  // reset when the bar is hidden
    EXPECT_TRUE(rig.view.menusEnabled);
    EXPECT_FALSE(rig.view.progressVisible);
    // The device poll resumes after the transfer.
    EXPECT_TRUE(rig.view.devicePollRunning);
}

std::string cableName(RigCable cable)
{
    switch (cable) {
    case RigCable::Usb: return "UsbCable";
    case RigCable::RawUsb: return "RawPolled";
    case RigCable::RawCom: return "ComPort";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(Cables, CommandExchangeRead,
                         ::testing::Values(RigCable::Usb, RigCable::RawUsb, RigCable::RawCom),
                         [](const auto &info) { return cableName(info.param); });

struct BlockCase {
    SimKind kind;
    int length;
};

class CommandExchangeBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CommandExchangeBlocks, ReadThenWriteLeavesTheDeviceUnchanged)
{
    const auto [kind, length] = GetParam();
    ExchangeRig rig(kind);
    const QByteArray original = rig.device().memory();
    rig.exchange.readParameters(deviceTypeOf(kind));
    ASSERT_TRUE(rig.runToIdle());
    ASSERT_EQ(rig.client.blocks.size(), 1);
    // The block length depends on the kind: 256 for the communicators, 23 for Option and 8 for
    // Switch.
    ASSERT_EQ(rig.client.blocks.front().size(), length);

    // Cleared so that only the write traffic is compared.
    rig.device().received.clear();
    rig.client.toWrite = rig.client.blocks.front();
    rig.exchange.writeParameters(deviceTypeOf(kind));
    ASSERT_TRUE(rig.runToIdle());
    EXPECT_EQ(rig.exchange.lastResult(), ExchangeResult::Completed);
    EXPECT_EQ(rig.device().memory(), original);
    // "W", "P", then one byte per acknowledgement: the communicator takes 255 of its 256.
    const int written = length == 256 ? 255 : length;
    EXPECT_EQ(rig.device().received, QByteArray("WP") + original.left(written));
    // The sent log holds one '-' for each byte sent.
    EXPECT_EQ(rig.exchange.sentLog().count(QLatin1Char('-')), written);
    EXPECT_TRUE(rig.messages.messages.isEmpty());
}

TEST_P(CommandExchangeBlocks, WriteStoresTheNewBlock)
{
    const auto [kind, length] = GetParam();
    ExchangeRig rig(kind);
    QByteArray block(length, '\0');
    // Every byte differs from its neighbours (255, 254, ...), so a shifted or dropped byte shows
    // up.
    for (int i = 0; i < length; ++i)
        block[i] = char(255 - i);
    rig.client.toWrite = block;
    rig.exchange.writeParameters(deviceTypeOf(kind));
    ASSERT_TRUE(rig.runToIdle());
    const int written = length == 256 ? 255 : length;
    // For the 256-byte blocks only the 255 bytes actually sent are compared.
    EXPECT_EQ(rig.device().memory().left(written), block.left(written));
}

INSTANTIATE_TEST_SUITE_P(AllBlocks, CommandExchangeBlocks,
                         ::testing::Values(BlockCase{SimKind::TkvC2, 256}, BlockCase{SimKind::TkvC3, 256},
                                           BlockCase{SimKind::Option, 23}, BlockCase{SimKind::Switch, 8}));

struct BadReplyCase {
    const char *name;
    // Bytes the device adds after the block.
    int extra;
    // Bytes the device leaves out of the block; 256 silences a communicator entirely.
    int missing;
    // The piece size the raw cable hands over; 0 means byte by byte.
    int pieceSize;
};

class CommandExchangeBadRead : public ::testing::TestWithParam<BadReplyCase> {};

TEST_P(CommandExchangeBadRead, EndsByTimeOutWithoutDecoding)
{
    const BadReplyCase c = GetParam();
    ExchangeRig rig(SimKind::TkvC2, RigCable::RawUsb);
    rig.device().faults.extraBytes = c.extra;
    rig.device().faults.missingBytes = c.missing;
    rig.raw().setPieceSize(c.pieceSize);
    const Nanos start = rig.clock.now();
    rig.exchange.readParameters(QStringLiteral("Alarm"));
    ASSERT_TRUE(rig.runToIdle());
    // A reply of the wrong length is never decoded or handed to the client.
    EXPECT_TRUE(rig.client.blocks.isEmpty());
    EXPECT_EQ(rig.exchange.lastResult(), ExchangeResult::TimedOut);
    EXPECT_EQ(rig.messages.messages, QStringList{kTimeoutMessage});
    // The limit is a time, long enough for a whole block at 9600 baud.
    EXPECT_GT(rig.clock.now() - start, CommandExchange::usbTimeout);
    EXPECT_TRUE(rig.view.menusEnabled);
}

INSTANTIATE_TEST_SUITE_P(Replies, CommandExchangeBadRead,
                         ::testing::Values(BadReplyCase{"LongerAllAtOnce", 1, 0, 1000},
                                           BadReplyCase{"Shorter", 0, 1, 0},
                                           BadReplyCase{"Silent", 0, 256, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandExchangeWrite, SwitchBoardBlockIsExactlyEightBytes)
{
    ExchangeRig rig(SimKind::Switch);
    rig.client.toWrite = QByteArray::fromHex("0102030405060708");
    rig.exchange.writeParameters(QStringLiteral("Switch"));
    ASSERT_TRUE(rig.runToIdle());
    EXPECT_EQ(rig.device().received, QByteArray("WP") + QByteArray::fromHex("0102030405060708"));
    // Each sent byte appears in the log after a '-'.
    EXPECT_EQ(rig.exchange.sentLog(), QStringLiteral("-1-2-3-4-5-6-7-8"));
    EXPECT_EQ(rig.exchange.lastResult(), ExchangeResult::Completed);
}

TEST(CommandExchangeWrite, AcknowledgementAfterTheLastByteSendsNothingMore)
{
    ExchangeRig rig(SimKind::Switch);
    // The device sends one more acknowledgement after the eighth byte.
    rig.device().faults.extraAckAtEnd = true;
    rig.client.toWrite = QByteArray::fromHex("0102030405060708");
    rig.exchange.writeParameters(QStringLiteral("Switch"));
    ASSERT_TRUE(rig.runToIdle());
    // "W", "P" and the 8 block bytes: the extra acknowledgement makes no further byte go out.
    EXPECT_EQ(rig.device().received.size(), 10);
    // Position 9 of the send buffer is only logged.
    EXPECT_EQ(rig.exchange.sentLog(), QStringLiteral("-1-2-3-4-5-6-7-8-0"));
    // The exchange still ends by time-out.
    EXPECT_EQ(rig.exchange.lastResult(), ExchangeResult::TimedOut);
}

TEST(CommandExchangeWrite, AZBeforeTheLastByteIsNoEndOfTheBlock)
{
    // A "D" changed into "Z" on the line: the device still waits for the rest.
    ExchangeRig rig(SimKind::Switch);
    const QByteArray before = rig.device().memory();
    // The device answers the third byte as if the block had ended.
    rig.device().faults.endAtByte = 3;
    rig.client.toWrite = QByteArray::fromHex("0102030405060708");
    rig.exchange.writeParameters(QStringLiteral("Switch"));
    ASSERT_TRUE(rig.runToIdle());
    EXPECT_EQ(rig.exchange.lastResult(), ExchangeResult::TimedOut);
    EXPECT_EQ(rig.messages.messages, QStringList{kTimeoutMessage});
    // Only three bytes were sent, and only they reached memory; the rest of the memory is
    // untouched.
    EXPECT_EQ(rig.device().received, QByteArray("WP") + QByteArray::fromHex("010203"));
    EXPECT_EQ(rig.device().memory(), QByteArray::fromHex("010203") + before.mid(3));
}

struct RefusalCase {
    SimKind kind;
    RigCable cable;
    const char *suffix;
};

class CommandExchangeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CommandExchangeRefusal, ErrorOnFirstByteEndsAtOnceWithTheCableSuffix)
{
    const RefusalCase c = GetParam();
    ExchangeRig rig(c.kind, c.cable);
    // The device refuses the very first block byte.
    rig.device().faults.errorAtByte = 1;
    rig.client.toWrite = rig.device().memory();
    const Nanos start = rig.clock.now();
    rig.exchange.writeParameters(deviceTypeOf(c.kind));
    ASSERT_TRUE(rig.runToIdle());
    // The message suffix depends on both the device kind and the cable.
    EXPECT_EQ(rig.messages.messages, QStringList{QStringLiteral("Communication error") + QLatin1String(c.suffix)});
    EXPECT_EQ(rig.exchange.lastResult(), ExchangeResult::Refused);
    EXPECT_EQ(rig.device().received.size(), 3);  // "W", "P", byte 1
    // Ending in under 3 s of virtual time shows that the refusal did not wait for a time-out.
    EXPECT_LT(rig.clock.now() - start, Nanos(std::chrono::seconds(3)));
}

INSTANTIATE_TEST_SUITE_P(CableKinds, CommandExchangeRefusal,
                         ::testing::Values(RefusalCase{SimKind::TkvC2, RigCable::Usb, "  ...PZE"},
                                           RefusalCase{SimKind::TkvC2, RigCable::RawCom, "  ...APZE"},
                                           RefusalCase{SimKind::Option, RigCable::Usb, "  ...POE"},
                                           RefusalCase{SimKind::Option, RigCable::RawCom, "  ...APOE"},
                                           RefusalCase{SimKind::Switch, RigCable::Usb, "  ...PSE"},
                                           RefusalCase{SimKind::Switch, RigCable::RawCom, "  ...APSE"}));

struct IdentificationCase {
    SimKind kind;
    CommunicatorModel selected;
    int pieceSize;
    char request;
    int expectedLength;  // 0: never completes
};

class CommandExchangeIdentification : public ::testing::TestWithParam<IdentificationCase> {};

TEST_P(CommandExchangeIdentification, CompletesOnlyAtTheExpectedLength)
{
    const IdentificationCase c = GetParam();
    ExchangeRig rig(c.kind, RigCable::RawUsb);
    rig.raw().setPieceSize(c.pieceSize);
    // Returns true when the request was started.
    ASSERT_TRUE(rig.exchange.requestIdentification(flagsFor(c.selected)));
    ASSERT_TRUE(rig.runToIdle());
    // Exactly one request byte is sent.
    EXPECT_EQ(rig.device().received, QByteArray(1, c.request));
    if (c.expectedLength == 0) {
        EXPECT_TRUE(rig.client.identifications.isEmpty());
        EXPECT_EQ(rig.messages.messages, QStringList{kTimeoutMessage});
        return;
    }
    ASSERT_EQ(rig.client.identifications.size(), 1);
    EXPECT_EQ(rig.client.identifications.front().size(), c.expectedLength);
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    // The USB-LNK connection is released after every identification.
    EXPECT_FALSE(rig.link().isOpen());
}

// TkvC3 is asked with 'v' and the other kinds with 'V'. The complete reply is 13, 19 or 34 bytes
// long.
INSTANTIATE_TEST_SUITE_P(
    Lengths, CommandExchangeIdentification,
    ::testing::Values(IdentificationCase{SimKind::TkvC, CommunicatorModel::TkvC, 1000, 'V', 13},
                      IdentificationCase{SimKind::TkvC2, CommunicatorModel::TkvC2, 1000, 'V', 19},
                      IdentificationCase{SimKind::TkvC3, CommunicatorModel::TkvC3, 1000, 'v', 34},
                      // A TKV-C asked while the new-model flag is set never gives 19 bytes.
                      IdentificationCase{SimKind::TkvC, CommunicatorModel::TkvC2, 1000, 'V', 0},
                      // Byte by byte, a longer reply passes through the expected count.
                      IdentificationCase{SimKind::TkvC2, CommunicatorModel::TkvC, 0, 'V', 13},
                      // In one piece it is complete too: a switch board answers 19 bytes
                      // to the 13 its own reply makes the next poll expect.
                      IdentificationCase{SimKind::Switch, CommunicatorModel::TkvC, 1000, 'V', 13}));

struct VanishCase {
    RigCable cable;
    bool writing;
};

class CommandExchangeVanishingLink : public ::testing::TestWithParam<VanishCase> {};

TEST_P(CommandExchangeVanishingLink, EndsWithTheTimeOutMessageAndRestoredMenus)
{
    const VanishCase c = GetParam();
    ExchangeRig rig(SimKind::TkvC2, c.cable);
    rig.client.toWrite = rig.device().memory();
    // Pull the cable shortly after the transfer has started.
    rig.clock.schedule(rig.clock.now() + Millis(1100), [&] {
        if (c.cable == RigCable::Usb)
            rig.chip().unplug();
        else
            rig.raw().setUnplugged(true);
    });
    if (c.writing)
        rig.exchange.writeParameters(QStringLiteral("Alarm"));
    else
        rig.exchange.readParameters(QStringLiteral("Alarm"));
    ASSERT_TRUE(rig.runToIdle());
    EXPECT_EQ(rig.messages.messages, QStringList{kTimeoutMessage});
    EXPECT_TRUE(rig.view.menusEnabled);
    EXPECT_TRUE(rig.view.devicePollRunning);
    // A transfer cut short gives the client no block.
    EXPECT_TRUE(rig.client.blocks.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cables, CommandExchangeVanishingLink,
                         ::testing::Values(VanishCase{RigCable::Usb, false}, VanishCase{RigCable::Usb, true},
                                           VanishCase{RigCable::RawCom, false}, VanishCase{RigCable::RawCom, true}));

TEST(CommandExchangeGuards, NothingHappensWithoutALinkOrForAVoiceModule)
{
    ExchangeRig rig(SimKind::TkvC2);
    // A "Talker" type starts nothing.
    rig.exchange.readParameters(QStringLiteral("Talker"));
    // Without a ready link, neither a read nor an identification starts, and requestIdentification
    // returns false.
    rig.exchange.setLinkReady(false);
    rig.exchange.readParameters(QStringLiteral("Alarm"));
    EXPECT_FALSE(rig.exchange.requestIdentification(flagsFor(CommunicatorModel::TkvC2)));
    // Five seconds of virtual time show that nothing was queued for later either.
    rig.clock.advanceBy(std::chrono::seconds(5));
    EXPECT_TRUE(rig.device().received.isEmpty());
    EXPECT_TRUE(rig.view.progress.isEmpty());
}

// A communication log in a temporary folder, read back as bytes.
struct TempLog {
    // The log file lives in the temporary folder and reports to its own message recorder.
    TempLog() : log(dir.filePath(QStringLiteral("LOG_comm_file.TXT")), &messages)
    {
        log.begin(QStringLiteral("Ostrakel Configurator V1.0"));
    }
    QByteArray contents()
    {
        // The log is stopped before its file is read.
        log.stop();
        QFile file(log.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    RecordingMessagePresenter messages;
    CommLog log;
};

TEST(CommandExchangeLog, ReadAndWriteOfTheSwitchBoardWriteTheirLines)
{
    TempLog temp;
    // The rig writes its traffic into the temporary log.
    ExchangeRig rig(SimKind::Switch, RigCable::Usb, &temp.log);
    // Device bytes go into the log exactly as they came, CR and LF included.
    rig.device().setMemory(QByteArray::fromHex("0d0a0041ff7e5a44"));

    rig.exchange.readParameters(QStringLiteral("Switch"));
    ASSERT_TRUE(rig.runToIdle());
    rig.client.toWrite = QByteArray::fromHex("0102030405060708");
    rig.exchange.writeParameters(QStringLiteral("Switch"));
    ASSERT_TRUE(rig.runToIdle());

    const QByteArray text = temp.contents();
    // Lines end in CR LF. The read line names "SwitchBoard" but the write line names "Switch".
    // Seven "D" acknowledgements come before the "Z" for the last byte, followed by the sent log.
    const QByteArray expected = QByteArray(">>> Read parameters <<<\r\nR+P - SwitchBoard\r\n")
                                + QByteArray::fromHex("0d0a0041ff7e5a44") + "\r\n"
                                + ">>> Write parameters <<<\r\nW+P - Switch\r\n"
                                + QByteArray("D\r\n").repeated(7) + "Z\r\n-1-2-3-4-5-6-7-8\r\n";
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    EXPECT_TRUE(rig.messages.messages.isEmpty());
    EXPECT_TRUE(temp.messages.messages.isEmpty());
}

// Per-kind start values and steps for the progress bar in both directions, plus the log line each
// direction writes.
struct ProgressCase {
    SimKind kind;
    const char *readLogLine;
    const char *writeLogLine;
    int readStart;
    int readStep;
    int writeStart;
    int ackStep;
};

class CommandExchangeProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(CommandExchangeProgress, ReadAndWriteMoveTheBarAndLogTheirDevice)
{
    const ProgressCase c = GetParam();
    TempLog temp;
    ExchangeRig rig(c.kind, RigCable::Usb, &temp.log);
    const QString type = deviceTypeOf(c.kind);

    rig.exchange.readParameters(type);
    ASSERT_TRUE(rig.runToIdle());
    QList<int> read = rig.view.progress;
    ASSERT_GE(read.size(), 4);
    EXPECT_EQ(read.front(), c.readStart);
    const int full = int(read.indexOf(250));
    ASSERT_GT(full, 1);  // at least one tick saw part of the block
    for (int i = 1; i < full; ++i)
        EXPECT_EQ(read[i], read[i - 1] + c.readStep) << "read step " << i;

    rig.view.progress.clear();
    rig.client.toWrite = rig.device().memory();
    rig.exchange.writeParameters(type);
    ASSERT_TRUE(rig.runToIdle());
    const QList<int> &write = rig.view.progress;
    const int acknowledged = rig.device().writeLength() - 1;  // "D" for all but the last byte
    // The write bar goes to writeStart, then 1, then 1 + i * ackStep after the i-th
    // acknowledgement, and ends with 255 and then 1. For Switch this gives 10, 1, 86, 171 and so
    // on.
    QList<int> expected{c.writeStart, 1};
    for (int i = 1; i <= acknowledged; ++i)
        expected.append(1 + i * c.ackStep);
    expected += {255, 1};
    EXPECT_EQ(write, expected);

    const QByteArray log = temp.contents();
    EXPECT_TRUE(log.contains(QByteArray(">>> Read parameters <<<\r\n") + c.readLogLine + "\r\n"));
    EXPECT_TRUE(log.contains(QByteArray(">>> Write parameters <<<\r\n") + c.writeLogLine + "\r\n"));
}

// The read start and step differ by kind: 1 and 50 for the communicator, 15 and 150 for Option, 15
// and 190 for Switch.
INSTANTIATE_TEST_SUITE_P(
    Devices, CommandExchangeProgress,
    ::testing::Values(ProgressCase{SimKind::TkvC2, "R+P - Alarm", "W+P - Alarm", 1, 50, 1, 1},
                      ProgressCase{SimKind::Option, "R+P - Option", "W+P - Option", 15, 150, 10, 55},
                      ProgressCase{SimKind::Switch, "R+P - SwitchBoard", "W+P - Switch", 15, 190, 10, 85}));
