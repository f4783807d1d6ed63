#pragma once

#include "platform/Regional.h"

#include <QList>
#include <QString>
#include <QStringList>

// The import wizard's staging grid as texts: one title per column and one row of
// cells per candidate transaction, each cell exactly as the grid shows it.
//
// Readers fill the eight reader columns; once a reading is over the "Balance"
// column is removed and the posting works on the seven posting columns.
class StagingTable {
public:
    enum ReaderColumn {
        Date = 0,
        PayCell = 1,
        Payee = 2,
        Memo = 3,
        Deposit = 4,
        Withdraw = 5,
        Balance = 6,
        Cleared = 7,
        ReaderColumnCount = 8,
    };
    enum PostColumn {
        PostDate = 0,
        PostPayCell = 1,
        PostPayee = 2,
        PostMemo = 3,
        PostDeposit = 4,
        PostWithdraw = 5,
        PostCleared = 6,
        PostColumnCount = 7,
    };

    // The eight reader columns and no rows.
    StagingTable();

    const QStringList& titles() const { return titles_; }
    void setTitle(int column, const QString& title);
    // Titles from a file's first line: the columns grow to hold them (never
    // below the eight reader columns) and titles past them stay as they were.
    void setFileTitles(const QStringList& titles);
    int columnCount() const { return static_cast<int>(titles_.size()); }
    qsizetype rowCount() const { return rows_.size(); }
    const QList<QStringList>& rows() const { return rows_; }
    const QStringList& row(qsizetype index) const { return rows_[index]; }
    QString cell(qsizetype row, int column) const { return rows_.value(row).value(column); }

    // Appends a row, padded with empty cells or cut to the column count.
    // transactionId: the statement's own identifier of the transaction (an
    // OFX file's FITID), empty when the file gives none.
    void appendRow(QStringList cells, QString transactionId = {});
    // The identifier given with the row; it moves with the row when sorted.
    QString transactionId(qsizetype row) const { return transactionIds_.value(row); }
    void setCell(qsizetype row, int column, const QString& text) { rows_[row][column] = text; }

    // The bank's own text of a row whose payee a rule replaced; it moves with
    // the row when sorted.
    QString bankText(qsizetype row) const { return bankTexts_.value(row); }
    void setBankText(qsizetype row, const QString& text);
    // Why a row's cells do not read ("Line 12: ..."), empty for a row that
    // reads; it moves with the row when sorted.
    QString rowProblem(qsizetype row) const { return problems_.value(row); }
    void setRowProblem(qsizetype row, const QString& text);

    // Removes column 6 when the table has exactly eight columns.
    void removeBalanceColumn();

    // Sorts the rows by one column with the order its position gives: positions 0
    // and 7 as dates, 1 as pay cells, 2 and 3 as text ignoring case, every other
    // position as amounts. Rows that compare equal keep their order. Returns, for
    // each new position, the row's position before the sort.
    QList<qsizetype> sortByColumn(int column, Qt::SortOrder order, const Regional& regional);
    // Negative, zero or positive as cell a sorts before, with or after cell b in
    // the column at that position.
    static int compareCells(int column, const QString& a, const QString& b,
                            const Regional& regional);

private:
    QStringList titles_;
    QList<QStringList> rows_;
    QStringList transactionIds_;
    // Kept only once a row has one, as the identifiers are.
    QStringList bankTexts_;
    QStringList problems_;
};
