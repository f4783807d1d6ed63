#pragma once

#include "data/Money.h"
#include "engine/Statement.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// A transaction to be written as a new register row.
struct NewRegisterRow {
    QDate date;
    std::optional<int> checkNo;
    QDate cleared;     // invalid: not cleared
    QString payTypeId; // empty: none
    QString payeeId;   // empty: none
    QString memoId;    // empty: none
    bool expense = false;
    Money amount;
    bool tag = true;
    bool print = false;
};

// Writes new rows into one file's register, each under a fresh record
// identifier. The statement is prepared once, so a writer serves a whole batch
// inside the caller's transaction.
class RegisterWriter {
public:
    RegisterWriter(const Database& db, const QString& fileId);

    // The new row's identifier. Identifiers made in a fast burst can repeat
    // one another run of the program made moments before; the only
    // constraint this insert can break is the key, so a repeated one is
    // replaced by a fresh one a few times before the failure is passed on.
    QString insert(const NewRegisterRow& row);

    static constexpr int IdAttempts = 5;

private:
    Statement insert_;
};
