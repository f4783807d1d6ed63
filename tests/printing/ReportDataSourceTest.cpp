/*
 * Runs report queries against a small test database and checks what comes back and what is
 * refused. The fixture fills two files with register rows and opens a data source on the same
 * directory. Each test wraps SQL in a ReportDataset and hands it to load, which returns typed rows
 * or throws a ReportError whose message is compared. The budget test opens further sources of its
 * own, because the limits are fixed when a source is constructed.
 */
#include "TestDatabase.h"

#include "printing/report/ReportDataSource.h"
#include "printing/report/ReportError.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so rows or users added by one test are not seen
// through the members of another.
class ReportDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString user = t.addUser(QStringLiteral("Ann"));
        fileId = t.addFile(user, QStringLiteral("Checking"));
        other = t.addFile(user, QStringLiteral("Savings"));
        auto row = [](QDate date, const QString& payType, const QString& payee, Money amount) {
            TestDatabase::Row r;
            r.date = date;
            r.payType = payType;
            r.payee = payee;
            r.amount = amount;
            return r;
        };
        // Raw money counts ten-thousandths: 123400 is 12.34, and the 50000 of the next row is
        // 5.00.
        first = t.addRow(fileId, row(QDate(2024, 3, 1), QStringLiteral("Check"),
                                     QStringLiteral("Acme"), Money::fromRaw(123400)));
        second = t.addRow(fileId, row(QDate(2024, 3, 2), QStringLiteral("Check"),
                                      QStringLiteral("Bolt"), Money::fromRaw(50000)));
        // This row belongs to the other file and must stay out of every result filtered by fileId,
        // which therefore has two rows at most.
        t.addRow(other, row(QDate(2024, 3, 3), {}, QStringLiteral("Other"), Money::fromUnits(9)));
        source = ReportDataSource::open(t.dir(), QString::fromLatin1(TestDatabase::Password));
    }

    // The SQL is kept as a list of lines, so that a hook can insert a line by its index. No name
    // is set here, and messages call the dataset "Data".
    ReportDataset dataset(const QString& sql) const {
        ReportDataset d;
        d.sql = sql.split(u'\n');
        return d;
    }

    // Hashes the whole database file, so that a change shows even where the row counts stay the
    // same.
    QByteArray fileHash() const {
        QFile f(Database::filePath(t.dir()));
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    TestDatabase t;
    QString fileId, other, first, second;
    // Declared after t, so it is destroyed before the database it reads from.
    std::unique_ptr<ReportDataSource> source;
};

} // namespace

