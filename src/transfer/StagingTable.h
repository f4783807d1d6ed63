#pragma once

#include "platform/Regional.h"
#include "transfer/CellTexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The import wizard's staging grid as texts: one title per column and one row of
// cells per candidate transaction, each cell exactly as the grid shows it.
//
// Readers fill the eight reader columns; once a reading is over the "Balance"
// column is removed and the posting works on the seven posting columns.
//
// A statement may hold a million rows: the cells are kept as references to
// their texts, each text held once, and rows are made as QStringLists only
// when asked for.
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
    qsizetype rowCount() const { return rowCount_; }
    // Every row, made afresh: a copy of the whole grid.
    QList<QStringList> rows() const;
    QStringList row(qsizetype index) const;
    // The same into cells, whose texts are refilled in the room they have: a
    // posting reads a million rows through one list without allocating.
    void rowInto(qsizetype index, QStringList& cells) const;
    // Empty outside the grid.
    QString cell(qsizetype row, int column) const { return cellView(row, column).toString(); }
    // The same without a copy; valid while the table lives.
    QStringView cellView(qsizetype row, int column) const;

    // Appends a row, padded with empty cells or cut to the column count.
    // transactionId: the statement's own identifier of the transaction (an
    // OFX file's FITID), empty when the file gives none.
    void appendRow(QStringList cells, QString transactionId = {});
    // The identifier given with the row; it moves with the row when sorted.
    QString transactionId(qsizetype row) const { return transactionIds_.value(row); }
    void setCell(qsizetype row, int column, QStringView text);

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
    CellTexts::Ref& ref(qsizetype row, int column) {
        return cells_[size_t(row * stride_ + slots_[size_t(column)])];
    }
    // Lays the rows out again for the present columns.
    void restride();

    QStringList titles_;
    CellTexts texts_;
    // Row after row, stride_ references each; slots_ gives each column's place.
    std::vector<CellTexts::Ref> cells_;
    std::vector<int> slots_;
    qsizetype stride_ = 0;
    qsizetype rowCount_ = 0;
    QStringList transactionIds_;
    // Kept only once a row has one, as the identifiers are.
    QStringList bankTexts_;
    QStringList problems_;
};
