/*
 * Tests the rules applied while editing parameter fields: which typed keys a field takes and what
 * they become, how text is checked and rewritten when a field is left, which entry a list falls
 * back to when left without a valid selection, and how some rows depend on other values. Each rule
 * is a free function taking a catalogue row found by id, plus a model, text, parameter set or
 * language table as it needs, and returning a result the test compares directly. The typed helper
 * feeds keys one by one through filterKey to stand for typing. Separator tests use the current
 * locale or the OtherDecimalSign helper.
 */
#include "params/Catalogue.h"
#include "params/InputRules.h"

#include "app/LanguageTable.h"

#include <QLocale>
#include "support/OtherDecimalSign.h"

#include <gtest/gtest.h>

namespace {

constexpr auto C = CommunicatorModel::TkvC;
constexpr auto C2 = CommunicatorModel::TkvC2;
constexpr auto C3 = CommunicatorModel::TkvC3;

// Throws so that a misspelled id fails the test with the id in the message instead of
// dereferencing null.
const ParameterDef &row(const char *id)
{
    const ParameterDef *found = findById(QString::fromLatin1(id));
    if (!found)
        throw std::runtime_error(std::string("no catalogue row ") + id);
    return *found;
}

// filterKey returns the character to insert, which may differ from the key, or nothing to drop it;
// e.g. "hkfA" in emergencyNumber1 yields "*#F".
QString typed(const char *id, const QString &keys)
{
    QString text;
    for (QChar key : keys)
        if (auto accepted = filterKey(row(id), key))
            text += *accepted;
    return text;
}

} // namespace

