/*
 * Tests the simulated bootloader through its byte protocol. Requests are built as a 0x55 sync
 * byte, a command, four field bytes and a little-endian 32-bit address, with optional data after
 * them. They are fed to a SimBootloader one byte at a time, and every reply is collected. Each
 * reply repeats the request's first ten bytes, followed by either a status byte or a two-byte sum.
 * The tests cover the version record, an erase/write/checksum round trip, writes to the separate
 * areas, refusals that leave memory untouched, leaving and re-entering through a Wire, and faults
 * that strike once.
 */
#include "SimWire.h"
#include "sim/SimLink.h"
#include "sim/SimBootloader.h"
#include "sim/SimDevice.h"
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// Each int is truncated to one char, so only its low byte is kept.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The header is always ten bytes, which is the part every reply echoes. The address goes lowest
// byte first, so 0x1000 becomes 00 10 00 00.
QByteArray frame(quint8 command, std::array<quint8, 4> fields, quint32 address, const QByteArray &data = {})
{
    QByteArray f = bytes({0x55, command, fields[0], fields[1], fields[2], fields[3]});
    for (int i = 0; i < 4; ++i)
        f.append(char((address >> (8 * i)) & 0xFF));
    return f + data;
}

QByteArray versionRequest() { return frame(0x00, {0, 0, 0, 0}, 0); }
QByteArray resetRequest() { return frame(0x09, {0, 0, 0, 0}, 0); }
QByteArray eraseRequest(quint32 address, int rows)
{
    // The row count is 16-bit little-endian in fields 0 and 1, so 1984 rows gives 0xC0, 0x07.
    return frame(0x03, {quint8(rows), quint8(rows >> 8), 0x55, 0xAA}, address);
}
QByteArray writeRequest(quint32 address, const QByteArray &data)
{
    const auto n = data.size();
    // The data length is 16-bit little-endian, so 256 bytes gives 0x00, 0x01.
    return frame(0x02, {quint8(n), quint8(n >> 8), 0x55, 0xAA}, address, data);
}
QByteArray configurationRequest(quint32 address, const QByteArray &data)
{
    // Only one length byte is sent, so lengths above 255 wrap.
    return frame(0x07, {quint8(data.size()), 0, 0x55, 0xAA}, address, data);
}
QByteArray checksumRequest(quint32 address, int length)
{
    // The length takes 24 bits, so 0x1F000 gives 0x00, 0xF0, 0x01.
    return frame(0x08, {quint8(length), quint8(length >> 8), quint8(length >> 16), 0}, address);
}

// Replies are concatenated across all bytes, so a reply that comes early or in pieces still shows
// up in the result.
QByteArray feed(SimBootloader &loader, const QByteArray &bytesIn)
{
    QByteArray reply;
    for (char c : bytesIn)
        reply += loader.receive(quint8(c));
    return reply;
}

// Byte i is (7*i + seed) mod 256, so seed 1 gives 1, 8, 15, and so on.
QByteArray pattern(int size, int seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + seed) & 0xFF);
    return data;
}

// Reads the sum as bytes 10 and 11, little-endian, so the reply must hold at least 12 bytes.
quint16 replySum(const QByteArray &reply)
{
    return quint16(quint8(reply[10]) | quint8(reply[11]) << 8);
}


struct VersionCase {
    const char *name;
    SimBootloaderSettings settings;
    QByteArray record;  // the 16 bytes after the echo
    int programSize;
};

class SimBootloaderVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SimBootloaderVersion, ReplyAfterXIsTheEchoAndTheRecord)
{
    Wire wire(SimKind::TkvC3);
    wire.device.bootloaderSettings = GetParam().settings;
    // Entering with "x" gives no reply bytes. The ASSERT stops the test before bootloader() is
    // used outside loading mode.
    EXPECT_TRUE(wire.send("x").isEmpty());
    ASSERT_TRUE(wire.device.isLoadingFirmware());

    EXPECT_EQ(wire.send(versionRequest()), versionRequest() + GetParam().record);
    EXPECT_EQ(wire.device.bootloader()->programSize(), GetParam().programSize);
}

