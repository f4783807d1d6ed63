#pragma once

#include "platform/Regional.h"
#include "transfer/StagingTable.h"

#include <QAbstractTableModel>

// The staging grid's rows for a view: texts as the readers wrote them, the
// title row centred, Deposit, Withdraw and Cleared (positions 4 to 6) right
// aligned and the rest left aligned. With duplicate marks, one more column
// after the table's says which rows the register holds already.
class StagingTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StagingTableModel(Regional regional, QObject* parent = nullptr);

    const StagingTable& table() const { return table_; }
    // A new reading; it has no duplicate marks.
    void setTable(StagingTable table);
    // For each row the register row it repeats, or empty; the marks move with
    // the rows when sorted. Shows the column "Already in register".
    void setDuplicates(QStringList registerIds);
    bool hasDuplicateColumn() const { return marked_; }
    bool isDuplicate(int row) const { return !duplicates_.value(row).isEmpty(); }
    static const QString DuplicateTitle;
    // Sorts by the column's position rule; returns for each new row its row
    // before the sort, so that a view can keep its selection.
    QList<qsizetype> sortRows(int column, Qt::SortOrder order);

    // Rows whose cells do not read are shown in red, and say why when pointed
    // at; a row whose payee a rule gave shows the bank's text the same way.
    bool hasProblem(int row) const { return !table_.rowProblem(row).isEmpty(); }
    // The Payee column can be edited in place; payeeEdited says so.
    void setPayeeEditable(bool on) { payeeEditable_ = on; }
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // The user typed a new payee over bankText (the bank's own text of the row).
    void payeeEdited(int row, const QString& bankText, const QString& payee);

private:
    bool payeeEditable_ = false;
    Regional regional_;
    StagingTable table_;
    bool marked_ = false;
    QStringList duplicates_;
};
