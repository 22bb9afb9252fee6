/*
 * Tests the parameter catalogue: its table of rows, the per-model defaults and value lists, lookup
 * by id and by code, and captions drawn from a language table. The helpers in the anonymous
 * namespace find a row by id, render a stored value as its page shows it, and build a default set
 * for one model, so most tests compare plain strings. Caption tests write a language file into a
 * temporary directory through a fixture and load it over the built-in English texts. Model and
 * defaults tests depend on changeModel and applyDefaults changing a ParameterSet and
 * ParameterStatus in place.
 */
#include "app/LanguageTable.h"
#include "params/Catalogue.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr auto C = CommunicatorModel::TkvC;
constexpr auto C2 = CommunicatorModel::TkvC2;
constexpr auto C3 = CommunicatorModel::TkvC3;
// Table-wide tests visit the models in this order and skip any model a row does not list.
constexpr CommunicatorModel allModels[] = {C, C2, C3};

// Throws instead of returning null, so a misspelled id fails the test with the id in the message
// rather than dereferencing a null pointer.
const ParameterDef &row(const char *id)
{
    const ParameterDef *found = findById(QString::fromLatin1(id));
    if (!found)
        throw std::runtime_error(std::string("no catalogue row ") + id);
    return *found;
}

// The value of id as its page shows it: the list entry, "on"/"off", the text.
QString shown(const ParameterSet &set, const char *id, CommunicatorModel model)
{
    const ParameterDef &def = row(id);
    const ParameterValue value = set.value(def.id);
    // The list depends on the model, so the same index can show a different entry on another
    // model.
    const QStringList list = valuesOf(def, model);
    // An index outside the model's list shows "?", so a bad default fails as a string mismatch
    // instead of an out-of-range access.
    auto entry = [&](int index) { return index >= 0 && index < list.size() ? list.at(index) : QStringLiteral("?"); };
    switch (def.kind) {
    case ValueKind::Choice: return entry(value.index);
    // The entry is joined to the unit name with a space, e.g. "10" and "sec" give "10 sec" for
    // input1Filter's default on TKV-C.
    case ValueKind::TimedChoice: return entry(value.index) + u' ' + timeUnits().at(value.unit);
    case ValueKind::Flag: return value.flag ? QStringLiteral("on") : QStringLiteral("off");
    // A flag set shows as its decimal bit mask, so an all-clear default shows "0".
    case ValueKind::FlagSet: return QString::number(value.bits);
    case ValueKind::Code:
    case ValueKind::Digits:
    case ValueKind::TextNumber: return value.text;
    // A set flag on a phone number adds the suffix "+confirming" to the number.
    case ValueKind::PhoneNumber: return value.flag ? value.text + QStringLiteral("+confirming") : value.text;
    }
    // Reached only for a kind the switch does not name; it shows an empty string.
    return {};
}

// The status filled alongside the defaults is dropped; only the values are compared.
ParameterSet defaultsOf(CommunicatorModel model)
{
    ParameterSet set;
    ParameterStatus status;
    applyDefaults(set, status, model);
    return set;
}

// Keeps the order findByCode returns, so the expected lists also check order.
QStringList idsOf(const QList<const ParameterDef *> &rows)
{
    QStringList ids;
    for (const ParameterDef *r : rows)
        ids << r->id;
    return ids;
}

// For these kinds the value is an index into valuesOf for the model.
bool isListKind(ValueKind kind)
{
    return kind == ValueKind::Choice || kind == ValueKind::TimedChoice;
}

// For these kinds the value is text bounded by maxLength and allowedCharacters.
bool isTextKind(ValueKind kind)
{
    return kind == ValueKind::Code || kind == ValueKind::Digits || kind == ValueKind::PhoneNumber ||
           kind == ValueKind::TextNumber;
}

} // namespace

TEST(CatalogueTable, IdsAreUnique)
{
    QSet<QString> seen;
    for (const ParameterDef &r : catalogue()) {
        EXPECT_FALSE(r.id.isEmpty());
        EXPECT_FALSE(seen.contains(r.id)) << qPrintable(r.id);
        seen.insert(r.id);
    }
    // Pins the number of rows: adding or removing a catalogue row requires changing this count.
    EXPECT_EQ(seen.size(), 138);
}

