/*
 * Reads and writes the settings file as a run of fixed-size records, one for each entry of
 * settingsRecords() and in that order: a length byte, the key padded with NUL bytes to
 * settingsKeySize, a length byte, and the value text padded with spaces to settingsValueSize.
 * Writing turns each parameter value into text according to the record's kind, and it replaces the
 * file only when every record could be built. Reading checks the file's size and every record's
 * text before any value is applied, so a refused file leaves the set as it was. All messages come
 * from the language table's "Extensions" and "Message" sections.
 */
#include "params/SettingsFile.h"

#include "app/LanguageTable.h"
#include "params/Catalogue.h"
#include "params/SettingsRecords.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// Records from here on keep a flag unchanged when the text is neither "1" nor "0".
constexpr int firstStrictFlagRecord = 141;

// Texts of the [Extensions] language section.
QString extensionText(const LanguageTable &texts, int key)
{
    return texts.text(QStringLiteral("Extensions"), key);
}

// The path, the record number counted from 1 and the detail fill the entry's place markers in that
// order.
QString recordProblem(const LanguageTable &texts, const QString &path, int record, const QString &detail)
{
    return extensionText(texts, 2).arg(path, QString::number(record), detail);
}

SettingsFileResult failure(const QString &message)
{
    return {false, message};
}

bool isPrintableAscii(char32_t c)
{
    // Space through tilde; tabs, line ends and any code above 0x7E are refused.
    return c >= 0x20 && c <= 0x7E;
}

