/*
 * Decides how parameter fields react to typing, to edits and to leaving the field. The rules
 * filter and map keys, check whole edited texts, normalise codes, passwords and voltages, and pick
 * fallback choice entries or time units. Other rules switch flag-set bits and lock C2 rows that
 * depend on other parameters. The I/O page uses one set of rows for a chosen input or output
 * number, so captions and entries are rewritten with that number from the ParameterSet. Messages
 * carry language keys that the LanguageTable overload of leaveTextField resolves.
 */
#include "params/InputRules.h"

#include "app/LanguageTable.h"
#include "params/Catalogue.h"

#include <QLocale>
#include <algorithm>

namespace {

// Text kinds are typed into a field. The other kinds are picked from lists or switched, so no key
// filtering applies to them.
bool isTextKind(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Code:
    case ValueKind::Digits:
    case ValueKind::PhoneNumber:
    case ValueKind::TextNumber:
        return true;
    case ValueKind::Choice:
    case ValueKind::Flag:
    case ValueKind::TimedChoice:
    case ValueKind::FlagSet:
        break;
    }
    return false;
}

// Letters a phone number takes for the dial characters they stand for.
std::optional<QChar> phoneKey(QChar typed)
{
    // Maps typed letters to dial characters. Lower-case p, r and f become upper case, h or H
    // becomes "*", and k or K becomes "#".
    switch (typed.unicode()) {
    case 'p': return QChar(u'P');
    case 'r': return QChar(u'R');
    case 'f': return QChar(u'F');
    case 'H':
    case 'h': return QChar(u'*');
    case 'K':
    case 'k': return QChar(u'#');
    default: return std::nullopt;
    }
}

FieldCheck acceptedText(const QString &text)
{
    FieldCheck check;
    check.text = text;
    return check;
}

// Only the trimmed text counts. "5" is refused with an information message (Message 7 and 8). "5*"
// becomes "*5", "**" becomes empty, and texts of two other characters or of three or more pass
// unchanged.
FieldCheck twoCharacterCode(const QString &text)
{
    QString code = text.trimmed();
    if (code.size() == 1)
        return {text,
                QStringLiteral("Code must be long 2 digit or blank"),
                QStringLiteral("Input format"),
                RuleIcon::Information,
                {QStringLiteral("Message"), 7},
                {QStringLiteral("Message"), 8}};
    if (code.size() == 2 && code.at(1) == QLatin1Char('*'))
        code = QLatin1Char('*') + code.at(0);
    if (code == QLatin1String("**"))
        code.clear();
    return acceptedText(code);
}

FieldCheck password(const QString &text)
{
    // Refused when the trimmed text does not have exactly four characters. An accepted text keeps
    // its untrimmed form.
    if (text.trimmed().size() != 4)
        return {text,
                QStringLiteral("Password must have 4 digit"),
                QStringLiteral("Password"),
                RuleIcon::Warning,
                {QStringLiteral("Message"), 10},
                {QStringLiteral("Message"), 11}};
    return acceptedText(text);
}

// A text number is brought into its range: an empty or unreadable text becomes the
// minimum, and a number with decimals is shown with the voltages' separator. "." and
// "," are read as the separator, and so is the local one where it is another.
FieldCheck textNumber(const ParameterDef &row, const QString &text)
{
    // For example, with minimum 10, maximum 15 and one decimal, "12,34" reads as 12.34 and is
    // shown as "12.3" (or "12,3" with a "," separator). Both "abc" and "20" go to the range ends,
    // giving "10.0" and "15.0".
    QString normal = text.trimmed();
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString localPoint = QLocale().decimalPoint();
    if (!localPoint.isEmpty())
        normal.replace(localPoint, QStringLiteral("."));
    bool ok = false;
    double value = normal.toDouble(&ok);
    if (!ok)
        value = row.minimum;
    value = std::clamp(value, row.minimum, row.maximum);
    QString shown = QString::number(value, 'f', row.decimals);
    if (row.decimals > 0)
        shown.replace(QLatin1Char('.'), voltageDecimalSeparator());
    return acceptedText(shown);
}

// Marks written between groups of digits in a telephone number; they dial nothing.
bool isNumberSeparator(QChar c)
{
    // Used only by enteredText, which drops these marks from phone numbers instead of refusing the
    // text.
    return c == u'-' || c == u'/' || c == u'.' || c == u'(' || c == u')';
}

// The entries of ioInputFunction that switch the output: they use its on-time and
// their texts name the output.
constexpr int outputOnceEntry = 5;
// entriesAsShown changes entries 5 and 7 only when the list has more than seven entries.
constexpr int outputRepeatedlyEntry = 7;

QString ioNumberId(IoNumber which)
{
    return which == IoNumber::Output ? QStringLiteral("pageOutputNumber") : QStringLiteral("pageInputNumber");
}

} // namespace

