/*
 * Shows a staged import table in a Qt view and lets the user retype payees. The rows live in the
 * table, and a parallel list holds a register id for each row that repeats one; setTable drops
 * that list, so setDuplicates has to follow it, and sortRows moves both together. The views read
 * through data and headerData, which add the mark column after the table's own columns. An edit
 * runs from setData into the table and then out through payeeEdited.
 */
#include "transfer/ui/StagingTableModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

StagingTableModel::StagingTableModel(Regional regional, QObject* parent)
    : QAbstractTableModel(parent), regional_(std::move(regional)) {
    // This treats only the table the model starts with; setTable takes its table as it comes.
    table_.removeBalanceColumn();
}

const QString StagingTableModel::DuplicateTitle = QStringLiteral("Already in register");

// A full reset is needed because the column count can change too: the mark column goes away with
// the old marks.
void StagingTableModel::setTable(StagingTable table) {
    beginResetModel();
    table_ = std::move(table);
    marked_ = false;
    duplicates_.clear();
    endResetModel();
}

void StagingTableModel::setDuplicates(QStringList registerIds) {
    beginResetModel();
    marked_ = true;
    duplicates_ = std::move(registerIds);
    // Pads a short list with empty ids, which mean "not a duplicate", and cuts a long one, so that
    // there is one entry per row.
    duplicates_.resize(table_.rowCount());
    endResetModel();
}

// The marks follow the same permutation as the rows: with from = {2, 0, 1}, the marks {a, empty,
// b} become {b, a, empty}. Persistent indexes are not remapped here, so a view has to rebuild its
// selection from the returned list.
QList<qsizetype> StagingTableModel::sortRows(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    QList<qsizetype> from = table_.sortByColumn(column, order, regional_);
    if (marked_) {
        QStringList moved;
        moved.reserve(duplicates_.size());
        for (qsizetype i : std::as_const(from))
            moved << duplicates_.value(i);
        duplicates_ = std::move(moved);
    }
    emit layoutChanged();
    return from;
}

Qt::ItemFlags StagingTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (payeeEditable_ && index.column() == StagingTable::PostPayee)
        f |= Qt::ItemIsEditable;
    return f;
}

bool StagingTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !payeeEditable_ || index.column() != StagingTable::PostPayee)
        return false;
    const int row = index.row();
    const QString before = table_.cell(row, StagingTable::PostPayee);
    const QString payee = value.toString().trimmed();
    // An unchanged or blank payee is refused, so no signal goes out and the old text stays.
    if (payee == before || payee.isEmpty())
        return false;
    // Worked out before the cell is overwritten. On a row's first edit the payee shown is the
    // bank's text and is kept as such; a second edit finds it stored, so going from "SHOP 0042" to
    // "Shop" to "Corner Shop" still reports "SHOP 0042".
    const QString bank = table_.bankText(row).isEmpty() ? before : table_.bankText(row);
    table_.setCell(row, StagingTable::PostPayee, payee);
    if (table_.bankText(row).isEmpty())
        table_.setBankText(row, before);
    // The view is told first, so that the cell is up to date when a payeeEdited handler opens a
    // dialog.
    emit dataChanged(index, index);
    emit payeeEdited(row, bank, payee);
    return true;
}

int StagingTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rowCount());
}

int StagingTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount() + (marked_ ? 1 : 0);
}

QVariant StagingTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The mark column lies one past the table's last column, so it is answered here before its
    // index can reach the table.
    if (index.column() == table_.columnCount()) {
        if (role == Qt::DisplayRole)
            return isDuplicate(index.row()) ? QStringLiteral("Yes") : QString();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    // The mark column may be scrolled out of sight: marked rows are also
    // greyed, and say why when pointed at.
    if (role == Qt::ForegroundRole && isDuplicate(index.row()))
        return QBrush(QColor(Qt::darkGray));
    // A marked row that also has a problem stays grey and italic, since these tests come first,
    // but its tooltip below gives the problem.
    if (role == Qt::FontRole && isDuplicate(index.row())) {
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    if (hasProblem(index.row())) {
        if (role == Qt::ForegroundRole)
            return QBrush(QColor(Qt::red));
        if (role == Qt::ToolTipRole)
            return table_.rowProblem(index.row());
    }
    if (role == Qt::ToolTipRole) {
        // Payees and memos are often longer than their column: the whole text
        // is shown when pointed at, with the bank's own text where a rule
        // renamed the payee.
        QString tip;
        if (index.column() == StagingTable::PostPayee || index.column() == StagingTable::PostMemo)
            tip = table_.cell(index.row(), index.column());
        if (index.column() == StagingTable::PostPayee && !table_.bankText(index.row()).isEmpty())
            tip += u'\n' + QStringLiteral("Bank's text: %1").arg(table_.bankText(index.row()));
        if (isDuplicate(index.row()))
            tip = tip.isEmpty() ? DuplicateTitle : tip + u'\n' + DuplicateTitle;
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == Qt::EditRole && index.column() == StagingTable::PostPayee)
        return table_.cell(index.row(), index.column());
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
    if (role == Qt::DisplayRole) {
        if (section == table_.columnCount())
            return marked_ ? DuplicateTitle : QString();
        return section == 1 ? QStringLiteral("Pay Type") : table_.titles().value(section);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}
