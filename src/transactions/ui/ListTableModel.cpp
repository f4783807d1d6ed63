/*
 * Serves list rows to a view, answering the check state role for check-box columns and the display
 * role for the others; both kinds return an empty value for the remaining roles.
 */
#include "transactions/ui/ListTableModel.h"

namespace {

QStringList listTitlesOf(const QList<ListTableModel::Column>& columns) {
    QStringList titles;
    for (const ListTableModel::Column& c : columns)
        titles << c.title;
    return titles;
}

QList<bool> checksOf(const QList<ListTableModel::Column>& columns) {
    QList<bool> checks;
    for (const ListTableModel::Column& c : columns)
        checks << c.check;
    return checks;
}

} // namespace

ListTableModel::ListTableModel(QList<Column> columns, QObject* parent)
    : RowTableModel(listTitlesOf(columns), parent), checks_(checksOf(columns)) {}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    const Row* r = rowAt(index);
    if (!r)
        return {};
    // QList::value returns an invalid QVariant past the end, so a row with too few values shows
    // blank or unchecked cells.
    const QVariant& v = r->values.value(index.column());
    if (checks_[index.column()]) {
        if (role == Qt::CheckStateRole)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole)
        return v;
    return {};
}
