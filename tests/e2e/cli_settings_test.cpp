// Settings files through the command-line tool and the built-in simulator, which
// keeps its memory from one run to the next.
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder, and cli passes it to runCli as the tool's folder; the
// History folder checked later lives there.
class CliSettings : public ::testing::Test {
protected:
    QString path(const char *name) const { return home.filePath(QString::fromLatin1(name)); }
    CliRun cli(const QStringList &args) const { return runCli(args, home.path()); }

    QTemporaryDir home;
};

TEST_F(CliSettings, ChangedSettingReachesTheDeviceAndShowsInDiff)
{
    const QStringList port{QStringLiteral("--port"), QStringLiteral("sim:TKV-C3")};
    ASSERT_EQ(cli(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), path("a.GDL")}).exitCode, 0);
    // The copy keeps the block as read, because set changes a.GDL in place.
    ASSERT_TRUE(QFile::copy(path("a.GDL"), path("original.GDL")));

    // set needs no port: it edits only the file.
    const CliRun set = cli({QStringLiteral("set"), path("a.GDL"), QStringLiteral("speakerVolume=5")});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const CliRun write = cli(port + QStringList{QStringLiteral("write"), path("a.GDL")});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    ASSERT_EQ(cli(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), path("b.GDL")}).exitCode, 0);

    // The expected single line, "speakerVolume: 12 -> 5", shows the simulator held 12 and that no
    // other value changed on the way to the device and back.
    const CliRun changed = cli({QStringLiteral("diff"), path("original.GDL"), path("b.GDL")});
    // diff ends with 0 even when it finds differences.
    ASSERT_EQ(changed.exitCode, 0);
    EXPECT_EQ(changed.out, QByteArray("speakerVolume: 12 -> 5\n"));
    // What was written is exactly what comes back.
    EXPECT_TRUE(cli({QStringLiteral("diff"), path("a.GDL"), path("b.GDL")}).out.isEmpty());
}

TEST_F(CliSettings, ShowPrintsWhatSetTakes)
{
    ASSERT_EQ(cli({QStringLiteral("--model"), QStringLiteral("TKV-C2"), QStringLiteral("defaults"), QStringLiteral("-o"),
                   path("d.GDL")})
                  .exitCode,
              0);
    const CliRun show = cli({QStringLiteral("--model"), QStringLiteral("TKV-C2"), QStringLiteral("show"), path("d.GDL")});
    ASSERT_EQ(show.exitCode, 0);
    // Every line is "code caption [id] = value"; setting each value back changes nothing.
    QStringList assignments;
    for (const QByteArray &line : show.out.split('\n')) {
        // From a line such as "12 Speaker volume [speakerVolume] = 12", open finds the last " ["
        // and close the "] = " after it; the id is the text between them ("speakerVolume") and the
        // value is everything after close + 4 ("12"), giving "speakerVolume=12".
        const qsizetype open = line.lastIndexOf(" [");
        const qsizetype close = line.indexOf("] = ", open);
        // Lines without both markers are skipped, among them the empty piece left after the final
        // newline.
        if (open < 0 || close < 0)
            continue;
        assignments.append(QString::fromUtf8(line.mid(open + 2, close - open - 2)) + QLatin1Char('=')
                           + QString::fromUtf8(line.mid(close + 4)));
    }
    // More than 50 assignments guards against the parse quietly matching almost nothing.
    ASSERT_GT(assignments.size(), 50);
    // set works on the copy, so d.GDL stays the reference for the diff.
    ASSERT_TRUE(QFile::copy(path("d.GDL"), path("e.GDL")));
    const CliRun set = cli(QStringList{QStringLiteral("--model"), QStringLiteral("TKV-C2"), QStringLiteral("set"),
                                       path("e.GDL")}
                           + assignments);
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    // An empty diff means set accepted every shown value and each one came back unchanged.
    EXPECT_TRUE(cli({QStringLiteral("diff"), path("d.GDL"), path("e.GDL")}).out.isEmpty());
}

// One refused command: args may hold the placeholder FILE, and message is a part the error output
// must contain.
struct RefusalCase {
    const char *name;
    QStringList args;
    const char *message;
};

class CliSettingsRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CliSettingsRefusal, BadInputExitsWithTwoAndLeavesTheFile)
{
    const RefusalCase &c = GetParam();
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("s.GDL"));
    ASSERT_EQ(runCli({QStringLiteral("--model"), QStringLiteral("TKV-C"), QStringLiteral("defaults"), QStringLiteral("-o"),
                      file},
                     home.path())
                  .exitCode,
              0);
    // The file is read before the command runs so it can be compared byte for byte afterwards.
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    QStringList args = c.args;
    // FILE is replaced inside each argument, so "FILE.bin" becomes the settings path with ".bin"
    // appended.
    args.replaceInStrings(QStringLiteral("FILE"), file);
    const CliRun run = runCli(args, home.path());
    // In "ValueNotInList" the valid speakerVolume=5 comes before the bad dialMode, yet the file
    // must stay unchanged: no part of a refused set is applied.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSettingsRefusal,
    ::testing::Values(
        RefusalCase{"UnknownId", {QStringLiteral("set"), QStringLiteral("FILE"), QStringLiteral("loudness=5")}, "known parameter id"},
        RefusalCase{"ValueNotInList",
                    {QStringLiteral("set"), QStringLiteral("FILE"), QStringLiteral("speakerVolume=5"), QStringLiteral("dialMode=Morse")},
                    "dialMode takes one of"},
        RefusalCase{"FlagNotOnOrOff", {QStringLiteral("set"), QStringLiteral("FILE"), QStringLiteral("babyCall=maybe")}, "\"on\" or \"off\""},
        RefusalCase{"PhoneWithLetters",
                    {QStringLiteral("set"), QStringLiteral("FILE"), QStringLiteral("emergencyNumber1=12AB")},
                    "does not take the character"},
        RefusalCase{"EncodeWithoutModel",
                    {QStringLiteral("encode"), QStringLiteral("FILE"), QStringLiteral("-o"), QStringLiteral("FILE.bin")},
                    "needs --model"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CliImage, EncodeThenDecodeGivesTheSameSettings)
{
    QTemporaryDir home;
    const QString defaults = home.filePath(QStringLiteral("d.GDL"));
    const QString image = home.filePath(QStringLiteral("i.bin"));
    const QString decoded = home.filePath(QStringLiteral("x.GDL"));
    const QStringList model{QStringLiteral("--model"), QStringLiteral("TKV-C3")};
    ASSERT_EQ(runCli(model + QStringList{QStringLiteral("defaults"), QStringLiteral("-o"), defaults}, home.path()).exitCode, 0);
    ASSERT_EQ(runCli(model + QStringList{QStringLiteral("encode"), defaults, QStringLiteral("-o"), image}, home.path()).exitCode, 0);
    QFile bytes(image);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray content = bytes.readAll();
    // The encoded TKV-C3 image must be 256 bytes with 85 at index 15.
    ASSERT_EQ(content.size(), 256);
    EXPECT_EQ(quint8(content[15]), 85);
    ASSERT_EQ(runCli(model + QStringList{QStringLiteral("decode"), image, QStringLiteral("-o"), decoded}, home.path()).exitCode, 0);
    // An empty diff between the defaults and their decoded image shows encode and decode
    // round-trip every setting.
    EXPECT_TRUE(runCli(model + QStringList{QStringLiteral("diff"), defaults, decoded}, home.path()).out.isEmpty());

    // An image without its marker is refused and writes nothing.
    QFile broken(image);
    // The broken image keeps the 256-byte size, so its refusal does not come from its length.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(256, '\0'));
    broken.close();
    const QString refused = home.filePath(QStringLiteral("y.GDL"));
    // Status 2, and no settings file may be created for the refused image.
    EXPECT_EQ(runCli(model + QStringList{QStringLiteral("decode"), image, QStringLiteral("-o"), refused}, home.path()).exitCode, 2);
    EXPECT_FALSE(QFile::exists(refused));
}

// What the tool writes as a settings file it reads again: a name without an extension
// gets ".GDL", one the reader would refuse is refused before the device is read.
TEST_F(CliSettings, ASettingsFileWrittenIsOneTheToolReadsAgain)
{
    const QStringList port{QStringLiteral("--port"), QStringLiteral("sim:TKV-C2")};
    // "reading" has no extension; the tool writes reading.GDL and names that file on standard
    // error.
    const CliRun read = cli(port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), path("reading")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains("reading.GDL")) << read.err.toStdString();
    ASSERT_TRUE(QFile::exists(path("reading.GDL")));
    const CliRun write = cli(port + QStringList{QStringLiteral("write"), path("reading.GDL")});
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();

    struct Case {
        QStringList args;
        const char *refused;
    };
    // A ".txt" and a ".bak" name, the first on a device read and the second on defaults without a
    // port.
    const Case refused[] = {
        {port + QStringList{QStringLiteral("read"), QStringLiteral("-o"), path("reading.txt")}, "reading.txt"},
        {{QStringLiteral("--model"), QStringLiteral("TKV-C"), QStringLiteral("defaults"), QStringLiteral("-o"),
          path("defaults.bak")},
         "defaults.bak"},
    };
    for (const Case &c : refused) {
        // SCOPED_TRACE adds the file name to any failure reported inside this pass of the loop.
        SCOPED_TRACE(c.refused);
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("doesn't contain intercom settings")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path(c.refused)));
    }
    // Refused before the device was read: nothing was kept in the history for it.
    EXPECT_EQ(QDir(path("History")).entryList(QDir::Files).size(), 2);  // the read and the write's
}

}  // namespace