TEST_F(ReportDataSourceTest, ReadsTypedRowsWithParametersInsertedLinesAndCalculatedFields) {
    // Line breaks matter here: the lines have indexes 0 to 3, with WHERE at 2 and ORDER BY at 3.
    // The hook below relies on this layout.
    ReportDataset d = dataset(QStringLiteral(
        "SELECT R.RegisterID, R.TransDate, P.Payee, R.Amount\n"
        "FROM Register R LEFT OUTER JOIN Payee P ON (P.PayeeID = R.PayeeID)\n"
        "WHERE R.FileID = :FileID\n"
        "ORDER BY R.TransDate"));
    // The declared types decide what a column is read as: Amount arrives as Money and TransDate as
    // QDate. Undeclared text columns arrive as QString.
    d.fields = {{QStringLiteral("Amount"), QStringLiteral("money")},
                {QStringLiteral("TransDate"), QStringLiteral("date")}};
    d.calculatedFields = {QStringLiteral("AmountInCurrency")};
    ReportHooks hooks;
    QString insertedSql;
    // Runs before the query is opened and may still change it. Inserting at index 3 puts the new
    // condition between WHERE and ORDER BY; one line further down it would follow ORDER BY and
    // break the syntax. bindValue returns a placeholder for the text and keeps the value itself
    // out of the SQL.
    hooks.beforeOpen = [&](DatasetQuery& q) {
        q.insertLine(3, u"AND R.RegisterID = " + q.bindValue(second));
        insertedSql = q.lines.join(u'\n');
    };
    // Gets a finished row and adds the values of the calculated fields by name. The row holds
    // values only, so the position of a column is looked up in rows.
    hooks.calcFields = [](const QString& dataset, const ReportRows& rows,
                          const std::vector<ReportValue>& row, QHash<QString, ReportValue>& out) {
        EXPECT_EQ(dataset, QStringLiteral("Data"));
        // The column is called Amount, so this lookup also shows that indexOf ignores case.
        const Money m = std::get<Money>(row[size_t(rows.indexOf(QStringLiteral("amount")))]);
        out.insert(QStringLiteral("AmountInCurrency"), u'$' + m.toPlainString(2));
    };
    const ReportRows rows = source->load(d, {{QStringLiteral("FileID"), fileId}}, hooks);
    EXPECT_TRUE(insertedSql.contains(QStringLiteral("AND R.RegisterID = :p2")));
    // The query's columns keep their order and spelling, and the calculated field follows as the
    // last one.
    EXPECT_EQ(rows.columns(), (QStringList{QStringLiteral("RegisterID"), QStringLiteral("TransDate"),
                                           QStringLiteral("Payee"), QStringLiteral("Amount"),
                                           QStringLiteral("AmountInCurrency")}));
    // The file has two rows, and the inserted condition leaves only the second. The assertion
    // stops the test here, because the lines below read row 0.
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows.row(0);
    EXPECT_EQ(std::get<QString>(row[0]), second);
    EXPECT_EQ(std::get<QDate>(row[1]), QDate(2024, 3, 2));
    EXPECT_EQ(std::get<QString>(row[2]), QStringLiteral("Bolt"));
    EXPECT_EQ(std::get<Money>(row[3]), Money::fromRaw(50000));
    EXPECT_EQ(std::get<QString>(row[4]), QStringLiteral("$5.00"));

    // A parameter the caller did not give is named.
    try {
        // Called without hooks, so the SQL is the original one and :FileID is the only parameter
        // that lacks a value.
        source->load(d, {});
        ADD_FAILURE() << "ran without :FileID";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dataset \"Data\": the query needs the parameter "
                                              ":FileID, which is not given."));
    }
}

TEST_F(ReportDataSourceTest, RefusesAnythingButReadingTheProgramsTablesAndChangesNothing) {
    // Nothing exists at this path beforehand, so a file found there at the end would show that the
    // ATTACH took effect.
    const QString attached = t.dir() + QStringLiteral("/attached.db");
    // Each message is a fragment that tells which rule refused the query, so a case cannot pass
    // because of some other error. CREATE TABLE is reported as a change to sqlite_master, the
    // table where SQLite keeps its schema. The comment between two statements checks that the
    // second one is still noticed behind it.
    const struct {
        QString sql;
        const char* message;
    } cases[] = {
        {QStringLiteral("DELETE FROM register"), "may not change the table \"register\""},
        {QStringLiteral("UPDATE register SET Amount = 0"), "may not change the table \"register\""},
        {QStringLiteral("INSERT INTO payee (PayeeID, Payee) VALUES ('x', 'y')"),
         "may not change the table \"payee\""},
        {u"ATTACH DATABASE '" + attached + u"' AS x", "may not attach or detach a database"},
        {QStringLiteral("PRAGMA table_info(register)"), "may not run PRAGMA table_info"},
        {QStringLiteral("PRAGMA key = 'other'"), "may not run PRAGMA key"},
        {QStringLiteral("SELECT name FROM sqlite_master"), "may not read \"sqlite_master\""},
        {QStringLiteral("SELECT * FROM engine_catalog"), "may not read \"engine_catalog\""},
        {QStringLiteral("SELECT Amount FROM register; DELETE FROM register"),
         "more than one statement"},
        {QStringLiteral("SELECT 1;\n-- done\nDROP TABLE payee"), "more than one statement"},
        {QStringLiteral("SELECT load_extension('libx')"), "may not call the function load_extension"},
        {QStringLiteral("CREATE TABLE t (a)"), "may not change the table \"sqlite_master\""},
        {QStringLiteral("SELEC Amount FROM register"), "syntax error"},
    };
    // The hash and the row count are taken before the first case and compared after the last, so
    // they cover all of them together.
    const QByteArray before = fileHash();
    const qint64 registerRows = t.count(QStringLiteral("register"));
    for (const auto& c : cases) {
        try {
            source->load(dataset(c.sql), {});
            ADD_FAILURE() << c.sql.toStdString() << " ran";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Dataset \"Data\": ")));
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message)))
                << c.sql.toStdString() << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(t.count(QStringLiteral("register")), registerRows);
    EXPECT_EQ(fileHash(), before);
    EXPECT_FALSE(QFile::exists(attached));
    // The connection still reads after the refusals.
    EXPECT_EQ(source->load(dataset(QStringLiteral("SELECT count(*) AS n FROM register "
                                                  "WHERE upper(FileID) = upper(:f)")),
                           {{QStringLiteral("f"), fileId}})
                  .row(0)[0],
              ReportValue(qint64(2)));
}

