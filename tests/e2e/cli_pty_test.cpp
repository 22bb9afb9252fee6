// The command-line tool against a simulated device served on a pseudo-terminal:
// the whole path of a real COM-port cable, from QSerialPort to the device and back.
#include "support/CliRunner.h"
#include "support/PtyDevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns true only when the file opens and every byte is written, so a short write counts as a
// failure; the && skips the write when opening fails, and the QFile closes the file when it goes
// out of scope.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One device under test: kind names the simulated device given to PtyDevice, deviceType is what
// identify must print after "device type: ", and blockLength is the size the read block must have.
struct PtyCase {
    const char *kind;
    const char *deviceType;
    int blockLength;
};

class CliOverPty : public ::testing::TestWithParam<PtyCase> {};

TEST_P(CliOverPty, ReadWriteReadMovesTheBlockUnchanged)
{
    // A copy of the parameter, so the test keeps its own values for its whole run.
    const PtyCase c = GetParam();
    PtyDevice device(QString::fromLatin1(c.kind));
    // A path under /dev/pts/ shows the device is served on a real pseudo-terminal, so QSerialPort
    // opens it as it would a cable.
    ASSERT_TRUE(device.path().startsWith(QLatin1String("/dev/pts/"))) << device.path().toStdString();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.bin"));
    const QString changed = dir.filePath(QStringLiteral("changed.bin"));
    const QString second = dir.filePath(QStringLiteral("second.bin"));
    // The list ends with "--image" and each command is appended after it, so every run below is
    // "--port <pty> --image <command> ...".
    const QStringList port{QStringLiteral("--port"), device.path(), QStringLiteral("--image")};

    const CliRun identify = runCli(port + QStringList{QStringLiteral("identify")});
    ASSERT_EQ(identify.exitCode, 0) << identify.err.toStdString();
    // For the TKV-C2 case, the text sought is "device type: Alarm".
    EXPECT_TRUE(identify.out.contains(QByteArray("device type: ") + c.deviceType)) << identify.out.toStdString();

    const CliRun read = runCli(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), first});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QByteArray block = readCliOutput(first);
    // 256 bytes for the three alarm kinds, 23 for Option and 8 for Switch; a wrong size stops the
    // test before anything is written.
    ASSERT_EQ(block.size(), c.blockLength);

    // Write a changed block, read it back, then put the original back.
    QByteArray modified = block;
    // Inverting every bit of byte 1 changes it whatever its value (0x00 becomes 0xFF, 0x5A becomes
    // 0xA5), so the written block always differs from the one read; the smallest block, 8 bytes,
    // has that byte.
    modified[1] = char(~quint8(modified[1]));
    ASSERT_TRUE(writeFile(changed, modified));
    const CliRun write = runCli(port + QStringList{QStringLiteral("write"), changed});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    // second.bin is used twice; each read replaces it, so each comparison sees only the latest
    // read.
    ASSERT_EQ(runCli(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), second}).exitCode, 0);
    EXPECT_EQ(readCliOutput(second), modified);

    // Writing first.bin restores the block that was read, and the read that follows shows the
    // device really holds it again.
    ASSERT_EQ(runCli(port + QStringList{QStringLiteral("write"), first}).exitCode, 0);
    ASSERT_EQ(runCli(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), second}).exitCode, 0);
    EXPECT_EQ(readCliOutput(second), block);
}

// Test names may hold only letters, digits and underscores, so the hyphens are removed: "TKV-C2"
// becomes "TKVC2".
INSTANTIATE_TEST_SUITE_P(Devices, CliOverPty,
                         ::testing::Values(PtyCase{"TKV-C", "Alarm", 256}, PtyCase{"TKV-C2", "Alarm", 256},
                                           PtyCase{"TKV-C3", "Alarm", 256}, PtyCase{"Option", "Option", 23},
                                           PtyCase{"Switch", "Switch", 8}),
                         [](const auto &info) { return QString::fromLatin1(info.param.kind).remove(u'-').toStdString(); });

