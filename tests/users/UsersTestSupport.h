/*
 * Gives the user and window tests short ways to fill and read the test database. The insert
 * helpers write rows directly with fixed dates, payee and amount, so that a case names only the
 * owner and the file; the readers fetch counts and stored passwords past the classes under test.
 */
#pragma once

// GCC at -O2 warns falsely about the optional moved out in ScriptedPrompts.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "TestDatabase.h"
#include "data/RecordId.h"

// A register row from the few fields a case needs.
inline TestDatabase::Row row(Money amount, bool expense = true, const QString& payType = {},
                             std::optional<int> checkNo = std::nullopt) {
    TestDatabase::Row r;
    r.amount = amount;
    r.expense = expense;
    r.payType = payType;
    r.checkNo = checkNo;
    return r;
}

// Recurring and due items of a file, for the deletion cascades.
inline void addReoccur(const TestDatabase& t, const QString& userId, const QString& fileId) {
    t.db()
        .prepare(QStringLiteral("INSERT INTO reoccur (ReoccurID, UserID, FileID, NextDate, "
                                "\"Repeat\", PayeeID, Amount) VALUES (?1, ?2, ?3, '2024-02-01', "
                                "'Monthly', 'P0000000', 10000)"))
        .bind(1, NewRecordId())
        .bind(2, userId)
        .bindTextOrNull(3, fileId)
        .exec();
}

inline void addDue(const TestDatabase& t, const QString& userId, const QString& fileId) {
    t.db()
        .prepare(QStringLiteral("INSERT INTO due (DueID, UserID, FileID, DueDate, PayeeID, Amount) "
                                "VALUES (?1, ?2, ?3, '2024-02-01', 'P0000000', 10000)"))
        .bind(1, NewRecordId())
        .bind(2, userId)
        .bind(3, fileId)
        .exec();
}

inline qint64 countWhere(const TestDatabase& t, const QString& table, const QString& column,
                         const QString& value) {
    // Table and column become part of the SQL text, as only values can be bound, so callers must
    // pass names that exist.
    Statement s =
        t.db().prepare(u"SELECT count(*) FROM \"" + table + u"\" WHERE " + column + u" = ?1");
    s.bind(1, value);
    // count(*) yields exactly one row even when nothing matches, so the result of step() needs no
    // check.
    s.step();
    return s.integer(0);
}

inline QString rawPassword(const TestDatabase& t, const QString& userId) {
    Statement s = t.db().prepare(QStringLiteral("SELECT Password FROM user WHERE UserID = ?1"));
    s.bind(1, userId);
    // An unknown user gives the same empty text as one whose password is empty.
    return s.step() ? s.text(0) : QString();
}
