/*
 * Reads and writes INI files by keeping two views of the same text: a list of raw lines and a
 * lower-cased hash index built from those lines, which answers every query. Each write re-reads
 * the lines and edits them in place, so comments, order and foreign keys survive. The constructor
 * and reload() fill the index from disk. setValues() validates all entries first, re-reads the
 * file, applies each entry with applyEntry() and replaces the file atomically. It then rebuilds
 * the index from the lines it wrote, so reads after a write see the new values without another
 * disk read.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <optional>

namespace {

// Joins section and key with a newline, which validate() forbids in both names, so two different
// pairs never share an index key; "[Main] Port" and "main" with " port " both give "main\nport".
QString indexKey(const QString &section, const QString &key)
{
    return section.trimmed().toLower() + u'\n' + key.trimmed().toLower();
}

// The name of a "[name]" header line; nothing for any other line.
std::optional<QString> sectionName(const QString &trimmedLine)
{
    if (!trimmedLine.startsWith(u'['))
        return std::nullopt;
    // A header without a closing bracket yields the rest of the line as its name: "[Cable" gives
    // Cable, and "[ Cable ] x" gives Cable, since text after the bracket is ignored.
    const qsizetype close = trimmedLine.indexOf(u']');
    return trimmedLine.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool isComment(const QString &trimmedLine)
{
    return trimmedLine.startsWith(u';');
}

QString unquote(const QString &value)
{
    // Only one pair of matching outer quotes is removed, and only when the text has at least two
    // characters: 'abc' gives abc, while a lone quote character stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Values that reading would change (outer blanks trimmed, outer quotes removed) are
// written inside quotes so that they read back exactly.
QString quoteIfNeeded(const QString &value)
{
    if (value.isEmpty())
        return value;
    // Example: " x" would read back as "x", and 'x' as x, so both are wrapped in double quotes;
    // reading then trims outside the quotes and removes just that outer pair, giving the original
    // text back.
    if (value.trimmed() != value || unquote(value) != value)
        return u'"' + value + u'"';
    return value;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Replaces [section] key in lines, or adds it at the end of its section, or adds the
// section at the end of the file.
void applyEntry(QStringList &lines, const IniEntry &entry)
{
    const QString wantedSection = entry.section.trimmed();
    const QString wantedKey = entry.key.trimmed();
    const QString newLine = wantedKey + u'=' + quoteIfNeeded(entry.value);
    // insertAt ends up just after the target header or after the last non-blank line seen in that
    // section, so an added key lands before the blank lines that separate it from the next
    // section.
    qsizetype insertAt = -1;
    bool inTarget = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (const auto section = sectionName(trimmed)) {
            // Reaching the next header ends the search: the key is not in the target section, so
            // it is inserted at insertAt.
            if (inTarget)
                break;
            // Only the first section with a matching name is edited, as buildIndex() reads only
            // the first; insertAt stays -1 until that first match.
            if (insertAt < 0 && section->compare(wantedSection, Qt::CaseInsensitive) == 0) {
                inTarget = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (!inTarget || trimmed.isEmpty())
            continue;
        insertAt = i + 1;
        // Comments move insertAt too, so a key added to a section that ends with a comment goes
        // after that comment.
        if (isComment(trimmed))
            continue;
        const qsizetype eq = trimmed.indexOf(u'=');
        // Keys compare trimmed and case-insensitively; the replaced line takes the spelling and
        // spacing of the entry's key, not those of the old line.
        if (eq >= 0 && trimmed.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) == 0) {
            lines[i] = newLine;
            return;
        }
    }
    if (insertAt >= 0) {
        lines.insert(insertAt, newLine);
        return;
    }
    // No header matched anywhere, so the section is appended with this key at the end; a second
    // entry for the same new section in one setValues() call then finds this header and goes below
    // it.
    lines.append(u'[' + wantedSection + u']');
    lines.append(newLine);
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
    reload();
}

QString IniFile::decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // hasError() reports invalid UTF-8 anywhere in the buffer, so one bad byte switches the whole
    // file to the fallback decoding.
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1252("windows-1252");
    // isValid() is false when the Qt build lacks a Windows-1252 codec; then the Latin-1 fallback
    // below is used.
    if (windows1252.isValid())
        return windows1252(bytes);
    // Qt without codec support: Latin-1 differs from Windows-1252 only in 0x80..0x9F.
    return QString::fromLatin1(bytes);
}

bool IniFile::readLines(QStringList *lines, QString *lineEnd)
{
    lines->clear();
    *lineEnd = QStringLiteral("\r\n");
    QFile file(path_);
    if (!file.exists()) {
        error_ = QStringLiteral("%1 does not exist").arg(path_);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error_ = QStringLiteral("Cannot read %1: %2").arg(path_, file.errorString());
        return false;
    }
    const QString text = decodeText(bytes);
    const qsizetype firstBreak = text.indexOf(u'\n');
    // The first line feed decides for the whole file: "a\r\nb\nc" is written back with CRLF,
    // "a\nb\r\n" with LF.
    if (firstBreak >= 0 && (firstBreak == 0 || text[firstBreak - 1] != u'\r'))
        *lineEnd = QStringLiteral("\n");
    QStringList split = text.split(u'\n');
    // A final line feed ends the last line instead of starting an empty one, so "a\nb\n" gives two
    // lines and a write adds that line end back.
    if (text.endsWith(u'\n'))
        split.removeLast();
    // A lone CR ends a line too: no value read may hold a line break, which no
    // write could store again.
    for (QString &line : split) {
        // Example: "a\rb\r\n" splits into "a\rb\r" and an empty last part, which is removed;
        // chopping the CR leaves "a\rb", which splits into "a" and "b".
        if (line.endsWith(u'\r'))
            line.chop(1);
        *lines += line.split(u'\r');
    }
    error_.clear();
    return true;
}

void IniFile::buildIndex(const QStringList &lines)
{
    values_.clear();
    QSet<QString> seenSections;  // a set: a file of many sections reads in linear time
    // Lines before any header are indexed under the empty section name.
    QString current;
    bool indexing = false;  // only the first section of a name counts
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (const auto section = sectionName(trimmed)) {
            current = section->toLower();
            // Example: a second [Cable] section is skipped entirely, even for keys the first one
            // lacks.
            indexing = !seenSections.contains(current);
            seenSections.insert(current);
            continue;
        }
        if (!indexing || trimmed.isEmpty() || isComment(trimmed))
            continue;
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = indexKey(current, trimmed.left(eq));
        // Of duplicate keys, the first wins; the value is everything after the first "=", so
        // "a=b=c" stores b=c.
        if (!values_.contains(key))
            values_.insert(key, unquote(trimmed.mid(eq + 1).trimmed()));
    }
}

bool IniFile::reload()
{
    QStringList lines;
    QString lineEnd;
    // A failed read still rebuilds the index, from no lines, so values from an earlier read never
    // linger.
    read_ = readLines(&lines, &lineEnd);
    buildIndex(lines);
    return read_;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return values_.contains(indexKey(section, key));
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const auto it = values_.constFind(indexKey(section, key));
    return it == values_.constEnd() ? defaultValue : *it;
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    // As the private-profile reader takes an integer: a sign and the decimal digits
    // that follow it count, whatever comes after them ("1 ;cable" is 1).
    const QString text = value(section, key);
    // Example: "+12abc" sets digitsFrom to 1 and stops end at 3, so "+12" converts to 12; "-" and
    // "abc" have no digits and give the default.
    const qsizetype digitsFrom = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    qsizetype end = digitsFrom;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    if (end == digitsFrom)
        return defaultValue;
    bool ok = false;
    const int number = text.left(end).toInt(&ok);
    // Digits beyond the int range make toInt() fail, which also gives the default.
    return ok ? number : defaultValue;
}

bool IniFile::validate(const IniEntry &entry)
{
    const QString section = entry.section.trimmed();
    const QString key = entry.key.trimmed();
    QString problem;
    // Each rule keeps the written line readable as the same entry: "]" would cut a header short,
    // "=" would split the key, a leading "[" would read as a header, a leading ";" as a comment,
    // and a line break would start a new line.
    if (section.isEmpty() || section.contains(u']') || hasLineBreak(section))
        problem = QStringLiteral("invalid section name \"%1\"").arg(entry.section);
    else if (key.isEmpty() || key.contains(u'=') || key.startsWith(u'[') || isComment(key)
             || hasLineBreak(key))
        problem = QStringLiteral("invalid key name \"%1\"").arg(entry.key);
    else if (hasLineBreak(entry.value))
        problem = QStringLiteral("the value of %1 holds a line break").arg(key);
    if (problem.isEmpty())
        return true;
    // error_ names the first entry that fails; nothing else is changed.
    error_ = QStringLiteral("Cannot write %1: %2").arg(path_, problem);
    return false;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    return setValues({IniEntry{section, key, value}});
}

bool IniFile::setValues(const QList<IniEntry> &entries)
{
    // Every entry is checked before the file is touched, so one bad entry leaves the whole batch
    // unwritten.
    for (const IniEntry &entry : entries) {
        if (!validate(entry))
            return false;
    }
    QStringList lines;
    QString lineEnd;
    // A file that is only missing proceeds from no lines and is created; the error that
    // readLines() set for it is cleared on success.
    if (!readLines(&lines, &lineEnd) && QFile::exists(path_))
        return false;  // unreadable: never overwrite what we could not read
    // Entries apply in order, so a later entry for the same section and key overwrites the line an
    // earlier one wrote.
    for (const IniEntry &entry : entries)
        applyEntry(lines, entry);

    // QSaveFile writes to a temporary file and puts it in place of the target only on commit(), so
    // on failure the old file stays as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("Cannot write %1: %2").arg(path_, file.errorString());
        return false;
    }
    // The line end found when reading is kept, and every line, the last included, ends with it.
    file.write((lines.join(lineEnd) + lineEnd).toUtf8());
    if (!file.commit()) {
        error_ = QStringLiteral("Cannot write %1: %2").arg(path_, file.errorString());
        return false;
    }
    error_.clear();
    read_ = true;
    // read_ is set because the index now mirrors exactly the file just written.
    buildIndex(lines);
    return true;
}

QString IniFile::readValue(const QString &path, const QString &section, const QString &key,
                           const QString &defaultValue)
{
    return IniFile(path).value(section, key, defaultValue);
}

bool IniFile::writeValue(const QString &path, const QString &section, const QString &key,
                         const QString &value, QString *errorString)
{
    // setValue() re-reads the file itself, so it writes over the file as it is at that moment, not
    // as this constructor read it.
    IniFile file(path);
    const bool written = file.setValue(section, key, value);
    if (!written && errorString)
        *errorString = file.errorString();
    return written;
}
