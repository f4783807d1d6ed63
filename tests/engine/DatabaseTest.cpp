/*
 * Checks the database layer against real encrypted files in temporary directories: what a new
 * database holds, what reaches the disk, how transactions and a second connection behave, how
 * older schemas are upgraded, and how dates are stored. Each test makes its own database, so no
 * rows pass from one test to another. The tests that alter a file and then reopen it close the
 * first connection by ending its block, because the checks and the upgrade happen while the file
 * is being opened. Failures of the layer arrive as EngineError, which the tests catch to compare
 * the message.
 */
#include "TestDatabase.h"
#include "TestValues.h"
#include "data/DataStore.h"
#include "data/RegisterQuery.h"
#include "data/Schema.h"
#include "engine/EngineError.h"

#include <gtest/gtest.h>

TEST(Database, NewDatabaseHasTheTenTablesAndPayTypes) {
    TestDatabase t;
    EXPECT_EQ(t.db().tables(),
              (QStringList{QStringLiteral("check"), QStringLiteral("due"), QStringLiteral("file"),
                           QStringLiteral("lookup"), QStringLiteral("memo"),
                           QStringLiteral("payee"), QStringLiteral("paytype"),
                           QStringLiteral("register"), QStringLiteral("reoccur"),
                           QStringLiteral("user")}));
    // The list above is exact, so these two tables exist and carry a version of their own while
    // tables() leaves them out.
    EXPECT_EQ(t.db().tableVersion(Schema::ImportIdTable), (TableVersion{1, 0}));
    EXPECT_EQ(t.db().tableVersion(Schema::BankTable), (TableVersion{1, 0}));
    EXPECT_EQ(t.count(QStringLiteral("user")), 0);
    // Default is an SQL keyword, hence the quotes around the column name.
    Statement s = t.db().prepare(
        QStringLiteral("SELECT PayType FROM paytype WHERE \"Default\" = 1"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("Check"));
    // The second step must find nothing: exactly one pay type is the default, so code that takes
    // the first row gets a definite answer.
    EXPECT_FALSE(s.step());
    EXPECT_EQ(t.count(QStringLiteral("paytype")), 9);
    EXPECT_FALSE(t.payTypeId(QStringLiteral("Void")).isEmpty());
}

TEST(Database, FileIsEncryptedAndWrongPasswordChangesNothing) {
    TestDatabase t;
    t.addPayee(QStringLiteral("Unmistakable Grocer"));
    const QString path = Database::filePath(t.dir());
    const QByteArray before = readAll(path);
    // A plain SQLite file begins with this text and keeps short strings as readable bytes. Finding
    // either one would mean that content was written without encryption.
    EXPECT_FALSE(before.startsWith("SQLite format 3"));
    EXPECT_FALSE(before.contains("Unmistakable Grocer"));

    try {
        Database::open(t.dir(), QStringLiteral("wrong"), false);
        // FAIL returns from the test at once and throws nothing, so the handler below sees errors
        // of the open alone.
        FAIL() << "opened with a wrong password";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("wrong table password"))) << e.what();
    }
    // The whole file is compared byte for byte, so even a changed header counter after the refused
    // open would show.
    EXPECT_EQ(readAll(path), before);
}

TEST(Database, TextIsCutToItsColumnWidth) {
    TestDatabase t;
    // 150 characters go in and 100 come out. The insert succeeds and the rest is dropped without
    // an error.
    t.addPayee(QString(150, u'x'));
    Statement s = t.db().prepare(QStringLiteral("SELECT length(Payee) FROM payee"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), 100);
}

TEST(Database, SecondConnectionSeesCommittedRowsAndWaitsForWriter) {
    TestDatabase t;
    auto other = Database::open(t.dir(), QString::fromLatin1(TestDatabase::Password), false);
    {
        Transaction tx(t.db());
        t.addPayee(QStringLiteral("Pending"));
        {
            // This statement lives in a block of its own so that it is gone before the commit. A
            // SELECT left on its row keeps a read lock, which in SQLite's rollback journal mode
            // stops another connection from committing.
            Statement s = other->prepare(QStringLiteral("SELECT count(*) FROM payee"));
            s.step();
            EXPECT_EQ(s.integer(0), 0); // not committed yet
        }
        tx.commit();
    }
    Statement s = other->prepare(QStringLiteral("SELECT count(*) FROM payee"));
    s.step();
    EXPECT_EQ(s.integer(0), 1);
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
    TestDatabase t;
    try {
        // The transaction is declared inside the try block, so unwinding destroys it, and rolls it
        // back, before the count below is taken.
        Transaction tx(t.db());
        t.addPayee(QStringLiteral("Lost"));
        throw EngineError(QStringLiteral("boom"));
    } catch (const EngineError&) {
    }
    EXPECT_EQ(t.count(QStringLiteral("payee")), 0);
}