// A whole decimal number with an optional sign, as the file writes an index ("-1" is
// a choice without a selection).
std::optional<int> wholeNumber(const QString &text)
{
    // A sign is allowed only as the first character; an empty text, or one that is only a sign,
    // has no digits and is refused.
    const qsizetype digitsFrom = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    // Only digits may follow the sign, so "12 ", "1.5" or "0x10" are refused here and never reach
    // toInt.
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    bool ok = false;
    // A run of digits beyond the int range makes toInt report failure, so "99999999999" gives
    // nothing rather than a wrapped value.
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

const ParameterDef *rowOf(const SettingsRecord &record)
{
    return findById(QLatin1String(record.id));
}

// A record whose id matches no catalogue row counts as having no entries, so an Option record read
// for it keeps its value and an Index record reads as no selection.
qsizetype entryCount(const SettingsRecord &record, CommunicatorModel model)
{
    const ParameterDef *row = rowOf(record);
    return row ? valuesOf(*row, model).size() : 0;
}

// The value text of a record; texts are checked to be printable ASCII beforehand.
QByteArray valueText(const SettingsRecord &record, const ParameterValue &value)
{
    switch (record.kind) {
    case RecordKind::Blocking:
        // An index outside the option texts, -1 included, is written as "-1".
        if (value.index >= 0 && value.index < qsizetype(std::size(blockingOptionText)))
            return blockingOptionText[value.index];
        return QByteArray::number(-1);
    case RecordKind::Option:
        return QByteArray::number(value.index);
    // The file counts entries from the record's offset: with offset 1, index 2 is written as "3".
    case RecordKind::Index:
        // No selection is written as -1 whatever the record's offset.
        return QByteArray::number(value.index < 0 ? -1 : qint64(value.index) + record.offset);
    case RecordKind::Unit:
        return QByteArray::number(value.unit);
    case RecordKind::Flag:
        return value.flag ? "1" : "0";
    case RecordKind::Text:
    case RecordKind::Voltage:
        // Text is cut to settingsValueSize characters, so the length byte written for it never
        // exceeds the value field.
        return value.text.left(settingsValueSize).toLatin1();
    case RecordKind::BitMask:
        return QByteArray::number(value.bits);
    case RecordKind::Filler:
        // A filler's value is one space short of the field; appendRecord pads it back with a
        // space, so its length byte reads settingsValueSize - 1.
        return QByteArray(settingsValueSize - 1, ' ');
    }
    return {};
}

// Each record is 2 + settingsKeySize + settingsValueSize bytes. The length bytes hold the sizes
// before padding, and leftJustified with truncation keeps the key and the value to exactly their
// field sizes.
void appendRecord(QByteArray &bytes, const QByteArray &key, const QByteArray &value)
{
    bytes.append(char(key.size()));
    bytes.append(key.leftJustified(settingsKeySize, '\0', true));
    bytes.append(char(value.size()));
    bytes.append(value.leftJustified(settingsValueSize, ' ', true));
}

bool isNumeric(RecordKind kind)
{
    // Only these kinds must read as a whole number before they are applied; applyRecord
    // dereferences wholeNumber for them on that ground.
    return kind == RecordKind::Index || kind == RecordKind::Unit || kind == RecordKind::BitMask;
}

// The trimmed value text of a record, or nothing with the reason the record is refused.
std::optional<QString> recordText(const char *bytes, const SettingsRecord &record, const LanguageTable &texts,
                                  QString &problem)
{
    // bytes points at the start of the record: the key length is its first byte and the value
    // length follows the key field. Either one larger than its field is refused, with both sizes
    // in the message.
    const int keyLength = quint8(bytes[0]);
    if (keyLength > settingsKeySize) {
        problem = extensionText(texts, 3).arg(keyLength).arg(settingsKeySize);
        return std::nullopt;
    }
    const int valueLength = quint8(bytes[1 + settingsKeySize]);
    if (valueLength > settingsValueSize) {
        problem = extensionText(texts, 4).arg(valueLength).arg(settingsValueSize);
        return std::nullopt;
    }
    // A filler's value bytes are not looked at beyond its length byte.
    if (record.kind == RecordKind::Filler)
        return QString();
    // Spaces and control characters around the text are not part of it.
    QByteArrayView value(bytes + 2 + settingsKeySize, valueLength);
    while (!value.isEmpty() && quint8(value.front()) <= 0x20)
        value = value.sliced(1);
    while (!value.isEmpty() && quint8(value.back()) <= 0x20)
        value.chop(1);
    // After trimming, any byte outside 0x20..0x7E is refused and named in two hex digits, so a
    // byte 0x7F inside the text shows as "7f".
    for (char c : value) {
        if (!isPrintableAscii(quint8(c))) {
            problem = extensionText(texts, 5).arg(quint8(c), 2, 16, QLatin1Char('0'));
            return std::nullopt;
        }
    }
    const QString text = QString::fromLatin1(value.toByteArray());
    // Blocking, Option and Flag texts are not checked here; applyRecord matches them against the
    // texts it knows.
    if (isNumeric(record.kind)) {
        const std::optional<int> number = wholeNumber(text);
        if (!number) {
            problem = extensionText(texts, 6).arg(text);
            return std::nullopt;
        }
    }
    return text;
}

// Text numbers are written with the local decimal separator; a file from a system
// with the other separator is read in the local one.
QString withLocalDecimalSeparator(QString text)
{
    // Only the first "." or "," is replaced: with "." as the local separator, "12,5" reads as
    // "12.5" and "1,2,3" as "1.2,3".
    const qsizetype dot = text.indexOf(u'.');
    const qsizetype comma = text.indexOf(u',');
    const qsizetype at = dot < 0 ? comma : comma < 0 ? dot : std::min(dot, comma);
    if (at >= 0)
        text[at] = voltageDecimalSeparator();
    return text;
}

// Changes only the part of value that the record's kind holds; the other parts keep what the set
// had, since readSettingsFile passes in the set's current value. number is the record's position
// counted from 1.
void applyRecord(const SettingsRecord &record, int number, const QString &text, ParameterValue &value,
                 CommunicatorModel model)
{
    switch (record.kind) {
    case RecordKind::Blocking:
        // A text that matches no option text leaves the index as it was.
        for (qsizetype option = 0; option < qsizetype(std::size(blockingOptionText)); ++option)
            if (text == QLatin1String(blockingOptionText[option]))
                value.index = int(option);
        break;
    case RecordKind::Option:
        // The text must be the plain decimal number of an entry in the model's list: "01", or a
        // number past the last entry, leaves the index unchanged.
        for (qsizetype option = 0; option < entryCount(record, model); ++option)
            if (text == QString::number(option))
                value.index = int(option);
        break;
    case RecordKind::Index: {
        // recordText has already checked the text, so the number is present. With offset 1 and
        // three entries, "3" gives index 2, while "4" or "0" gives -1.
        const qint64 index = qint64(*wholeNumber(text)) - record.offset;
        value.index = index >= 0 && index < entryCount(record, model) ? int(index) : -1;
        break;
    }
    case RecordKind::Unit: {
        const int unit = *wholeNumber(text);
        // A unit outside timeUnits() reads as no unit, -1.
        value.unit = unit >= 0 && unit < timeUnits().size() ? unit : -1;
        break;
    }
    case RecordKind::Flag:
        // Before record 141 any text but "1" clears the flag; from record 141 on, only "1" or "0"
        // change it and anything else keeps the flag.
        if (number < firstStrictFlagRecord)
            value.flag = text == u"1";
        else if (text == u"1" || text == u"0")
            value.flag = text == u"1";
        break;
    case RecordKind::Text:
        value.text = text;
        break;
    case RecordKind::Voltage:
        value.text = withLocalDecimalSeparator(text);
        break;
    case RecordKind::BitMask: {
        // Bits outside the row's flag-set mask are dropped, and a record without a catalogue row
        // reads as no bits: "300" becomes 255 masked with the row's mask.
        const ParameterDef *row = rowOf(record);
        // Eight bits: a larger number sets them all, a negative one none.
        value.bits = quint32(std::clamp(*wholeNumber(text), 0, 255)) & (row ? row->flagSetMask() : 0);
        break;
    }
    case RecordKind::Filler:
        break;
    }
}

} // namespace

