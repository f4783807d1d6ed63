/*
 * Gives the recurring tests a database with known ids, and helpers that write items and read back
 * what the code under test did to them. The helpers go to the tables with their own SQL, so a test
 * can store items the editor would refuse and can check results without relying on the classes it
 * tests.
 */
#pragma once

#include "ScriptedPrompts.h"
#include "TestDatabase.h"

#include "data/RecordId.h"
#include "engine/Database.h"

#include <QDate>
#include <gtest/gtest.h>

// One user with two register files, the default pay types and a payee.
class RecurringFixture : public ::testing::Test {
protected:
    // Stays first: the ids below are made by inserting through it while the members are
    // initialised, and the files also need userId.
    TestDatabase t;
    ScriptedPrompts prompts;
    QString userId = t.addUser(QStringLiteral("alice"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"));
    QString otherFileId = t.addFile(userId, QStringLiteral("Savings"));
    QString payeeId = t.addPayee(QStringLiteral("Landlord"));

    const Database& db() const { return t.db(); }

    // Meant for designated initialisers, such as {.next = june(1), .amount =
    // Money::fromUnits(30)}: a test names what matters to it, in declaration order, and the rest
    // keeps these defaults.
    struct Item {
        QDate next = {};
        QString repeat = QStringLiteral("Monthly");
        int daysBefore = 0;
        // A name, not an id: addItem looks the id up. An empty name skips the look-up and binds a
        // null string.
        QString payType = QStringLiteral("Debit Card");
        Money amount = Money::fromUnits(100);
        bool expense = true;
        bool cleared = false;
        QString file = {}; // empty: the fixture's file
        QString user = {}; // empty: the fixture's user
    };
    // Checks nothing, so an item may lie in the past. The id returned is the key for nextDate()
    // and exists().
    QString addItem(const Item& item) {
        const QString id = NewRecordId();
        db().prepare(QStringLiteral(
                         "INSERT INTO reoccur (ReoccurID, UserID, FileID, NextDate, \"Repeat\", "
                         "PayTypeID, PayeeID, Amount, Expense, DaysBefore, Cleared) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"))
            .bind(1, id)
            .bind(2, item.user.isEmpty() ? userId : item.user)
            .bind(3, item.file.isEmpty() ? fileId : item.file)
            .bind(4, item.next)
            .bind(5, item.repeat)
            .bindTextOrNull(6, item.payType.isEmpty() ? QString() : t.payTypeId(item.payType))
            .bind(7, payeeId)
            .bind(8, item.amount)
            .bind(9, item.expense)
            .bind(10, item.daysBefore)
            .bind(11, item.cleared)
            .exec();
        return id;
    }

    // NextDate of an item; invalid when the item is gone.
    QDate nextDate(const QString& reoccurId) const {
        Statement s =
            db().prepare(QStringLiteral("SELECT NextDate FROM reoccur WHERE ReoccurID = ?1"));
        s.bind(1, reoccurId);
        return s.step() ? s.date(0) : QDate();
    }
    bool exists(const QString& reoccurId) const {
        Statement s = db().prepare(QStringLiteral("SELECT 1 FROM reoccur WHERE ReoccurID = ?1"));
        s.bind(1, reoccurId);
        return s.step();
    }
    // The due dates stored for a file, in date order.
    QList<QDate> dueDates(const QString& file = {}) const {
        // A date stored twice is listed twice, so the result also shows how many rows a scan made.
        Statement s = db().prepare(
            QStringLiteral("SELECT DueDate FROM due WHERE FileID = ?1 ORDER BY DueDate"));
        s.bind(1, file.isEmpty() ? fileId : file);
        QList<QDate> dates;
        while (s.step())
            dates << s.date(0);
        return dates;
    }
};
