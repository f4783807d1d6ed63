/*
 * Checks the reconciling rules on a real test database without any window. A test loads the
 * candidates up to a statement date, ticks some by register ID, compares balances and then
 * finishes, reading the clear dates back with its own SQL. load() has to come first, and again
 * after rows are added, because ticking works on the loaded items. The last two tests cover the
 * settings side: which statement is remembered for a file and which one is offered next.
 */
#include "TestDatabase.h"

#include "engine/EngineError.h"
#include "platform/IniFile.h"
#include "reconcile/Reconciliation.h"
#include "reconcile/StatementMemory.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Money m(double v) {
    return Money::fromDouble(v);
}

const QDate kStatement(2024, 3, 31);

// Begin 1,000.00; one row cleared before; five uncleared rows up to the
// statement date and one after it.
class ReconciliationTest : public ::testing::Test {
protected:
    TestDatabase t;
    QString user = t.addUser(QStringLiteral("Ann"));
    QString file = t.addFile(user, QStringLiteral("Checking"), m(1000));
    QString other = t.addFile(user, QStringLiteral("Savings"), m(0));

    // An empty pay type means a debit card and an empty inFile means the checking file, so the
    // rows below name just what differs from an ordinary one.
    QString add(QDate date, double amount, bool expense, const QString& payType = {},
                QDate cleared = {}, const QString& inFile = {}) {
        TestDatabase::Row r;
        r.date = date;
        r.amount = m(amount);
        r.expense = expense;
        r.payType = payType.isEmpty() ? QStringLiteral("Debit Card") : payType;
        r.cleared = cleared;
        return t.addRow(inFile.isEmpty() ? file : inFile, r);
    }

    // Already cleared, so it is no candidate but counts in the Bank total: 1000 - 100 = 900.
    QString cleared0 = add({2024, 2, 1}, 100, true, {}, {2024, 2, 29});
    QString rent = add({2024, 3, 1}, 500, true);
    QString salary = add({2024, 3, 15}, 2000, false);
    QString grocer = add({2024, 3, 20}, 80.25, true);
    QString voided = add({2024, 3, 21}, 40, true, QStringLiteral("Void"));
    // Dated on the statement date itself, to show that the limit is inclusive; the next row, one
    // day later, is out.
    QString lastDay = add({2024, 3, 31}, 10, true);
    QString later = add({2024, 4, 1}, 7, true);
    QString elsewhere = add({2024, 3, 2}, 1, true, {}, {}, other);

    // Reads the date from the table, not from the loaded items. A row that does not exist gives an
    // invalid date, just as an uncleared one does.
    QDate clearDate(const QString& id) const {
        Statement s =
            t.db().prepare(QStringLiteral("SELECT ClearDate FROM register WHERE RegisterID = ?1"));
        s.bind(1, id);
        return s.step() ? s.date(0) : QDate();
    }
    // Ticking goes by position in the loaded list, so tests look the position up after load() and
    // do not rely on a fixed order.
    size_t indexOf(const Reconciliation& r, const QString& id) const {
        for (size_t i = 0; i < r.items().size(); ++i)
            if (r.items()[i].registerId == id)
                return i;
        // Marks the test as failed but does not stop it; the caller goes on with index 0.
        ADD_FAILURE() << "not a candidate";
        return 0;
    }
};

} // namespace

TEST_F(ReconciliationTest, CandidatesAreTheFilesUnclearedRowsUpToTheStatementDate) {
    Reconciliation r(t.db(), file);
    r.load(kStatement);
    std::vector<QString> ids;
    for (const ReconcileItem& i : r.items())
        ids.push_back(i.registerId);
    // The expected order is also the order of the transaction dates.
    EXPECT_EQ(ids, (std::vector<QString>{rent, salary, grocer, voided, lastDay}));
    EXPECT_EQ(r.bankTotal(), m(900));
    // With nothing ticked the cleared balance equals the Bank total.
    EXPECT_EQ(r.clearedBalance(), m(900));
    EXPECT_EQ(r.tickedCount(), 0);
}

TEST_F(ReconciliationTest, ClearedBalanceCountsTickedRowsByTheBankRule) {
    Reconciliation r(t.db(), file);
    r.load(kStatement);
    // Each row's effect on the cleared balance: income adds, an expense
    // subtracts, a void expense and one whose pay type is gone add nothing.
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    const QString orphan = add({2024, 3, 22}, 33, true, QStringLiteral("Gone"));
    // The pay type has to exist while the row is added, so it is removed afterwards, which leaves
    // the row without a matching type.
    t.db().prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, gone).exec();
    r.load(kStatement);
    const std::pair<QString, double> cases[] = {
        {rent, -500}, {salary, 2000}, {grocer, -80.25}, {voided, 0}, {orphan, 0}};
    for (const auto& [id, effect] : cases) {
        // Starts every case from the plain Bank total, so the balance shows the effect of a single
        // row.
        r.setAllTicked(false);
        r.setTicked(indexOf(r, id), true);
        EXPECT_EQ(r.clearedBalance(), m(900 + effect));
        // The difference is the statement less the cleared balance. For rent, the cleared balance
        // is 900 - 500 = 400 and the difference is 900 - 400 = 500, the effect with its sign
        // turned.
        EXPECT_EQ(r.difference(m(900)), m(-effect));
    }
}

