/*
 * Tests the settings file reader and writer against a file of 50-byte records: a key length byte,
 * a 16-byte key padded with NULs, a value length byte and a 32-byte value padded with spaces. The
 * helpers at the top build records and read or patch them by their 1-based position. The fixture
 * writes a set with writeSettingsFile, or writes raw bytes and reads them with readSettingsFile
 * into the model's defaults, all in a fresh temporary folder. The tests cover round trips, exact
 * encodings, records that repeat a key or a parameter, per-kind read conversions, decimal
 * separators, damaged files that must leave the set as it was, failed writes that must keep the
 * old file, and path checks.
 */
#include "app/LanguageTable.h"
#include "params/Catalogue.h"
#include "params/SettingsFile.h"
#include "params/SettingsRecords.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include "support/OtherDecimalSign.h"

#include <gtest/gtest.h>

namespace {

// The built-in English texts, which the messages are checked against.
const LanguageTable englishTexts;

// Every default, value list and read below uses this one model.
constexpr auto model = CommunicatorModel::TkvC2;
// A complete written file is recordCount * 50 = 8300 bytes.
constexpr int recordCount = 166;

// One record as the file holds it, built here byte by byte.
QByteArray record(const QByteArray &key, const QByteArray &value)
{
    // The key must be at most 16 bytes and the value at most 32, or the padding counts below would
    // not fill the record to 50 bytes.
    QByteArray bytes;
    bytes += char(key.size());
    bytes += key + QByteArray(16 - key.size(), '\0');
    bytes += char(value.size());
    // For example, the value "35" becomes the byte 2, then "35", then 30 spaces.
    bytes += value + QByteArray(32 - value.size(), ' ');
    return bytes;
}

QByteArray recordAt(const QByteArray &file, int number)
{
    // Records are numbered from 1, so record n starts at byte (n - 1) * 50; record 7 starts at
    // 300.
    return file.mid((number - 1) * 50, 50);
}

QByteArray valueAt(const QByteArray &file, int number)
{
    const QByteArray bytes = recordAt(file, number);
    // The value length sits at offset 17 and the value starts at 18. The quint8 cast reads the
    // length as 0 to 255 and not as a negative char.
    return bytes.mid(18, quint8(bytes[17]));
}

void setValueAt(QByteArray &file, int number, const QByteArray &value)
{
    // Replaces the length byte and the 32-byte value field together (33 bytes from offset 17).
    // leftJustified pads but does not cut, so a value must be at most 32 bytes to keep the record
    // 50 bytes long.
    file.replace((number - 1) * 50 + 17, 33, QByteArray(1, char(value.size())) + value.leftJustified(32, ' '));
}

ParameterSet defaultSet()
{
    ParameterSet set;
    ParameterStatus status;
    // The status that applyDefaults fills is not used.
    applyDefaults(set, status, model);
    return set;
}

// A value of the row that differs from its default, in every field the file carries.
ParameterValue otherValue(const ParameterDef &row)
{
    // Every non-default value is built from this model's default and its value list.
    const ParameterValue standard = row.defaultFor(model);
    const int count = int(valuesOf(row, model).size());
    const int lastEntry = count - 1;
    // Takes the last entry of the list, or the one before it when the default is already last.
    // With 4 entries, a default of 3 gives 2 and a default of 0 gives 3.
    const int otherEntry = standard.index == lastEntry ? lastEntry - 1 : lastEntry;
    switch (row.kind) {
    case ValueKind::Choice: return ParameterValue::choice(otherEntry);
    case ValueKind::TimedChoice: return ParameterValue::timed(otherEntry, 1);
    case ValueKind::Flag: return ParameterValue::ofFlag(!standard.flag);
    case ValueKind::Code: return ParameterValue::ofText(QStringLiteral("*5"));
    case ValueKind::Digits: return ParameterValue::ofText(QStringLiteral("1234"));
    case ValueKind::PhoneNumber: return ParameterValue::phone(QStringLiteral("0123456789*#PRF"), true);
    case ValueKind::TextNumber:
        // A decimal text takes the locale's separator, because reading turns the file's separator
        // into the local one (see the voltage tests), so the round trip compares equal.
        return ParameterValue::ofText(row.decimals ? QStringLiteral("13") + QLocale().decimalPoint() + u'5'
                                                   : QStringLiteral("42"));
    // Masking with the row's own mask keeps only the bits that this row can carry.
    case ValueKind::FlagSet: return ParameterValue::ofBits(row.flagSetMask() & 0x56);
    }
    // Reached only for a kind outside the cases above.
    return {};
}

// Every parameter the file carries, each away from its default.
ParameterSet changedSet()
{
    ParameterSet set;
    // Records with a null id carry no parameter and are skipped. An id named by several records
    // gets the same value each time.
    for (const SettingsRecord &entry : settingsRecords())
        if (entry.id)
            set.set(QLatin1String(entry.id), otherValue(*findById(QLatin1String(entry.id))));
    return set;
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Every helper defaults to the same file name inside the test's temporary folder.
    QString path(const QString &name = QStringLiteral("settings.GDL")) const { return dir.filePath(name); }

    void writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("settings.GDL")) const
    {
        QFile file(path(name));
        // An ASSERT inside this void helper returns only from the helper, not from the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes(const QString &name = QStringLiteral("settings.GDL")) const
    {
        QFile file(path(name));
        // A file that cannot be opened reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The bytes of a file written from the set.
    QByteArray fileOf(const ParameterSet &set)
    {
        // EXPECT rather than ASSERT because the helper returns a value. After a failed write, the
        // bytes read may be stale or empty.
        const SettingsFileResult result = writeSettingsFile(path(), set, englishTexts);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return readBytes();
    }

    // Reads the bytes into a default set.
    ParameterSet readBack(const QByteArray &bytes)
    {
        writeBytes(bytes);
        // Reading starts from the defaults, so any parameter that the bytes do not carry stays at
        // its default.
        ParameterSet set = defaultSet();
        const SettingsFileResult result = readSettingsFile(path(), set, model, englishTexts);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return set;
    }

    // Each test gets a new folder, which QTemporaryDir deletes when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, SettingsFileRecordsNameCatalogueParameters)
{
    // Every key is exactly 6 characters, and every id that is set names a catalogue row.
    ASSERT_EQ(settingsRecords().size(), std::size_t(recordCount));
    for (const SettingsRecord &entry : settingsRecords()) {
        EXPECT_EQ(qstrlen(entry.key), 6u) << entry.key;
        EXPECT_TRUE(!entry.id || findById(QLatin1String(entry.id))) << entry.id;
    }
}

TEST_F(SettingsFileTest, SettingsFileWriteThenReadReproducesEverySetting)
{
    const ParameterSet changed = changedSet();
    const ParameterSet defaults = defaultSet();
    // This precondition guarantees that the round trip cannot pass by leaving the defaults in
    // place.
    for (const QString &id : changed.ids())
        ASSERT_NE(changed.value(id), defaults.value(id)) << id.toStdString();

    const QByteArray bytes = fileOf(changed);
    // The writer always emits all 166 records.
    EXPECT_EQ(bytes.size(), recordCount * 50);
    const ParameterSet read = readBack(bytes);
    for (const QString &id : changed.ids())
        EXPECT_EQ(read.value(id), changed.value(id)) << id.toStdString();
}

TEST_F(SettingsFileTest, SettingsFileWritesExactRecords)
{
    ParameterSet set = defaultSet();
    set.set(QStringLiteral("dialMode"), ParameterValue::choice(1));
    // The file holds the index plus 10, so index 25 is written as "35" in record 7.
    set.set(QStringLiteral("parallelAnswerWait"), ParameterValue::choice(25));  // 3.5 s
    set.set(QStringLiteral("emergencyNumber1"), ParameterValue::phone(QStringLiteral("0123P#"), true));
    set.set(QStringLiteral("inp3ResetCode"), ParameterValue::ofText(QStringLiteral("#1")));
    set.set(QStringLiteral("input1Filter"), ParameterValue::timed(12, 1));
    set.set(QStringLiteral("talkerMessages"), ParameterValue::ofBits(0x82));
    set.set(QStringLiteral("dtmfLevel"), ParameterValue::choice(-1));
    set.set(QStringLiteral("nominalVoltage"), ParameterValue::ofText(QStringLiteral("12.5")));
    set.set(QStringLiteral("confirmFirmwareCode"), ParameterValue::ofText(QString()));
    const QByteArray bytes = fileOf(set);

    // Record 1 is spelled out byte by byte to check the layout that record() builds: the key
    // length byte and its 6 bytes, 10 NULs to fill 16, the value length 1, "1", and 31 spaces.
    EXPECT_EQ(recordAt(bytes, 1), QByteArray("\x06" "Dial: ", 7) + QByteArray(10, '\0') + "\x01" "1"
                                      + QByteArray(31, ' '));
    EXPECT_EQ(recordAt(bytes, 7), record("Pard: ", "35"));
    // An index of -1 is written as "-1".
    EXPECT_EQ(recordAt(bytes, 39), record("Dip5: ", "-1"));
    // The phone number goes to record 55, and its confirming flag (true) goes to the next record
    // as "1".
    EXPECT_EQ(recordAt(bytes, 55), record("Tci1: ", "0123P#"));
    EXPECT_EQ(recordAt(bytes, 56), record("Chk1: ", "1"));
    // Record 74 holds a value of 31 spaces, with length 31.
    EXPECT_EQ(recordAt(bytes, 74), record("Optc: ", QByteArray(31, ' ')));
    // input1Filter's index 12 appears in records 76 and 95, and its unit 1 in record 96.
    EXPECT_EQ(recordAt(bytes, 76), record("Oio1: ", "12"));
    EXPECT_EQ(recordAt(bytes, 86), record("Oio3: ", "#1"));  // the key of record 78 again
    EXPECT_EQ(recordAt(bytes, 95), record("Oti1: ", "12"));
    EXPECT_EQ(recordAt(bytes, 96), record("Ots1: ", "1"));
    // The bit set 0x82 is written in decimal as 130.
    EXPECT_EQ(recordAt(bytes, 140), record("Opfn: ", "130"));
    // The voltage is written with ".".
    EXPECT_EQ(recordAt(bytes, 145), record("Fnom: ", "12.5"));
    // An empty text gives length 0 and 32 spaces.
    EXPECT_EQ(recordAt(bytes, 166), record("Fcfw: ", ""));
}

TEST_F(SettingsFileTest, SettingsFileCutsLongTextsTo32Characters)
{
    ParameterSet set = defaultSet();
    set.set(QStringLiteral("ioInputFilter"), ParameterValue::ofText(QString(40, u'7')));
    // ioInputFilter lives in record 153. Its 40 characters are cut to the first 32.
    EXPECT_EQ(valueAt(fileOf(set), 153), QByteArray(32, '7'));
}

TEST_F(SettingsFileTest, SettingsFileKeepsRecords34And139Apart)
{
    ParameterSet set = defaultSet();
    set.set(QStringLiteral("serviceCallInterval"), ParameterValue::choice(5));
    set.set(QStringLiteral("bypassFilterTime"), ParameterValue::choice(7));
    QByteArray bytes = fileOf(set);
    // Both records carry the same key "Tim9: ", so the reader must assign them by position and not
    // by key.
    EXPECT_EQ(recordAt(bytes, 34), record("Tim9: ", "5"));
    EXPECT_EQ(recordAt(bytes, 139), record("Tim9: ", "7"));

    bytes.truncate(139 * 50);  // record 165 would carry bypassFilterTime again
    // 139 records is above the 90 that a file needs.
    const ParameterSet read = readBack(bytes);
    EXPECT_EQ(read.value(QStringLiteral("serviceCallInterval")).index, 5);
    EXPECT_EQ(read.value(QStringLiteral("bypassFilterTime")).index, 7);
}

TEST_F(SettingsFileTest, SettingsFileLaterRecordWins)
{
    QByteArray bytes = fileOf(defaultSet());
    // Records 76 and 95 both carry input1Filter's index, so the later record 95 wins with 9.
    setValueAt(bytes, 76, "3");
    setValueAt(bytes, 95, "9");
    EXPECT_EQ(readBack(bytes).value(QStringLiteral("input1Filter")).index, 9);
    bytes.truncate(94 * 50);
    // Once the file is cut to 94 records, record 76 is the last one with the index and gives 3.
    EXPECT_EQ(readBack(bytes).value(QStringLiteral("input1Filter")).index, 3);
}

TEST_F(SettingsFileTest, SettingsFile90RecordsChangeOnlyTheirParameters)
{
    const ParameterSet changed = changedSet();
    QByteArray bytes = fileOf(changed);
    // 90 records is the shortest length accepted; 89 is refused below.
    bytes.truncate(90 * 50);
    const ParameterSet read = readBack(bytes);
    const ParameterSet defaults = defaultSet();

    QSet<QString> early, late;
    const auto records = settingsRecords();
    // Splits the ids into those named in the first 90 records and those named after them. Ids
    // named on both sides are handled one by one below.
    for (int i = 0; i < recordCount; ++i)
        if (records[i].id)
            (i < 90 ? early : late).insert(QLatin1String(records[i].id));
    // Parameters named only in the kept records must come back changed.
    for (const QString &id : early - late)
        EXPECT_EQ(read.value(id), changed.value(id)) << id.toStdString();
    // Parameters named only in the cut records must keep their defaults.
    for (const QString &id : late - early)
        EXPECT_EQ(read.value(id), defaults.value(id)) << id.toStdString();

    // input1Filter: its value is in record 76, its unit only in record 96.
    const ParameterValue filter = read.value(QStringLiteral("input1Filter"));
    EXPECT_EQ(filter.index, changed.value(QStringLiteral("input1Filter")).index);
    EXPECT_EQ(filter.unit, defaults.value(QStringLiteral("input1Filter")).unit);
}

TEST_F(SettingsFileTest, SettingsFileIgnoresRecordsBeyond166)
{
    const ParameterSet changed = changedSet();
    // Whole records and a piece of one after record 166.
    QByteArray bytes = fileOf(changed) + record("Xtra: ", "not a number") + QByteArray(50, '\xff') + "Xt";
    const ParameterSet read = readBack(bytes);
    for (const QString &id : changed.ids())
        EXPECT_EQ(read.value(id), changed.value(id)) << id.toStdString();
}

// One read case: a single record's value is replaced, and the parameter goes from before to after.
struct ReadRule {
    const char *name;
    int record;
    QByteArray value;
    const char *id;
    ParameterValue before;
    ParameterValue after;
};

TEST_F(SettingsFileTest, SettingsFileReadRules)
{
    using V = ParameterValue;
    // The cases cover option numbers against plain indices, the offset of 10, lists that depend on
    // the model, unit lists, flags that read differently in early and late records, trimming, and
    // bit masks clamped to what the row allows.
    const ReadRule rules[] = {
        {"option number selects", 20, "2", "serviceCallMode", V::choice(0), V::choice(2)},
        {"unknown option keeps the choice", 20, "3", "serviceCallMode", V::choice(1), V::choice(1)},
        {"option text keeps the choice", 1, "x", "dialMode", V::choice(1), V::choice(1)},
        {"option with leading zero keeps", 73, "05", "talkerConnection", V::choice(1), V::choice(1)},
        {"index with spaces", 21, "  7 ", "serviceCallRepeat", V::choice(4), V::choice(7)},
        {"index beyond the list", 21, "10", "serviceCallRepeat", V::choice(4), V::choice(-1)},
        {"negative index", 21, "-1", "serviceCallRepeat", V::choice(4), V::choice(-1)},
        {"index less the offset", 7, "49", "parallelAnswerWait", V::choice(0), V::choice(39)},
        {"below the offset", 7, "9", "parallelAnswerWait", V::choice(0), V::choice(-1)},
        {"model list decides", 27, "35", "pushbutton1Time", V::choice(0), V::choice(35)},
        {"unit beyond the list", 96, "2", "input1Filter", V::timed(5, 0), V::timed(5, -1)},
        {"early flag: other text clears", 5, "yes", "parallelMode", V::ofFlag(true), V::ofFlag(false)},
        {"late flag: other text keeps", 142, "yes", "acousticTest", V::ofFlag(true), V::ofFlag(true)},
        {"late flag: 0 clears", 142, "0", "acousticTest", V::ofFlag(true), V::ofFlag(false)},
        {"late flag: 1 sets", 142, "1", "acousticTest", V::ofFlag(false), V::ofFlag(true)},
        {"confirming flag keeps the number", 56, "1", "emergencyNumber1",
         V::phone(QStringLiteral("112"), false), V::phone(QStringLiteral("112"), true)},
        {"text trimmed", 2, " 45 ", "hangUpCode", V::ofText(QStringLiteral("44")), V::ofText(QStringLiteral("45"))},
        {"control characters around a text trimmed", 2, QByteArray("\t45\0", 4), "hangUpCode",
         V::ofText(QStringLiteral("44")), V::ofText(QStringLiteral("45"))},
        {"empty text", 2, "", "hangUpCode", V::ofText(QStringLiteral("44")), V::ofText(QString())},
        {"bit mask 130: messages 7 and 1", 140, "130", "talkerMessages", V::ofBits(0x7C), V::ofBits(0x82)},
        {"talker messages have no bit 0", 140, "255", "talkerMessages", V::ofBits(0), V::ofBits(0xFE)},
        {"announcements with the mark", 158, "3", "voiceAnnouncements", V::ofBits(0), V::ofBits(0x03)},
        {"bit mask above 255 sets every bit", 140, "256", "talkerMessages", V::ofBits(0), V::ofBits(0xFE)},
        {"negative bit mask sets none", 140, "-1", "talkerMessages", V::ofBits(0x82), V::ofBits(0)},
    };
    for (const ReadRule &rule : rules) {
        SCOPED_TRACE(rule.name);
        ParameterSet set = defaultSet();
        // Setting before first makes any change caused by the patched record visible.
        set.set(QLatin1String(rule.id), rule.before);
        QByteArray bytes = fileOf(set);
        setValueAt(bytes, rule.record, rule.value);
        // Overwrites the file that fileOf just wrote with the patched bytes.
        writeBytes(bytes);
        // Reads into the same set, not into fresh defaults, so parameters that the rule does not
        // touch keep their written values.
        const SettingsFileResult result = readSettingsFile(path(), set, model, englishTexts);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(set.value(QLatin1String(rule.id)), rule.after);
    }
}

TEST_F(SettingsFileTest, SettingsFileVoltageTakesTheLocalSeparator)
{
    // The separator of the locale the test runs under.
    const QString separator = QLocale().decimalPoint();
    QByteArray bytes = fileOf(defaultSet());
    // The reader accepts "," as well as "." in the file and stores the local separator.
    setValueAt(bytes, 145, "12,5");
    // Only the first "." is replaced, so "10.5.1" becomes "10", the separator and "5.1".
    setValueAt(bytes, 146, "10.5.1");
    const ParameterSet read = readBack(bytes);
    EXPECT_EQ(read.value(QStringLiteral("nominalVoltage")).text, QStringLiteral("12") + separator + u'5');
    EXPECT_EQ(read.value(QStringLiteral("undervoltageLevel")).text,
              QStringLiteral("10") + separator + QStringLiteral("5.1"));
}

// A system whose decimal separator is neither "." nor ",": the file can hold only
// ASCII and the device image knows only these two, so a voltage stays with ".".
TEST_F(SettingsFileTest, SettingsFileVoltageOnASystemWithAnotherSeparator)
{
    const OtherDecimalSign other;
    // The test is skipped when available() is false.
    if (!other.available())
        GTEST_SKIP() << "no locale with another decimal separator";
    QByteArray bytes = fileOf(defaultSet());
    setValueAt(bytes, 145, "12,5");
    const ParameterSet read = readBack(bytes);
    EXPECT_EQ(read.value(QStringLiteral("nominalVoltage")).text, QStringLiteral("12.5"));
    // The defaults are held the same way, and such a set can be saved.
    EXPECT_EQ(defaultSet().value(QStringLiteral("failureVoltage")).text, QStringLiteral("7.0"));
    // A set read this way can be written again without error.
    EXPECT_TRUE(writeSettingsFile(path(QStringLiteral("again.GDL")), read, englishTexts).ok);
}

TEST_F(SettingsFileTest, SettingsFileBlockingPolarityNumbering)
{
    // The written number for each option: options 0 to 4 are written as 0, 1, 3, 4 and 2.
    const QByteArray written[] = {"0", "1", "3", "4", "2"};
    for (int option = 0; option < 5; ++option) {
        SCOPED_TRACE(option);
        ParameterSet set = defaultSet();
        set.set(QStringLiteral("blockingPolarity"), ParameterValue::choice(option));
        const QByteArray bytes = fileOf(set);
        EXPECT_EQ(valueAt(bytes, 18), written[option]);
        EXPECT_EQ(readBack(bytes).value(QStringLiteral("blockingPolarity")).index, option);
    }
    QByteArray bytes = fileOf(defaultSet());
    setValueAt(bytes, 18, "2");
    // Reading maps back through the same table, so "2" gives option 4.
    EXPECT_EQ(readBack(bytes).value(QStringLiteral("blockingPolarity")).index, 4);
    // "5" matches no option, so the default read into stays.
    setValueAt(bytes, 18, "5");
    EXPECT_EQ(readBack(bytes).value(QStringLiteral("blockingPolarity")).index,
              defaultSet().value(QStringLiteral("blockingPolarity")).index);
}

struct Refusal {
    const char *name;
    int record;             // the record the message names
    // Takes a copy of the good file and returns the damaged bytes.
    QByteArray (*damage)(QByteArray file);
};

QByteArray withByte(QByteArray file, int record, int offset, char byte)
{
    // The offset is within the record: 0 is the key length byte and 17 is the value length byte.
    file[(record - 1) * 50 + offset] = byte;
    return file;
}

QByteArray withValue(QByteArray file, int record, const QByteArray &value)
{
    setValueAt(file, record, value);
    return file;
}

TEST_F(SettingsFileTest, SettingsFileRefusesDamagedFilesUntouched)
{
    // The record number is the first one found wrong. For example, 89 whole records make record 90
    // missing, and 100 * 50 + 20 bytes leave record 101 partial.
    const Refusal refusals[] = {
        {"empty file", 1, [](QByteArray) { return QByteArray(); }},
        {"89 records", 90, [](QByteArray f) { return f.left(89 * 50); }},
        {"short and ragged", 90, [](QByteArray f) { return f.left(89 * 50 + 20); }},
        {"length not a multiple of 50", 101, [](QByteArray f) { return f.left(100 * 50 + 20); }},
        {"index not a number", 164, [](QByteArray f) { return withValue(f, 164, "1O"); }},
        {"index empty", 26, [](QByteArray f) { return withValue(f, 26, ""); }},
        {"index sign only", 12, [](QByteArray f) { return withValue(f, 12, "-"); }},
        {"index too big for a number", 12, [](QByteArray f) { return withValue(f, 12, "99999999999"); }},
        {"unit not a number", 96, [](QByteArray f) { return withValue(f, 96, "min"); }},
        {"bit mask not a number", 140, [](QByteArray f) { return withValue(f, 140, "12a"); }},
        {"key length above 16", 100, [](QByteArray f) { return withByte(f, 100, 0, 17); }},
        {"value length above 32", 120, [](QByteArray f) { return withByte(f, 120, 17, 33); }},
        {"value byte not ASCII", 2, [](QByteArray f) { return withValue(f, 2, "4\xe9"); }},
        {"control byte in a value", 145, [](QByteArray f) { return withValue(f, 145, "12\t5"); }},
    };
    // The good file carries every parameter away from its default, so a read that applied even
    // part of it before refusing would change the set.
    const QByteArray good = fileOf(changedSet());
    const ParameterSet before = defaultSet();
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        writeBytes(refusal.damage(good));
        ParameterSet set = before;
        const SettingsFileResult result = readSettingsFile(path(), set, model, englishTexts);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(path())) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QStringLiteral("record %1:").arg(refusal.record)))
            << result.message.toStdString();
        // A refused file leaves the whole set exactly as it was.
        EXPECT_EQ(set, before);
    }
}

