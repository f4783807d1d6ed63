/*
 * Tests the reports that total income or expenses by payee or by memo, for one file or for all
 * files of a user. The fixture writes two users' rows and then opens a ReportDataSource on the
 * same directory; a SummaryReport reads from that source. Totals are compared through lines(),
 * which calls load() and reduces the rows to name and amount, while the layout and export tests
 * use run(), render the job and look at its texts or files. Scope decides which id a report is
 * given: the user's for all files, otherwise the file's.
 */
#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "platform/RegionalText.h"
#include "printing/report/exporters/ExportFilters.h"
#include "printing/reports/SummaryReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

using Lines = std::vector<std::pair<QString, QString>>; // name, amount as plain decimals

// Ann has two files, Bob one. March 2024 is the range; rows on its first and
// last day count, rows a day outside do not.
class SummaryReportTest : public ::testing::Test {
protected:
    // Each row that must stay out of Ann's March totals is worth 99.00: the days outside the
    // range, the voided check and Bob's rows. If one leaks into a group, the total is off by an
    // amount that is easy to recognise.
    void SetUp() override {
        ann = t.addUser(QStringLiteral("Ann"));
        checking = t.addFile(ann, QStringLiteral("Checking"));
        savings = t.addFile(ann, QStringLiteral("Savings"));
        const QString bob = t.addUser(QStringLiteral("Bob"));
        const QString bobs = t.addFile(bob, QStringLiteral("Bob's"));

        income(checking, 1, "Acme", "Salary", 1000);
        income(checking, 31, "Acme", "Salary", 500);
        income(checking, 15, "acme corp", "Refund", 750);
        income(checking, 0, "Acme", "Salary", 9900);  // the day before
        income(checking, 32, "Acme", "Salary", 9900); // the day after
        expense(checking, 10, "Check", "Grocer", "Food", 2000);
        expense(checking, 11, "Void", "Grocer", "Food", 9900);
        expense(checking, 12, {}, {}, {}, 125); // no pay type, payee or memo
        income(savings, 20, "Acme", "Interest", 100);
        expense(savings, 21, "Check", "Grocer", "Food", 300);
        income(bobs, 20, "Acme", "Salary", 9900);
        expense(bobs, 20, "Check", "Grocer", "Food", 9900);
        // Opened on the directory of the filled database. Rows a test adds later through t are
        // still found, because load() runs its query when it is called.
        source = ReportDataSource::open(t.dir(), QString::fromLatin1(TestDatabase::Password));
    }

    // Counts from 1 and may run past the month: day(0) is 2/29/2024, day(32) is 4/1/2024.
    static QDate day(int n) { return QDate(2024, 3, 1).addDays(n - 1); }

    void income(const QString& file, int d, const char* payee, const char* memo, int cents) {
        add(file, d, {}, payee, memo, cents, false);
    }
    void expense(const QString& file, int d, const char* payType, const char* payee,
                 const char* memo, int cents) {
        add(file, d, payType, payee, memo, cents, true);
    }
    void add(const QString& file, int d, const char* payType, const char* payee, const char* memo,
             int cents, bool isExpense) {
        TestDatabase::Row r;
        r.date = day(d);
        // A null pointer is allowed here: QString::fromUtf8() turns it into a null string, which
        // is how income() leaves out the pay type.
        r.payType = QString::fromUtf8(payType);
        r.payee = QString::fromUtf8(payee);
        r.memo = QString::fromUtf8(memo);
        r.amount = Money::fromRaw(cents * 100);
        r.expense = isExpense;
        const QString id = t.addRow(file, r);
        // Done after the insert, using the id addRow() returned, so that PayeeID is really NULL
        // and the reports meet a row with no payee to join to.
        if (r.payee.isEmpty()) // a transaction without a payee
            t.db()
                .prepare(QStringLiteral("UPDATE register SET PayeeID = NULL WHERE RegisterID = ?1"))
                .bind(1, id)
                .exec();
    }

    // An all-files report is given the user's id and the others a file's id. Passing the wrong
    // kind would match no rows or the wrong ones.
    QString scope(const SummaryReport& report) const {
        return report.allFiles() ? ann : checking;
    }

