#include "transfer/ui/StagingTableModel.h"

StagingTableModel::StagingTableModel(Regional regional, QObject* parent)
    : QAbstractTableModel(parent), regional_(std::move(regional)) {
    table_.removeBalanceColumn();
}

void StagingTableModel::setTable(StagingTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

QList<qsizetype> StagingTableModel::sortRows(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    QList<qsizetype> from = table_.sortByColumn(column, order, regional_);
    emit layoutChanged();
    return from;
}

int StagingTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rowCount());
}

int StagingTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant StagingTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return table_.cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool right = index.column() >= 4 && index.column() <= 6;
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant StagingTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    // Whatever title a file brought, the second column is the pay cell.
    if (role == Qt::DisplayRole)
        return section == 1 ? QStringLiteral("Pay Type") : table_.titles().value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}