// Ids the settings file and the image codec address, among them those the table
// builds in loops.
TEST(CatalogueTable, IdsOfNumberedRowsExist)
{
    for (const char *id :
         {"emergencyNumber1", "emergencyNumber6", "serviceNumber", "counterOrFailureNumber", "input1Filter",
          "input2Filter", "input4Filter", "input8Filter", "input3Filter", "output1OnCode", "output1OffCode",
          "output1OnTime", "output2OnTime", "output3OffCode", "output4OnCode", "output4OffCode", "output4OnTime",
          "c2Input1Filter", "c2Input1Function", "c2Input2Filter", "c2Input2Function", "c2Output1OnCode",
          "c2Output1OffCode", "c2Output1OnTime", "c2Output2OnCode", "c2Output2OffCode", "c2Output2OnTime",
          "failureCloseRelay1", "lineDisconnectLed", "voiceAnnouncements", "talkerMessages"})
        EXPECT_NE(findById(QString::fromLatin1(id)), nullptr) << id;
}

// Pages are laid out in catalogue order, so the rows come page by page.
TEST(CatalogueTable, RowsComePageByPage)
{
    // Pages are compared by their enum values, which must not decrease along the catalogue.
    ParameterPage previous = ParameterPage::Basic;
    for (const ParameterDef &r : catalogue()) {
        EXPECT_GE(int(r.page), int(previous)) << qPrintable(r.id);
        previous = r.page;
    }
    // The last row must lie on the VoiceMessages page.
    EXPECT_EQ(previous, ParameterPage::VoiceMessages);
}

TEST(CatalogueTable, EveryRowIsWellFormedForEachModelItShowsOn)
{
    for (const ParameterDef &r : catalogue()) {
        const QString id = r.id;
        EXPECT_FALSE(r.models.isEmpty()) << qPrintable(id);
        EXPECT_NE(r.page, ParameterPage::None) << qPrintable(id);
        for (auto model : allModels) {
            if (!r.models.contains(model))
                continue;
            const QString m = modelName(model);
            const ParameterValue def = r.defaultFor(model);
            const QStringList list = valuesOf(r, model);
            // An empty caption is allowed only for a row that belongs to an option group.
            EXPECT_TRUE(!r.captionFor(model).isEmpty() || r.optionGroup) << qPrintable(id + " " + m);
            if (isListKind(r.kind)) {
                EXPECT_GE(def.index, 0) << qPrintable(id + " " + m);
                EXPECT_LT(def.index, list.size()) << qPrintable(id + " " + m);
                // Only the upper bound of the fallback is checked; the default's index must lie
                // within the list.
                EXPECT_LT(r.fallbackFor(model), list.size()) << qPrintable(id + " " + m);
                // Entry keys are optional, but when present there is one per list entry.
                EXPECT_TRUE(r.entryKeys.isEmpty() || r.entryKeys.size() == list.size()) << qPrintable(id);
            }
            if (isTextKind(r.kind)) {
                EXPECT_GT(r.maxLength, 0) << qPrintable(id);
                EXPECT_LE(def.text.size(), r.maxLength) << qPrintable(id + " " + m);
                // Each character of a text default must be one the field would accept.
                for (QChar ch : def.text)
                    EXPECT_TRUE(r.allowedCharacters.contains(ch)) << qPrintable(id + " " + m);
            }
            if (r.kind == ValueKind::FlagSet) {
                // Default bits outside the row's mask would be bits no entry can switch.
                EXPECT_EQ(def.bits & ~r.flagSetMask(), 0u) << qPrintable(id);
                EXPECT_EQ(r.entryCodes.size(), list.size()) << qPrintable(id);
            }
        }
    }
}