    Lines lines(const SummaryReport& report, QDate from = day(1), QDate to = day(31)) const {
        const ReportRows rows = report.load(*source, scope(report), from, to);
        // The grouping column is called Memo or Payee depending on the report, so it is looked up
        // by name.
        const int name = rows.indexOf(report.byMemo() ? QStringLiteral("Memo")
                                                      : QStringLiteral("Payee"));
        const int balance = rows.indexOf(QStringLiteral("Balance"));
        Lines out;
        for (size_t i = 0; i < rows.size(); ++i) {
            const ReportValue& n = rows.row(i)[size_t(name)];
            // A group without a name may arrive as a value that holds no string; it becomes ""
            // here, so the tables can write it as an empty name. The balance must hold Money, as
            // std::get throws otherwise.
            out.emplace_back(std::holds_alternative<QString>(n) ? std::get<QString>(n) : QString(),
                             std::get<Money>(rows.row(i)[size_t(balance)]).toPlainString(2));
        }
        return out;
    }

    SummaryReport::Heading heading() const {
        return {QStringLiteral("Ann"), QStringLiteral("Checking"), day(1), day(31)};
    }

    TestDatabase t;
    QString ann, checking, savings;
    std::unique_ptr<ReportDataSource> source;
};

} // namespace

TEST_F(SummaryReportTest, EachReportTotalsItsGroupsInRangeForItsScope) {
    const char* none = "";
    // The figures follow from SetUp. Acme earns 10.00 + 5.00 = 15.00 in Checking, and the 1.00
    // from Savings makes 16.00. Grocer takes 20.00 in Checking and 3.00 in Savings, 23.00
    // together.
    const struct {
        SummaryKind kind;
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        // Names differing only in case order together; both range ends count.
        {SummaryKind::PayeeIncome, {{"Acme", "15.00"}, {"acme corp", "7.50"}}},
        // Savings adds to Ann's; Bob's file stays out.
        {SummaryKind::PayeeIncomeAll, {{"Acme", "16.00"}, {"acme corp", "7.50"}}},
        // The void check is left out; the row without a payee groups under "".
        {SummaryKind::PayeeExpense, {{none, "1.25"}, {"Grocer", "20.00"}}},
        {SummaryKind::PayeeExpenseAll, {{none, "1.25"}, {"Grocer", "23.00"}}},
        {SummaryKind::MemoIncome, {{"Refund", "7.50"}, {"Salary", "15.00"}}},
        {SummaryKind::MemoIncomeAll, {{"Interest", "1.00"}, {"Refund", "7.50"}, {"Salary", "15.00"}}},
        {SummaryKind::MemoExpense, {{none, "1.25"}, {"Food", "20.00"}}},
        {SummaryKind::MemoExpenseAll, {{none, "1.25"}, {"Food", "23.00"}}},
    };
    for (const auto& c : cases) {
        const SummaryReport report(c.kind);
        // Adds the report's title to any failure inside the loop, since all eight kinds share the
        // same checks.
        SCOPED_TRACE(report.title().toStdString());
        Lines expected;
        for (const auto& [name, amount] : c.expected)
            expected.emplace_back(QString::fromUtf8(name), QString::fromUtf8(amount));
        EXPECT_EQ(lines(report), expected);
        // The date condition joins the WHERE conditions, ahead of the void
        // check or the grouping.
        const QString next = report.sql().at(report.dateLine());
        EXPECT_TRUE(next.startsWith(report.expense() ? QStringLiteral("AND (PT.PayType")
                                                     : QStringLiteral("GROUP BY")))
            << next.toStdString();
    }
}

TEST_F(SummaryReportTest, NamesOrderWithoutRegardToCaseBeyondAscii) {
    // Sorting by character code would put "Äpfel" before "äb", since capitals have the lower
    // codes. Ignoring case compares b with p and reverses them.
    income(checking, 5, "Äpfel", "x", 100);
    income(checking, 5, "äb", "x", 100);
    income(checking, 5, "B", "x", 100);
    const Lines got = lines(TrptIncome());
    QStringList names;
    for (const auto& l : got)
        names << l.first;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Acme"), QStringLiteral("acme corp"),
                                  QStringLiteral("B"), QStringLiteral("äb"),
                                  QStringLiteral("Äpfel")}));
}

TEST_F(SummaryReportTest, ARangeWithoutRowsGivesNoReport) {
    // Days 40 to 50 are April 9 to 19, later than the last row on April 1, so run() has nothing to
    // print and returns null instead of an empty job.
    EXPECT_EQ(TrptIncome().run(*source, checking, {{}, {}, day(40), day(50)},
                               Regional::defaults()),
              nullptr);
    // A begin date after the end date is not refused: it finds nothing.
    EXPECT_TRUE(lines(TrptIncome(), day(31), day(1)).empty());
}