// A backspace and the row's allowed characters pass unchanged. Phone numbers also map letters
// through phoneKey, and every other character is refused.
std::optional<QChar> filterKey(const ParameterDef &row, QChar typed)
{
    if (!isTextKind(row.kind))
        return std::nullopt;
    if (typed == backspaceKey || row.allowedCharacters.contains(typed))
        return typed;
    if (row.kind == ValueKind::PhoneNumber)
        return phoneKey(typed);
    return std::nullopt;
}

// Checks a whole edited text. Each character is mapped through filterKey. Characters the rule
// refuses survive only as often as the old text held them, and spaces and phone separators are
// dropped. Any other character refuses the entire text. Trace for a phone row allowing digits,
// with "1-2h" and the cursor at 3: "-" is dropped, "h" becomes "*", and the result "12*" comes
// back with the cursor at 2.
std::optional<QString> enteredText(const ParameterDef &row, const QString &text, const QString &before, int *cursor)
{
    // Characters outside the rule that the field held already, each as often as held.
    QString held;
    for (QChar c : before)
        if (c == backspaceKey || !filterKey(row, c))
            held += c;
    QString result;
    const qsizetype cursorAt = cursor ? *cursor : -1;
    qsizetype cursorShown = -1;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (at == cursorAt)
            cursorShown = result.size();
        const QChar c = text.at(at);
        const std::optional<QChar> typed = c == backspaceKey ? std::nullopt : filterKey(row, c);
        if (typed) {
            result += *typed;
        } else if (const qsizetype kept = held.indexOf(c); kept >= 0) {
            held.remove(kept, 1);
            result += c;
        } else if (!c.isSpace() && !(row.kind == ValueKind::PhoneNumber && isNumberSeparator(c))) {
            return std::nullopt;
        }
    }
    // A text over maxLength is refused only if it grew. Text that was already too long can still
    // be shortened or edited at equal length.
    if (row.maxLength > 0 && result.size() > row.maxLength && result.size() > before.size())
        return std::nullopt;
    // A cursor at or past the end of the text moves to the end of the result.
    if (cursor)
        *cursor = int(cursorShown >= 0 ? cursorShown : result.size());
    return result;
}

FieldCheck leaveTextField(const ParameterDef &row, const QString &text, const LanguageTable &texts)
{
    FieldCheck check = leaveTextField(row, text);
    // Built-in message and title texts are replaced only where the check carries valid keys.
    if (check.messageKey.isValid())
        check.message = texts.text(check.messageKey.section, check.messageKey.key);
    if (check.titleKey.isValid())
        check.title = texts.text(check.titleKey.section, check.titleKey.key);
    return check;
}

FieldCheck leaveTextField(const ParameterDef &row, const QString &text)
{
    // Code rows go through twoCharacterCode, except inp3ResetCode. Of the Digits rows, only
    // servicePassword is checked. Text numbers are clamped, and every other kind is accepted as
    // typed.
    switch (row.kind) {
    case ValueKind::Code:
        // The reset code of the INP3 counter takes "#" and has no rule on leaving.
        if (row.id == QLatin1String("inp3ResetCode"))
            break;
        return twoCharacterCode(text);
    case ValueKind::Digits:
        if (row.id == QLatin1String("servicePassword"))
            return password(text);
        break;
    case ValueKind::TextNumber:
        return textNumber(row, text);
    case ValueKind::PhoneNumber:
    case ValueKind::Choice:
    case ValueKind::Flag:
    case ValueKind::TimedChoice:
    case ValueKind::FlagSet:
        break;
    }
    return acceptedText(text);
}

std::optional<int> choiceOnLeave(const ParameterDef &row, CommunicatorModel model, int index)
{
    // A negative fallback means the row has none, and the choice is left alone. A return of
    // nullopt means the current choice stays.
    const int fallback = row.fallbackFor(model);
    if (fallback < 0)
        return std::nullopt;
    if (index >= 0 && index < valuesOf(row, model).size())
        return std::nullopt;
    return fallback;
}

std::optional<int> unitOnLeave(const QString &shownText)
{
    // A shown unit text under three characters selects the first unit, index 0. For example, "" or
    // "mi" gives 0.
    if (shownText.size() < 3)
        return 0;
    return std::nullopt;
}

std::optional<int> unitOnLeave(int index, int count)
{
    // An index outside 0..count-1 selects the first unit. A valid index is kept.
    if (index < 0 || index >= count)
        return 0;
    return std::nullopt;
}

quint32 switchFlagSetEntry(const ParameterDef &row, quint32 bits, int entry, bool on)
{
    // For example, firstBit 1 and entry 2 switch bit 3, mask 0x8. The mark bit cannot be switched
    // as an entry, and entries beyond the first value list leave the bits unchanged.
    const int bit = row.firstBit + entry;
    if (bit == row.markBit || entry < 0 || entry >= row.values[0].size())
        return bits;
    const quint32 mask = 1u << bit;
    bits = on ? (bits | mask) : (bits & ~mask);
    // The mark bit follows the one entry bit named by markFollowsBit, turning on and off with it.
    if (row.markBit >= 0 && row.markFollowsBit == bit) {
        const quint32 mark = 1u << row.markBit;
        bits = on ? (bits | mark) : (bits & ~mark);
    }
    return bits;
}