// In the second case, the 0x7440 setting shows up in the record as 0x40, 0x74, and the trailing 64
// matches record byte 11. Each name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    SimDevices, SimBootloaderVersion,
    ::testing::Values(
        VersionCase{"Default128K", {},
                    bytes({5, 1, 0x0A, 0x01, 0, 0, 0x80, 0x74, 0, 0, 32, 128, 0, 0, 0, 0}), 0x20000},
        VersionCase{"Small64KWith128ByteLatch", {1, 5, 0x7440, 32, 64},
                    bytes({5, 1, 0x8A, 0x00, 0, 0, 0x40, 0x74, 0, 0, 32, 64, 0, 0, 0, 0}), 0x10000}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimBootloader, EraseThenWritesThenChecksumMatchesTheWrittenImage)
{
    SimBootloader loader;
    // The first 0x1000 bytes are taken before any request, so the check at the end can show that
    // nothing touched them.
    const QByteArray bootloaderCode = loader.programMemory.left(0x1000);
    const int rows = (0x20000 - 0x1000) / 64;
    // (0x20000 - 0x1000) / 64 = 1984 rows of 64 bytes, covering the whole area above 0x1000.
    // Status 0x01 means the erase was accepted.
    EXPECT_EQ(quint8(feed(loader, eraseRequest(0x1000, rows)).at(10)), 0x01);

    const QByteArray first = pattern(256, 1), later = pattern(256, 99);
    // A write's full reply is the echoed header plus status 0x01, with no trailing bytes.
    EXPECT_EQ(feed(loader, writeRequest(0x1000, first)), writeRequest(0x1000, first).left(10) + '\x01');
    EXPECT_EQ(quint8(feed(loader, writeRequest(0x8000, later)).at(10)), 0x01);

    // Everything else of the application area reads back as erased words 0xFFFF.
    quint32 expected = (0x20000 - 0x1000 - 512) / 2 * 0xFFFFu;
    // The sum runs over 16-bit little-endian words. (0x1F000 - 512) / 2 = 63232 erased words of
    // 0xFFFF, plus the two written 256-byte blocks. Only the low 16 bits are compared.
    for (const QByteArray &block : {first, later})
        for (int i = 0; i < block.size(); i += 2)
            expected += quint8(block[i]) | quint8(block[i + 1]) << 8;
    const QByteArray reply = feed(loader, checksumRequest(0x1000, 0x20000 - 0x1000));
    ASSERT_EQ(reply.size(), 12);
    // The echo carries the request's own length field, 0x1F000.
    EXPECT_EQ(reply.left(10), checksumRequest(0x1000, 0x1F000));
    EXPECT_EQ(replySum(reply), quint16(expected));

    EXPECT_EQ(loader.programMemory.mid(0x8000, 256), later);
    EXPECT_EQ(loader.programMemory.left(0x1000), bootloaderCode);
    // This proves the bootloader region holds real content, so the unchanged-region check above
    // means something.
    EXPECT_NE(bootloaderCode, QByteArray(0x1000, char(0xFF)));
    EXPECT_EQ(loader.erases, 1);
    EXPECT_EQ(loader.writes, 2);
    EXPECT_EQ(loader.checksumRequests, 1);
}

struct AreaCase {
    const char *name;
    quint32 address;
    int length;
    // Pointer to the SimBootloader member that should end up holding exactly the written bytes.
    QByteArray SimBootloader::*area;
};

class SimBootloaderAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(SimBootloaderAreas, WrittenAreaIsKeptAndSummed)
{
    const AreaCase &c = GetParam();
    SimBootloader loader;
    const QByteArray data = pattern(c.length, 5);
    // Only the configuration area uses command 0x07. The other areas go through the ordinary write
    // command.
    const bool configuration = c.address == SimBootloader::configurationStart;
    const QByteArray request = configuration ? configurationRequest(c.address, data) : writeRequest(c.address, data);
    EXPECT_EQ(quint8(feed(loader, request).at(10)), 0x01);
    EXPECT_EQ(loader.*c.area, data);

    quint32 expected = 0;
    // Odd-indexed bytes are shifted into the high half, which forms little-endian words. The 10
    // configuration bytes make 5 words.
    for (int i = 0; i < data.size(); ++i)
        expected += quint32(quint8(data[i])) << (i % 2 ? 8 : 0);
    EXPECT_EQ(replySum(feed(loader, checksumRequest(c.address, c.length))), quint16(expected));
}