TEST_F(SummaryReportTest, PrintsHeaderLinesGroupLinesAndTheMoneyTotal) {
    const Regional regional = Regional::defaults();
    const auto job = TrptIncome().run(*source, checking, heading(), regional);
    ASSERT_NE(job, nullptr);
    job->renderAll();
    const RenderedReport& r = job->report();
    // The job's title names the scope as well, "Open File", while the heading printed on the page
    // is the shorter "Payee Income Report".
    EXPECT_EQ(r.title, QStringLiteral("Payee Income Report Open File"));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].size, QSizeF(215.9, 279.4));
    // Formatted with the same regional settings as the report, so the expected line follows the
    // default date format.
    const QString from = RegionalText::formatDate(day(1), regional);
    const QString to = RegionalText::formatDate(day(31), regional);
    EXPECT_EQ(texts(r, BandKind::Title),
              (QStringList{QStringLiteral("Payee Income Report"), QStringLiteral("User: Ann"),
                           QStringLiteral("File: Checking"),
                           QStringLiteral("Date Range: ") + from + QStringLiteral(" to ") + to,
                           QStringLiteral("Payee"), QStringLiteral("Amount")}));
    EXPECT_EQ(texts(r, BandKind::Detail),
              (QStringList{QStringLiteral("Acme"), QStringLiteral("$15.00"),
                           QStringLiteral("acme corp"), QStringLiteral("$7.50")}));
    // 15.00 + 7.50 = 22.50, the sum of the two group lines.
    EXPECT_EQ(texts(r, BandKind::Summary),
              (QStringList{QStringLiteral("Total:"), QStringLiteral("$22.50")}));
    EXPECT_EQ(texts(r, BandKind::PageFooter),
              (QStringList{QStringLiteral("Ledgerine 3.0"), QStringLiteral("1"),
                           QStringLiteral("https://ledgerine.example.org/")}));
    // Each group line has its dotted rule.
    int dotted = 0;
    for (const PageItem& item : r.pages[0].items)
        dotted += item.kind == PageItem::Kind::Line && item.dotted;
    EXPECT_EQ(dotted, 2);

    // The all-files variant says so in place of the file's name.
    const auto all = TrptIncomeAll().run(*source, ann, heading(), regional);
    ASSERT_NE(all, nullptr);
    all->renderAll();
    EXPECT_TRUE(texts(all->report(), BandKind::Title).contains(QStringLiteral("File: All Files")));
}

TEST_F(SummaryReportTest, CsvHoldsOneLinePerGroupAndTheTotalPdfTheHeaderInOrder) {
    const auto job = TrptMemoExpense().run(*source, checking, heading(), Regional::defaults());
    ASSERT_NE(job, nullptr);
    job->renderAll();
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("memo.csv"));
    ExportFilters::forFileName(csv)->write(job->report(), csv);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    // A table: the column titles first, once; the heading lines stay out.
    EXPECT_TRUE(content.startsWith(QStringLiteral("Memo,Amount\r\n,$1.25\r\nFood,$20.00\r\n")))
        << content.toStdString();
    // One occurrence shows that the column titles are not repeated further down the table.
    EXPECT_EQ(content.count(QStringLiteral("Amount")), 1);
    EXPECT_FALSE(content.contains(QStringLiteral("Memo Expense Report")));
    // The total's label and amount stand in cells of their own.
    EXPECT_TRUE(content.endsWith(QStringLiteral("\r\nTotal:,$21.25\r\n"))) << content.toStdString();
    EXPECT_FALSE(content.contains(QStringLiteral("Ledgerine 3.0"))); // page footers are paper

    const QString pdf = dir.filePath(QStringLiteral("memo.pdf"));
    ExportFilters::forFileName(pdf)->write(job->report(), pdf);
    // -layout keeps the text in its order on the page, which the search for one text after another
    // relies on. The group without a name prints nothing to look for, so Food is the only group
    // listed.
    expectInOrder(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                     QStringLiteral("-")}),
                  {QStringLiteral("Memo Expense Report"), QStringLiteral("User: Ann"),
                   QStringLiteral("File: Checking"), QStringLiteral("Date Range: 3/1/2024 to 3/31/2024"),
                   QStringLiteral("Memo"), QStringLiteral("Amount"), QStringLiteral("Food"),
                   QStringLiteral("Total:"), QStringLiteral("$21.25"),
                   QStringLiteral("Ledgerine 3.0")});
}