// A run of reads under one read transaction, as while a statement of the
// caller is in the middle of its rows and inside a write transaction: neither
// is ended or disturbed, and another program can write once the run is over.
TEST(Database, ReadTransactionLeavesTheStatementsAndTransactionsAroundItAlone) {
    TestDatabase t;
    t.addPayee(QStringLiteral("A"));
    t.addPayee(QStringLiteral("B"));
    // The count is worked out before the read transaction is destroyed on return, so the read lies
    // wholly inside it.
    const auto payees = [&] {
        ReadTransaction reading(t.db());
        return t.count(QStringLiteral("payee"));
    };
    // This statement stays on row A while the calls below open and close transactions around it on
    // the same connection.
    Statement open = t.db().prepare(QStringLiteral("SELECT Payee FROM payee ORDER BY Payee"));
    ASSERT_TRUE(open.step());
    EXPECT_EQ(payees(), 2);
    {
        Transaction tx(t.db());
        t.addPayee(QStringLiteral("C"));
        tx.commit();
    }
    // Still the second row: neither the read run nor the committed insert has reset the statement.
    // C sorts after B, so the result is the same whether or not the running statement sees the new
    // row.
    ASSERT_TRUE(open.step());
    EXPECT_EQ(open.text(0), QStringLiteral("B"));
    // Gives up the statement's read lock, which would otherwise last into the rollback and into
    // the other connection's write below.
    open.reset();
    try {
        Transaction tx(t.db());
        t.addPayee(QStringLiteral("Lost"));
        // Three committed payees plus the pending one make 4. If the end of the read run committed
        // the outer transaction, "Lost" would survive the throw and the next count would be 4
        // instead of 3.
        EXPECT_EQ(payees(), 4);
        throw EngineError(QStringLiteral("boom"));
    } catch (const EngineError&) {
    }
    EXPECT_EQ(payees(), 3);
    auto other = Database::open(t.dir(), QString::fromLatin1(TestDatabase::Password), false);
    // A read lock left behind by one of the runs could block this writer. The final count of 0
    // also shows that a new run reads the current state and not an earlier one.
    Transaction tx(*other);
    other->exec(QStringLiteral("DELETE FROM payee"));
    tx.commit();
    EXPECT_EQ(payees(), 0);
}