TEST_F(SettingsFileTest, SettingsFileMissingFileIsNamed)
{
    ParameterSet set = defaultSet();
    // A missing file fails, its message names the path, and the set keeps its defaults.
    const SettingsFileResult result = readSettingsFile(path(QStringLiteral("absent.GDL")), set, model, englishTexts);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(path(QStringLiteral("absent.GDL"))));
    EXPECT_EQ(set, defaultSet());
}

TEST_F(SettingsFileTest, SettingsFileFailedWriteLeavesOldFileIntact)
{
    writeBytes("old contents");
    // The path uses an existing file as if it were a folder, so the write cannot succeed.
    const QString underAFile = path() + QStringLiteral("/inner/x.GDL");
    const SettingsFileResult unwritable = writeSettingsFile(underAFile, defaultSet(), englishTexts);
    EXPECT_FALSE(unwritable.ok);
    EXPECT_TRUE(unwritable.message.contains(underAFile)) << unwritable.message.toStdString();

    ParameterSet set = defaultSet();
    // A non-ASCII character cannot go into the file. hangUpCode is record 2, which the message
    // must name.
    set.set(QStringLiteral("hangUpCode"), ParameterValue::ofText(QStringLiteral("4\u00e9")));
    const SettingsFileResult notAscii = writeSettingsFile(path(), set, englishTexts);
    EXPECT_FALSE(notAscii.ok);
    EXPECT_TRUE(notAscii.message.contains(path())) << notAscii.message.toStdString();
    EXPECT_TRUE(notAscii.message.contains(QStringLiteral("record 2:"))) << notAscii.message.toStdString();

    // Neither failed write touched the old file, and no other file was left in the folder.
    EXPECT_EQ(readBytes(), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.GDL")});
}

struct PathCase {
    const char *path;
    const char *fromOpenDialog;   // empty: accepted
    const char *fromCommandLine;
};

// The three shortest names count as no file selected from both sources, while the 8-character
// "abcd.GDL" passes. The extension is compared without regard to case, spaces around it are
// tolerated, and it must end the path. The wrong-file text differs between the open dialog and the
// command line.
TEST(SettingsFilePath, SettingsFilePathChecks)
{
    const PathCase cases[] = {
        {"", "No file selected", "No file selected"},
        {"a.gdl", "No file selected", "No file selected"},
        {"abc.GDL", "No file selected", "No file selected"},
        {"abcd.GDL", "", ""},
        {"/home/tech/lift.gdl", "", ""},
        {"/home/tech/lift. gdl ", "", ""},
        {"/home/tech/lift.txt", "File not for Lift intercom configurator",
         "Selected file doesn't contain intercom settings"},
        {"/home/tech/v1.GDL/lift", "File not for Lift intercom configurator",
         "Selected file doesn't contain intercom settings"},
        {"/home/tech/liftGDL", "File not for Lift intercom configurator",
         "Selected file doesn't contain intercom settings"},
    };
    const LanguageTable texts;
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(settingsPathProblem(path, SettingsPathSource::OpenDialog, texts),
                  QString::fromLatin1(c.fromOpenDialog));
        EXPECT_EQ(settingsPathProblem(path, SettingsPathSource::CommandLine, texts),
                  QString::fromLatin1(c.fromCommandLine));
    }
}

} // namespace
