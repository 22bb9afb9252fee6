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

using std::chrono::seconds;

// A whole reading takes about 2 minutes on the line, a write of every page about 4.5;
// the tool gives up a little before the runner kills it.
constexpr seconds readLimit{240};
constexpr seconds writeLimit{420};

QStringList remoteCommand(const QString &box, const QStringList &what, seconds limit)
{
    return QStringList{QStringLiteral("--blackbox"), box, QStringLiteral("--model"), QStringLiteral("TKV-C"),
                       QStringLiteral("--phone"), QStringLiteral("0123456"), QStringLiteral("--password"),
                       QStringLiteral("6183"), QStringLiteral("--timeout"),
                       QString::number((limit - seconds(20)).count())}
           + what;
}

// Part 3 (the other numbers) alone is the shortest reading: about 45 s on the line.
QStringList remoteRead(const QString &box, const QString &output, const QString &parts = QStringLiteral("3"))
{
    return remoteCommand(box, {QStringLiteral("--parts"), parts}, readLimit)
           + QStringList{QStringLiteral("remote-read"), QStringLiteral("-o"), output};
}

QStringList remoteWrite(const QString &box, const QString &settings)
{
    return remoteCommand(box, {QStringLiteral("--pages"), QStringLiteral("1,2,3,4,5,6,7")}, writeLimit)
           + QStringList{QStringLiteral("remote-write"), settings};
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
// there before the program reads again, and nothing of it may be lost. The whole
// memory is read, each block asked for once.
TEST(CliRemoteOverTty, ReadsEverythingFromABoxThatAnswersAtOnce)
{
    PtyDevice box(QStringLiteral("BlackBox:TKV-C"), {QStringLiteral("--at-once")});
    ASSERT_TRUE(box.path().startsWith(QLatin1String("/dev/pts/"))) << box.path().toStdString();
    QTemporaryDir overTty;
    QTemporaryDir overBus;
    const QString ttyFile = overTty.filePath(QStringLiteral("tty.GDL"));
    const QString busFile = overBus.filePath(QStringLiteral("bus.GDL"));
    const QString everything = QStringLiteral("1,2,3");

    const CliRun tty = runCli(remoteRead(box.path(), ttyFile, everything), overTty.path(), readLimit);
    ASSERT_EQ(tty.exitCode, 0) << tty.err.toStdString();
    const CliRun bus = runCli(remoteRead(QStringLiteral("sim:TKV-C"), busFile, everything), overBus.path());
    ASSERT_EQ(bus.exitCode, 0) << bus.err.toStdString();
    EXPECT_EQ(readCliOutput(ttyFile), readCliOutput(busFile));

    const QByteArray report = reportIn(overTty, "LF-R-*.TXT");
    const QByteArrayList requests = reportedCommands(report, "ATDE8*");
    QByteArrayList blocks;
    for (const QByteArray &request : requests)
        if (request != "ATDE8**")
            blocks.append(request);
    EXPECT_EQ(blocks.size(), 16) << report.toStdString();
    EXPECT_EQ(QSet<QByteArray>(blocks.begin(), blocks.end()).size(), blocks.size()) << report.toStdString();
    EXPECT_EQ(requests.count("ATDE8**"), 16) << report.toStdString();
    EXPECT_FALSE(report.contains("repeat")) << report.toStdString();
}

// Every page written to a box that answers at once: each code goes once, answered and
// acknowledged, the same codes as over the simulated bus.
TEST(CliRemoteOverTty, WritesEveryPageToABoxThatAnswersAtOnce)
{
    PtyDevice box(QStringLiteral("BlackBox:TKV-C"), {QStringLiteral("--at-once")});
    ASSERT_TRUE(box.path().startsWith(QLatin1String("/dev/pts/"))) << box.path().toStdString();
    QTemporaryDir overTty;
    QTemporaryDir overBus;
    const QString settings = overTty.filePath(QStringLiteral("settings.GDL"));
    const CliRun defaults = runCli({QStringLiteral("--model"), QStringLiteral("TKV-C"), QStringLiteral("defaults"),
                                    QStringLiteral("-o"), settings},
                                   overTty.path());
    ASSERT_EQ(defaults.exitCode, 0) << defaults.err.toStdString();

    const CliRun write = runCli(remoteWrite(box.path(), settings), overTty.path(), writeLimit);
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    for (int page = 1; page <= 7; ++page)
        EXPECT_TRUE(write.err.contains("writing page " + QByteArray::number(page))) << write.err.toStdString();
    const CliRun bus = runCli(remoteWrite(QStringLiteral("sim:TKV-C"), settings), overBus.path());
    ASSERT_EQ(bus.exitCode, 0) << bus.err.toStdString();

    const QByteArray report = reportIn(overTty, "LF-W-*.TXT");
    const QByteArrayList codes = reportedCommands(report, "ATDE");
    ASSERT_FALSE(codes.isEmpty()) << report.toStdString();
    EXPECT_EQ(codes, reportedCommands(reportIn(overBus, "LF-W-*.TXT"), "ATDE"));
    EXPECT_EQ(report.count("< BOK\r\n"), 2 * codes.size()) << report.toStdString();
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