// The device is started with "--silent" and the tool is given --model instead of --image; identify
// must fail with exit status 1 and the time-out text.
TEST(CliOverPtyFaults, SilentDeviceFailsWithTheTimeOutMessage)
{
    PtyDevice device(QStringLiteral("TKV-C2"), {QStringLiteral("--silent")});
    const CliRun run = runCli({QStringLiteral("--port"), device.path(), QStringLiteral("--model"),
                               QStringLiteral("TKV-C2"), QStringLiteral("identify")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Communication error - Lift intercom is not connected")) << run.err.toStdString();
}

TEST(CliOverPtyFaults, RefusedByteEndsTheWriteWithTheComPortSuffix)
{
    // The Switch simulator runs with "--error-at 3"; the 8-byte block matches the Switch block
    // length checked above.
    PtyDevice device(QStringLiteral("Switch"), {QStringLiteral("--error-at"), QStringLiteral("3")});
    QTemporaryDir dir;
    const QString block = dir.filePath(QStringLiteral("switch.bin"));
    ASSERT_TRUE(writeFile(block, QByteArray(8, '\x01')));
    const CliRun run =
        runCli({QStringLiteral("--port"), device.path(), QStringLiteral("--image"), QStringLiteral("write"), block});
    EXPECT_EQ(run.exitCode, 1);
    // The two spaces before the dots are part of the expected text.
    EXPECT_TRUE(run.err.contains("Communication error  ...APSE")) << run.err.toStdString();
}

TEST(CliOverPtyFaults, DeviceVanishingMidReadEndsWithTheTimeOutMessage)
{
    // 19 bytes of identification, then part of the 256-byte block.
    PtyDevice device(QStringLiteral("TKV-C2"), {QStringLiteral("--vanish-after"), QStringLiteral("100")});
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("block.GDL"));
    // No --image here; the read must fail with status 1.
    const CliRun run = runCli({QStringLiteral("--port"), device.path(), QStringLiteral("read"), QStringLiteral("-o"), out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Communication error - Lift intercom is not connected")) << run.err.toStdString();
    // A failed read must leave no output file behind.
    EXPECT_FALSE(QFile::exists(out));
}

// args may hold the placeholders SHORT and MISSING, which the test replaces with real paths in its
// temporary folder.
struct UsageCase {
    const char *name;
    QStringList args;
    int exitCode;
};

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, ExitStatus)
{
    const UsageCase &c = GetParam();
    QTemporaryDir dir;
    const QString shortFile = dir.filePath(QStringLiteral("short.bin"));
    // 10 bytes, not the 256 the TKV-C cases above read, so "WriteWrongSize" is refused for its
    // size.
    ASSERT_TRUE(writeFile(shortFile, QByteArray(10, '\0')));
    QStringList args = c.args;
    // replaceInStrings changes the placeholder inside every argument; missing.bin is never
    // created, so it serves both as an absent input and as an output that must not exist
    // beforehand.
    args.replaceInStrings(QStringLiteral("SHORT"), shortFile);
    args.replaceInStrings(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("missing.bin")));
    const CliRun run = runCli(args);
    // As the cases use them: 2 for bad usage or input, 1 for a port or device that fails, 0 for
    // success.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliUsage,
    ::testing::Values(UsageCase{"NoCommand", {}, 2},
                      UsageCase{"UnknownCommand", {QStringLiteral("--port"), QStringLiteral("sim:TKV-C"), QStringLiteral("fly")}, 2},
                      UsageCase{"UnknownModel", {QStringLiteral("--model"), QStringLiteral("TKV-X"), QStringLiteral("identify")}, 2},
                      UsageCase{"UnknownSimulatedDevice", {QStringLiteral("--port"), QStringLiteral("sim:Toaster"), QStringLiteral("identify")}, 2},
                      UsageCase{"ReadWithoutOutput", {QStringLiteral("--port"), QStringLiteral("sim:TKV-C"), QStringLiteral("read")}, 2},
                      UsageCase{"WriteMissingFile", {QStringLiteral("--port"), QStringLiteral("sim:TKV-C"), QStringLiteral("write"), QStringLiteral("MISSING")}, 2},
                      UsageCase{"WriteWrongSize", {QStringLiteral("--port"), QStringLiteral("sim:TKV-C"), QStringLiteral("write"), QStringLiteral("SHORT")}, 2},
                      UsageCase{"NoSuchPort", {QStringLiteral("--port"), QStringLiteral("/dev/ostrakel-none"), QStringLiteral("identify")}, 1},
                      UsageCase{"IdentifySimulator", {QStringLiteral("--port"), QStringLiteral("sim:Switch"), QStringLiteral("identify")}, 0},
                      UsageCase{"VoiceModuleHasNoBlock", {QStringLiteral("--port"), QStringLiteral("sim:Talker"), QStringLiteral("--image"), QStringLiteral("read"), QStringLiteral("-o"), QStringLiteral("MISSING")}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
