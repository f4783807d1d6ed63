#pragma once

#include "data/Money.h"

#include <QString>
#include <optional>

class Database;

// The payee memory (table lookup): per user and payee, the memo and amount last
// saved with that payee. At most one row per user and payee is kept: saving
// updates the row found and adds one only when there is none.
class PayeeMemory {
public:
    struct Entry {
        QString memoId; // empty when the transaction had no memo
        Money amount;
    };

    PayeeMemory(const Database& db, QString userId);

    std::optional<Entry> find(const QString& payeeId) const;
    void remember(const QString& payeeId, const QString& memoId, Money amount);

    // Removes the memory rows that name a deleted payee or memo, for every
    // user, so that no remembered memo outlives its memo row.
    static void forgetPayee(const Database& db, const QString& payeeId);
    static void forgetMemo(const Database& db, const QString& memoId);

private:
    std::optional<QString> rowId(const QString& payeeId) const;

    const Database& db_;
    QString userId_;
};
