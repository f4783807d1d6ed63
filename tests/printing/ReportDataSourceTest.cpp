#include "TestDatabase.h"

#include "printing/report/ReportDataSource.h"
#include "printing/report/ReportError.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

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
        first = t.addRow(fileId, row(QDate(2024, 3, 1), QStringLiteral("Check"),
                                     QStringLiteral("Acme"), Money::fromRaw(123400)));
        second = t.addRow(fileId, row(QDate(2024, 3, 2), QStringLiteral("Check"),
                                      QStringLiteral("Bolt"), Money::fromRaw(50000)));
        t.addRow(other, row(QDate(2024, 3, 3), {}, QStringLiteral("Other"), Money::fromUnits(9)));
        source = ReportDataSource::open(t.dir(), QString::fromLatin1(TestDatabase::Password));
    }

    ReportDataset dataset(const QString& sql) const {
        ReportDataset d;
        d.sql = sql.split(u'\n');
        return d;
    }

    QByteArray fileHash() const {
        QFile f(Database::filePath(t.dir()));
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    TestDatabase t;
    QString fileId, other, first, second;
    std::unique_ptr<ReportDataSource> source;
};

} // namespace

TEST_F(ReportDataSourceTest, ReadsTypedRowsWithParametersInsertedLinesAndCalculatedFields) {
    ReportDataset d = dataset(QStringLiteral(
        "SELECT R.RegisterID, R.TransDate, P.Payee, R.Amount\n"
        "FROM Register R LEFT OUTER JOIN Payee P ON (P.PayeeID = R.PayeeID)\n"
        "WHERE R.FileID = :FileID\n"
        "ORDER BY R.TransDate"));
    d.fields = {{QStringLiteral("Amount"), QStringLiteral("money")},
                {QStringLiteral("TransDate"), QStringLiteral("date")}};
    d.calculatedFields = {QStringLiteral("AmountInCurrency")};
    ReportHooks hooks;
    QString insertedSql;
    hooks.beforeOpen = [&](DatasetQuery& q) {
        q.insertLine(3, u"AND R.RegisterID = " + q.bindValue(second));
        insertedSql = q.lines.join(u'\n');
    };
    hooks.calcFields = [](const QString& dataset, const ReportRows& rows,
                          const std::vector<ReportValue>& row, QHash<QString, ReportValue>& out) {
        EXPECT_EQ(dataset, QStringLiteral("Data"));
        const Money m = std::get<Money>(row[size_t(rows.indexOf(QStringLiteral("amount")))]);
        out.insert(QStringLiteral("AmountInCurrency"), u'$' + m.toPlainString(2));
    };
    const ReportRows rows = source->load(d, {{QStringLiteral("FileID"), fileId}}, hooks);
    EXPECT_TRUE(insertedSql.contains(QStringLiteral("AND R.RegisterID = :p2")));
    EXPECT_EQ(rows.columns(), (QStringList{QStringLiteral("RegisterID"), QStringLiteral("TransDate"),
                                           QStringLiteral("Payee"), QStringLiteral("Amount"),
                                           QStringLiteral("AmountInCurrency")}));
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows.row(0);
    EXPECT_EQ(std::get<QString>(row[0]), second);
    EXPECT_EQ(std::get<QDate>(row[1]), QDate(2024, 3, 2));
    EXPECT_EQ(std::get<QString>(row[2]), QStringLiteral("Bolt"));
    EXPECT_EQ(std::get<Money>(row[3]), Money::fromRaw(50000));
    EXPECT_EQ(std::get<QString>(row[4]), QStringLiteral("$5.00"));

    // A parameter the caller did not give is named.
    try {
        source->load(d, {});
        ADD_FAILURE() << "ran without :FileID";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dataset \"Data\": the query needs the parameter "
                                              ":FileID, which is not given."));
    }
}

TEST_F(ReportDataSourceTest, RefusesAnythingButReadingTheProgramsTablesAndChangesNothing) {
    const QString attached = t.dir() + QStringLiteral("/attached.db");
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
