/*
 * Reads and edits a settings file as a list of text lines, holding nothing in memory but the path.
 * Each read loads the file afresh, and each change loads it, edits the lines and replaces the
 * whole file, so changes are visible at once but a series of writes costs one rewrite each.
 * findKey() locates keys for lookups and edits alike, and its insertion point tells writeString()
 * where a new key belongs. Lines that are neither headers nor keys, such as notes, are carried
 * along on a write.
 */
#include "platform/IniFile.h"

#include "platform/IniError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

namespace {

// Blanks around and inside the brackets are ignored, so " [ Main ] " names "Main". The name is set
// only when the line is a header.
bool isSectionLine(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Only the first "=" separates, so "Filter=a=b" has the value "a=b". The key pointer is required,
// the value pointer optional.
bool splitKey(const QString& line, QString* key, QString* value) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

// Names compare as the file shows them: without the blanks around them and
// ignoring case, so a name given with blanks finds its section and key.
bool same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Finds the line index of section/key; -1 when missing. sectionEnd receives the
// index after the section's last key line (or -1 when the section is missing).
qsizetype findKey(const QStringList& lines, const QString& section, const QString& key,
                  qsizetype* sectionEnd = nullptr) {
    bool inSection = false;
    qsizetype end = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionLine(lines[i], &name)) {
            // The next header ends the search, so the first section of a given name is the one
            // that counts.
            if (inSection)
                break;
            inSection = same(name, section);
            // The header itself counts as the end at first, so an empty section takes its first
            // key directly below it.
            if (inSection)
                end = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        QString k;
        if (splitKey(lines[i], &k, nullptr)) {
            end = i + 1;
            if (same(k, key)) {
                if (sectionEnd)
                    *sectionEnd = end;
                return i;
            }
        } else if (!lines[i].trimmed().isEmpty()) {
            // Notes move the insertion point, blank lines do not: with a header at index 0, a key
            // at 1 and a blank line at 2, a new key goes in at 2, above the blank line.
            end = i + 1;
        }
    }
    if (sectionEnd)
        *sectionEnd = end;
    return -1;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// A file that cannot be opened reads as empty, so lookups then fall back to their defaults.
QStringList IniFile::readLines() const {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

void IniFile::writeLines(const QStringList& lines) {
    // QSaveFile collects the text in a temporary file and replaces the real one on commit(), so a
    // failed write leaves the old settings in place.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw IniError(QStringLiteral("Cannot write the settings file %1: %2")
                           .arg(path_, f.errorString()));
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& l : lines)
        out << l << '\n';
    // The stream buffers its text, which has to reach the file before commit().
    out.flush();
    if (!f.commit())
        throw IniError(QStringLiteral("Cannot write the settings file %1: %2")
                           .arg(path_, f.errorString()));
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return findKey(readLines(), section, key) >= 0;
}

// The default stands in for a missing key only; a key with nothing after "=" gives an empty
// string. Outer quotes come off after trimming, which is how a value keeps blanks at its ends.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const QStringList lines = readLines();
    const qsizetype i = findKey(lines, section, key);
    if (i < 0)
        return def;
    QString k, v;
    splitKey(lines[i], &k, &v);
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    // The empty default fails to convert, so a missing key and a malformed number both end in def.
    const QString v = readString(section, key, QString());
    bool ok = false;
    int n = 0;
    // Hex is read unsigned so that all 32 bits fit: "$FF" gives 255 and "$FFFFFFFF" gives -1.
    if (v.startsWith(u'$') || v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = static_cast<int>(v.mid(v.startsWith(u'$') ? 1 : 2).toUInt(&ok, 16));
    else
        n = v.toInt(&ok);
    return ok ? n : def;
}

// Any nonzero number is true; a word such as "yes" is no number and gives the default.
bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

// Keys come in file order, repeated ones included, gathered from every section of that name.
QStringList IniFile::readSectionKeys(const QString& section) const {
    QStringList keys;
    bool inSection = false;
    for (const QString& line : readLines()) {
        QString name;
        if (isSectionLine(line, &name)) {
            inSection = same(name, section);
            continue;
        }
        QString k;
        if (inSection && splitKey(line, &k, nullptr))
            keys << k;
    }
    return keys;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QStringList lines = readLines();
    qsizetype end = -1;
    const qsizetype i = findKey(lines, section, key, &end);
    // Reading drops one pair of outer quotes and blanks at both ends; such a
    // value is quoted once more so that it reads back as it was written.
    const bool outerQuotes = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    const bool outerBlanks =
        !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    // The value "a" with its quotes is stored as ""a"", and reading strips one pair to give "a"
    // again.
    const QString entry = key.trimmed() + u'=' + (outerQuotes || outerBlanks ? u'"' + value + u'"' : value);
    if (i >= 0) {
        // The whole line is replaced, so the key takes on the caller's spelling.
        lines[i] = entry;
    } else if (end >= 0) {
        lines.insert(end, entry);
    } else {
        // A blank line sets the new section apart unless the file is empty or already ends with
        // one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << u'[' + section.trimmed() + u']' << entry;
    }
    writeLines(lines);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section) {
    QStringList lines = readLines();
    QStringList kept;
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        // Updating the flag before the test drops the section's own header and keeps the next one;
        // notes and blank lines inside the section go with it.
        if (isSectionLine(line, &name))
            inSection = same(name, section);
        if (!inSection)
            kept << line;
    }
    writeLines(kept);
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    QStringList lines = readLines();
    const qsizetype i = findKey(lines, section, key);
    // With no such key the file is not rewritten.
    if (i < 0)
        return;
    lines.removeAt(i);
    writeLines(lines);
}
