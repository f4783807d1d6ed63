/*
 * Keeps a grid's columns as numbered keys and merges them with the view's current columns on
 * reading. Readers count up from Column1 and stop at the first missing number, so the keys have to
 * be written without gaps, as write() does. entry() and parseEntry() are the two halves of the
 * text format.
 */
#include "platform/GridLayoutStore.h"

#include "platform/IniFile.h"

namespace GridLayoutStore {

namespace {

const QString kSeparator = QStringLiteral(";;");

QString key(int n) { return QStringLiteral("Column%1").arg(n); }

} // namespace

// The field must not contain ";;", since parseEntry() ends it at the first separator; the title
// may.
QString entry(const GridColumn& c) {
    return c.field + kSeparator + QString::number(c.width) + kSeparator + c.title;
}

// Field and width parts are required, but an unusable width only becomes 0, which stands for "no
// width stored". "Name;;12;;A;;B" gives field "Name", width 12 and title "A;;B".
std::optional<GridColumn> parseEntry(const QString& text) {
    const QStringList parts = text.split(kSeparator);
    if (parts.size() < 2 || parts[0].trimmed().isEmpty())
        return std::nullopt;
    GridColumn c;
    c.field = parts[0].trimmed();
    bool ok = false;
    c.width = parts[1].trimmed().toInt(&ok);
    if (!ok || c.width <= 0)
        c.width = 0;
    // A title may itself hold ";;".
    c.title = parts.size() > 2 ? parts.mid(2).join(kSeparator) : QString();
    return c;
}

// Fields are returned as the file spells them and are not checked against a view.
QStringList fieldsWithStoredWidth(const IniFile& settings, const QString& section) {
    QStringList fields;
    for (int n = 1; settings.valueExists(section, key(n)); ++n) {
        const auto stored = parseEntry(settings.readString(section, key(n), QString()));
        if (stored && stored->width > 0)
            fields << stored->field;
    }
    return fields;
}

QList<GridColumn> read(const IniFile& settings, const QString& section,
                       const QList<GridColumn>& viewColumns) {
    auto findView = [&](const QString& field) -> const GridColumn* {
        for (const GridColumn& c : viewColumns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };
    QList<GridColumn> out;
    auto have = [&](const QString& field) {
        for (const GridColumn& c : out)
            if (c.field == field)
                return true;
        return false;
    };
    for (int n = 1; settings.valueExists(section, key(n)); ++n) {
        const auto stored = parseEntry(settings.readString(section, key(n), QString()));
        if (!stored)
            continue;
        const GridColumn* view = findView(stored->field);
        // The view's spelling is what goes into the result, so have() can compare exactly although
        // findView() ignores case. A second entry for the same field is dropped; the first one
        // sets position and width.
        if (!view || have(view->field))
            continue;
        // Starting from the view's column keeps its width or title where the entry has none:
        // "name;;80;;" over Name, 20, "Full name" gives Name, 80, "Full name".
        GridColumn c = *view;
        if (stored->width > 0)
            c.width = stored->width;
        if (!stored->title.isEmpty())
            c.title = stored->title;
        out << c;
    }
    for (const GridColumn& c : viewColumns)
        if (!have(c.field))
            out << c;
    return out;
}

void write(IniFile& settings, const QString& section, const QList<GridColumn>& columns) {
    // The counter runs on into the second loop: after three columns it is 4, so deletion starts at
    // Column4 and ends at the first number not present.
    int n = 1;
    for (const GridColumn& c : columns)
        settings.writeString(section, key(n++), entry(c));
    // Entries beyond the layout's columns belong to an older layout.
    for (; settings.valueExists(section, key(n)); ++n)
        settings.deleteKey(section, key(n));
}

} // namespace GridLayoutStore
