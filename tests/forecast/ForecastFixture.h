/*
 * Gives the forecast tests a database with one user and two files, Checking starting at 250.00,
 * and helpers that insert rows and recurring items. Amounts are passed as positive numbers, with a
 * separate flag for an expense.
 */
#pragma once

#include "TestDatabase.h"

#include "data/RecordId.h"
#include "engine/Database.h"

#include <gtest/gtest.h>

// One user with two register files and recurring items built directly.
class ForecastFixture : public ::testing::Test {
protected:
    // The initializers run in this order: the files need userId, which needs the database.
    TestDatabase t;
    QString userId = t.addUser(QStringLiteral("Ann"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"), Money::fromUnits(250));
    QString otherFileId = t.addFile(userId, QStringLiteral("Savings"));

    static Money m(double v) { return Money::fromDouble(v); }

    // Writes the item with plain SQL, so the test chooses its date and repeat text freely. An
    // empty file means fileId. The returned id lets a test find the item again, for example among
    // the causes.
    QString addItem(const QString& payee, const QDate& next, const QString& repeat, double amount,
                    bool expense, const QString& file = {}) {
        const QString id = NewRecordId();
        t.db()
            .prepare(QStringLiteral(
                "INSERT INTO reoccur (ReoccurID, UserID, FileID, NextDate, \"Repeat\", PayTypeID, "
                "PayeeID, Amount, Expense, DaysBefore, Cleared) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, 0)"))
            .bind(1, id)
            .bind(2, userId)
            .bind(3, file.isEmpty() ? fileId : file)
            .bind(4, next)
            .bind(5, repeat)
            .bind(6, t.payTypeId(QStringLiteral("Debit Card")))
            .bind(7, t.addPayee(payee, expense))
            .bind(8, m(amount))
            .bind(9, expense)
            .exec();
        return id;
    }

    // The row goes into fileId; without a cleared date it stays uncleared.
    QString addRow(QDate date, double amount, bool expense, const QString& payType,
                   QDate cleared = {}) {
        TestDatabase::Row r;
        r.date = date;
        r.amount = m(amount);
        r.expense = expense;
        r.payType = payType;
        r.cleared = cleared;
        return t.addRow(fileId, r);
    }
};
