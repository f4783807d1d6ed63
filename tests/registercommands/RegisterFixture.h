/*
 * Puts each test on a fresh database with one user and one file, and gives it a register view
 * already pointed at that file. A test writes transactions with add(), refreshes the view itself,
 * and then compares what the view shows (ids(), payees()) or what the database holds (table(),
 * cell()). The view is not told about rows added later, so the refresh has to come between writing
 * and reading.
 */
#pragma once

#include "TestDatabase.h"
#include "data/RegisterView.h"

#include <gtest/gtest.h>

// Rows are written with designated initializers naming only the fields a case
// needs; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A file "Checking" with a beginning balance of 100 and its register view.
class RegisterFixture : public ::testing::Test {
protected:
    // Initialization follows declaration order: the user needs the database, the file needs the
    // user, and the view opens on the same database. Keep this order.
    TestDatabase t;
    QString user = t.addUser(QStringLiteral("Ann"));
    QString file = t.addFile(user, QStringLiteral("Checking"), Money::fromUnits(100));
    RegisterView view{t.db(), Regional::defaults()};

    void SetUp() override { view.setFileId(file); }

    static Money m(double v) { return Money::fromDouble(v); }

    struct Tx {
        int day = 1;
        double amount = 0;
        bool expense = true;
        QString payType = QStringLiteral("Check");
        QString payee = QStringLiteral("Payee");
        std::optional<int> checkNo;
        QDate cleared;
        bool tag = false;
        QString memo;
    };
    // Returns the new row's id. An empty fileId means the fixture's own file; day is a day of
    // January 2024.
    QString add(const Tx& tx, const QString& fileId = {}) {
        TestDatabase::Row r;
        r.date = QDate(2024, 1, tx.day);
        r.amount = m(tx.amount);
        r.expense = tx.expense;
        r.payType = tx.payType;
        r.payee = tx.payee;
        r.checkNo = tx.checkNo;
        r.cleared = tx.cleared;
        r.tag = tx.tag;
        r.memo = tx.memo;
        return t.addRow(fileId.isEmpty() ? file : fileId, r);
    }

    QStringList ids() const {
        QStringList out;
        for (const RegisterRow& r : view.rows())
            out << r.registerId;
        return out;
    }
    QStringList payees() const {
        QStringList out;
        for (const RegisterRow& r : view.rows())
            out << r.payee;
        return out;
    }

    // Every register row of the database as text, to see that nothing else changed.
    QStringList table() const {
        QStringList out;
        Statement s = t.db().prepare(QStringLiteral(
            "SELECT RegisterID, FileID, TransDate, CheckNo, ClearDate, PayTypeID, PayeeID, "
            "MemoID, Expense, Amount, Tag, Print FROM register ORDER BY RegisterID"));
        while (s.step()) {
            QStringList cells;
            // NULL is written as a marker so that it differs from empty text in comparisons.
            for (int i = 0; i < s.columnCount(); ++i)
                cells << (s.isNull(i) ? QStringLiteral("<null>") : s.text(i));
            out << cells.join(u'|');
        }
        return out;
    }
    // A column name cannot be a bound parameter, so it is joined into the SQL; only the id is
    // bound.
    QString cell(const QString& registerId, const QString& column) const {
        Statement s = t.db().prepare(u"SELECT " + column + u" FROM register WHERE RegisterID = ?1");
        s.bind(1, registerId);
        if (!s.step())
            return QStringLiteral("<missing>");
        return s.isNull(0) ? QStringLiteral("<null>") : s.text(0);
    }
};