INSTANTIATE_TEST_SUITE_P(
    SimAreas, SimBootloaderAreas,
    ::testing::Values(AreaCase{"UserId", 0x200000, 64, &SimBootloader::userId},
                      AreaCase{"DeviceInformation", 0x2C0000, 256, &SimBootloader::deviceInformation},
                      AreaCase{"Configuration", 0x300000, 10, &SimBootloader::configuration}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase {
    const char *name;
    QByteArray request;
    quint8 status;
};

class SimBootloaderRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SimBootloaderRefusal, NothingChangesAndTheStatusSaysWhy)
{
    SimBootloader loader;
    const QByteArray before = loader.programMemory;
    const QByteArray reply = feed(loader, GetParam().request);
    ASSERT_EQ(reply.size(), 11);
    EXPECT_EQ(reply.left(10), GetParam().request.left(10));
    EXPECT_EQ(quint8(reply[10]), GetParam().status);
    EXPECT_EQ(loader.programMemory, before);
    // All three counters must stay at zero, so a refused request is also not counted as an
    // attempt.
    EXPECT_EQ(loader.writes + loader.erases + loader.configurationWrites, 0);
}

// Out-of-range addresses answer 0xFE, and an unknown command answers 0xFF. 0x0F00 + 256 ends
// exactly at 0x1000 but starts inside the protected region. 64 bytes starting at 0x200020 overrun
// the 64-byte user-id area.
INSTANTIATE_TEST_SUITE_P(
    SimRequests, SimBootloaderRefusal,
    ::testing::Values(RefusalCase{"WriteAtZero", writeRequest(0x0000, pattern(256, 3)), 0xFE},
                      RefusalCase{"WriteIntoLastBootloaderPage", writeRequest(0x0F00, pattern(256, 3)), 0xFE},
                      RefusalCase{"WritePastProgramMemory", writeRequest(0x20000, pattern(256, 3)), 0xFE},
                      RefusalCase{"WriteOverrunningUserId", writeRequest(0x200020, pattern(64, 3)), 0xFE},
                      RefusalCase{"EraseFromZero", eraseRequest(0x0000, 4), 0xFE},
                      RefusalCase{"ConfigurationOutsideItsArea", configurationRequest(0x1000, pattern(10, 3)), 0xFE},
                      RefusalCase{"UnknownCommand", frame(0x05, {0, 0, 0, 0}, 0x1000), 0xFF}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimBootloaderDevice, ResetLeavesTheBootloaderAndTheCommunicatorAnswersAgain)
{
    Wire wire(SimKind::TkvC3);
    wire.send("x");
    // Inside the bootloader, only frames beginning with 0x55 are taken, so "V" gets nothing.
    EXPECT_TRUE(wire.send("V").isEmpty());  // not a sync byte: ignored

    EXPECT_EQ(wire.send(resetRequest()), resetRequest() + '\x01');
    EXPECT_FALSE(wire.device.isLoadingFirmware());
    EXPECT_EQ(wire.device.bootloader()->resets, 1);
    // After the reset, the communicator answers "V" with its 19-byte identification again.
    const QByteArray identification = wire.send("V");
    ASSERT_EQ(identification.size(), 19);
    EXPECT_EQ(identification.left(2), bytes({'V', 99}));

    // Entered again, the same memory is there.
    wire.device.bootloader()->userId[0] = 0x12;
    // Re-entering keeps the same bootloader object, so the poke to userId is visible. The two-byte
    // sum is 0x12 | 0xFF << 8, which is sent as 0x12, 0xFF because the untouched second byte reads
    // as erased.
    wire.send("x");
    EXPECT_EQ(wire.send(checksumRequest(0x200000, 2)), checksumRequest(0x200000, 2) + bytes({0x12, 0xFF}));
}

struct FaultCase {
    const char *name;
    std::function<void(SimBootloaderFaults &)> set;
    QByteArray request;
    // set arms the fault on a fresh loader.
    std::function<QByteArray(QByteArray)> spoil;  // the usual reply as the fault makes it
};

class SimBootloaderFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SimBootloaderFault, StrikesTheNextReplyOnly)
{
    const FaultCase &c = GetParam();
    SimBootloader reference;
    // A separate loader with no faults produces the reply the fault is compared against.
    const QByteArray usual = feed(reference, c.request);

    SimBootloader loader;
    c.set(loader.faults);
    EXPECT_EQ(feed(loader, c.request), c.spoil(usual));
    // The second identical request must come back clean, which shows each fault count of 1 is used
    // up by a single reply.
    EXPECT_EQ(feed(loader, c.request), usual);
}

// refusedWrites alone gives status 0xFE. refusedWriteStatus replaces that status with 0xFF. A
// wrong header raises the echoed command byte by one.
INSTANTIATE_TEST_SUITE_P(
    SimInjected, SimBootloaderFault,
    ::testing::Values(
        FaultCase{"Silence", [](auto &f) { f.silentFrames = 1; }, versionRequest(), [](QByteArray) { return QByteArray(); }},
        FaultCase{"WrongHeader", [](auto &f) { f.wrongHeaders = 1; }, versionRequest(),
                  [](QByteArray r) { r[1] = char(r[1] + 1); return r; }},
        FaultCase{"WriteWrongAddress", [](auto &f) { f.refusedWrites = 1; }, writeRequest(0x1000, pattern(256, 0)),
                  [](QByteArray r) { r[10] = char(0xFE); return r; }},
        FaultCase{"WriteUnsupported",
                  [](auto &f) {
                      f.refusedWrites = 1;
                      f.refusedWriteStatus = 0xFF;
                  },
                  configurationRequest(0x300000, pattern(10, 0)),
                  [](QByteArray r) { r[10] = char(0xFF); return r; }},
        FaultCase{"WrongChecksum", [](auto &f) { f.wrongChecksums = 1; }, checksumRequest(0x1000, 0x1F000),
                  [](QByteArray r) {
                      // The increment wraps within 16 bits, so a sum of 0xFFFF is spoiled to
                      // 0x0000.
                      const quint16 sum = quint16(replySum(r) + 1);
                      r[10] = char(sum & 0xFF);
                      r[11] = char(sum >> 8);
                      return r;
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