quint32 allFlagSetEntries(const ParameterDef &row)
{
    // The mask includes the mark bit, so selecting everything also sets the mark.
    return row.flagSetMask();
}

bool isEditable(const ParameterDef &row, CommunicatorModel model, const ParameterSet &set)
{
    // Only C2 rows can be locked. bypassFilterTime needs newNormMode on, and the output 1 rows
    // lock while failure closes relay 1.
    if (model != CommunicatorModel::TkvC2)
        return true;
    if (row.id == QLatin1String("bypassFilterTime"))
        return set.value(QStringLiteral("newNormMode")).flag;
    if (row.id.startsWith(QLatin1String("c2Output1")))
        return !set.value(QStringLiteral("failureCloseRelay1")).flag;
    return true;
}

PrefixLabel confirmPrefixLabel(const ParameterSet &set)
{
    static const QString prefixId = QStringLiteral("confirmPrefix");
    const ParameterDef *row = findById(prefixId);
    // The prefix is read from the TkvC value list, whatever model is in use. An index out of range
    // gives an empty text.
    const QStringList entries = valuesOf(*row, CommunicatorModel::TkvC);
    const int index = set.value(prefixId).index;
    PrefixLabel label;
    if (index >= 0 && index < entries.size())
        label.text = entries.at(index);
    // A "*" prefix is drawn at 12 points and anything else at 10.
    label.pointSize = label.text == QLatin1String("*") ? 12 : 10;
    return label;
}

QString ioCodeForNumber(const QString &code, int number)
{
    // The third character becomes the digit of number. For example, "031" with 5 gives "035".
    // Codes shorter than three characters are returned unchanged.
    if (code.size() < 3)
        return code;
    QString shown = code;
    shown[2] = QChar(u'0' + number);
    return shown;
}

int chosenIoNumber(const ParameterSet &set, IoNumber which)
{
    const int number = set.value(ioNumberId(which)).index;
    // An unset or out-of-range number counts as 1.
    return number >= 1 && number <= 8 ? number : 1;
}

void chooseIoNumber(ParameterSet &set, IoNumber which, int number)
{
    // The number is kept within 1–8, so 12 stores 8 and 0 stores 1.
    set.set(ioNumberId(which), ParameterValue::choice(std::clamp(number, 1, 8)));
}

std::optional<IoNumber> ioNumberOf(const ParameterDef &row)
{
    // These row ids follow the chosen output number or input number. Every other row has none.
    static const QStringList outputRows{QStringLiteral("ioOutputOffCode"), QStringLiteral("ioOutputOnCode"),
                                        QStringLiteral("ioOutputOnTime")};
    static const QStringList inputRows{QStringLiteral("ioInputFilter"), QStringLiteral("ioInputFunction"),
                                       QStringLiteral("ioCounterValue"), QStringLiteral("ioCounterResetCode")};
    if (outputRows.contains(row.id))
        return IoNumber::Output;
    if (inputRows.contains(row.id))
        return IoNumber::Input;
    return std::nullopt;
}

QString captionAsShown(const ParameterDef &row, CommunicatorModel model, const LanguageTable &texts,
                       const ParameterSet &set)
{
    QString caption = captionOf(row, model, texts);
    const std::optional<IoNumber> which = ioNumberOf(row);
    const QString &code = row.codeFor(model);
    // Only a caption that starts with the row's code has that code renumbered, so a caption
    // without a code stays as it is.
    if (which && !code.isEmpty() && caption.startsWith(code))
        caption.replace(0, code.size(), ioCodeForNumber(code, chosenIoNumber(set, *which)));
    return caption;
}

QStringList entriesAsShown(const ParameterDef &row, CommunicatorModel model, const LanguageTable &texts,
                           const ParameterSet &set)
{
    QStringList entries = entryTextsOf(row, model, texts);
    if (row.id != QLatin1String("ioInputFunction") || entries.size() <= outputRepeatedlyEntry)
        return entries;
    // Both rewritten entries name the output by the chosen input number: language text I/O 7, the
    // number, a space, then I/O 27 or 28.
    const QString output = texts.text(QStringLiteral("I/O"), 7) +
                           QString::number(chosenIoNumber(set, IoNumber::Input)) + QLatin1Char(' ');
    entries[outputOnceEntry] = output + texts.text(QStringLiteral("I/O"), 27);
    entries[outputRepeatedlyEntry] = output + texts.text(QStringLiteral("I/O"), 28);
    return entries;
}

bool outputOnTimeApplies(const ParameterSet &set)
{
    // The output on-time matters only while the input function switches the output, in entry 5 or
    // entry 7.
    const int function = set.value(QStringLiteral("ioInputFunction")).index;
    return function == outputOnceEntry || function == outputRepeatedlyEntry;
}

bool parallelAddressBySwitch(CommunicatorModel model, int modelCode)
{
    // Only TkvC3 with model code 3 takes its parallel address from the switch.
    constexpr int switchAddressedModelCode = 3;
    return model == CommunicatorModel::TkvC3 && modelCode == switchAddressedModelCode;
}
