#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

// One column of a grid layout: the view's field it shows, its display width in
// characters and its title.
struct GridColumn {
    QString field;
    int width = 0;
    QString title;
    bool operator==(const GridColumn&) const = default;
};

// Grid layouts in a settings section: one key per column, "Column1",
// "Column2", ... in display order, each "field;;width;;title".
namespace GridLayoutStore {

QString entry(const GridColumn& column);
std::optional<GridColumn> parseEntry(const QString& text);

// The stored layout over the view's columns: stored columns in their order
// with their widths and titles, entries naming no column of the view left out,
// and the view's columns the layout lacks added at the end as given.
QList<GridColumn> read(const IniFile& settings, const QString& section,
                       const QList<GridColumn>& viewColumns);
void write(IniFile& settings, const QString& section, const QList<GridColumn>& columns);

// The fields whose entries in the section give a width.
QStringList fieldsWithStoredWidth(const IniFile& settings, const QString& section);

} // namespace GridLayoutStore
