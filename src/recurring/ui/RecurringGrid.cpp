/*
 * Provides the table model, delegate and helper functions for grids that list recurring items.
 * setUp joins model, delegate and look and sets the first column widths; fitColumns can then widen
 * columns, and showMarks copies the sort order of a SortedQuery into the header. Row colours come
 * from the model, and the delegate keeps them visible on selected rows.
 */
#include "recurring/ui/RecurringGrid.h"

#include "platform/ui/Appearance.h"
#include "transactions/ui/ListGridLook.h"

#include <QHeaderView>
#include <QTableView>

namespace {

QStringList titlesOf(const QList<GridColumn>& columns) {
    QStringList titles;
    for (const GridColumn& c : columns)
        titles << c.title;
    return titles;
}

} // namespace

// The base class is initialised first, so titlesOf reads columns before the member initialiser
// moves it away.
RecurringGridModel::RecurringGridModel(QList<GridColumn> columns, QList<int> rightAligned,
                                       QObject* parent)
    : RowTableModel(titlesOf(columns), parent), columns_(std::move(columns)),
      rightAligned_(std::move(rightAligned)) {}

// Only stores the colours and signals no change to a view, so set them before the grid is painted,
// as setUp does.
void RecurringGridModel::setTextColors(const QColor& income, const QColor& expense) {
    income_ = income;
    expense_ = expense;
}

QVariant RecurringGridModel::data(const QModelIndex& index, int role) const {
    // An index without a row yields an empty value for every role.
    const Row* r = rowAt(index);
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return r->texts.value(index.column());
    case Qt::ForegroundRole:
        return r->expense ? expense_ : income_;
    case Qt::TextAlignmentRole:
        return rightAligned_.contains(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

void RecurringGridDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    // The base call must come first: it puts the model's foreground colour into the palette's Text
    // entry, which is then copied to the selected state. Without the copy a selected row would
    // lose its income or expense colour.
    QStyledItemDelegate::initStyleOption(option, index);
    option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
}

namespace RecurringGrid {

void setUp(QTableView& grid, RecurringGridModel& model, const ListGridLook& look,
           bool multiSelect) {
    // The model goes in first because the column widths set below need its columns to exist.
    grid.setModel(&model);
    // A view does not own its delegate, so the grid is made its parent and deletes it.
    grid.setItemDelegate(new RecurringGridDelegate(&grid));
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setWordWrap(false);
    grid.verticalHeader()->hide();
    // The look is applied before the row height and column widths are worked out, since both are
    // measured with the grid's font.
    look.applyTo(grid);
    grid.verticalHeader()->setDefaultSectionSize(QFontMetrics(grid.font()).height() + 6);
    model.setTextColors(Appearance::toQColor(look.colors.income),
                        Appearance::toQColor(look.colors.expense));
    QHeaderView* header = grid.horizontalHeader();
    // Moving a section changes only its visual place; the logical column numbers used by the model
    // and showMarks stay the same.
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 means that no column shows an arrow.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setHighlightSections(false);
    for (int i = 0; i < model.columns().size(); ++i)
        grid.setColumnWidth(i, Appearance::charsToPixels(grid.font(), model.columns()[i].width));
}

// Widens columns to fit their title and sample texts but never narrows them. A title of 60 pixels
// asks for 76 and a sample of 90 for 102, so a column of 80 grows to 102 while one of 120 stays. A
// column may have several samples; the widest counts.
void fitColumns(QTableView& grid, const QList<std::pair<int, QString>>& samples) {
    const QFontMetrics cells(grid.font());
    const QFontMetrics titles(grid.horizontalHeader()->font());
    for (int i = 0; i < grid.model()->columnCount(); ++i) {
        int width =
            titles.horizontalAdvance(grid.model()->headerData(i, Qt::Horizontal).toString()) + 16;
        for (const auto& [column, text] : samples)
            if (column == i)
                width = qMax(width, cells.horizontalAdvance(text) + 12);
        grid.setColumnWidth(i, qMax(grid.columnWidth(i), width));
    }
}

// The position of a name in fields is taken as the column number, so the list must follow the
// model's column order.
void showMarks(QTableView& grid, const SortedQuery& query, const QStringList& fields) {
    QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < fields.size(); ++i) {
        switch (query.mark(fields[i])) {
        case SortedQuery::Mark::Ascending:
            header->setSortIndicator(i, Qt::AscendingOrder);
            return;
        case SortedQuery::Mark::Descending:
            header->setSortIndicator(i, Qt::DescendingOrder);
            return;
        case SortedQuery::Mark::None:
            break;
        }
    }
    // Reached when the query's last line is no listed column's clause, as with an opening sort
    // line; an arrow left from before is cleared.
    header->setSortIndicator(-1, Qt::AscendingOrder);
}

} // namespace RecurringGrid
