/*
 * Tests the legacy loader. After a "w", it answers "Y". It then takes ten-byte packets made of a
 * little-endian word address and eight data bytes. It answers "O" for each of the first nine
 * bytes, and for the tenth it answers "K" on success or "E" on a refusal. Data lands at twice the
 * word address in flash. An end packet finishes loading with "Z" and hands control back to the
 * communicator firmware. Further tests cover which kinds and firmware versions enter on "x", and
 * single-byte faults that strike once and then let a resent packet through.
 */
#include "SimWire.h"
#include "sim/SimLink.h"
#include "sim/SimDevice.h"
#include "sim/SimLegacyLoader.h"
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

// 0x0010 gives the bytes 10 00, then the data. With data8, the packet is 10 bytes long.
QByteArray packet(quint16 wordAddress, const QByteArray &data)
{
    QByteArray p;
    p.append(char(wordAddress & 0xFF));
    p.append(char(wordAddress >> 8));
    return p + data;
}

// One 0x55 followed by nine 0xFF bytes. Its tenth byte is answered "Z", and it puts nothing into
// flash.
const QByteArray endPacket = QByteArray(1, char(0x55)) + QByteArray(9, char(0xFF));
const QByteArray data8 = QByteArrayLiteral("\x12\x34\x56\x78\x9A\xBC\xDE\xF0");

QByteArray feed(SimLegacyLoader &loader, const QByteArray &bytes)
{
    QByteArray reply;
    for (char c : bytes)
        reply += loader.receive(quint8(c));
    return reply;
}

// A loader that has answered its "w".
SimLegacyLoader connected()
{
    SimLegacyLoader loader;
    // The "Y" reply is discarded so that tests start right after the connection.
    feed(loader, "w");
    return loader;
}


TEST(SimLegacyLoader, ConnectsTakesAPacketAndEndsWithTheEndPacket)
{
    Wire wire(SimKind::TkvC);
    EXPECT_TRUE(wire.send("Fx").isEmpty());
    ASSERT_NE(wire.device.legacyLoader(), nullptr);

    // More "w"s reach it before the program has seen the first "Y".
    EXPECT_EQ(wire.send("www"), "YYY");
    // Each byte gets its answer immediately: nine "O" and then the final "K".
    EXPECT_EQ(wire.send(packet(0x0010, data8)), "OOOOOOOOOK");
    EXPECT_EQ(wire.send(endPacket), "OOOOOOOOOZ");

    const SimLegacyLoader &loader = *wire.device.legacyLoader();
    EXPECT_TRUE(loader.isFinished());
    EXPECT_EQ(loader.packets, QByteArrayList({packet(0x0010, data8), endPacket}));
    EXPECT_EQ(loader.flash.mid(0x20, 8), data8);
    // Only the eight data bytes differ from erased 0xFF, so the end packet wrote nothing.
    EXPECT_EQ(loader.flash.count(char(0xFF)), SimLegacyLoader::flashSize - 8);
    // The communicator runs its firmware again.
    EXPECT_FALSE(wire.device.isLoadingFirmware());
    EXPECT_EQ(wire.send("V").left(2), QByteArray("V\x3A"));
}

class SimLegacyLoaderAddress : public ::testing::TestWithParam<quint16> {};

// For example, word address 0x3BFC lands at byte offset 0x77F8.
TEST_P(SimLegacyLoaderAddress, PacketLandsAtTwiceItsWordAddress)
{
    SimLegacyLoader loader = connected();
    EXPECT_EQ(feed(loader, packet(GetParam(), data8)), "OOOOOOOOOK");
    EXPECT_EQ(loader.flash.mid(2 * GetParam(), 8), data8);
}

INSTANTIATE_TEST_SUITE_P(SimWordAddresses, SimLegacyLoaderAddress, ::testing::Values(0x0004, 0x0090, 0x3BFC, 0x7FFC));

TEST(SimLegacyLoader, PacketBeyondTheFlashIsAnsweredE)
{
    SimLegacyLoader loader = connected();
    // 0x7FFE doubles to byte 0xFFFC, while 0x7FFC at 0xFFF8 is accepted by the previous test. The
    // refused packet is also not recorded.
    EXPECT_EQ(feed(loader, packet(0x7FFE, data8)), "OOOOOOOOOE");
    EXPECT_TRUE(loader.packets.isEmpty());
}

