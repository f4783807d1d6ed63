#pragma once

// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// the inlining of a test file reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "TestDatabase.h"

#include "data/RecordId.h"
#include "engine/Database.h"

#include <gtest/gtest.h>

// A fresh database with one user and one register file.
class TransactionsFixture : public ::testing::Test {
protected:
    TestDatabase t;
    ScriptedPrompts prompts;
    QString userId = t.addUser(QStringLiteral("alice"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"), Money::fromUnits(1000));

    const Database& db() const { return t.db(); }

    // A register row of the file; set fields through the lambda.
    template <typename Fill> QString addRow(Fill fill, const QString& file = {}) {
        TestDatabase::Row r;
        fill(r);
        return t.addRow(file.isEmpty() ? fileId : file, r);
    }

    QString scalar(const QString& sql, const QString& arg = {}) const {
        Statement s = db().prepare(sql);
        if (!arg.isNull())
            s.bind(1, arg);
        return s.step() ? s.text(0) : QStringLiteral("<none>");
    }
    bool isNull(const QString& table, const QString& idColumn, const QString& id,
                const QString& column) const {
        Statement s = db().prepare(u"SELECT " + column + u" FROM \"" + table + u"\" WHERE " +
                                   idColumn + u" = ?1");
        s.bind(1, id);
        return s.step() && s.isNull(0);
    }
    // A recurring or due row naming the given pay type, payee or memo.
    void addUse(const QString& table, const QString& field, const QString& id) {
        const QString key =
            table == QLatin1String("due") ? QStringLiteral("DueID") : QStringLiteral("ReoccurID");
        const auto is = [&](const char* f) { return field == QLatin1String(f); };
        db().prepare(u"INSERT INTO \"" + table + u"\" (" + key +
                     u", UserID, FileID, PayTypeID, PayeeID, MemoID, Amount) "
                     u"VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)")
            .bind(1, NewRecordId())
            .bind(2, userId)
            .bind(3, fileId)
            .bindTextOrNull(4, is("PayTypeID") ? id : QString())
            .bind(5, is("PayeeID") ? id : t.addPayee(QStringLiteral("Other")))
            .bindTextOrNull(6, is("MemoID") ? id : QString())
            .exec();
    }
};