TEST(CatalogueTable, ModelDependentValueLists)
{
    // Each case pins a list's length and its first and last entries for one model, e.g.
    // bypassFilterTime runs "30".."96" on TKV-C and TKV-C2 but "3".."30" on TKV-C3.
    struct Case {
        const char *id;
        CommunicatorModel model;
        qsizetype size;
        const char *first;
        const char *last;
    };
    const Case cases[] = {
        {"bypassFilterTime", C2, 34, "30", "96"},
        {"bypassFilterTime", C3, 28, "3", "30"},
        {"bypassFilterTime", C, 34, "30", "96"},
        {"pushbutton1Time", C, 40, "0.5", "39"},
        {"pushbutton1Time", C3, 31, "0.5", "30"},
        {"pushbutton2Time", C2, 40, "0.5", "39"},
        {"pushbutton2Time", C3, 31, "0.5", "30"},
        {"parallelAnswerWait", C, 40, "1.0", "4.9"},
        {"maxCallDuration", C, 12, "0.5", "--"},
        {"inp3StartCount", C, 99, "10000", "990000"},
        {"c2Input1Filter", C2, 24, "2", "48"},
        {"dtmfLevel", C, 13, "-16", "-4"},
        {"serviceRepeats", C, 100, "0", "99"},
    };
    for (const Case &c : cases) {
        const QStringList list = valuesOf(row(c.id), c.model);
        SCOPED_TRACE(std::string(c.id) + " " + modelName(c.model).toStdString());
        // ASSERT stops the test before first() or last() is called on a list of the wrong size,
        // which could be empty.
        ASSERT_EQ(list.size(), c.size);
        EXPECT_EQ(list.first(), QLatin1String(c.first));
        EXPECT_EQ(list.last(), QLatin1String(c.last));
    }
}

TEST(CatalogueDefaults, SpotCheckPerModel)
{
    struct Case {
        const char *id;
        CommunicatorModel model;
        const char *expected;
    };
    // The expected voltage follows the current locale's decimal point, e.g. "12.0" or "12,0", so
    // it is checked apart from the fixed strings.
    const QString volts = QStringLiteral("12") + QLocale().decimalPoint() + u'0';
    const Case cases[] = {
        {"parallelAnswerWait", C, "2.5"},      {"parallelAnswerWait", C2, "3.5"},
        {"parallelAnswerWait", C3, "3.5"},     {"pushbutton1Time", C, "2"},
        {"pushbutton1Time", C3, "3"},          {"pushbutton2Time", C, "3"},
        {"ringsBeforeHangUp", C, "7"},         {"ringsBeforeHangUp", C2, "5"},
        {"busyToneCount", C, "7"},             {"busyToneCount", C3, "5"},
        {"micSpeakerThreshold", C, "5"},       {"micSpeakerThreshold", C2, "7"},
        {"micVolume", C2, "5"},                {"micVolume", C3, "7"},
        {"signallingToneLevel", C, "-4"},      {"signallingToneLevel", C2, "-12"},
        {"emergencyRepeats", C2, "2"},         {"emergencyRepeats", C3, "1"},
        {"maxCallDuration", C, "4"},           {"speakerVolume", C3, "12"},
        {"noiseOffset", C, "120"},             {"lineLossCompensation", C, "off"},
        {"busyToneFrequency", C2, "375-475"},  {"lineSignalization", C, "Type 1"},
        {"confirmPrefix", C, "*"},             {"inp3StartCount", C, "100000"},
        {"servicePassword", C, "6183"},        {"hangUpCode", C3, "44"},
        {"inp3ResetCode", C, "##"},            {"output4OffCode", C, "64"},
        {"confirmFirmwareCode", C3, "64"},     {"ioInputFilter", C3, "10"},
        {"input1Filter", C, "10 sec"},         {"input3Filter", C, "10 sec"},
        {"c2Input1Filter", C2, "20 sec"},      {"c2Output2OnTime", C2, "0 sec"},
        {"c2Input2Function", C2, "Input 2 not call"},
        {"newNormMode", C2, "on"},             {"shaftButtonAlarm", C3, "on"},
        {"otherTonesSignalization", C, "on"},  {"noiseMonitoring", C, "on"},
        {"longHfInit", C2, "on"},              {"parallelMode", C, "off"},
        {"emergencyNumber1", C, ""},           {"voiceAnnouncements", C3, "0"},
        {"talkerMessages", C2, "0"},           {"ioInputFunction", C3, "Disabled"},
    };
    for (const Case &c : cases) {
        // A fresh default set per case, so no case sees another's values.
        const ParameterSet set = defaultsOf(c.model);
        EXPECT_EQ(shown(set, c.id, c.model), QString::fromUtf8(c.expected))
            << c.id << " " << qPrintable(modelName(c.model));
    }
    EXPECT_EQ(shown(defaultsOf(C3), "nominalVoltage", C3), volts);
}

