#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class RegisterView;

// The register's sort setting: items "column= ASC" or "column= DESC" joined by
// ";", each item optionally in double quotes. This holds the rules of the
// column-title sort, the sort indicators and the sort dialog's lists.
namespace SortSetting {

// A sortable column: the label the sort dialog shows, the column of the
// setting and the view field the grid column shows.
struct Field {
    QString label;
    QString column;
    QString gridField;
};
// The seven sortable columns in the alphabetical order of their labels.
const QList<Field>& fields();
const Field* fieldByLabel(const QString& label);
const Field* fieldByColumn(const QString& column);
const Field* fieldByGridField(const QString& gridField);

// Entry order: the view ordered by creation. Stored without quotes.
QString entryOrder();
bool isEntryOrder(const QString& setting);

struct Level {
    QString column;
    bool ascending = true;
    bool operator==(const Level&) const = default;
};
// The items of a setting that name a sortable column with a direction, in
// order; quotes removed, repeated columns and other items left out.
QList<Level> levels(const QString& setting);
// "\"Register.TransDate= ASC\";\"Payee.Payee= DESC\"", or the entry order for
// no levels.
QString fromLevels(const QList<Level>& levels);

// A click on a column title: ascending, unless the view is already sorted
// ascending on exactly that column. Gives the new ORDER BY line and setting.
struct TitleSort {
    QString orderByLine;
    QString setting;
};
TitleSort titleClick(const QString& orderByLine, const QString& column);

// Re-opens the view sorted by a click on the title of gridField and returns
// the new setting; empty (nothing done) for a title that does not sort or an
// empty view. The totals are not recomputed.
QString sortByTitle(RegisterView& view, const QString& gridField);

// The indicator picture of a grid column's title: 2 * (level - 1) for an
// ascending level, one more for a descending one (levels 1 to 7), 14 for a
// sortable column the order does not name, -1 for no picture.
constexpr int UndirectedPicture = 14;
constexpr int PictureCount = 15;
int indicator(const QString& setting, const QString& orderByLine, const QString& gridField);

} // namespace SortSetting

// The lists of the sort dialog: available labels and the levels of the sort
// order. Indexes are rows of the two lists.
class SortDialogState {
public:
    // The entry order opens with an empty sort order.
    explicit SortDialogState(const QString& setting);

    // Alphabetical.
    const QStringList& available() const { return available_; }
    const QList<SortSetting::Level>& levels() const { return levels_; }
    // "Date= Ascending", "Payee= Descending".
    QStringList levelTexts() const;

    // Each returns the row the item now has in its list, -1 when nothing
    // happened.
    int add(int availableRow, bool ascending);
    int remove(int levelRow);
    int moveUp(int levelRow);
    int moveDown(int levelRow);
    // Drag and drop: the level goes just before the level at beforeRow, or to
    // the end for a row past the last level.
    int moveBefore(int levelRow, int beforeRow);

    // The setting the dialog's OK stores.
    QString setting() const { return SortSetting::fromLevels(levels_); }

private:
    void sortAvailable();

    QStringList available_;
    QList<SortSetting::Level> levels_;
};