TEST_F(ReconciliationTest, FinishClearsExactlyTheTickedRowsWithTheStatementDate) {
    Reconciliation r(t.db(), file);
    r.load(kStatement);
    for (const QString& id : {rent, salary, grocer})
        r.setTicked(indexOf(r, id), true);
    // 900 - 500 + 2000 - 80.25 = 2319.75.
    EXPECT_EQ(r.difference(m(2319.75)), Money());
    EXPECT_EQ(r.finish(), 3);
    for (const QString& id : {rent, salary, grocer})
        EXPECT_EQ(clearDate(id), kStatement);
    // The first two were candidates but not ticked; the other two were never in the list, one for
    // its date and one for its file.
    for (const QString& id : {voided, lastDay, later, elsewhere})
        EXPECT_FALSE(clearDate(id).isValid());
    EXPECT_EQ(clearDate(cleared0), QDate(2024, 2, 29));

    // The next statement starts from the new Bank total.
    r.load(kStatement);
    EXPECT_EQ(r.bankTotal(), m(2319.75));
    // What remains is the void row and the one of the last day.
    EXPECT_EQ(r.items().size(), 2u);
}

TEST_F(ReconciliationTest, AnErrorDuringFinishClearsNothing) {
    Reconciliation r(t.db(), file);
    r.load(kStatement);
    for (const QString& id : {rent, salary, grocer})
        r.setTicked(indexOf(r, id), true);
    // The second of the three updates fails.
    t.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON register "
                               "WHEN NEW.RegisterID = '%1' "
                               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                    .arg(salary));
    // RAISE(ABORT) undoes just the statement that failed, and the changes made earlier in a
    // transaction stay pending. finish() therefore has to roll back before the error leaves it, or
    // rent would keep its new date.
    EXPECT_THROW(r.finish(), EngineError);
    for (const QString& id : {rent, salary, grocer})
        EXPECT_FALSE(clearDate(id).isValid()) << id.toStdString();
    // A transaction left open would make the next BEGIN on this connection fail.
    EXPECT_FALSE(t.db().inTransaction());
}

TEST_F(ReconciliationTest, RowsClearedMeanwhileAreLeftAsTheyAre) {
    Reconciliation r(t.db(), file);
    r.load(kStatement);
    r.setTicked(indexOf(r, rent), true);
    r.setTicked(indexOf(r, grocer), true);
    // Changes the row behind the back of the loaded list, where rent is still ticked.
    t.db()
        .prepare(QStringLiteral("UPDATE register SET ClearDate = '2024-03-05' "
                                "WHERE RegisterID = ?1"))
        .bind(1, rent)
        .exec();
    // The count covers the rows really changed, not the two ticked, and rent keeps its earlier
    // date.
    EXPECT_EQ(r.finish(), 1);
    EXPECT_EQ(clearDate(rent), QDate(2024, 3, 5));
    EXPECT_EQ(clearDate(grocer), kStatement);
}

TEST(StatementMemoryTest, KeepsTheLastStatementPerFile) {
    QTemporaryDir dir;
    IniFile settings(dir.filePath(QStringLiteral("ledgerine.ini")));
    // Identifiers that differ only in letter case are different files.
    StatementMemory::write(settings, QStringLiteral("abcDEF12"), {{2024, 3, 31}, m(1234.56)});
    // The negative balance checks that the sign survives being stored as text.
    StatementMemory::write(settings, QStringLiteral("ABCdef12"), {{2024, 4, 30}, m(-5)});
    const auto a = StatementMemory::read(settings, QStringLiteral("abcDEF12"));
    const auto b = StatementMemory::read(settings, QStringLiteral("ABCdef12"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->date, QDate(2024, 3, 31));
    EXPECT_EQ(a->balance, m(1234.56));
    EXPECT_EQ(b->date, QDate(2024, 4, 30));
    EXPECT_EQ(b->balance, m(-5));
    EXPECT_FALSE(StatementMemory::read(settings, QStringLiteral("other123")));
}

// The reconcile window starts from an imported bank file's ending balance only
// while it is newer than the statement reconciled last.
TEST(StatementMemoryTest, ImportedEndingBalanceIsOfferedWhileItIsTheNewer) {
    const QString file = QStringLiteral("abcDEF12");
    // An empty optional means that this kind of statement was not written, or that none is to be
    // offered.
    struct Case {
        std::optional<LastStatement> reconciled, imported, offered;
    };
    const LastStatement march{{2024, 3, 31}, m(1234.56)};
    const LastStatement april{{2024, 4, 30}, m(99)};
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {march, std::nullopt, march},
        {std::nullopt, april, april},
        {march, april, april},
        {april, march, april},
        {march, march, march},
    };
    for (const Case& c : cases) {
        // A new settings file for each case, because a statement kept from the case before would
        // change what is offered.
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("ledgerine.ini")));
        if (c.reconciled)
            StatementMemory::write(settings, file, *c.reconciled);
        if (c.imported)
            StatementMemory::writeImported(settings, file, *c.imported);
        const auto offered = StatementMemory::offered(settings, file);
        // Stops here on a mismatch, so the dereferences below have a value on both sides.
        ASSERT_EQ(offered.has_value(), c.offered.has_value());
        if (offered) {
            EXPECT_EQ(offered->date, c.offered->date);
            EXPECT_EQ(offered->balance, c.offered->balance);
        }
        // The last reconciled statement itself is never replaced by an import.
        EXPECT_EQ(StatementMemory::read(settings, file).has_value(), c.reconciled.has_value());
    }
}
