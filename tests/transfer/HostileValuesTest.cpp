// Names, payees and memos made of the characters that break careless SQL, CSV
// and file handling go through add, filter, sort, export, import and reports
// unchanged (only cut to their column's width) and never act as SQL or
// patterns.
#include "CliRun.h"
#include "ImportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// RFC 4180 reading: quoted values may hold commas, quotes and line breaks.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString value;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                value += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                value += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            row << value;
            value.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            if (any || !value.isEmpty()) {
                row << value;
                rows << row;
            }
            row.clear();
            value.clear();
            any = false;
        } else {
            value += c;
            any = true;
        }
    }
    if (any || !value.isEmpty()) {
        row << value;
        rows << row;
    }
    return rows;
}

struct Hostile {
    const char* what;
    QString value;
};

QList<Hostile> hostileValues() {
    return {
        {"quotes", s("O'Brien \"The\" Co'")},
        {"statement", s("x'); DROP TABLE register; --")},
        {"patterns", s("100% _off_ [a-z]*")},
        {"bell", s("ring\aring")},
        {"line break", s("two\r\nlines")},
        {"control characters", s("mid\x01" "dle\x7f\x1f end")},
        {"long", QString(10000, u'W')},
        {"unicode", s("Ünïcødé € ß 日本")},
    };
}

// One data directory with one user; every value is a payee and memo of one
// register file, and a register file's name.
class HostileValuesTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    QTemporaryDir files;
    CliRun run{data.path()};

    CliRun::Result cli(const QStringList& args) {
        CliRun::Result r = run(QStringList{s("--user"), s("Ann")} + args);
        EXPECT_EQ(r.status, 0) << args.join(u' ').left(200).toStdString() << ": "
                               << r.err.toStdString();
        return r;
    }
    // The register of a file as rows of cells (titles first).
    QList<QStringList> registerOf(const QString& file, const QStringList& more = {}) {
        return parseCsv(cli(QStringList{s("register"), s("--file"), file} + more).out);
    }

    void SetUp() override {
        if (!run.available())
            GTEST_SKIP() << "ledgerine-cli is not built";
        ASSERT_EQ(run({s("user"), s("add"), s("Ann")}, {}, "\n").status, 0);
        cli({s("file"), s("add"), s("Checking")});
        cli({s("file"), s("add"), s("Again")});
        for (const Hostile& h : hostileValues())
            cli({s("add"), s("--file"), s("Checking"), s("--date"), s("2024-01-05"), s("--payee"),
                 h.value, s("--memo"), h.value, s("--amount"), s("1.25")});
        // A payee that a "_" or "%" read as a pattern would match.
        cli({s("add"), s("--file"), s("Checking"), s("--date"), s("2024-01-06"), s("--payee"),
             s("100X xoffx [a-z]*"), s("--amount"), s("2")});
    }
};

TEST_F(HostileValuesTest, ValuesComeBackCutToWidthThroughAddFilterAndSort) {
    const int payee = 3, memo = 4;
    const QList<QStringList> all = registerOf(s("Checking"), {s("--sort"), s("Payee.Payee= ASC")});
    ASSERT_EQ(all.size(), 1 + hostileValues().size() + 1);
    QStringList payees;
    for (qsizetype i = 1; i < all.size(); ++i)
        payees << all[i].value(payee);
    for (const Hostile& h : hostileValues()) {
        SCOPED_TRACE(h.what);
        const QString stored = h.value.left(100);
        EXPECT_TRUE(payees.contains(stored));
        // The filter finds exactly the value: quotes, "_", "[" and control
        // characters are only text; "%" makes a pattern of the whole value.
        const QList<QStringList> found =
            registerOf(s("Checking"), {s("--filter"), s("Payee=") + stored});
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(found[1].value(payee), stored);
        EXPECT_EQ(found[1].value(memo), stored);
    }
    // Sorted by payee, the ASCII-lettered ones come in order.
    EXPECT_LT(payees.indexOf(s("O'Brien \"The\" Co'")), payees.indexOf(s("ring\aring")));
    EXPECT_LT(payees.indexOf(s("100% _off_ [a-z]*")), payees.indexOf(s("two\r\nlines")));
    // The tables are all still there after values that looked like statements.
    EXPECT_EQ(registerOf(s("Checking")).size(), all.size());
}

TEST_F(HostileValuesTest, ValuesSurviveExportImportAndReports) {
    for (const char* ext : {".lr3", ".csv"}) {
        SCOPED_TRACE(ext);
        // A file name of the same kind.
        const QString path = files.filePath(s("it's; \"all\" 100% _in_") + QString::fromLatin1(ext));
        cli({s("export"), s("--file"), s("Checking"), path});
        ASSERT_TRUE(QFile::exists(path));
        if (QString::fromLatin1(ext) == QLatin1String(".csv")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QList<QStringList> rows = parseCsv(QString::fromUtf8(f.readAll()));
            QStringList cells;
            for (const QStringList& r : rows)
                cells += r;
            for (const Hostile& h : hostileValues())
                EXPECT_TRUE(cells.contains(h.value.left(100))) << h.what;
            continue;
        }
        cli({s("import"), path, s("--file"), s("Again")});
    }
    // The export file separates values with BEL and rows with line breaks: a
    // value holding a BEL travels in quotes and a line break as the file's own
    // mark for one, which reads back as a line feed.
    QStringList payees;
    for (const QStringList& r : registerOf(s("Again")))
        payees << r.value(3);
    for (const Hostile& h : hostileValues()) {
        const QString travelled =
            h.value.left(100).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(payees.contains(travelled)) << h.what;
    }

    const QString report = files.filePath(s("report.csv"));
    cli({s("report"), s("payee-expense"), s("--file"), s("Checking"), s("--from"),
         s("2024-01-01"), s("--to"), s("2024-12-31"), s("--out"), report});
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList cells;
    for (const QStringList& r : parseCsv(QString::fromUtf8(f.readAll())))
        cells += r;
    for (const Hostile& h : hostileValues())
        EXPECT_TRUE(cells.contains(h.value.left(100))) << h.what;
}

TEST_F(HostileValuesTest, FileNamesAreCutToTheirWidth) {
    for (const Hostile& h : hostileValues()) {
        SCOPED_TRACE(h.what);
        const QString name = s("F ") + h.value;
        cli({s("file"), s("add"), name});
        // The name as kept opens the file.
        const QString kept = name.left(30);
        EXPECT_EQ(registerOf(kept).size(), 1);
    }
    const QList<QStringList> listed = parseCsv(cli({s("files")}).out);
    EXPECT_EQ(listed.size(), 1 + 2 + hostileValues().size());
}

} // namespace
