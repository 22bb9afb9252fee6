// Every local flow of the command-line tool over a COM-port cable: ostrakel-cli opens
// a pseudo-terminal with QSerialPort, ostrakel-sim serves the device on its other end
// in real time, and the device's report after the run tells what it really got.
#include "../firmware/HexText.h"
#include "../voice/WavText.h"
#include "app/LanguageTable.h"
#include "support/CliRunner.h"
#include "support/PtyDevice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Report = QMap<QByteArray, QByteArray>;

struct ComRun {
    CliRun cli;
    Report report;  // what the device holds once the tool has ended
};

class ComPath : public ::testing::Test {
protected:
    // Runs the tool once against a fresh device of the kind.
    ComRun run(const char *kind, const QStringList &args, bool atOnce = false) const
    {
        QStringList simArgs{QStringLiteral("--report")};
        if (atOnce)
            simArgs.append(QStringLiteral("--at-once"));
        PtyDevice device(QString::fromLatin1(kind), simArgs);
        EXPECT_TRUE(device.path().startsWith(QLatin1String("/dev/pts/"))) << device.path().toStdString();
        ComRun result;
        result.cli = runCli(QStringList{QStringLiteral("--port"), device.path()} + args, home.path());
        result.report = device.stopWithReport();
        return result;
    }
    QString file(const char *name, const QByteArray &bytes) const
    {
        const QString path = writeCliInput(home.path(), name, bytes);
        EXPECT_FALSE(path.isEmpty()) << name;
        return path;
    }

    QTemporaryDir home;
};

std::string hexOf(const QByteArray &bytes)
{
    return bytes.toHex().toUpper().toStdString();
}

// A value of the device's report, as text that reads well in a failure.
std::string valueOf(const Report &report, const QByteArray &key)
{
    return report.value(key).toStdString();
}

std::string textOf(const ComRun &run)
{
    return "exit " + std::to_string(run.cli.exitCode) + "\n" + run.cli.err.toStdString();
}

// --- What each flow must leave in the device ---

// A small bootloader firmware file: the start page, one more page, the configuration.
const QList<int> firmwarePages{0x1000, 0x1200};

void expectUpgraded(const ComRun &run)
{
    ASSERT_EQ(run.cli.exitCode, 0) << textOf(run);
    EXPECT_TRUE(run.cli.err.contains("Download firmware to intercom was successfully completed")) << textOf(run);
    EXPECT_EQ(valueOf(run.report, "bootloader"), "reset");
    EXPECT_EQ(valueOf(run.report, "resets"), "1");
    EXPECT_EQ(valueOf(run.report, "loading firmware"), "no");
    for (int page : firmwarePages)
        EXPECT_EQ(valueOf(run.report, "program 0x" + QByteArray::number(page, 16).toUpper().rightJustified(6, '0')),
                  hexOf(countingBytes(256, page >> 8)))
            << std::hex << page;
    EXPECT_EQ(valueOf(run.report, "configuration"), hexOf(countingBytes(10, 0x40)));
}

// A small packet upload: one record of program words and one that ends the list.
const QByteArray legacyHex = dataRecord(0x0010, countingBytes(16, 0x20)) + dataRecord(0x79A2, countingBytes(2))
                             + endRecord();

void expectPacketsLoaded(const ComRun &run)
{
    ASSERT_EQ(run.cli.exitCode, 0) << textOf(run);
    EXPECT_TRUE(run.cli.err.contains("Finish")) << textOf(run);
    EXPECT_EQ(valueOf(run.report, "legacy loader"), "finished");
    // Two packets of four words and the end packet.
    EXPECT_EQ(valueOf(run.report, "packets"), "3");
    const QByteArray page = QByteArray(16, char(0xFF)) + countingBytes(16, 0x20) + QByteArray(256 - 32, char(0xFF));
    EXPECT_EQ(valueOf(run.report, "flash 0x000000"), hexOf(page));
    EXPECT_EQ(valueOf(run.report, "loading firmware"), "no");
}

