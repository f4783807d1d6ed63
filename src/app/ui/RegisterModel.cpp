/*
 * Serves the grid from the view's rows without storing them: data() fetches the row at each call
 * and RegisterCells turns the wanted column into text. setView() ties the model to the view's
 * signals, so that aboutToOpen starts a model reset and opened ends it, with rowCount() giving 0
 * in between. The view must therefore send opened after aboutToOpen, or the grid stays empty.
 */
#include "app/ui/RegisterModel.h"

#include "data/RegisterCells.h"
#include "data/RegisterView.h"

RegisterModel::RegisterModel(Regional regional, QObject* parent)
    : QAbstractTableModel(parent), regional_(std::move(regional)) {
    for (const GridColumn& c : defaultColumns())
        titles_ << c.title;
}

// The order must match the Column enum, because callers index this list with a column number to
// find its field: entry 5 is "Amount", and ColAmount is 5.
QList<GridColumn> RegisterModel::defaultColumns() {
    return {
        {QStringLiteral("TransDate"), 7, QStringLiteral("Date")},
        {QStringLiteral("PayType"), 22, QStringLiteral("Pay Type")},
        {QStringLiteral("CheckNo"), 7, QStringLiteral("Chk #")},
        {QStringLiteral("Payee"), 11, QStringLiteral("Payee")},
        {QStringLiteral("Memo"), 13, QStringLiteral("Memo")},
        {QStringLiteral("Amount"), 7, QStringLiteral("Amount")},
        {QStringLiteral("Balance"), 7, QStringLiteral("Balance")},
        {QStringLiteral("ClearDate"), 8, QStringLiteral("Cleared")},
    };
}

void RegisterModel::setView(RegisterView* view) {
    beginResetModel();
    // Otherwise the signals of the old view would go on resetting this model.
    if (view_)
        disconnect(view_, nullptr, this, nullptr);
    view_ = view;
    if (view_) {
        // The view announces every close and open; the grid holds no row
        // pointers across them.
        connect(view_, &RegisterView::aboutToOpen, this, [this] {
            // Begin and end of a reset must come in pairs. The flag keeps a second aboutToOpen
            // from starting another reset, and an opened without a start from ending one.
            if (!resetting_) {
                resetting_ = true;
                beginResetModel();
            }
        });
        connect(view_, &RegisterView::opened, this, [this] {
            if (resetting_) {
                resetting_ = false;
                endResetModel();
            }
        });
    }
    endResetModel();
}

const RegisterRow* RegisterModel::rowAt(int row) const {
    // view_ is a QPointer and turns null when the view is destroyed; its rows then count as
    // missing.
    if (!view_ || row < 0 || row >= view_->rowCount())
        return nullptr;
    return &view_->row(row);
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !view_ || resetting_)
        return 0;
    return view_->rowCount();
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
    const RegisterRow* r = rowAt(index.row());
    if (!r)
        return {};
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case ColCheckNo:
        case ColAmount:
        case ColBalance: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // The tooltip repeats the cell's text, so a value cut by a narrow column can still be read in
    // full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return RegisterCells::text(*r, index.column(), regional_);
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return titles_[section];
    if (role == Qt::ForegroundRole && titleColor_.isValid())
        return titleColor_;
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

bool RegisterModel::setHeaderData(int section, Qt::Orientation orientation,
                                  const QVariant& value, int role) {
    // Both roles write the one title, since Qt's setHeaderData() uses EditRole by default while
    // titles are read with DisplayRole.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    titles_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
