/*
 * Runs ledgerine-cli render as a child process and checks the PDF and CSV it produces, and the
 * cases it must refuse. SetUp enters the transactions through the command line, writeTemplate
 * saves a report around a given query, and the tests pass that file to render. The transactions
 * and the template meet only in the temporary data directory, so everything must be on disk before
 * the tool starts.
 */
#include "ReportBuilders.h"

#include "printing/report/ReportTemplate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ReportBuilders;

namespace {

// ledgerine-cli render over a data directory of its own with one user, one
// register file and three transactions.
class CliRenderTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../ledgerine-cli");

    // out is left as written, while err is trimmed so that its last line can be compared directly.
    struct Result {
        int status;
        QString out;
        QString err;
    };

    // The command word goes between the --data option and its own arguments. Each call is a
    // separate process and blocks until that process ends.
    Result run(const QString& command, const QStringList& args) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("LEDGERINE_PASSWORD"));
        p.setProcessEnvironment(e);
        p.start(program, QStringList{QStringLiteral("--data"), data.path(), command} + args);
        // Ends the tool's standard input, so that a command reading it does not wait for the
        // timeout.
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }

    void SetUp() override {
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "ledgerine-cli is not built";
        ASSERT_EQ(run(QStringLiteral("user"), {QStringLiteral("add"), QStringLiteral("Ann")}).status, 0);
        ASSERT_EQ(run(QStringLiteral("file"), {QStringLiteral("add"), QStringLiteral("Checking")}).status, 0);
        // Entered out of date order, so a listing by date proves that the query's ORDER BY took
        // effect. The amounts add up to 59.75, the total expected in the PDF.
        const char* rows[][3] = {{"2024-01-05", "Zephyr Gas", "12.50"},
                                 {"2024-01-02", "Acme Market", "40.00"},
                                 {"2024-01-09", "Bolt Hardware", "7.25"}};
        for (const auto& r : rows)
            ASSERT_EQ(run(QStringLiteral("add"),
                          {QStringLiteral("--file"), QStringLiteral("Checking"),
                           QStringLiteral("--date"), QLatin1String(r[0]),
                           QStringLiteral("--payee"), QLatin1String(r[1]),
                           QStringLiteral("--amount"), QLatin1String(r[2])})
                          .status,
                      0);
    }

    // Puts sql into the sample report and saves it. The path is the same on every call, so a
    // second call replaces the template of the first; use a template before writing the next.
    QString writeTemplate(const QStringList& sql) {
        ReportDescription d = listReport();
        // The text matches the Payee column that listing() selects.
        d.bands[2].elements[0].text = QStringLiteral("Payee");
        d.datasets.front().sql = sql;
        const QString path = data.filePath(QStringLiteral("listing.json"));
        ReportTemplate::save(d, path);
        return path;
    }

    // Selects one register file through :FileID. The outer join keeps a transaction even if it has
    // no payee row.
    static QStringList listing() {
        return {QStringLiteral("SELECT P.Payee, R.Amount FROM Register R"),
                QStringLiteral("LEFT OUTER JOIN Payee P ON (P.PayeeID = R.PayeeID)"),
                QStringLiteral("WHERE R.FileID = :FileID"),
                QStringLiteral("ORDER BY R.TransDate")};
    }
};

} // namespace

TEST_F(CliRenderTest, RendersTheFilesRowsToPdfAndCsv) {
    const QString path = writeTemplate(listing());
    const QString pdf = data.filePath(QStringLiteral("out.pdf"));
    const Result r = run(QStringLiteral("render"), {path, QStringLiteral("--out"), pdf,
                                                    QStringLiteral("--file"),
                                                    QStringLiteral("Checking")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), u"Report written: " + pdf + u" (1 page)");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    // In reading order: by date, then the total and the page footer.
    const QStringList expected{QStringLiteral("Sample List"), QStringLiteral("Acme Market"),
                               QStringLiteral("$40.00"),      QStringLiteral("Zephyr Gas"),
                               QStringLiteral("Bolt Hardware"), QStringLiteral("Total:"), QStringLiteral("$59.75"),
                               QStringLiteral("Page 1 of 1")};
    // Each text is searched for from the place of the one before, which checks the order as well
    // as the presence. A missing text gives -1 and fails, while qMax keeps the position so that
    // the rest are still checked.
    qsizetype at = 0;
    for (const QString& s : expected) {
        const qsizetype found = shown.indexOf(s, at);
        EXPECT_GE(found, at) << s.toStdString() << " in " << shown.toStdString();
        at = qMax(at, found);
    }

    const QString csv = data.filePath(QStringLiteral("out.csv"));
    // The same template gives CSV because of the file's suffix. --file is left out here, and the
    // rows of the one register file still appear.
    ASSERT_EQ(run(QStringLiteral("render"), {path, QStringLiteral("--out"), csv}).status, 0);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Amounts keep their printed format in the CSV, with the dollar sign.
    EXPECT_TRUE(f.readAll().contains("Zephyr Gas,$12.50"));
}

TEST_F(CliRenderTest, RefusesWritingSqlUnknownTypesAndNewerTemplates) {
    const QString out = data.filePath(QStringLiteral("out.pdf"));
    const QString writing = writeTemplate({QStringLiteral("DELETE FROM Register")});
    Result r = run(QStringLiteral("render"), {writing, QStringLiteral("--out"), out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.split(u'\n').last(), QStringLiteral("Dataset \"Data\": The query may not change the table "
                                    "\"register\": it may only read."));
    // The query is refused before an output file is made, and the register still shows its rows
    // afterwards.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(run(QStringLiteral("register"), {QStringLiteral("--file"), QStringLiteral("Checking")})
                    .out.contains(QStringLiteral("Bolt Hardware")));

    // The template is valid here, so only the .doc suffix can be the cause of the refusal.
    r = run(QStringLiteral("render"),
            {writeTemplate(listing()), QStringLiteral("--out"), data.filePath(QStringLiteral("x.doc"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("the output type is not known")));

    QFile newer(data.filePath(QStringLiteral("newer.json")));
    ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
    newer.write(R"({"format": "ledgerine-report", "version": 7, "bands": []})");
    // Closing writes the buffered text to disk; the tool could otherwise read an empty file.
    newer.close();
    r = run(QStringLiteral("render"), {newer.fileName(), QStringLiteral("--out"), out});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("newer version of Ledgerine")));
    // Without a template path the command line itself is wrong, which gives 2 instead of the 1 of
    // a refused report.
    EXPECT_EQ(run(QStringLiteral("render"), {QStringLiteral("--out"), out}).status, 2);
}