TEST(SimLegacyLoader, IgnoredConnectsLeaveItWaiting)
{
    SimLegacyLoader loader;
    // The first two "w" bytes go unanswered, so only the third one gets "Y".
    loader.faults.ignoredConnects = 2;
    EXPECT_EQ(feed(loader, "www"), "Y");

    SimLegacyLoader deaf;
    // -1 ignores every "w", even 101 of them.
    deaf.faults.ignoredConnects = -1;
    EXPECT_TRUE(feed(deaf, QByteArray(101, 'w')).isEmpty());
    EXPECT_FALSE(deaf.isConnected());
}

struct ByteFaultCase {
    const char *name;
    int SimLegacyLoaderFaults::*fault;
    // The answer the fourth byte gets when the chosen fault is set to 4.
    QByteArray answerToByte4;
};

class SimLegacyLoaderFault : public ::testing::TestWithParam<ByteFaultCase> {};

TEST_P(SimLegacyLoaderFault, StrikesOnceAndThePacketIsTakenWhenSentAgain)
{
    SimLegacyLoader loader = connected();
    // Sets whichever fault member the case selects.
    loader.faults.*GetParam().fault = 4;
    const QByteArray p = packet(0x0100, data8);

    EXPECT_EQ(feed(loader, p.left(4)), "OOO" + GetParam().answerToByte4);
    // After the fault, the full packet is accepted from its first byte, so the fault has reset
    // packet reception rather than leaving a partial packet.
    EXPECT_EQ(feed(loader, p), "OOOOOOOOOK");
    EXPECT_EQ(loader.packets, QByteArrayList({p}));
    EXPECT_EQ(loader.flash.mid(0x200, 8), data8);
}

INSTANTIATE_TEST_SUITE_P(
    SimInjected, SimLegacyLoaderFault,
    ::testing::Values(ByteFaultCase{"Resend", &SimLegacyLoaderFaults::resendAtByte, "P"},
                      ByteFaultCase{"EarlyAck", &SimLegacyLoaderFaults::earlyAckAtByte, "K"},
                      ByteFaultCase{"Silence", &SimLegacyLoaderFaults::silentAtByte, ""},
                      ByteFaultCase{"Error", &SimLegacyLoaderFaults::errorAtByte, "E"}),
    [](const auto &info) { return std::string(info.param.name); });

struct EntryCase {
    const char *name;
    SimKind kind;
    int version;  // 0: the device's own
    QByteArray sent;
    bool entered;
};

class SimLoaderEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SimLoaderEntry, XEntersOnlyWhereTheFirmwareTakesIt)
{
    const EntryCase &c = GetParam();
    SimDevice device(c.kind);
    if (c.version)
        device.setFirmwareVersion(quint8(c.version));
    for (char b : c.sent)
        device.receive(quint8(b));

    EXPECT_EQ(device.isLoadingFirmware(), c.entered);
    const bool legacy = c.kind != SimKind::TkvC3;
    // Every kind other than TkvC3 counts as legacy here. Option never enters, so both pointers
    // stay null for it.
    EXPECT_EQ(device.legacyLoader() != nullptr, c.entered && legacy);
    EXPECT_EQ(device.bootloader() != nullptr, c.entered && !legacy);
    if (c.entered && legacy) {
        EXPECT_EQ(device.receive('w'), "Y");
    }
}

// TkvC and TkvC2 at their default versions need "F" right before "x". At version 37, "x" alone
// enters. TkvC3 enters on "x", and Option does not enter even after "Fx".
INSTANTIATE_TEST_SUITE_P(
    SimModels, SimLoaderEntry,
    ::testing::Values(EntryCase{"TkvC58XAlone", SimKind::TkvC, 0, "x", false},
                      EntryCase{"TkvC58FThenX", SimKind::TkvC, 0, "Fx", true},
                      EntryCase{"TkvC58FNotJustBefore", SimKind::TkvC, 0, "FVx", false},
                      EntryCase{"TkvC2_62XAlone", SimKind::TkvC2, 0, "x", false},
                      EntryCase{"TkvC2_62FThenX", SimKind::TkvC2, 0, "Fx", true},
                      EntryCase{"TkvC37XAlone", SimKind::TkvC, 37, "x", true},
                      EntryCase{"TkvC2_37XAlone", SimKind::TkvC2, 37, "x", true},
                      EntryCase{"TkvC3XAlone", SimKind::TkvC3, 0, "x", true},
                      EntryCase{"OptionX", SimKind::Option, 0, "Fx", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimDeviceVersion, OlderVersionIsWhatTheIdentificationReports)
{
    SimDevice device(SimKind::TkvC);
    device.setFirmwareVersion(37);
    // 37 is 0x25, which is the byte that follows "V".
    EXPECT_EQ(device.identificationReply('V').left(2), QByteArray("V\x25"));
}

}  // namespace