SettingsFileResult writeSettingsFile(const QString &path, const ParameterSet &set, const LanguageTable &texts)
{
    const auto records = settingsRecords();
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * settingsRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SettingsRecord &record = records[i];
        // Records without an id are written from a default value.
        const ParameterValue value = record.id ? set.value(QLatin1String(record.id)) : ParameterValue();
        // Text is checked before anything is written, so one non-printable character fails the
        // whole file; the message gives the record number counted from 1 and the full text.
        if (record.kind == RecordKind::Text || record.kind == RecordKind::Voltage) {
            for (QChar c : value.text) {
                if (!isPrintableAscii(c.unicode())) {
                    return failure(recordProblem(texts, path, int(i) + 1,
                                                 extensionText(texts, 7).arg(QLatin1String(record.id), value.text)));
                }
            }
        }
        appendRecord(bytes, record.key, valueText(record, value));
    }

    QSaveFile file(path);
    // An uncommitted QSaveFile is discarded: the old file stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failure(extensionText(texts, 8).arg(path, file.errorString()));
    return {};
}

SettingsFileResult readSettingsFile(const QString &path, ParameterSet &set, CommunicatorModel model,
                                    const LanguageTable &texts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(extensionText(texts, 9).arg(path, file.errorString()));

    const auto records = settingsRecords();
    const qint64 size = file.size();
    // Only whole records count: a size of two and a half records gives 2.
    const qint64 completeRecords = size / settingsRecordSize;
    // Bytes after the last record read are ignored; a record cut short before it is not.
    const bool cutShort = completeRecords < qint64(records.size()) && size % settingsRecordSize != 0;
    // With fewer complete records than requiredSettingsRecords the file is refused. With at least
    // that many but fewer than all, it is accepted only when it ends on a record boundary, and the
    // later parameters keep their values. The message names the first record that is not fully
    // present.
    if (completeRecords < requiredSettingsRecords || cutShort) {
        return failure(recordProblem(
            texts, path, int(std::min<qint64>(completeRecords, records.size())) + 1,
            extensionText(texts, 10)
                .arg(size)
                .arg(requiredSettingsRecords)
                .arg(records.size())
                .arg(settingsRecordSize)));
    }

    // Records past the known list are not read.
    const int count = int(std::min<qint64>(completeRecords, records.size()));
    const QByteArray bytes = file.read(qint64(count) * settingsRecordSize);
    // A short read after a passed size check still fails, reported with the file's error.
    if (bytes.size() != qsizetype(count) * settingsRecordSize)
        return failure(extensionText(texts, 11).arg(path, file.errorString()));

    // Every record is checked before the first one is applied.
    std::vector<QString> values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString problem;
        const std::optional<QString> text =
            recordText(bytes.constData() + qsizetype(i) * settingsRecordSize, records[i], texts, problem);
        if (!text)
            return failure(recordProblem(texts, path, i + 1, problem));
        values.push_back(*text);
    }

    // Records are applied in file order, each onto the set's current value for its id.
    for (int i = 0; i < count; ++i) {
        const SettingsRecord &record = records[i];
        // A record without an id carries no parameter; it was only checked.
        if (!record.id)
            continue;
        const QString id = QLatin1String(record.id);
        ParameterValue value = set.value(id);
        applyRecord(record, i + 1, values[i], value, model);
        set.set(id, value);
    }
    return {};
}

QString settingsPathProblem(const QString &path, SettingsPathSource source, const LanguageTable &texts)
{
    // A path shorter than 8 characters is refused before its extension is looked at.
    constexpr qsizetype shortestPath = 8;
    if (path.size() < shortestPath)
        return texts.text(QStringLiteral("Message"), 21);
    // The extension is whatever follows the last ".", trimmed and upper-cased, so "set.gdl" and
    // "SET.GDL" both pass; a path with no "." is compared whole.
    const QString extension = path.mid(path.lastIndexOf(u'.') + 1).trimmed().toUpper();
    if (extension == u"GDL")
        return {};
    // An empty result means the path is accepted. Any other extension gets a message that depends
    // on whether the path came from the open dialog.
    return source == SettingsPathSource::OpenDialog ? texts.text(QStringLiteral("Message"), 4)
                                                    : texts.text(QStringLiteral("Message"), 22);
}
