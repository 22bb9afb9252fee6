/*
 * Pins down IniFile's reading and writing rules against files written byte for byte into a
 * temporary folder. Reading follows the private-profile conventions the cases show: sections and
 * keys match in any case, blanks around keys and values and one pair of outer quotes are dropped,
 * ';' lines and lines without '=' are skipped, and only the first section of a repeated name
 * counts. Bytes that are not UTF-8 are read as Windows-1252. Writing keeps keys another writer
 * added after the object was read, changes or adds only the lines for its entries, keeps the
 * file's line ends, and refuses the whole batch if any entry cannot be stored.
 */
#include "app/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("test.ini")); }

    void writeBytes(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes() const
    {
        QFile file(path());
        // An unopened file gives an empty array, so the byte comparison fails on content instead
        // of stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// A key with blanks and commas, used to check that such keys match in any case and are written as
// they are.
const QString longKey = QStringLiteral("Program for settings TKV-C, TKV-C2, Option, Talker, SwitchBoard");

TEST_F(IniFileTest, ReadsTheWayWindowsDoes)
{
    // Eq=a=b splits at the first '=' only, so its value is a=b; NoEquals has no '=' and never
    // becomes a key.
    writeBytes("; a comment\r\n"
               "\r\n"
               "[Info]\r\n"
               "Program for settings TKV-C, TKV-C2, Option, Talker, SwitchBoard=OK\r\n"
               "[setup]\n"
               "  USB = 1 \n"
               "Lang=German.lng\n"
               "Empty=\n"
               "Eq=a=b\n"
               "Quoted=\"  padded  \"\n"
               ";COM=7\n"
               "NoEquals\n"
               "[Setup]\n"
               "COM=9\n");
    const IniFile ini(path());
    ASSERT_TRUE(ini.isRead());

    struct Case { const char *section; QString key; QString expected; };
    const Case cases[] = {
        {"INFO", longKey, "OK"},
        {"info", longKey.toUpper(), "OK"},
        {"Setup", "usb", "1"},
        {"SETUP", "LANG", "German.lng"},
        {"Setup", "Eq", "a=b"},
        {"Setup", "Quoted", "  padded  "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.value(QString::fromLatin1(c.section), c.key), c.expected) << c.section << " " << c.key.toStdString();

    EXPECT_TRUE(ini.contains("Setup", "Empty"));
    // A key with nothing after '=' yields the empty string, not the default, unlike the missing
    // key on the next line.
    EXPECT_EQ(ini.value("Setup", "Empty", "default"), "");
    EXPECT_EQ(ini.value("Setup", "Missing", "default"), "default");
    EXPECT_EQ(ini.value("Setup", "COM", "none"), "none");  // commented out; later duplicate section ignored
    EXPECT_FALSE(ini.contains("Setup", "NoEquals"));
    EXPECT_EQ(ini.intValue("Setup", "USB", 5), 1);
    // German.lng has no leading number, so intValue falls back to the default 5.
    EXPECT_EQ(ini.intValue("Setup", "Lang", 5), 5);
    EXPECT_EQ(ini.intValue("Setup", "Missing", 7), 7);
}

// Integers are read as the private-profile functions read them: the number at the start
// of the value counts, whatever follows it.
TEST_F(IniFileTest, IntegersAreTheNumberAtTheStartOfTheValue)
{
    // Worked values: '1 ;cable' reads as 1, '12abc' as 12 and '  5  ' as 5 once the blanks go,
    // while '-' alone has no digit and gets the default.
    writeBytes("[Setup]\r\n"
               "Commented=1 ;cable\r\n"
               "Trailing=12abc\r\n"
               "Negative=-3\r\n"
               "Plus=+4\r\n"
               "Zeros=007\r\n"
               "Padded=  5  \r\n"
               "Text=abc\r\n"
               "Sign=-\r\n"
               "Empty=\r\n");
    const IniFile ini(path());
    ASSERT_TRUE(ini.isRead());
    struct Case { const char *key; int expected; };
    const Case cases[] = {
        {"Commented", 1}, {"Trailing", 12}, {"Negative", -3}, {"Plus", 4}, {"Zeros", 7}, {"Padded", 5},
        // No number at the start, or no key: the reader's default.
        {"Text", 99}, {"Sign", 99}, {"Empty", 99}, {"Missing", 99},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.intValue("Setup", QString::fromLatin1(c.key), 99), c.expected) << c.key;
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    const IniFile ini(path());
    EXPECT_FALSE(ini.isRead());
    EXPECT_EQ(ini.value("Setup", "USB", "x"), "x");
}

TEST_F(IniFileTest, DecodesWindows1252WhenNotUtf8)
{
    // The bytes after 'Gr' are not valid UTF-8, so they are read as Windows-1252; the second file
    // below is valid UTF-8 and is read as such.
    writeBytes("[Main]\r\n1=Gr\xfc\xdf" "e \x80\r\n");
    EXPECT_EQ(IniFile(path()).value("Main", "1"), QString::fromUtf8("Grüße €"));

    writeBytes("[Main]\r\n1=Gr\xc3\xbc\xc3\x9f" "e\r\n");
    EXPECT_EQ(IniFile(path()).value("Main", "1"), QString::fromUtf8("Grüße"));
}

TEST_F(IniFileTest, WriteKeepsKeysAnotherWriterAddedAfterOurRead)
{
    writeBytes("[Setup]\r\nUSB=0\r\n");
    // ours is read before the two other writes, so setValue must not write back its stale copy;
    // afterwards ours also sees FIRM.
    IniFile ours(path());
    ASSERT_TRUE(IniFile::writeValue(path(), "PATH", "FIRM", "/home/tech/fw/"));
    ASSERT_TRUE(IniFile::writeValue(path(), "Setup", "COM", "3"));

    ASSERT_TRUE(ours.setValue("setup", "usb", "1"));
    const IniFile after(path());
    EXPECT_EQ(after.value("Setup", "USB"), "1");
    EXPECT_EQ(after.value("Setup", "COM"), "3");
    EXPECT_EQ(after.value("PATH", "FIRM"), "/home/tech/fw/");
    EXPECT_EQ(ours.value("PATH", "FIRM"), "/home/tech/fw/");
}

TEST_F(IniFileTest, WriteChangesOnlyItsLine)
{
    writeBytes("; kept\r\n[Info]\r\nOld=1\r\n\r\n[Setup]\r\nUSB=0\r\nCOM=2\r\n\r\n[PATH]\r\nFIRM=/x/\r\n");
    IniFile ini(path());
    // Expected placement: USB changes in place, Lang goes after COM=2 before the blank line that
    // ends [Setup], the long key goes after Old=1, and the absent Dimension section is appended at
    // the end, all with CRLF like the rest.
    ASSERT_TRUE(ini.setValues({{"SETUP", "USB", "1"}, {"Setup", "Lang", "English.lng"},
                               {"Info", longKey, "OK"}, {"Dimension", "Width", "660"}}));
    EXPECT_EQ(readBytes(),
              "; kept\r\n[Info]\r\nOld=1\r\n" + longKey.toUtf8() + "=OK\r\n\r\n"
              "[Setup]\r\nUSB=1\r\nCOM=2\r\nLang=English.lng\r\n\r\n[PATH]\r\nFIRM=/x/\r\n"
              "[Dimension]\r\nWidth=660\r\n");
}

TEST_F(IniFileTest, WriteKeepsLfLineEndsAndRecodesWindows1252AsUtf8)
{
    writeBytes("[Main]\n1=Gr\xfc\xdf" "e\n");
    ASSERT_TRUE(IniFile::writeValue(path(), "Main", "2", "x"));
    EXPECT_EQ(readBytes(), "[Main]\n1=Gr\xc3\xbc\xc3\x9f" "e\n2=x\n");
}

TEST_F(IniFileTest, ValuesReadBackExactly)
{
    // Each value must come back unchanged, so the reader's trimming and quote stripping must not
    // alter what writeValue stored.
    const QString values[] = {"", "  leading and trailing  ", "\"quoted\"", "a=b;c", QString::fromUtf8("Ünï")};
    for (const QString &value : values) {
        ASSERT_TRUE(IniFile::writeValue(path(), "PATH", "AUDIO1", value));
        EXPECT_EQ(IniFile::readValue(path(), "PATH", "AUDIO1", "missing"), value);
    }
}

TEST_F(IniFileTest, RefusesWhatCannotBeStoredAndLeavesTheFile)
{
    writeBytes("[Setup]\r\nUSB=0\r\n");
    const IniEntry bad[] = {
        {"Setup", "Key", "two\nlines"},
        {"Setup", "A=B", "1"},
        {"Setup", "", "1"},
        {"Se]tup", "Key", "1"},
        {"Setup", ";Key", "1"},
    };
    for (const IniEntry &entry : bad) {
        IniFile ini(path());
        // The valid USB entry comes first in each batch; the unchanged bytes afterwards show that
        // one bad entry stops the whole batch before anything is written.
        EXPECT_FALSE(ini.setValues({{"Setup", "USB", "1"}, entry}));
        EXPECT_FALSE(ini.errorString().isEmpty());
        EXPECT_EQ(readBytes(), "[Setup]\r\nUSB=0\r\n");
    }
}

TEST_F(IniFileTest, UnwritableFolderGivesAnErrorNamingTheFile)
{
    const QString missingFolderFile = dir.filePath("no/such/folder/test.ini");
    QString error;
    // Because the folders do not exist the write fails, and the error must contain the full file
    // path.
    EXPECT_FALSE(IniFile::writeValue(missingFolderFile, "Setup", "USB", "1", &error));
    EXPECT_TRUE(error.contains(missingFolderFile)) << error.toStdString();
}

} // namespace