// Samples at the device's own rate, so that they go as they are; 0xFF among them.
QByteArray voiceSamples(int count)
{
    return rampSamples(count, 7);
}

void expectVoiceStored(const ComRun &run, const QByteArray &key, const QByteArray &held)
{
    ASSERT_EQ(run.cli.exitCode, 0) << textOf(run);
    EXPECT_TRUE(run.cli.err.contains("voice message stored")) << textOf(run);
    EXPECT_EQ(valueOf(run.report, "voice " + key), hexOf(held));
    EXPECT_EQ(valueOf(run.report, "receiving voice"), "no");
}

// The module takes 0xFF as the end: it gets 0xFE instead, and the last block is
// filled up with 0xFF.
QByteArray heldByModule(QByteArray samples)
{
    samples.replace(char(0xFF), char(0xFE));
    return samples + QByteArray((16 - samples.size() % 16) % 16, char(0xFF));
}

// --- One test per flow, in line time ---

TEST_F(ComPath, IdentifyEveryDevice)
{
    struct Case {
        const char *kind;
        QByteArray lines;  // lines of the output
    };
    const Case cases[] = {
        {"TKV-C", "device type: Alarm\nmodel: TKV-C\n"},     {"TKV-C2", "device type: Alarm\nmodel: TKV-C2\n"},
        {"TKV-C3", "device type: Alarm\nmodel: TKV-C3\n"},   {"Option", "device type: Option\n"},
        {"Switch", "device type: Switch\n"},                 {"Talker", "device type: Talker\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const ComRun result = run(c.kind, {QStringLiteral("identify")});
        ASSERT_EQ(result.cli.exitCode, 0) << textOf(result);
        for (const QByteArray &line : c.lines.split('\n'))
            EXPECT_TRUE(result.cli.out.contains(line)) << result.cli.out.toStdString();
    }
}

TEST_F(ComPath, ReadTheTkvC3)
{
    const QString image = home.filePath(QStringLiteral("read.bin"));
    const ComRun raw = run("TKV-C3", {QStringLiteral("--image"), QStringLiteral("read"), QStringLiteral("-o"), image});
    ASSERT_EQ(raw.cli.exitCode, 0) << textOf(raw);
    EXPECT_EQ(hexOf(readCliOutput(image)), valueOf(raw.report, "memory").substr(0, 512));

    const QString settings = home.filePath(QStringLiteral("read.GDL"));
    const ComRun decoded = run("TKV-C3", {QStringLiteral("read"), QStringLiteral("-o"), settings});
    ASSERT_EQ(decoded.cli.exitCode, 0) << textOf(decoded);
    EXPECT_TRUE(QFile::exists(settings));
}

TEST_F(ComPath, WriteTheTkvC3)
{
    const QByteArray block = countingBytes(256, 3);
    const ComRun result =
        run("TKV-C3", {QStringLiteral("--image"), QStringLiteral("write"), file("block.bin", block)});
    ASSERT_EQ(result.cli.exitCode, 0) << textOf(result);
    // The communicator takes 255 bytes of its 256.
    EXPECT_EQ(valueOf(result.report, "memory").substr(0, 510), hexOf(block.left(255)));
}

TEST_F(ComPath, BootloaderUpgradeOfTheTkvC3)
{
    expectUpgraded(run("TKV-C3", {QStringLiteral("firmware"), file("new.HEX", firmwareHex(firmwarePages))}));
}

TEST_F(ComPath, PacketUploadOfTheTkvCAndTkvC2)
{
    for (const char *kind : {"TKV-C", "TKV-C2"}) {
        SCOPED_TRACE(kind);
        expectPacketsLoaded(run(kind, {QStringLiteral("firmware"), file("new.HEX", legacyHex)}));
    }
}

TEST_F(ComPath, VoiceMessageIntoTheTkvC3)
{
    const QByteArray samples = voiceSamples(300);
    const QString wav = file("message.WAV", wavFile(8000, 1, 8, samples));
    // Slot 3 is message number 2.
    expectVoiceStored(run("TKV-C3", {QStringLiteral("voice"), QStringLiteral("--slot"), QStringLiteral("3"), wav}),
                      "2", samples);
}

TEST_F(ComPath, VoiceMessageIntoTheVoiceModule)
{
    const QByteArray samples = voiceSamples(300);
    const QString wav = file("message.WAV", wavFile(11025, 1, 8, samples));
    expectVoiceStored(run("Talker", {QStringLiteral("voice"), QStringLiteral("--slot"), QStringLiteral("3"), wav}),
                      "3", heldByModule(samples));
}

TEST_F(ComPath, TheOlderVoiceModuleIsRefusedBeforeAnythingIsSent)
{
    const QString wav = file("message.WAV", wavFile(11025, 1, 8, voiceSamples(300)));
    const ComRun result = run("TalkerOld", {QStringLiteral("--talker-old"), QStringLiteral("voice"),
                                            QStringLiteral("--slot"), QStringLiteral("1"), wav});
    EXPECT_EQ(result.cli.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(result.cli.err).trimmed(),
              QStringLiteral("ostrakel-cli: ") + LanguageTable().text(QStringLiteral("Extensions"), 37));
    EXPECT_TRUE(result.cli.out.isEmpty());
    EXPECT_EQ(valueOf(result.report, "received"), "0");
}

// --- The same transfers against a device that answers with no line time, so that
// the tool ends the moment the device's last answer is in: 20 runs each, every one
// stored and told so ---

constexpr int atOnceRuns = 20;

TEST_F(ComPath, AtOnceBootloaderUpgrades)
{
    const QString hex = file("new.HEX", firmwareHex(firmwarePages));
    for (int i = 0; i < atOnceRuns; ++i) {
        SCOPED_TRACE(i);
        expectUpgraded(run("TKV-C3", {QStringLiteral("firmware"), hex}, true));
        // One miss is enough: the rest would only wait out more time-outs.
        if (HasFailure())
            return;
    }
}

TEST_F(ComPath, AtOncePacketUploads)
{
    const QString hex = file("new.HEX", legacyHex);
    for (int i = 0; i < atOnceRuns; ++i) {
        SCOPED_TRACE(i);
        expectPacketsLoaded(run("TKV-C2", {QStringLiteral("firmware"), hex}, true));
        // One miss is enough: the rest would only wait out more time-outs.
        if (HasFailure())
            return;
    }
}

TEST_F(ComPath, AtOnceVoiceMessagesIntoTheTkvC3)
{
    const QByteArray samples = voiceSamples(300);
    const QString wav = file("message.WAV", wavFile(8000, 1, 8, samples));
    for (int i = 0; i < atOnceRuns; ++i) {
        SCOPED_TRACE(i);
        expectVoiceStored(run("TKV-C3", {QStringLiteral("voice"), QStringLiteral("--slot"), QStringLiteral("8"), wav}, true),
                          "7", samples);
        // One miss is enough: the rest would only wait out more time-outs.
        if (HasFailure())
            return;
    }
}

TEST_F(ComPath, AtOnceVoiceMessagesIntoTheVoiceModule)
{
    const QByteArray samples = voiceSamples(300);
    const QString wav = file("message.WAV", wavFile(11025, 1, 8, samples));
    for (int i = 0; i < atOnceRuns; ++i) {
        SCOPED_TRACE(i);
        expectVoiceStored(run("Talker", {QStringLiteral("voice"), QStringLiteral("--slot"), QStringLiteral("8"), wav}, true),
                          "8", heldByModule(samples));
        // One miss is enough: the rest would only wait out more time-outs.
        if (HasFailure())
            return;
    }
}

}  // namespace