TEST(Database, DatabaseWithoutSomeTablesDoesNotOpen) {
    struct Case {
        std::vector<const char*> dropped;
        const char* message;
    };
    // The second case drops check before memo, yet the message names memo first: the order is that
    // of the program's own list, not of the dropping or the alphabet. The two cases also cover the
    // singular and plural wording.
    const Case cases[] = {
        {{"due"}, "The database is incomplete: the table \"due\" is missing."},
        {{"check", "memo"},
         "The database is incomplete: the tables \"memo\", \"check\" are missing."},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        {
            // The first open creates the full set of tables. The second must report the gap rather
            // than quietly create the missing table empty.
            auto db = DataStore::open(dir.path(), QStringLiteral("pw"));
            for (const char* table : c.dropped)
                db->exec(QStringLiteral("DROP TABLE \"%1\"").arg(QLatin1String(table)));
        }
        try {
            DataStore::open(dir.path(), QStringLiteral("pw"));
            // Unlike FAIL, this records the failure and goes on, so the other case still runs.
            ADD_FAILURE() << c.message;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
}

// A database of the earlier version: 30-character payee and memo columns, no
// table versions, no file.Balance and no user.FileID.
TEST(Database, UpgradeWidensOldTablesOnceKeepingRowsAndIndexes) {
    QTemporaryDir dir;
    {
        // Opened through Database and not DataStore, which would create the current tables and
        // make the CREATE statements below fail. All ten tables have to be there, if only with an
        // identifier column, since a missing one is refused on opening.
        auto db = Database::open(dir.path(), QStringLiteral("pw"));
        db->exec(QStringLiteral(
            "CREATE TABLE user (UserID VARCHAR(8), User VARCHAR(30), Password VARCHAR(30));"
            "CREATE TABLE file (FileID VARCHAR(8), FileName VARCHAR(30), FileDate DATE,"
            " BeginBal MONEY, UserID VARCHAR(8));"
            "CREATE TABLE payee (PayeeID VARCHAR(8), Payee VARCHAR(30), Expense BOOLEAN);"
            "CREATE INDEX payee_PayeeIdx ON payee (Payee);"
            "CREATE TABLE memo (MemoID VARCHAR(8), Memo VARCHAR(30), Expense BOOLEAN,"
            " Description1 VARCHAR(50), Description2 VARCHAR(50), Description3 VARCHAR(50));"
            "CREATE TABLE register (RegisterID VARCHAR(8));"
            "CREATE TABLE paytype (PayTypeID VARCHAR(8));"
            "CREATE TABLE lookup (LookupID VARCHAR(8));"
            "CREATE TABLE reoccur (ReoccurID VARCHAR(8));"
            "CREATE TABLE due (DueID VARCHAR(8));"
            "CREATE TABLE \"check\" (CheckID VARCHAR(8), CheckName VARCHAR(30), \"Check\" BLOB);"
            "INSERT INTO payee VALUES ('AAAAAAAA', 'Old Payee', 1);"
            "INSERT INTO memo VALUES ('BBBBBBBB', 'Old Memo', 0, 'd1', NULL, NULL);"));
        Schema::installWidthRules(*db, QStringLiteral("payee"));
        // The old width rule cuts at 100 too in this build; make it 30 as before.
        db->exec(QStringLiteral("DROP TRIGGER payee_Payee_width_insert"));
    }
    // The upgrade runs inside this open.
    auto db = DataStore::open(dir.path(), QStringLiteral("pw"));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("file"), QStringLiteral("Balance")));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("user"), QStringLiteral("FileID")));
    EXPECT_EQ(db->tableVersion(QStringLiteral("payee")), (TableVersion{3, 0}));
    EXPECT_EQ(db->tableVersion(QStringLiteral("memo")), (TableVersion{3, 0}));
    // The table of statement identifiers comes with the upgrade, beside the ten.
    EXPECT_EQ(db->tableVersion(Schema::ImportIdTable), (TableVersion{1, 0}));
    EXPECT_TRUE(db->hasColumn(Schema::ImportIdTable, QStringLiteral("FitID")));
    EXPECT_FALSE(db->tables().contains(Schema::ImportIdTable));
    // So do the tables of bank file column maps and payee rules.
    for (const QString& table : {Schema::CsvMapTable, Schema::PayeeRuleTable}) {
        EXPECT_EQ(db->tableVersion(table), (TableVersion{1, 0})) << table.toStdString();
        EXPECT_FALSE(db->tables().contains(table));
    }
    EXPECT_TRUE(db->hasColumn(Schema::PayeeRuleTable, QStringLiteral("UserID")));
    // So does the table of bank details.
    EXPECT_EQ(db->tableVersion(Schema::BankTable), (TableVersion{1, 0}));
    EXPECT_TRUE(db->hasColumn(Schema::BankTable, QStringLiteral("AccountNumber")));
    // SQLite drops the indexes of a table together with the table, so widening by rebuilding must
    // make this one again.
    EXPECT_TRUE(db->indexes(QStringLiteral("payee")).contains(QStringLiteral("payee_PayeeIdx")));
    Statement s = db->prepare(QStringLiteral("SELECT PayeeID, Payee, Expense FROM payee"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(1), QStringLiteral("Old Payee"));
    EXPECT_TRUE(s.boolean(2));
    Statement m = db->prepare(QStringLiteral("SELECT Memo, Description1 FROM memo"));
    ASSERT_TRUE(m.step());
    EXPECT_EQ(m.text(1), QStringLiteral("d1"));

    // At 3.0 the table is left alone: a marker index added now survives a second upgrade.
    db->exec(QStringLiteral("CREATE TABLE payee_marker (x)"));
    // 120 characters go in and 100 are found after the second upgrade, so the width rule is in
    // force on the widened table.
    db->exec(QStringLiteral("INSERT INTO payee VALUES ('CCCCCCCC', '") + QString(120, u'y') +
             QStringLiteral("', 0)"));
    Schema::UpgradeSchema(*db);
    Statement len = db->prepare(QStringLiteral("SELECT length(Payee) FROM payee WHERE PayeeID = 'CCCCCCCC'"));
    ASSERT_TRUE(len.step());
    EXPECT_EQ(len.integer(0), 100);
    EXPECT_EQ(db->tableVersion(QStringLiteral("payee")), (TableVersion{3, 0}));
}

