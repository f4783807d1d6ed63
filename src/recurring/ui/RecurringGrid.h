#pragma once

#include "platform/GridLayoutStore.h"
#include "platform/ui/RowTableModel.h"
#include "recurring/SortedQuery.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>
#include <vector>

class QTableView;
struct ListGridLook;

// The rows of the due and recurring windows' grids: an identifier, the texts
// of the columns and the side of each row. Text is drawn in the Income or
// Expense colour, on the selected row too.
struct RecurringGridRow {
    QString id;
    QStringList texts;
    bool expense = true;
};

class RecurringGridModel : public RowTableModel<RecurringGridRow> {
public:
    using Row = RecurringGridRow;

    // columns: field, width in characters and title of each column; the
    // columns listed in rightAligned hold amounts.
    RecurringGridModel(QList<GridColumn> columns, QList<int> rightAligned,
                       QObject* parent = nullptr);

    const QList<GridColumn>& columns() const { return columns_; }
    void setTextColors(const QColor& income, const QColor& expense);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<GridColumn> columns_;
    QList<int> rightAligned_;
    QColor income_;
    QColor expense_;
};

// Keeps the row's text colour on the selected row, whose background is the
// highlight colour.
class RecurringGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

namespace RecurringGrid {

// A read-only grid with whole-row selection, the register grid's fonts and
// colours, and clickable titles that show sort marks.
void setUp(QTableView& grid, RecurringGridModel& model, const ListGridLook& look, bool multiSelect);
// Until the user has a layout of his own, columns widen to show their title and
// the given sample texts (dates and amounts in the user's formats).
void fitColumns(QTableView& grid, const QList<std::pair<int, QString>>& samples);
// The titles' marks as the query's sort line has them.
void showMarks(QTableView& grid, const SortedQuery& query, const QStringList& fields);

} // namespace RecurringGrid