// A query that never ends, makes huge values or returns rows without end stops
// with a message that says which bound it met, and the connection reads on.
TEST_F(ReportDataSourceTest, QueriesStopAtTheirBudgetWithAMessage) {
    // The limits are, in order, work, memory, bytes per value and rows; 0 leaves a bound out.
    // Exactly 100 rows are still allowed, as the LIMIT 100 query further down shows.
    ReportDataSource small(Database::openReadOnly(t.dir(), QString::fromLatin1(TestDatabase::Password)),
                           {2'000'000, 0, 10'000, 100});
    // Each query is shaped to meet one bound first. max(x) returns a single row, so only the work
    // can stop it. Doubling 'ab' gives 8192 bytes after 12 steps and 16384 after 13, which passes
    // 10000 long before 100 rows. printf makes 8999 spaces and a 1, which still fits, and replace
    // then doubles the spaces to 17999 bytes in all.
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c",
         "more than 100 rows"},
        {"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT max(x) FROM c",
         "stopped because it took too long"},
        {"WITH RECURSIVE c(x) AS (SELECT 'ab' UNION ALL SELECT x || x FROM c) "
         "SELECT length(x) FROM c",
         "a value longer than 10000 bytes"},
        {"SELECT replace(printf('%9000d', 1), ' ', '  ') FROM register",
         "a value longer than 10000 bytes"},
    };
    // All cases share one source, so each also shows that it still works after the previous query
    // was cut off. The endless max(x) uses up its whole work budget, and the queries after it must
    // start with a full one.
    for (const auto& c : cases) {
        try {
            small.load(dataset(QString::fromLatin1(c.sql)), {});
            ADD_FAILURE() << c.sql << " ran";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message)))
                << c.sql << ": " << e.message().toStdString();
        }
    }
    // A query that gathers more than it may keep in memory (here a sort)
    // stops too, before its work runs out.
    ReportDataSource lean(Database::openReadOnly(t.dir(), QString::fromLatin1(TestDatabase::Password)),
                          {0, 16 << 20, 10'000, 100});
    // A sort must take in all its rows before it returns the first, so the row bound cannot stop
    // this query. With 500 bytes per value, 16 MiB are full after roughly 33,000 rows.
    try {
        lean.load(dataset(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 "
                                         "FROM c) SELECT printf('%500d', x) AS y FROM c "
                                         "ORDER BY y DESC")),
                  {});
        ADD_FAILURE() << "the sort ran";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("needed more memory than a report may use")))
            << e.message().toStdString();
    }

    // The work is counted per query, and within the bounds everything reads.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(small.load(dataset(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                                    "SELECT x+1 FROM c LIMIT 100) SELECT x FROM c")),
                             {})
                      .size(),
                  100u);

    // The program's own reports grow with the register: no bound on their work.
    ReportDataSource own(Database::openReadOnly(t.dir(), QString::fromLatin1(TestDatabase::Password)),
                         ReportDataSource::Limits::program());
    // max(x) folds the 300000 steps into one row, so the work is large while the result stays far
    // below any row bound.
    EXPECT_EQ(own.load(dataset(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT "
                                              "x+1 FROM c LIMIT 300000) SELECT max(x) FROM c")),
                       {})
                  .row(0)[0],
              ReportValue(qint64(300000)));
}