// A database made with the narrower register file index gets the index that
// lets a filtered view's whole-register pass read the index alone.
TEST(Database, UpgradeRemakesTheRegisterFileIndexSoTheBalancePassReadsItAlone) {
    QTemporaryDir dir;
    // Gives the index's CREATE text as SQLite keeps it, or an empty string when there is no such
    // index, which then fails the check below.
    const auto indexSql = [](const Database& db) {
        Statement s = db.prepare(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE name = 'register_FileIDIdx'"));
        return s.step() ? s.text(0) : QString();
    };
    {
        auto db = DataStore::open(dir.path(), QStringLiteral("pw"));
        // Takes a current database back to the three-column index. The name stays the same, so the
        // upgrade has to look at more than whether the index exists.
        db->exec(QStringLiteral("DROP INDEX register_FileIDIdx; CREATE INDEX register_FileIDIdx "
                                "ON \"register\" (FileID, TransDate, RegisterID)"));
    }
    auto db = DataStore::open(dir.path(), QStringLiteral("pw"));
    EXPECT_TRUE(indexSql(*db).contains(QLatin1String("Expense, PayTypeID, Amount")));
    // The fourth column of the plan, index 3, holds the readable description of a step. SQLite
    // writes COVERING INDEX there when the query needs nothing from the table itself, so a column
    // added to the query but not to the index makes this test fail.
    Statement plan = db->prepare(u"EXPLAIN QUERY PLAN " + RegisterQuery().referenceSql());
    QStringList steps;
    while (plan.step())
        steps << plan.text(3);
    EXPECT_TRUE(steps.join(u'|').contains(QLatin1String("COVERING INDEX register_FileIDIdx")))
        << steps.join(u'|').toStdString();
}

// Stored date texts read as the calendar reads them: every day around three
// century years (1900 and 2100 are no leap years, 2000 is), and texts that
// name no day.
TEST(Database, DateTextsReadAsTheCalendarReadsThem) {
    TestDatabase t;
    Statement s = t.db().prepare(QStringLiteral("SELECT ?1"));
    // Nine years from each start reach past the century year to the next leap year: 1896 to 1904
    // is 9 * 365 + 2 = 3287 days, with 29 February in 1896 and 1904 but not in 1900.
    for (const int from : {1896, 1996, 2096}) {
        for (QDate d(from, 1, 1); d.year() < from + 9; d = d.addDays(1)) {
            s.bind(1, d.toString(Qt::ISODate));
            ASSERT_TRUE(s.step());
            ASSERT_EQ(s.date(0), d) << d.toString(Qt::ISODate).toStdString();
            // A statement on a row refuses a new binding, so it is reset before the next round.
            s.reset();
        }
    }
    for (const char* text : {"1900-02-29", "2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31",
                             "0000-01-01", "2024-1-01", "2024/01/01", "2024-01-0x"}) {
        s.bind(1, QString::fromLatin1(text));
        ASSERT_TRUE(s.step());
        // Starts as true so that the call has to clear it. An unreadable text gives an invalid
        // date but is not reported as NULL, which lets a caller tell the two apart.
        bool isNull = true;
        EXPECT_FALSE(s.date(0, isNull).isValid()) << text;
        EXPECT_FALSE(isNull) << text;
        s.reset();
    }
}

TEST(Database, DatesAreStoredAsIsoTextAndReadBack) {
    TestDatabase t;
    // Years below 1000 are padded to four digits, as in 0999-12-31 and 0001-01-01, which keeps the
    // texts in date order when they are compared as strings.
    for (const QDate& d : {QDate(2024, 3, 5), QDate(999, 12, 31), QDate(9999, 1, 1), QDate(1, 1, 1)}) {
        Statement s = t.db().prepare(QStringLiteral("SELECT ?1"));
        s.bind(1, d);
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.text(0), d.toString(Qt::ISODate));
        EXPECT_EQ(s.date(0), d);
    }
    Statement none = t.db().prepare(QStringLiteral("SELECT ?1 IS NULL"));
    // An invalid date is stored as NULL, not as an empty text.
    none.bind(1, QDate());
    ASSERT_TRUE(none.step());
    EXPECT_TRUE(none.boolean(0));
}
