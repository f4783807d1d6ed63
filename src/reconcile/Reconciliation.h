#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

// A transaction that a bank statement may have cleared.
struct ReconcileItem {
    QString registerId;
    QDate transDate;
    QString payType;
    std::optional<int> checkNo;
    QString payee;
    QString memo;
    Money amount; // as stored
    bool expense = true;
    // What the row adds to the Bank total once cleared: a "Void" expense and an
    // expense whose pay type is gone add nothing.
    Money contribution;
    bool ticked = false;
};

// Matching the open file against a bank statement: the uncleared transactions
// dated on or before the statement's date, the cleared balance as it would be
// with the ticked ones, and the clearing of those in one database transaction.
class Reconciliation {
public:
    Reconciliation(const Database& db, QString fileId);

    // Reads the Bank total and the candidates (date order); untick all.
    // Throws EngineError.
    void load(const QDate& statementDate);
    const QDate& statementDate() const { return statementDate_; }

    const std::vector<ReconcileItem>& items() const { return items_; }
    void setTicked(size_t index, bool ticked);
    void setAllTicked(bool ticked);
    int tickedCount() const;

    // The Bank total before this reconciliation.
    Money bankTotal() const { return bank_; }
    // The Bank total with the ticked rows cleared.
    Money clearedBalance() const;
    // Statement balance less the cleared balance: zero when they agree.
    Money difference(Money statementBalance) const;

    // Gives every ticked row ClearDate = the statement date, all in one database
    // transaction: on an error (thrown as EngineError) no row is cleared. A row
    // that was cleared or deleted meanwhile is left as it is. Returns the number
    // of rows cleared.
    int finish();

private:
    const Database& db_;
    QString fileId_;
    QDate statementDate_;
    Money bank_;
    std::vector<ReconcileItem> items_;
};