// Users' password hashes (or the clear passwords of an old database) never
// reach a report, however the query names them; only ordinary functions run.
TEST_F(ReportDataSourceTest, PasswordsReadAsEmptyAndOnlyOrdinaryFunctionsRun) {
    // Added after the source was opened, with a password that must not show up in any result
    // below.
    t.addUser(QStringLiteral("Bea"), QStringLiteral("secret"));
    // The column is reached by name, through *, through an alias inside an expression, and through
    // a subquery that only counts. The last would reveal whether passwords are set even without
    // showing one.
    const char* reads[] = {
        "SELECT \"User\", Password FROM \"user\" WHERE \"User\" = 'Bea'",
        "SELECT * FROM \"user\" WHERE \"User\" = 'Bea'",
        "SELECT U.\"User\", upper(U.Password) || '' AS Password FROM \"user\" U "
        "WHERE U.\"User\" = 'Bea'",
        "SELECT \"User\", (SELECT count(*) FROM \"user\" V WHERE V.Password IS NOT NULL) "
        "AS Password FROM \"user\" WHERE \"User\" = 'Bea'",
    };
    for (const char* sql : reads) {
        const ReportRows rows = source->load(dataset(QString::fromLatin1(sql)), {});
        ASSERT_EQ(rows.size(), 1u) << sql;
        EXPECT_EQ(rows.row(0)[size_t(rows.indexOf(QStringLiteral("User")))],
                  ReportValue(QStringLiteral("Bea")))
            << sql;
        // Looked up by name, because with SELECT * the position depends on the table.
        const ReportValue password = rows.row(0)[size_t(rows.indexOf(QStringLiteral("Password")))];
        // The column reads as NULL, and upper(NULL) || '' is NULL again, so the first three
        // queries give an empty value. In the fourth, IS NOT NULL matches no user and the count is
        // 0.
        EXPECT_TRUE(password == ReportValue() || password == ReportValue(qint64(0))) << sql;
    }

    // The two blob calls ask for 999999999 bytes, yet the expected message names the function and
    // not the size, so the refusal does not depend on the value bound.
    for (const char* sql :
         {"SELECT randomblob(999999999) FROM register", "SELECT zeroblob(999999999)",
          "SELECT hex(Amount) FROM register", "SELECT sqlite_version()",
          "SELECT random() FROM register", "SELECT changes()"}) {
        try {
            source->load(dataset(QString::fromLatin1(sql)), {});
            ADD_FAILURE() << sql << " ran";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("may not call the function")))
                << sql << ": " << e.message().toStdString();
        }
    }
    // Gathers the permitted functions in one query, so refusing a single one fails the test. LIKE
    // belongs here too, because SQLite runs it as a function. It ignores case for ASCII letters,
    // so 'a%' finds Acme, and date() returns the stored text unchanged only if that is in the form
    // YYYY-MM-DD.
    const ReportRows ordinary = source->load(
        dataset(QStringLiteral(
            "SELECT upper(substr(P.Payee, 1, 2)) AS a, count(*) AS n, sum(R.Amount) AS s, "
            "total(R.Amount) AS t, round(avg(R.Amount)) AS v, strftime('%Y', max(R.TransDate)) AS y, "
            "coalesce(NULL, ifnull(NULL, 'c')) AS c, printf('%05d', 7) AS f, "
            "group_concat(trim(lower(P.Payee)), ',') AS g, length(replace('aa', 'a', 'bb')) AS l "
            "FROM register R JOIN payee P ON P.PayeeID = R.PayeeID "
            "WHERE P.Payee LIKE 'a%' AND date(R.TransDate) = R.TransDate GROUP BY R.FileID")),
        {});
    // Bolt and Other do not start with an a, so Acme's row forms the only group.
    ASSERT_EQ(ordinary.size(), 1u);
    // Columns are checked by position: 0 is the first two letters in upper case, 7 is the number 7
    // padded to five digits, and 8 is the list of names, which has one entry and so no comma.
    EXPECT_EQ(ordinary.row(0)[0], ReportValue(QStringLiteral("AC")));
    EXPECT_EQ(ordinary.row(0)[7], ReportValue(QStringLiteral("00007")));
    EXPECT_EQ(ordinary.row(0)[8], ReportValue(QStringLiteral("acme")));
}
