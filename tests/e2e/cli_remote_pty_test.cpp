// The remote commands over a BlackBox reached as a serial device, as the kernel's
// ftdi_sio driver offers one: the simulated BlackBox on a pseudo-terminal, in real time.
#include "support/CliRunner.h"
#include "support/PtyDevice.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList remoteRead(const QString &box, const QString &output)
{
    // Part 3 (the other numbers) is the shortest reading: about 45 s on the line.
    return {QStringLiteral("--blackbox"), box, QStringLiteral("--model"), QStringLiteral("TKV-C"),
            QStringLiteral("--phone"), QStringLiteral("0123456"), QStringLiteral("--password"),
            QStringLiteral("6183"), QStringLiteral("--parts"), QStringLiteral("3"), QStringLiteral("--timeout"),
            QStringLiteral("80"), QStringLiteral("remote-read"), QStringLiteral("-o"), output};
}

QStringList remoteWrite(const QString &box, const QString &settings)
{
    // The two shortest pages, 1 (telephone numbers) and 4 (system): 17 codes, about
    // 3 s each on the line; with the dialling about 67 s in all. Given up after 80 s,
    // so that the tool has ended before the runner's limit.
    return {QStringLiteral("--blackbox"), box, QStringLiteral("--model"), QStringLiteral("TKV-C"),
            QStringLiteral("--phone"), QStringLiteral("0123456"), QStringLiteral("--password"),
            QStringLiteral("6183"), QStringLiteral("--pages"), QStringLiteral("1,4"), QStringLiteral("--timeout"),
            QStringLiteral("80"), QStringLiteral("remote-write"), settings};
}

// The one report of that kind ("LF-R-*.TXT", "LF-W-*.TXT") in the program folder.
QByteArray reportIn(const QTemporaryDir &home, const char *pattern)
{
    const QStringList names = QDir(home.path()).entryList({QString::fromLatin1(pattern)});
    return names.size() == 1 ? readCliOutput(home.filePath(names.first())) : QByteArray();
}

// The commands of a report that begin with the prefix, without their line ends.
QByteArrayList reportedCommands(const QByteArray &report, const QByteArray &prefix)
{
    QByteArrayList commands;
    for (const QByteArray &line : report.split('\n'))
        if (line.startsWith("> " + prefix))
            commands.append(line.mid(2).trimmed());
    return commands;
}

TEST(CliRemoteOverTty, ReadsWhatTheSameBoxGivesOverTheSimulatedBus)
{
    PtyDevice box(QStringLiteral("BlackBox:TKV-C"));
    ASSERT_TRUE(box.path().startsWith(QLatin1String("/dev/pts/"))) << box.path().toStdString();
    QTemporaryDir overTty;
    QTemporaryDir overBus;
    const QString ttyFile = overTty.filePath(QStringLiteral("tty.GDL"));
    const QString busFile = overBus.filePath(QStringLiteral("bus.GDL"));

    const CliRun tty = runCli(remoteRead(box.path(), ttyFile), overTty.path());
    ASSERT_EQ(tty.exitCode, 0) << tty.err.toStdString();
    EXPECT_TRUE(tty.err.contains("kept in the history")) << tty.err.toStdString();
    const CliRun bus = runCli(remoteRead(QStringLiteral("sim:TKV-C"), busFile), overBus.path());
    ASSERT_EQ(bus.exitCode, 0) << bus.err.toStdString();

    const QByteArray read = readCliOutput(ttyFile);
    EXPECT_FALSE(read.isEmpty());
    EXPECT_EQ(read, readCliOutput(busFile));
}

// A box reached through its tty answers a command within a millisecond: its reply is
// there before the program reads again, and nothing of it may be lost.
TEST(CliRemoteOverTty, ReadsFromABoxThatAnswersAtOnce)
{
    PtyDevice box(QStringLiteral("BlackBox:TKV-C"), {QStringLiteral("--at-once")});
    ASSERT_TRUE(box.path().startsWith(QLatin1String("/dev/pts/"))) << box.path().toStdString();
    QTemporaryDir overTty;
    QTemporaryDir overBus;
    const QString ttyFile = overTty.filePath(QStringLiteral("tty.GDL"));
    const QString busFile = overBus.filePath(QStringLiteral("bus.GDL"));

    const CliRun tty = runCli(remoteRead(box.path(), ttyFile), overTty.path());
    ASSERT_EQ(tty.exitCode, 0) << tty.err.toStdString();
    const CliRun bus = runCli(remoteRead(QStringLiteral("sim:TKV-C"), busFile), overBus.path());
    ASSERT_EQ(bus.exitCode, 0) << bus.err.toStdString();
    EXPECT_EQ(readCliOutput(ttyFile), readCliOutput(busFile));

    // Each block asked for once.
    const QByteArray report = reportIn(overTty, "LF-R-*.TXT");
    EXPECT_EQ(reportedCommands(report, "ATDE8*"),
              (QByteArrayList{"ATDE8*23", "ATDE8**", "ATDE8*24", "ATDE8**", "ATDE8*25", "ATDE8**", "ATDE8*26",
                              "ATDE8**"}))
        << report.toStdString();
    EXPECT_FALSE(report.contains("repeat")) << report.toStdString();
}

TEST(CliRemoteOverTty, WritesTwoPagesToABoxThatAnswersAtOnce)
{
    PtyDevice box(QStringLiteral("BlackBox:TKV-C"), {QStringLiteral("--at-once")});
    ASSERT_TRUE(box.path().startsWith(QLatin1String("/dev/pts/"))) << box.path().toStdString();
    QTemporaryDir home;
    const QString settings = home.filePath(QStringLiteral("settings.GDL"));
    const CliRun defaults = runCli({QStringLiteral("--model"), QStringLiteral("TKV-C"), QStringLiteral("defaults"),
                                    QStringLiteral("-o"), settings},
                                   home.path());
    ASSERT_EQ(defaults.exitCode, 0) << defaults.err.toStdString();

    const CliRun write = runCli(remoteWrite(box.path(), settings), home.path());
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains("writing page 1")) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains("writing page 4")) << write.err.toStdString();

    // Every code of the two pages went once, each answered "OK" and acknowledged.
    const QByteArray report = reportIn(home, "LF-W-*.TXT");
    const QByteArrayList codes = reportedCommands(report, "ATDE");
    EXPECT_EQ(codes.size(), 17) << report.toStdString();
    EXPECT_EQ(QSet<QByteArray>(codes.begin(), codes.end()).size(), codes.size()) << report.toStdString();
    EXPECT_EQ(report.count("< BOK\r\n"), 2 * 17) << report.toStdString();
    EXPECT_FALSE(report.contains("R E P E A T")) << report.toStdString();
}

TEST(CliRemoteOverTty, AMissingDeviceIsToldAsNoBlackBox)
{
    QTemporaryDir home;
    const QString output = home.filePath(QStringLiteral("a.GDL"));
    const CliRun run = runCli(remoteRead(QStringLiteral("/dev/ostrakel-no-such-tty"), output), home.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("BlackBox not connected")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

}  // namespace