TEST(CatalogueDefaults, ChangeModelFromTkvCToTkvC3)
{
    ParameterSet set;
    ParameterStatus status;
    // Starts from TKV-C defaults and then changes one code away from its default.
    changeModel(set, status, C);
    set.set(QStringLiteral("hangUpCode"), ParameterValue::ofText(QStringLiteral("12")));
    // After the switch hangUpCode shows "44", the TKV-C3 default, not the "12" set on TKV-C.
    changeModel(set, status, C3);

    struct Case {
        const char *id;
        const char *expected;
    };
    const Case cases[] = {
        {"emergencyRepeats", "1"}, {"micVolume", "7"},        {"signallingToneLevel", "-12"},
        {"ringsBeforeHangUp", "5"}, {"bypassFilterTime", "30"}, {"hangUpCode", "44"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(set, c.id, C3), QLatin1String(c.expected)) << c.id;
    // 30 is the last entry of the TKV-C3 list, the first of the others.
    EXPECT_EQ(set.value(QStringLiteral("bypassFilterTime")).index, 27);
    changeModel(set, status, C2);
    // Back on a 34-entry list, "30" is index 0, so the stored index follows the model's list.
    EXPECT_EQ(set.value(QStringLiteral("bypassFilterTime")).index, 0);
}

// A second applyDefaults resets ordinary values and alarmActive but leaves lineDisconnectLed,
// serviceRedialActive, the reset count, the service call hours and the serial number as they were.
TEST(CatalogueDefaults, ApplyDefaultsKeepsLineDisconnectLedAndStatus)
{
    ParameterSet set;
    ParameterStatus status;
    applyDefaults(set, status, C2);
    set.set(QStringLiteral("lineDisconnectLed"), ParameterValue::ofFlag(true));
    set.set(QStringLiteral("failureCall12V"), ParameterValue::ofFlag(true));
    status.alarmActive = true;
    status.serviceRedialActive = true;
    status.resetCount = 7;
    status.serviceCallHours = 30;
    status.serialNumber = QStringLiteral("01234");

    applyDefaults(set, status, C2);

    EXPECT_TRUE(set.value(QStringLiteral("lineDisconnectLed")).flag);
    EXPECT_FALSE(set.value(QStringLiteral("failureCall12V")).flag);
    EXPECT_FALSE(status.alarmActive);
    EXPECT_TRUE(status.serviceRedialActive);
    EXPECT_EQ(status.resetCount, 7);
    EXPECT_EQ(status.serviceCallHours, 30);
    EXPECT_EQ(status.serialNumber, QLatin1String("01234"));
}

TEST(CatalogueLookup, FindByCode)
{
    // Each case lists the ids findByCode must return for a code on one model, in catalogue order;
    // the same code can name different rows on different models, e.g. "41" is dialMode on TKV-C2
    // and linePolarityConfirmation on TKV-C3.
    struct Case {
        const char *code;
        CommunicatorModel model;
        QStringList ids;
    };
    const Case cases[] = {
        {"64", C2, {"micDtmfSuppression", "muteServiceCalls", "muteUntilConfirmation", "micOpenDelay"}},
        {"64", C3, {"muteServiceCalls", "muteUntilConfirmation", "micOpenDelay"}},
        {"05", C, {"autoTestAcousticPath"}},
        {"05", C3, {"confirmFirmwareCode"}},
        {"41", C2, {"dialMode"}},
        {"41", C3, {"linePolarityConfirmation"}},
        {"096", C2, {"c2Input1Function", "c2Input2Function"}},
        {"5*", C3, {"bypassFilterTime"}},
        {"097", C2, {"bypassFilterTime"}},
        {"O 0963", C, {"input3Filter"}},
        {"O 0963", C2, {}},
        {"", C3, {}},
        {"99", C, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(idsOf(findByCode(QString::fromLatin1(c.code), c.model)), c.ids)
            << c.code << " " << qPrintable(modelName(c.model));
}

TEST(CatalogueLookup, FindById)
{
    // ASSERT guards the dereference on the next line.
    ASSERT_NE(findById(QStringLiteral("ringsBeforeHangUp")), nullptr);
    EXPECT_EQ(findById(QStringLiteral("ringsBeforeHangUp"))->codeFor(C), QLatin1String("58"));
    EXPECT_EQ(findById(QStringLiteral("noSuchParameter")), nullptr);
}

// Each test gets its own temporary directory, which QTemporaryDir deletes with the fixture.
class CatalogueCaption : public ::testing::Test {
protected:
    // A language table with the given file content loaded over the defaults.
    LanguageTable loaded(const QByteArray &content)
    {
        // Every call writes the same file name, so a second call in one test replaces the first
        // content.
        const QString path = dir_.filePath(QStringLiteral("Test.lng"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        LanguageTable texts;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failed load still fails the test.
        EXPECT_TRUE(texts.load(path));
        return texts;
    }

    QTemporaryDir dir_;
};

TEST_F(CatalogueCaption, CodeThenCaptionFromTheLanguageFile)
{
    // Only the keys in this file replace English texts; an empty value such as "[Page1] 5="
    // replaces its text with nothing.
    const LanguageTable texts = loaded("[Page7]\r\n7=Klingelzahl\r\n[Page3]\r\n3=INP3 Zaehler\r\n"
                                       "[Page15]\r\n19=EN81-28 Modus\r\n[Page1]\r\n5=\r\n");
    struct Case {
        const char *id;
        CommunicatorModel model;
        const char *expected;
    };
    // captionOf puts the model's code before the caption; confirmCode48 takes the loaded text on
    // TKV-C but stays English on TKV-C2, so the two models read different keys.
    const Case cases[] = {
        {"ringsBeforeHangUp", C, "58 Klingelzahl"},
        {"confirmCode48", C, "48 INP3 Zaehler"},
        {"confirmCode48", C2, "48 Confirmation ID - disable internal status \"Alarm\""},
        {"newNormMode", C3, "011 EN81-28 Modus"},
        {"newNormMode", C2, "0951 If call failure and alarm status, so LED flashes according to the new standard"},
        // A text emptied by the language file stays empty: the code alone.
        {"hangUpCode", C, "43"},
        {"bypassFilterTime", C3,
         "5* Time of permanent press Pushbutton 1 for dial without Filter (New norm 2017)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(captionOf(row(c.id), c.model, texts), QString::fromUtf8(c.expected)) << c.id;
}

// The language table's built-in texts and the catalogue's captions are two copies
// of the same English text; a difference shows on screen when a language is chosen.
TEST(CatalogueCaptionDefaults, MatchTheLanguageTableDefaults)
{
    // A default-constructed table holds only the built-in English texts.
    const LanguageTable texts;
    auto expectSame = [&](const ParameterDef &r, const TextKey &key, const QString &builtIn) {
        // Rows without a key for a text have nothing to compare.
        if (!key.isValid())
            return;
        const QString text = texts.text(key.section, key.key);
        // A key with no built-in text is skipped rather than compared with an empty string.
        if (!text.isEmpty()) {
            EXPECT_EQ(text, builtIn) << qPrintable(r.id) << " [" << qPrintable(key.section) << "] " << key.key;
        }
    };
    for (const ParameterDef &r : catalogue()) {
        for (auto model : allModels) {
            if (!r.models.contains(model))
                continue;
            expectSame(r, forModel(r.captionKey, model), r.captionFor(model));
            // Group captions and their keys are chosen per model like captions.
            expectSame(r, forModel(r.groupKey, model), forModel(r.groupCaption, model));
            const QStringList entries = valuesOf(r, model);
            // Entry keys and entries are compared pairwise up to the shorter list.
            for (qsizetype i = 0; i < r.entryKeys.size() && i < entries.size(); ++i)
                expectSame(r, r.entryKeys.at(i), entries.at(i));
        }
        // Hints and units do not depend on the model, so they are checked once per row outside the
        // model loop.
        expectSame(r, r.hintKey, r.hint);
        expectSame(r, r.unitKey, r.unit);
        for (qsizetype i = 0; i < r.entryHintKeys.size() && i < r.entryHints.size(); ++i)
            expectSame(r, r.entryHintKeys.at(i), r.entryHints.at(i));
        // Every hint and unit word a page shows can be translated.
        EXPECT_TRUE(r.hint.isEmpty() || r.hintKey.isValid()) << qPrintable(r.id);
        EXPECT_TRUE(r.unit.isEmpty() || r.unitKey.isValid()) << qPrintable(r.id);
        // Entry hint keys and entry hints are parallel lists and must be equally long.
        EXPECT_EQ(r.entryHintKeys.size(), r.entryHints.size()) << qPrintable(r.id);
    }
}

TEST_F(CatalogueCaption, HintsAndUnitsFromTheLanguageFile)
{
    const LanguageTable texts = loaded("[Main]\r\n1=s\r\n[Hint]\r\n6=Im Optionsmodul gespeichert\r\n"
                                       "[Voice]\r\n19=Mit Meldung 1\r\n");
    // The file has no key for this unit, so the built-in "ms" stays.
    EXPECT_EQ(unitOf(row("pauseDuration"), texts), QLatin1String("ms"));
    // This unit is read from "[Main] 1".
    EXPECT_EQ(unitOf(row("confirmWaitTime"), texts), QLatin1String("s"));
    EXPECT_EQ(hintOf(row("input1Filter"), texts), QLatin1String("Im Optionsmodul gespeichert"));
    EXPECT_EQ(entryHintsOf(row("voiceAnnouncements"), texts).first(), QLatin1String("Mit Meldung 1"));
}

TEST_F(CatalogueCaption, GroupsAndEntriesFromTheLanguageFile)
{
    const LanguageTable texts = loaded("[Page4]\r\n15=3 s Verzoegerung\r\n[Page6]\r\n7=INP3 Wiederholung\r\n");
    // Only entry 1 has a key in the file; entry 2 on the next check stays English.
    EXPECT_EQ(entryTextsOf(row("micOpenDelay"), C, texts).at(1), QLatin1String("3 s Verzoegerung"));
    EXPECT_EQ(entryTextsOf(row("micOpenDelay"), C, texts).at(2),
              QLatin1String("6sec delay open microphone after confirmation"));
    // This entry has no loaded text, so the built-in "4" is shown.
    EXPECT_EQ(entryTextsOf(row("ringsBeforeHangUp"), C, texts).first(), QLatin1String("4"));
    // The group caption key differs per model: TKV-C reads "[Page6] 7", TKV-C2 keeps its English
    // text.
    EXPECT_EQ(groupCaptionOf(row("counterOrFailureRepeats"), C, texts), QLatin1String("INP3 Wiederholung"));
    EXPECT_EQ(groupCaptionOf(row("counterOrFailureRepeats"), C2, texts), QLatin1String("Repeating of Failure call"));
    EXPECT_EQ(groupCaptionOf(row("hangUpCode"), C, texts), QLatin1String("Hang up from phone"));
}

// The entries of input 2's functions are language texts like those of input 1, each
// naming its own input.
TEST_F(CatalogueCaption, InputFunctionsOfBothInputsFromTheLanguageFile)
{
    const LanguageTable texts = loaded("[Page15]\r\n1=Eingang 1 kein Ruf\r\n4=Eingang 1 Ruf bei Aenderung\r\n"
                                       "[Extensions]\r\n49=Eingang 2 kein Ruf\r\n50=Eingang 2 Ruf wenn zu\r\n"
                                       "51=Eingang 2 Ruf wenn offen\r\n52=Eingang 2 Ruf bei Aenderung\r\n");
    // Entries 0 and 3 of input 1 come from "[Page15]", while 1 and 2 have no loaded text and stay
    // English.
    EXPECT_EQ(entryTextsOf(row("c2Input1Function"), C2, texts),
              (QStringList{"Eingang 1 kein Ruf", "Input 1 call if input is close", "Input 1 call if input is open",
                           "Eingang 1 Ruf bei Aenderung"}));
    // Input 2's four entries come from "[Extensions]" keys 49 to 52.
    EXPECT_EQ(entryTextsOf(row("c2Input2Function"), C2, texts),
              (QStringList{"Eingang 2 kein Ruf", "Eingang 2 Ruf wenn zu", "Eingang 2 Ruf wenn offen",
                           "Eingang 2 Ruf bei Aenderung"}));
    // Without a loaded file, input 2's entries are the built-in English texts naming input 2.
    const LanguageTable english;
    EXPECT_EQ(entryTextsOf(row("c2Input2Function"), C2, english),
              (QStringList{"Input 2 not call", "Input 2 call if input is close", "Input 2 call if input is open",
                           "Input 2 call if input is changed"}));
}
