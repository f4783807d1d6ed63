#include "platform/ui/ColumnFit.h"

#include "platform/ui/Appearance.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

ColumnFit* ColumnFit::attach(QTableView& view, const QList<int>& columns) {
    delete view.findChild<ColumnFit*>(QString(), Qt::FindDirectChildrenOnly);
    auto* fit = new ColumnFit(view, columns);
    fit->fit();
    return fit;
}

ColumnFit::ColumnFit(QTableView& view, const QList<int>& columns)
    : QObject(&view), view_(view), columns_(columns) {
    connect(view.horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int) { sectionResized(logical); });
    // The model of a grid is set once; its rows come and go.
    if (QAbstractItemModel* model = view.model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFit::fit);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFit::fit);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFit::fit);
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFit::fit);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &ColumnFit::fit);
    }
}

void ColumnFit::sectionResized(int logical) {
    // Only a drag with the mouse is the user's own width.
    if (fitting_ || QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    columns_.removeAll(logical);
}

void ColumnFit::fit() {
    if (columns_.isEmpty() || !view_.model())
        return;
    fitting_ = true;
    const QHeaderView* header = view_.horizontalHeader();
    const int cap = Appearance::charsToPixels(view_.font(), MaxChars);
    for (int column : std::as_const(columns_)) {
        if (column < 0 || column >= view_.model()->columnCount())
            continue;
        const QString title =
            view_.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // Public on the base class; the table's own hint is the one that runs.
        const QAbstractItemView& cells = view_;
        const int needed =
            std::max({header->sectionSizeHint(column), Appearance::headerTextWidth(*header, title),
                      cells.sizeHintForColumn(column)});
        // Columns only grow: a width chosen for the window's default size stays.
        if (needed > view_.columnWidth(column))
            view_.setColumnWidth(column, qMin(needed, qMax(cap, view_.columnWidth(column))));
    }
    fitting_ = false;
}