TEST(InputRulesKeys, EachFieldKeepsOnlyItsCharacters)
{
    struct Case {
        const char *id;
        const char *keys;
        const char *result;
    };
    // Each case gives the keys pressed and the text they leave; rows such as parallelNumber,
    // input1Filter and babyCall take no key at all.
    const Case cases[] = {
        {"emergencyNumber1", "hkfA", "*#F"},
        {"emergencyNumber1", "HKprPRF0123456789*#", "*#PRPRF0123456789*#"},
        {"serviceNumber", " -+aDx,", ""},
        {"hangUpCode", "5*#a ", "5*"},
        {"output4OnCode", "12#", "12"},
        {"inp3ResetCode", "5*#a", "5*#"},
        {"confirmSerialCode", "66*#a9", "669"},
        {"servicePassword", "61*83", "6183"},
        {"nominalVoltage", "12,5.x", "12,5."},
        {"ioCounterValue", "4a2", "42"},
        {"parallelNumber", "3", ""},
        {"input1Filter", "12", ""},
        {"babyCall", "1", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(typed(c.id, QString::fromLatin1(c.keys)), QLatin1String(c.result)) << c.id << " " << c.keys;
}

TEST(InputRulesKeys, BackspacePassesInTextFieldsOnly)
{
    // Backspace comes back unchanged for these fields, so deletion works.
    for (const char *id : {"hangUpCode", "inp3ResetCode", "confirmCallbackCode", "servicePassword",
                           "technicalNumber", "ioInputFilter"})
        EXPECT_EQ(filterKey(row(id), backspaceKey), std::optional<QChar>(backspaceKey)) << id;
    // For these rows backspace is refused like any other key.
    for (const char *id : {"ringsBeforeHangUp", "c2Output1OnTime", "conversationTick"})
        EXPECT_EQ(filterKey(row(id), backspaceKey), std::nullopt) << id;
}

TEST(InputRulesLeave, TwoCharacterCodes)
{
    struct Case {
        const char *id;
        const char *text;
        const char *result;
        bool accepted;
    };
    // On leaving, a code like "5*" is rewritten to "*5" and "**" to blank; a single character is
    // refused and the text is returned as typed; inp3ResetCode keeps "5*" and takes a single "#".
    const Case cases[] = {
        {"hangUpCode", "5*", "*5", true},
        {"hangUpCode", "**", "", true},
        {"hangUpCode", "7", "7", false},
        {"hangUpCode", " 7", " 7", false},
        {"hangUpCode", "", "", true},
        {"hangUpCode", "44", "44", true},
        {"hangUpCode", "*3", "*3", true},
        {"inputStatusQueryCode", "0*", "*0", true},
        {"c2Output2OffCode", "9", "9", false},
        {"output3OffCode", "**", "", true},
        {"inp3ResetCode", "5*", "5*", true},
        {"inp3ResetCode", "#", "#", true},
    };
    for (const Case &c : cases) {
        const FieldCheck check = leaveTextField(row(c.id), QString::fromLatin1(c.text));
        SCOPED_TRACE(std::string(c.id) + " '" + c.text + "'");
        EXPECT_EQ(check.text, QLatin1String(c.result));
        EXPECT_EQ(check.accepted(), c.accepted);
        // A refused code always comes with this message, title and information icon.
        if (!c.accepted) {
            EXPECT_EQ(check.message, QLatin1String("Code must be long 2 digit or blank"));
            EXPECT_EQ(check.title, QLatin1String("Input format"));
            EXPECT_EQ(check.icon, RuleIcon::Information);
        }
    }
}

TEST(InputRulesLeave, PasswordNeedsFourDigits)
{
    // Three digits, none, or five with a trailing space are all refused, and the text comes back
    // unchanged, unlike the trimming done for pasted text.
    for (const char *text : {"123", "", "12345 "}) {
        const FieldCheck check = leaveTextField(row("servicePassword"), QString::fromLatin1(text));
        EXPECT_EQ(check.message, QLatin1String("Password must have 4 digit")) << text;
        EXPECT_EQ(check.title, QLatin1String("Password"));
        EXPECT_EQ(check.icon, RuleIcon::Warning);
        EXPECT_EQ(check.text, QLatin1String(text));
    }
    EXPECT_TRUE(leaveTextField(row("servicePassword"), QStringLiteral("6183")).accepted());
    // Confirmation codes may be blank or short.
    EXPECT_TRUE(leaveTextField(row("confirmSerialCode"), QStringLiteral("6")).accepted());
}

TEST(InputRulesLeave, TextNumbersAreBroughtIntoRange)
{
    const QString sep = QLocale().decimalPoint();
    struct Case {
        const char *id;
        const char *text;
        QString result;
    };
    // Both "," and "." are read as the separator and written back with the locale's; "30" on
    // failureVoltage is brought down to "25.5", an empty text becomes zero, and "07" loses its
    // leading zero.
    const Case cases[] = {
        {"nominalVoltage", "12,5", "12" + sep + "5"},
        {"nominalVoltage", "12.5", "12" + sep + "5"},
        {"failureVoltage", "30", "25" + sep + "5"},
        {"undervoltageLevel", "", "0" + sep + "0"},
        {"ioInputFilter", "07", QStringLiteral("7")},
        {"ioCounterValue", "", QStringLiteral("0")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leaveTextField(row(c.id), QString::fromLatin1(c.text)).text, c.result) << c.id << " " << c.text;
}

// On a system whose decimal separator is neither "." nor ",", a voltage typed with
// that separator is read, and kept with "." (the device image and the settings file
// know only "." and ",").
TEST(InputRulesLeave, VoltagesOnASystemWithAnotherSeparator)
{
    const OtherDecimalSign other;
    // Skips rather than fails when no such locale exists on the machine.
    if (!other.available())
        GTEST_SKIP() << "no locale with another decimal separator";
    const QString &local = other.sign();
    // The result is written with "." whatever separator was typed.
    EXPECT_EQ(leaveTextField(row("nominalVoltage"), QStringLiteral("12") + local + u'5').text, QStringLiteral("12.5"));
    EXPECT_EQ(leaveTextField(row("nominalVoltage"), QStringLiteral("12,5")).text, QStringLiteral("12.5"));
    // Left again, the value stays what it is.
    EXPECT_EQ(leaveTextField(row("nominalVoltage"), QStringLiteral("12.5")).text, QStringLiteral("12.5"));
}

TEST(InputRulesChoice, FallbackWhenLeftWithoutSelection)
{
    struct Case {
        const char *id;
        CommunicatorModel model;
        const char *entry;
    };
    // Each case gives the entry a list must fall back to; e.g. bypassFilterTime falls back to "30"
    // on TKV-C2 but "3" on TKV-C3.
    const Case cases[] = {
        {"ringsBeforeHangUp", C, "12"},   {"parallelNumber", C, "1"},       {"parallelAnswerWait", C2, "3.5"},
        {"lineSignalization", C, "Type 1"}, {"serviceCallRepeat", C, "4"},  {"emergencyRepeats", C3, "1"},
        {"serviceRepeats", C, "0"},       {"maxCallDuration", C, "2"},      {"pushbutton2Time", C3, "1"},
        {"bypassFilterTime", C2, "30"},   {"bypassFilterTime", C3, "3"},    {"dtmfLevel", C, "-10"},
        {"signallingToneLevel", C2, "-10"}, {"confidenceLevel", C, "-9"},   {"busyToneCount", C, "4"},
        {"micVolume", C3, "8"},           {"noiseOffset", C, "240"},        {"dcMask", C, "4.5"},
        {"lineLossCompensation", C, "off"}, {"input1Filter", C, "11"},      {"input3Filter", C, "10"},
        {"c2Input2Filter", C2, "22"},     {"c2Output1OnTime", C2, "0"},     {"inp3StartCount", C, "100000"},
        {"liftStartTime", C, "4"},
    };
    for (const Case &c : cases) {
        const ParameterDef &def = row(c.id);
        // Both no selection (-1) and an index one past the last entry count as left without a
        // valid selection.
        for (int index : {-1, int(valuesOf(def, c.model).size())}) {
            const std::optional<int> selected = choiceOnLeave(def, c.model, index);
            ASSERT_TRUE(selected.has_value()) << c.id;
            EXPECT_EQ(valuesOf(def, c.model).at(*selected), QLatin1String(c.entry)) << c.id;
        }
        // A valid index yields nullopt, which means the selection is kept.
        EXPECT_EQ(choiceOnLeave(def, c.model, 0), std::nullopt) << c.id;
    }
    // These rows have no fallback, so even no selection yields nullopt.
    EXPECT_EQ(choiceOnLeave(row("confirmPrefix"), C, -1), std::nullopt);
    EXPECT_EQ(choiceOnLeave(row("ioInputFunction"), C3, -1), std::nullopt);
}

TEST(InputRulesChoice, UnitListFallsBackToSeconds)
{
    // Text that names no unit, such as "se" or an empty string, falls back to index 0; "min" and
    // "sec" are kept.
    EXPECT_EQ(unitOnLeave(QStringLiteral("se")), std::optional<int>(0));
    EXPECT_EQ(unitOnLeave(QString()), std::optional<int>(0));
    EXPECT_EQ(unitOnLeave(QStringLiteral("min")), std::nullopt);
    EXPECT_EQ(unitOnLeave(QStringLiteral("sec")), std::nullopt);
}

TEST(InputRulesLinked, LiftAddressMarkFollowsFirstAnnouncement)
{
    const ParameterDef &voice = row("voiceAnnouncements");
    // Switching announcement 1 on also sets bit 0, the lift address mark: 0x03; adding entry 3
    // gives 0x0B.
    quint32 bits = switchFlagSetEntry(voice, 0, 1, true);
    EXPECT_EQ(bits, 0x03u);
    bits = switchFlagSetEntry(voice, bits, 3, true);
    EXPECT_EQ(bits, 0x0Bu);
    EXPECT_EQ(switchFlagSetEntry(voice, bits, 0, false), bits);  // the mark itself is not editable
    // Switching entry 1 off clears both bit 1 and the mark, leaving 0x08.
    EXPECT_EQ(switchFlagSetEntry(voice, bits, 1, false), 0x08u);
    EXPECT_EQ(allFlagSetEntries(voice), 0xFFu);

    const ParameterDef &talker = row("talkerMessages");
    // Talker message entries are one bit above their index, so entry 6 switched off in 0xFE clears
    // bit 7 to give 0x7E, and bit 0 is never used.
    EXPECT_EQ(switchFlagSetEntry(talker, 0, 0, true), 0x02u);  // message 1 is bit 1
    EXPECT_EQ(switchFlagSetEntry(talker, 0xFE, 6, false), 0x7Eu);
    EXPECT_EQ(allFlagSetEntries(talker), 0xFEu);
}

TEST(InputRulesLinked, EditableDependsOnOtherValues)
{
    ParameterSet set;
    ParameterStatus status;
    applyDefaults(set, status, C2);
    set.set(QStringLiteral("newNormMode"), ParameterValue::ofFlag(false));
    // On TKV-C2 bypassFilterTime is editable only while newNormMode is on; on TKV-C3 it does not
    // depend on it.
    EXPECT_FALSE(isEditable(row("bypassFilterTime"), C2, set));
    EXPECT_TRUE(isEditable(row("bypassFilterTime"), C3, set));
    // The Failure page's first option and the Basic page's box are the same value.
    set.set(QStringLiteral("newNormMode"), ParameterValue::ofFlag(true));
    EXPECT_TRUE(isEditable(row("bypassFilterTime"), C2, set));

    EXPECT_TRUE(isEditable(row("c2Output1OnCode"), C2, set));
    // With failureCloseRelay1 on, output 1's codes and time are locked on TKV-C2 while output 2's
    // stay editable.
    set.set(QStringLiteral("failureCloseRelay1"), ParameterValue::ofFlag(true));
    for (const char *id : {"c2Output1OnCode", "c2Output1OffCode", "c2Output1OnTime"})
        EXPECT_FALSE(isEditable(row(id), C2, set)) << id;
    EXPECT_TRUE(isEditable(row("c2Output2OnCode"), C2, set));
}

TEST(InputRulesLinked, ConfirmPrefixLabel)
{
    ParameterSet set;
    ParameterStatus status;
    applyDefaults(set, status, C);
    // The default prefix shows "*" at point size 12; choice 11 shows "#" at point size 10.
    EXPECT_EQ(confirmPrefixLabel(set).text, QLatin1String("*"));
    EXPECT_EQ(confirmPrefixLabel(set).pointSize, 12);
    set.set(QStringLiteral("confirmPrefix"), ParameterValue::choice(11));
    EXPECT_EQ(confirmPrefixLabel(set).text, QLatin1String("#"));
    EXPECT_EQ(confirmPrefixLabel(set).pointSize, 10);
}

TEST(InputRulesLinked, IoCodesShowTheSelectedNumber)
{
    // The last digit of the code is replaced by the chosen number, e.g. "041" with 3 gives "043".
    EXPECT_EQ(ioCodeForNumber(QStringLiteral("041"), 3), QLatin1String("043"));
    EXPECT_EQ(ioCodeForNumber(QStringLiteral("081"), 8), QLatin1String("088"));
}

// What reaches a field as a whole (pasted, dropped, composed) is taken as the keys
// would have typed it, or refused whole.
TEST(InputRulesEntered, TextFollowsTheKeyRule)
{
    // Each case gives the text held before, the text arriving whole, and the result, where nullopt
    // means the whole text is refused.
    struct Case {
        const char *id;
        const char *before;
        const char *text;
        std::optional<const char *> result;
    };
    // For serviceNumber spaces, dashes, slashes, dots, parentheses and line breaks are dropped and
    // letters are mapped as when typed; 16 digits are kept, 17 are refused, and "+" or unmapped
    // letters refuse the whole text.
    const Case cases[] = {
        {"serviceNumber", "", "0800 123 456", "0800123456"},
        {"serviceNumber", "", "0800-123/45.6 (7)", "08001234567"},
        {"serviceNumber", "", "h1k p2 r3 f4", "*1#P2R3F4"},
        {"serviceNumber", "", "\t0800\r\n", "0800"},
        {"serviceNumber", "", "+49 30", std::nullopt},
        {"serviceNumber", "", "0800 CALL", std::nullopt},
        {"serviceNumber", "", "0123456789012345", "0123456789012345"},
        {"serviceNumber", "", "0123 4567 8901 2345", "0123456789012345"},
        {"serviceNumber", "", "01234567890123456", std::nullopt},
        // Held from a reading: the field keeps it, and may take more of the rule's own.
        {"serviceNumber", "12-3", "12-34", "12-34"},
        {"serviceNumber", "12-3", "12--34", "12-34"},
        {"serviceNumber", "12A", "12A3", "12A3"},
        {"serviceNumber", "12A", "12AA3", std::nullopt},
        {"hangUpCode", "", "4 4", "44"},
        {"hangUpCode", "", "*5", "*5"},
        {"hangUpCode", "", "4#", std::nullopt},
        {"hangUpCode", "", "444", std::nullopt},
        {"inp3ResetCode", "", "# #", "##"},
        {"confirmSerialCode", "", "6-6", std::nullopt},
        {"servicePassword", "", " 6183\n", "6183"},
        {"servicePassword", "", "61a3", std::nullopt},
        {"nominalVoltage", "", "12.5", "12.5"},
        {"nominalVoltage", "", "12,5 V", std::nullopt},
        {"ioCounterValue", "", "4 2", "42"},
        {"ioCounterValue", "", "4.2", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<QString> text =
            enteredText(row(c.id), QString::fromLatin1(c.text), QString::fromLatin1(c.before));
        SCOPED_TRACE(std::string(c.id) + " '" + c.text + "'");
        ASSERT_EQ(text.has_value(), c.result.has_value());
        if (text)
            EXPECT_EQ(*text, QLatin1String(*c.result));
    }
}

TEST(InputRulesEntered, CursorStaysWithItsCharacter)
{
    // Three kept characters lie before position 5, so the cursor moves to 3; at the end of the
    // text, 6, it moves to 4.
    int cursor = 5;  // after "0 12 "
    EXPECT_EQ(enteredText(row("serviceNumber"), QStringLiteral("0 12 3"), QString(), &cursor),
              std::optional<QString>(QStringLiteral("0123")));
    EXPECT_EQ(cursor, 3);
    cursor = 6;
    enteredText(row("serviceNumber"), QStringLiteral("0 12 3"), QString(), &cursor);
    EXPECT_EQ(cursor, 4);
}

TEST(InputRulesChoice, UnitListWithoutSelectionFallsBackToSeconds)
{
    // An index of -1 or at least the count falls back to entry 0; an index within the count yields
    // nullopt.
    EXPECT_EQ(unitOnLeave(-1, 2), std::optional<int>(0));
    EXPECT_EQ(unitOnLeave(2, 2), std::optional<int>(0));
    EXPECT_EQ(unitOnLeave(0, 2), std::nullopt);
    EXPECT_EQ(unitOnLeave(1, 2), std::nullopt);
}

// The page "Input / Output" reads the codes of the chosen output and input number;
// the choice is kept beside the values and is 1 until one is made.
TEST(InputRulesLinked, CaptionsAndEntriesAsTheInputOutputPageShowsThem)
{
    const LanguageTable texts;
    ParameterSet set;
    // An empty set reports 1 for a number not yet chosen.
    EXPECT_EQ(chosenIoNumber(set, IoNumber::Output), 1);
    EXPECT_EQ(captionAsShown(row("ioOutputOffCode"), C3, texts, set), QLatin1String("041 Switch output OFF by code"));
    chooseIoNumber(set, IoNumber::Output, 3);
    chooseIoNumber(set, IoNumber::Input, 6);
    // With output 3 chosen, the output code's last digit becomes 3: "041" shows as "043".
    EXPECT_EQ(captionAsShown(row("ioOutputOffCode"), C3, texts, set), QLatin1String("043 Switch output OFF by code"));
    // With input 6 chosen, the counter reset code shows as "026".
    EXPECT_EQ(captionAsShown(row("ioCounterResetCode"), C3, texts, set), QLatin1String("026 Reset counter by code"));
    EXPECT_EQ(captionAsShown(row("ioStatusQueryCode"), C3, texts, set), QLatin1String("080 Code to query status"));
    EXPECT_EQ(captionAsShown(row("hangUpCode"), C3, texts, set), QLatin1String("43 Hang up by code from telephone"));
    const QStringList entries = entriesAsShown(row("ioInputFunction"), C3, texts, set);
    // Entries 5 and 7 name the chosen input's output, "Output6"; entry 6 shows no number.
    EXPECT_EQ(entries.at(5), QLatin1String("Output6 ON once on counter"));
    EXPECT_EQ(entries.at(6), QLatin1String("Call repeatedly when counter reached"));
    EXPECT_EQ(entries.at(7), QLatin1String("Output6 ON repeatedly on counter"));
    // No parameter of the catalogue is touched by the choice.
    for (const ParameterDef &r : catalogue())
        EXPECT_FALSE(set.contains(r.id)) << qPrintable(r.id);
}
