#pragma once

#include "data/NamePool.h"
#include "data/RegisterBalances.h"
#include "data/RegisterQuery.h"
#include "data/RegisterRow.h"
#include "platform/Regional.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class Database;
class Statement;

// The register view of the open file: its rows with running balances, the
// Beginning, Actual and Bank footer texts, its order and its filter. Windows
// show it; every command that changes transactions calls RefreshRegister().
class RegisterView : public QObject {
    Q_OBJECT
public:
    RegisterView(const Database& db, Regional regional, QObject* parent = nullptr);

    // The file whose transactions the view shows; empty for none. Does not
    // re-open the view.
    void setFileId(const QString& fileId) {
        fileId_ = fileId;
        namesMeasured_ = false;
    }
    const QString& fileId() const { return fileId_; }

    RegisterQuery& query() { return query_; }
    const RegisterQuery& query() const { return query_; }

    // Whether an unfiltered opening reads only each row's identifier and
    // balance, and the rest of a row when it is first asked for: a grid shows
    // a few rows of a file that may hold millions. Off: every opening reads
    // every row, as a caller that goes through them all wants.
    void setRowsOnDemand(bool onDemand) { onDemand_ = onDemand; }

    // Runs the query and ComputeBalances. After opening, the last row is current.
    void open();
    void close();
    bool isOpen() const { return open_; }

    int rowCount() const;
    // The row at index i (0 <= i < rowCount()), read when first asked for. The
    // reference holds until the view opens or closes again.
    const RegisterRow& row(int i) const;
    // Every row; read at the first call after an opening on demand.
    const std::vector<RegisterRow>& rows() const;
    // Whether every row of this opening is in memory; else rows() reads them.
    bool allRowsRead() const { return allRead_; }
    // The balance of the row at index i, without reading the row.
    Money balance(int i) const {
        return allRead_ ? rows_[static_cast<size_t>(i)].balance
                        : balances_.balance(static_cast<size_t>(i));
    }
    // The database the view reads its rows from.
    const Database& database() const { return db_; }
    // Index of the row with this identifier, -1 when the view does not show it.
    int indexOf(const QString& registerId) const;

    // The Actual total: shown in footer section 1, then the view is re-opened
    // (also when the computation failed; the error is passed on afterwards).
    Money UpdateActualTotal();
    // The Bank total (cleared rows only), shown in footer section 2.
    Money UpdateBankTotal();
    void RefreshRegister();
    // The three footer totals alone, read from the table without reading the
    // rows: for callers that show no rows. The view is not opened.
    void UpdateTotals();
    // Sets the ORDER BY line from a sort setting and re-opens the view; an
    // empty setting keeps the current order.
    void ApplySortOrder(const QString& setting);

    Money beginBal() const { return beginBal_; }
    Money actualTotal() const { return actual_; }
    Money bankTotal() const { return bank_; }
    // "Beginning $1.00", "Actual ...", "Bank ...".
    QString footerText(int section) const { return footer_[section]; }

signals:
    void aboutToOpen(); // rows are about to change: a grid freezes
    void opened();      // rows changed: a grid repaints
    void footerChanged();

private:
    static constexpr size_t kBlockRows = 64;
    // Reads every row; knownCount when the number of rows is known already.
    void readRows(bool haveFileRow, std::optional<size_t> knownCount);
    void readBalances();
    void readAllRows();
    void fetchBlock(size_t block) const;
    void ComputeBalances(Money beginBal);
    template <typename Visit> void eachReferenceBalance(Visit visit);
    bool balancesInOrder();
    void balancesById();
    // The file's beginning balance; none when the file row is missing.
    std::optional<Money> readBeginBal() const;
    size_t fileRowCount() const;
    size_t tableRowCount(const char* table) const;
    // The name tables the next opening joins rather than looking their names up.
    int namesToJoin(size_t fileRows) const;
    struct Totals {
        Money actual;
        Money bank;
    };
    Totals totals() const;
    Totals totalsBeforeOpen();
    enum Section { ActualSection = 1, BankSection = 2 };
    void showTotals(const Totals& t, int sections);

    // Sums of the balance column of the open view, and whether they equal
    // what the totals queries would give.
    struct RowTotals {
        Money all;
        Money cleared;
        bool exact = true;
        void add(bool income, bool expenseIsOne, bool payTypeNamed, bool clearDateNull,
                 Money balance);
    };

    const Database& db_;
    Regional regional_;
    RegisterQuery query_;
    QString fileId_;
    bool onDemand_ = false;
    // Whether rows_ holds the rows of this opening; else balances_ does, and
    // blocks_ the rows read so far, in blocks of consecutive rows.
    bool allRead_ = true;
    std::vector<RegisterRow> rows_;
    RegisterBalances balances_;
    mutable std::vector<std::vector<RegisterRow>> blocks_;
    mutable NamePool shownPayTypes_;
    mutable NamePool shownPayees_;
    mutable NamePool shownMemos_;
    NamePool payTypes_;
    NamePool payees_;
    NamePool memos_;
    RowTotals rowTotals_;
    // The rows of the last opening, whose pools tell how many names they used.
    size_t lastRowCount_ = 0;
    bool namesMeasured_ = false;
    bool open_ = false;
    Money beginBal_;
    Money actual_;
    Money bank_;
    QString footer_[3];
};
