/*
 * Builds the parameter catalogue once from the cat page builders and answers lookups on it by id
 * or by programming code. Captions, group captions, hints, units, entry texts and time unit names
 * come from a LanguageTable where the row holds a valid text key, else from the row's built-in
 * text. Defaults are written row by row into a ParameterSet, with decimal voltages converted to
 * the local separator.
 */
#include "params/Catalogue.h"

#include "app/LanguageTable.h"
#include "params/CatalogueRow.h"

#include <QLocale>
#include <vector>

namespace {

// Built on the first call, then never changed, so pointers handed out by findById and findByCode
// stay valid. Rows appear in the order of the four add calls.
const std::vector<ParameterDef> &rows()
{
    static const std::vector<ParameterDef> table = [] {
        std::vector<ParameterDef> list;
        cat::addBasicPages(list);
        cat::addTimingPages(list);
        cat::addModulePages(list);
        cat::addC3Pages(list);
        return list;
    }();
    return table;
}

// A default voltage is held with the local decimal separator, as the field shows it.
ParameterValue localised(const ParameterDef &row, ParameterValue value)
{
    // Only decimal text numbers are converted. For example, a default "12.5" becomes "12,5" where
    // the locale's separator is ",".
    if (row.kind == ValueKind::TextNumber && row.decimals > 0)
        value.text.replace(QLatin1Char('.'), voltageDecimalSeparator());
    return value;
}

// The language text of key (which a language file may set to an empty text), or
// builtIn for a text that has no language entry.
QString translated(const TextKey &key, const QString &builtIn, const LanguageTable &texts)
{
    // A valid key whose language text is empty yields the empty text; it does not fall back to
    // builtIn.
    return key.isValid() ? texts.text(key.section, key.key) : builtIn;
}

} // namespace

// Sets one bit per entry of the first value list, starting at firstBit, plus markBit when it is
// not negative. For example, firstBit 1 with seven entries gives 0xFE, and markBit 0 then makes it
// 0xFF.
quint32 ParameterDef::flagSetMask() const
{
    quint32 mask = 0;
    const qsizetype count = values[0].size();
    for (qsizetype entry = 0; entry < count; ++entry)
        mask |= 1u << (firstBit + entry);
    if (markBit >= 0)
        mask |= 1u << markBit;
    return mask;
}

QStringList valuesOf(const ParameterDef &row, CommunicatorModel model)
{
    return forModel(row.values, model);
}

std::span<const ParameterDef> catalogue()
{
    return rows();
}

const ParameterDef *findById(const QString &id)
{
    for (const ParameterDef &row : rows())
        if (row.id == id)
            return &row;
    return nullptr;
}

QList<const ParameterDef *> findByCode(const QString &code, CommunicatorModel model)
{
    QList<const ParameterDef *> found;
    // Many rows have no code for a model, so an empty code would match all of them.
    if (code.isEmpty())
        return found;
    // Several rows may share a code for one model, so every match is collected. A row must also
    // list the model.
    for (const ParameterDef &row : rows())
        if (row.models.contains(model) && row.codeFor(model) == code)
            found << &row;
    return found;
}

QString captionOf(const ParameterDef &row, CommunicatorModel model, const LanguageTable &texts)
{
    const QString caption = translated(forModel(row.captionKey, model), row.captionFor(model), texts);
    const QString &code = row.codeFor(model);
    // If one part is empty, the other is returned alone. If both are empty, the result is empty.
    if (code.isEmpty() || caption.isEmpty())
        return code.isEmpty() ? caption : code;
    return code + QLatin1Char(' ') + caption;
}

QString groupCaptionOf(const ParameterDef &row, CommunicatorModel model, const LanguageTable &texts)
{
    return translated(forModel(row.groupKey, model), forModel(row.groupCaption, model), texts);
}

QStringList entryTextsOf(const ParameterDef &row, CommunicatorModel model, const LanguageTable &texts)
{
    QStringList entries = valuesOf(row, model);
    // Keys pair with entries by position. Entries without a key keep their built-in text, and
    // surplus keys are ignored.
    for (qsizetype i = 0; i < entries.size() && i < row.entryKeys.size(); ++i)
        entries[i] = translated(row.entryKeys.at(i), entries.at(i), texts);
    return entries;
}

QString hintOf(const ParameterDef &row, const LanguageTable &texts)
{
    return translated(row.hintKey, row.hint, texts);
}

QString unitOf(const ParameterDef &row, const LanguageTable &texts)
{
    return translated(row.unitKey, row.unit, texts);
}

QStringList entryHintsOf(const ParameterDef &row, const LanguageTable &texts)
{
    QStringList hints = row.entryHints;
    for (qsizetype i = 0; i < hints.size() && i < row.entryHintKeys.size(); ++i)
        hints[i] = translated(row.entryHintKeys.at(i), hints.at(i), texts);
    return hints;
}

QStringList timeUnitTextsOf(const LanguageTable &texts)
{
    // Needs at least two built-in units. The "Main" keys 1 and 2 replace the first two, and only
    // those two are returned.
    const QStringList builtIn = timeUnits();
    return {translated({QStringLiteral("Main"), 1}, builtIn.at(0), texts),
            translated({QStringLiteral("Main"), 2}, builtIn.at(1), texts)};
}

QChar voltageDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Any other local separator is replaced by ".". This keeps stored voltages readable by the
    // device image and the settings file.
    if (point == QLatin1String(",") || point == QLatin1String("."))
        return point.front();
    return QLatin1Char('.');
}

// Rows are written in catalogue order. Of the status values, only alarmActive is touched.
void applyDefaults(ParameterSet &set, ParameterStatus &status, CommunicatorModel model)
{
    for (const ParameterDef &row : rows()) {
        // The defaults leave the line-disconnect LED option as it is.
        if (row.id == QLatin1String("lineDisconnectLed"))
            continue;
        set.set(row.id, localised(row, row.defaultFor(model)));
    }
    status.alarmActive = false;
}

void changeModel(ParameterSet &set, ParameterStatus &status, CommunicatorModel model)
{
    // The model-dependent value lists are part of each row; selecting the model's
    // defaults selects entries of the model's own lists.
    applyDefaults(set, status, model);
}
