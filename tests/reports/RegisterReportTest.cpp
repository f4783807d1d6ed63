/*
 * Exercises the checkbook register report end to end: rows go into a test database, a RegisterView
 * reads them, TrptCheckbookRegister turns the view into a job, and the job's texts, column boxes
 * and exported files are compared with expected values. The fixture's view() builds filtered and
 * sorted views, while openedView() builds plain ones, with their rows loaded or read on demand.
 * Order matters: a view gets its file and reading mode before it is filled, and renderAll() runs
 * before report() is examined. Column widths are also tested directly through columnBoxes(), which
 * accepts either rows or the extremes RegisterColumnExtremes reads.
 */
#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "app/RegisterFilter.h"
#include "data/RegisterColumnExtremes.h"
#include "data/RegisterView.h"
#include "printing/report/exporters/ExportFilters.h"
#include "printing/report/ReportPainter.h"
#include "printing/reports/ReportStyle.h"
#include "printing/reports/TrptCheckbookRegister.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Checking starts at 100.00 with four transactions, one cleared.
class RegisterReportTest : public ::testing::Test {
protected:
    // In date order the balance runs 100.00, 90.00, 140.00, 140.00, 160.00, because the voided
    // 30.00 counts for nothing. Only Acme has a clear date, so the bank figure is 100.00 + 50.00 =
    // 150.00 while the actual one is 160.00. Several tests spell these figures out, so a change to
    // a row here must be carried into them.
    void SetUp() override {
        ann = t.addUser(QStringLiteral("Ann"));
        file = t.addFile(ann, QStringLiteral("Checking"), Money::fromUnits(100));
        add(1, "Check", "Zed", 1000, true, 101, {});
        add(2, "Transfer", "Acme", 5000, false, {}, QDate(2024, 3, 5));
        add(3, "Void", "Mid", 3000, true, 102, {});
        add(4, "Transfer", "Bolt", 2000, false, {}, {});
    }

    // The day d also numbers the memo, so d = 4 gives 3/4/2024 and "m4", and a printed line can be
    // traced back to its row. A null cleared date leaves the row uncleared.
    void add(int d, const char* payType, const char* payee, int cents, bool expense,
             std::optional<int> checkNo, QDate cleared) {
        TestDatabase::Row r;
        r.date = QDate(2024, 3, d);
        r.payType = QString::fromLatin1(payType);
        r.payee = QString::fromLatin1(payee);
        r.memo = QStringLiteral("m") + QString::number(d);
        // Money's raw unit is a hundredth of a cent: 1000 cents become 100000 raw, which prints as
        // $10.00.
        r.amount = Money::fromRaw(cents * 100);
        r.expense = expense;
        r.checkNo = checkNo;
        r.cleared = cleared;
        t.addRow(file, r);
    }

    // The view as the main window holds it after the filter dialog.
    std::unique_ptr<RegisterView> view(const QString& filterValue, const QString& sort,
                                       bool onDemand = false) {
        auto v = std::make_unique<RegisterView>(t.db(), Regional::defaults());
        v->setFileId(file);
        // Both settings come before apply(), which fills the view here; no separate
        // RefreshRegister() call follows.
        v->setRowsOnDemand(onDemand);
        RegisterFilter::Entries entries;
        // An empty value adds no criterion, so every row of the file stays in the view. The text
        // "null" picks the rows without a clear date.
        if (!filterValue.isEmpty())
            entries.criteria.append(
                {RegisterFilter::Field::ClearDate, filterValue, {}, {}});
        const auto filter = RegisterFilter::build(entries, Regional::defaults());
        // This has to be an EXPECT: googletest's ASSERT macros return without a value, which does
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(filter.ok()) << filter.error.toStdString();
        RegisterFilter::apply(t.db(), *v, filter.conditions, sort);
        return v;
    }

    TestDatabase t;
    QString ann;
    QString file;
};

} // namespace

TEST_F(RegisterReportTest, PayTypeColumnShowsCheckNumbersVoidAndNames) {
    // The number shows for a check and follows the word for a void one. A transfer ignores its
    // number 7, and a check without a number shows nothing rather than the word "Check".
    const struct {
        const char* payType;
        std::optional<int> checkNo;
        const char* shown;
    } cases[] = {{"Check", 101, "101"},      {"Void", 102, "Void 102"}, {"Void", {}, "Void"},
                 {"Transfer", 7, "Transfer"}, {"", {}, ""},               {"Check", {}, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TrptCheckbookRegister::payTypeText(QString::fromLatin1(c.payType), c.checkNo),
                  QString::fromLatin1(c.shown))
            << c.payType;
}

// Columns of dates and figures are as wide as their widest text, though a
// long register is not measured text by text: whichever row holds the widest
// amount (the largest, or the most negative in brackets), the widest date or
// the widest pay type, its column fits it.
TEST(RegisterReportColumns, FitTheWidestTextWhereverItIs) {
    using V = std::vector<ReportValue>;
    // The parameter is 64 bits wide because the largest figure below, 98765432100 cents, does not
    // fit an int, and the product with 100 must not overflow either.
    auto money = [](qint64 cents) { return ReportValue(Money::fromRaw(cents * 100)); };
    const QDate day(2024, 1, 1);
    // The rows' columns: TransDate, PayTypeText, Amount, Balance, ClearDate.
    const struct {
        const char* name;
        // The widest text moves from case to case: the first row's -12,345.67, the last row's
        // 12,345,678.90, the middle row's 12/28/2024 and "Void 10234". Measuring just the first or
        // the last row would therefore fail at least one case.
        std::vector<V> rows;
    } cases[] = {
        {"most negative amount widest",
         {{day, QStringLiteral("101"), money(-1234567), money(500), ReportValue()},
          {day, QStringLiteral("102"), money(99999), money(-100), ReportValue()}}},
        {"largest amount widest, after smaller ones",
         {{day, QStringLiteral("101"), money(-100), money(-500), ReportValue()},
          {day, QStringLiteral("101"), money(12), money(500), ReportValue()},
          {day, QStringLiteral("101"), money(1234567890), money(98765432100), ReportValue()}}},
        {"two-digit month and day widest, in the middle",
         {{QDate(2024, 1, 1), QStringLiteral("Void"), money(1), money(1), QDate(2024, 2, 3)},
          {QDate(2024, 12, 28), QStringLiteral("Void 10234"), money(1), money(1),
           QDate(2024, 11, 30)},
          {QDate(2024, 3, 4), QStringLiteral("Transfer"), money(1), money(1), QDate(2024, 5, 6)}}},
    };
    const QStringList columns = {QStringLiteral("TransDate"), QStringLiteral("PayTypeText"),
                                 QStringLiteral("Amount"), QStringLiteral("Balance"),
                                 QStringLiteral("ClearDate")};
    // Runs parallel to columns, entry by entry; an empty format leaves a plain text as it is.
    // Reordering one array means reordering this one and box too.
    const char* formats[] = {"date", "", "money", "money", "date"};
    // Boxes 2 and 3 belong to the payee and the memo, whose long texts are shortened instead of
    // widening the column, so they are not compared here.
    const size_t box[] = {0, 1, 4, 5, 6}; // each column's box among the seven
    const Regional regional = Regional::defaults();
    const ItemFont font = ReportStyle::font(ReportStyle::dataPoints);
    for (const auto& c : cases) {
        ReportRows rows(columns);
        for (const V& r : c.rows)
            rows.append(r);
        const std::vector<QRectF> boxes = TrptCheckbookRegister::columnBoxes(rows, regional);
        for (qsizetype col = 0; col < columns.size(); ++col) {
            // The reference width comes from measuring each text of the column, the slow way that
            // columnBoxes() is compared against.
            double widest = 0;
            for (const V& r : c.rows) {
                const QString text = ReportValues::toText(r[size_t(col)],
                                                          QString::fromLatin1(formats[col]), regional);
                widest = std::max(widest, ReportPainter::textSize(text, font, 1000, false).width());
            }
            // The width is bounded on both sides, since a column that is merely wide enough could
            // still waste room. With texts 30.0 wide the box may be 30.0 to 30.6; in a column of
            // empty clear dates the upper bound is 20.0, which leaves room for the title.
            const double width = boxes[box[col]].width();
            EXPECT_GE(width, widest) << c.name << ": " << columns[col].toStdString();
            // No wider than the title or the widest text and the room for rounding.
            EXPECT_LE(width, std::max(widest + 0.6, 20.0)) << c.name << ": " << columns[col].toStdString();
        }
    }
}

TEST_F(RegisterReportTest, FilteredPayeeSortedRegisterPrintsWholeRegisterBalances) {
    const QString byPayee = QStringLiteral("\"Payee.Payee= ASC\"");
    // Acme, the one cleared row, drops out of the lines, yet its 50.00 must still be inside the
    // balances of the rows that follow it in payee order.
    const auto filtered = view(QStringLiteral("null"), byPayee); // uncleared rows only
    const auto job = TrptCheckbookRegister::run(*filtered, QStringLiteral("Ann"),
                                                QStringLiteral("Checking"), Regional::defaults());
    ASSERT_NE(job, nullptr);
    job->renderAll();
    const RenderedReport& r = job->report();
    EXPECT_EQ(r.title, QStringLiteral("Checkbook Register Report"));

    // In payee order over the whole file: Acme +50 -> 150, Bolt +20 -> 170,
    // Mid void -> 170, Zed -10 -> 160; Acme is cleared and filtered out.
    EXPECT_EQ(texts(r, BandKind::Detail),
              (strings({"3/4/2024", "Transfer", "Bolt", "m4", "$20.00", "$170.00", "",
                           "3/3/2024", "Void 102", "Mid", "m3", "$30.00", "$170.00", "",
                           "3/1/2024", "101", "Zed", "m1", "$10.00", "$160.00", ""})));
    // The totals are the whole file's whatever the filter.
    EXPECT_EQ(texts(r, BandKind::Summary),
              (strings({"Beginning", "$100.00", "Actual", "$160.00", "Bank", "$150.00"})));

    const QStringList title = texts(r, BandKind::Title);
    // The title band also holds the seven column titles, so only its first three texts are the
    // heading.
    EXPECT_EQ(title.mid(0, 3), (strings({"Checkbook Register Report", "User: Ann",
                                             "File: Checking"})));
    // Each column title stands over its column; the last column ends at the
    // right margin (12.7 mm margins on Letter).
    const ReportDescription& d = job->description();
    const ReportBand* detail = d.band(BandKind::Detail);
    const ReportBand* head = d.band(BandKind::Title);
    ASSERT_TRUE(detail && head);
    ASSERT_EQ(detail->elements.size(), 7u);
    for (const ReportElement& e : detail->elements) {
        // A detail element's name equals the text of its column title, and that is the link
        // between the two bands. Renaming one without the other makes this search fail.
        const auto title = std::find_if(head->elements.begin(), head->elements.end(),
                                        [&](const ReportElement& t) { return t.text == e.name; });
        ASSERT_NE(title, head->elements.end()) << e.name.toStdString();
        EXPECT_DOUBLE_EQ(title->rect.left(), e.rect.left()) << e.name.toStdString();
        EXPECT_DOUBLE_EQ(title->rect.right(), e.rect.right()) << e.name.toStdString();
    }
    // Band coordinates start at the left margin, so the right edge is expected at 215.9 - 25.4 =
    // 190.5 mm and not at 203.2.
    EXPECT_NEAR(detail->elements.back().rect.right(), 215.9 - 2 * 12.7, 0.01);
}

// A register whose balances reach six digits and whose names are long: every
// figure shows whole inside its column, names end in an ellipsis, nothing
// crosses the right margin; the table exports start with the column titles
// and the workbook holds the amounts as money numbers.
TEST_F(RegisterReportTest, SixDigitBalancesShowWholeAndLongNamesEndInAnEllipsis) {
    // The opening 98,900.00 plus 10,811.23 makes 109,711.23, and another 9,347.45 makes
    // 119,058.68. Both balances therefore have six digits before the point, the width this test is
    // about.
    const QString savings = t.addFile(ann, QStringLiteral("Savings"), Money::fromUnits(98'900));
    const QString longName = QStringLiteral("Northern Hemisphere Consolidated Utilities Cooperative");
    TestDatabase::Row r;
    r.payType = QStringLiteral("Transfer");
    r.date = QDate(2026, 12, 10);
    r.payee = longName;
    r.memo = QStringLiteral("Quarterly settlement of every outstanding account balance");
    r.amount = Money::fromRaw(10'811'2300);
    r.expense = false;
    r.cleared = QDate(2026, 12, 28);
    t.addRow(savings, r);
    // The same row object is reused, so the second row keeps the pay type, the income flag and the
    // clear date. With both rows cleared, the bank total equals the last balance, 119,058.68.
    r.date = QDate(2026, 12, 11);
    r.payee = QStringLiteral("Bank");
    r.memo = QString();
    r.amount = Money::fromRaw(9347'4500);
    t.addRow(savings, r);

    auto v = std::make_unique<RegisterView>(t.db(), Regional::defaults());
    v->setFileId(savings);
    // No filter is applied in this test, so the view has to be filled explicitly before the report
    // reads it.
    v->RefreshRegister();
    const auto job = TrptCheckbookRegister::run(*v, QStringLiteral("Ann"),
                                                QStringLiteral("Savings"), Regional::defaults());
    ASSERT_NE(job, nullptr);
    job->renderAll();
    // Each row yields seven texts, empty ones included, so positions 4 and 5 are the first row's
    // amount and balance.
    EXPECT_EQ(texts(job->report(), BandKind::Detail).mid(4, 2),
              (strings({"$10,811.23", "$109,711.23"})));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
    ExportFilters::forFileName(pdf)->write(job->report(), pdf);
    // With -bbox pdftotext prints each word with its page coordinates in points, which shows where
    // the text really landed rather than where the layout meant it to go.
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf,
                                                           QStringLiteral("-")});
    const double ptPerMm = 72 / 25.4;
    std::vector<std::pair<double, double>> columns; // page x of each column, points
    // Element edges are millimetres from the left margin. Adding 12.7 makes them page positions,
    // and 72 / 25.4 turns those into points: an edge at 0 lands at 36 points.
    for (const ReportElement& e : job->description().band(BandKind::Detail)->elements)
        columns.emplace_back((12.7 + e.rect.left()) * ptPerMm, (12.7 + e.rect.right()) * ptPerMm);
    const double margin = (215.9 - 12.7) * ptPerMm;
    // The groups are the left edge, the top, the right edge and the word itself; the bottom edge
    // is matched but not captured.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    // Matches a whole money figure such as $9,347.45 or a date with a four-digit year. A figure
    // cut short with an ellipsis would not match and so would be missing from the list checked
    // below.
    const QRegularExpression figure(QStringLiteral("^\\$[\\d,]+\\.\\d\\d$|^\\d+/\\d+/\\d{4}$"));
    QStringList figures;
    bool ellipsis = false;
    // The huge start value means that, if "Beginning" is never found, no figure is taken for a
    // total and all of them are held to their columns.
    double totalsTop = 1e9; // the summary's totals are right-aligned across columns
    double labelEnd = 0, amountStart = 0; // "Beginning $98,900.00" reads as one text
    // A first pass finds the top of the summary, because the second pass must already know it to
    // tell a total from a detail figure.
    for (auto m = word.globalMatch(bbox); m.hasNext();) {
        const auto w = m.next();
        if (w.captured(4) == QStringLiteral("Beginning")) {
            totalsTop = w.captured(2).toDouble();
            labelEnd = w.captured(3).toDouble();
        } else if (w.captured(4) == QStringLiteral("$98,900.00")) {
            amountStart = w.captured(1).toDouble();
        }
    }
    EXPECT_NEAR(amountStart - labelEnd, 2.8, 1.0) << "one blank apart";
    for (auto m = word.globalMatch(bbox); m.hasNext();) {
        const auto w = m.next();
        const double left = w.captured(1).toDouble(), right = w.captured(3).toDouble();
        const QString text = w.captured(4);
        EXPECT_LE(right, margin + 0.5) << text.toStdString();
        ellipsis |= text.endsWith(QChar(0x2026));
        if (!figure.match(text).hasMatch())
            continue;
        // Collected before the totals are skipped, so the list below covers figures from both
        // bands.
        figures << text;
        // Page y grows downwards, so anything at or below the "Beginning" line is a total and may
        // cross column borders. The half point absorbs rounding.
        if (w.captured(2).toDouble() >= totalsTop - 0.5)
            continue;
        // The middle decides which column a figure belongs to. One that sticks out a little on
        // either side is still matched to its own column and then fails the edge checks.
        const double middle = (left + right) / 2;
        for (const auto& [from, to] : columns)
            if (middle > from && middle < to) {
                EXPECT_GE(left, from - 0.5) << text.toStdString();
                EXPECT_LE(right, to + 0.5) << text.toStdString();
            }
    }
    for (const char* f : {"$10,811.23", "$109,711.23", "$9,347.45", "$119,058.68", "12/28/2026"})
        EXPECT_TRUE(figures.contains(QString::fromLatin1(f))) << f << " in " << bbox.toStdString();
    EXPECT_TRUE(ellipsis) << "a long payee is shortened with an ellipsis";
    EXPECT_FALSE(bbox.contains(longName));

    const QString csv = dir.filePath(QStringLiteral("register.csv"));
    ExportFilters::forFileName(csv)->write(job->report(), csv);
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(csvFile.readAll());
    // The table carries the payee in full although the PDF shortens it: the ellipsis belongs to
    // the drawing and not to the data.
    EXPECT_TRUE(table.startsWith(QStringLiteral(
        "Date,Pay Type,Payee,Memo,Amount,Balance,Cleared\r\n12/10/2026,Transfer,") + longName))
        << table.toStdString();

    const QString xlsx = dir.filePath(QStringLiteral("register.xlsx"));
    ExportFilters::forFileName(xlsx)->write(job->report(), xlsx);
    // unzip -tq checks the archive's stored checksums, and -p below prints one member to standard
    // output. Both programs must be installed where the tests run.
    EXPECT_TRUE(run(QStringLiteral("unzip"), {QStringLiteral("-tq"), xlsx})
                    .contains(QStringLiteral("No errors detected")));
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx,
                                                        QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString styles = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx,
                                                         QStringLiteral("xl/styles.xml")});
    // Heading rows 1 to 3, a blank row, titles in row 5, the lines from row 6.
    expectInOrder(sheet, strings({"<c r=\"A1\"", "<c r=\"A3\"", "<c r=\"A5\"", "<c r=\"G5\"",
                                  "<c r=\"E6\" s=\"", "<v>10811.23</v>",
                                  "<c r=\"F6\" s=\"", "<v>109711.23</v>",
                                  "<c r=\"E7\" s=\"", "<v>9347.45</v>",
                                  "<row r=\"10\"", "<t>Bank</t>", "<v>119058.68</v>"}));
    // Seven columns end at G, so a cell in H would mean a value placed outside the table.
    EXPECT_FALSE(sheet.contains(QStringLiteral("<c r=\"H")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<c r=\"A4\"")));
    // The quotes around the dollar sign appear as &quot; because the format code sits in an XML
    // attribute.
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"&quot;$&quot;#,##0.00;")))
        << styles.toStdString();
}

TEST_F(RegisterReportTest, UnfilteredDateOrderAndAnEmptyView) {
    const auto all = view({}, {});
    const auto job = TrptCheckbookRegister::run(*all, QStringLiteral("Ann"),
                                                QStringLiteral("Checking"), Regional::defaults());
    ASSERT_NE(job, nullptr);
    job->renderAll();
    const QStringList detail = texts(job->report(), BandKind::Detail);
    // Four rows of seven texts. This stops the test before the slices below could reach past the
    // end of a shorter list.
    ASSERT_EQ(detail.size(), 4 * 7);
    // The second row in date order: 100.00 - 10.00 + 50.00 = 140.00.
    EXPECT_EQ(detail.mid(7, 7), (strings({"3/2/2024", "Transfer", "Acme", "m2", "$50.00",
                                            "$140.00", "3/5/2024"})));
    // The last text is Bolt's empty clear date, so the one before it is the final balance.
    EXPECT_EQ(detail.last(2).first(), QStringLiteral("$160.00"));

    // A filter that matches nothing: no report.
    const auto none = view(QStringLiteral("01/01/1999"), {});
    EXPECT_TRUE(none->rows().empty());
    EXPECT_EQ(TrptCheckbookRegister::run(*none, {}, {}, Regional::defaults()), nullptr);
}

// The report that reads its rows from the view shows what the one with a copy
// shows, column widths included, and keeps the view while it lives; of a view
// opened on demand it reads only the rows it draws.
TEST_F(RegisterReportTest, ReportReadingTheViewMatchesTheCopiedOne) {
    // "Void 1234567" and the ten-character 11/28/2024 are wider than the other rows' texts, so
    // this row shapes the pay type and clear date columns compared below.
    add(12, "Void", "Wide", 123456789, true, 1234567, QDate(2024, 11, 28));
    const QString byPayee = QStringLiteral("\"Payee.Payee= ASC\"");
    // The view is a temporary that is gone when this statement ends, while renderAll() runs
    // afterwards, so this job has to live on its own copy of the rows.
    const auto copied =
        TrptCheckbookRegister::run(*view({}, byPayee), QStringLiteral("Ann"),
                                   QStringLiteral("Checking"), Regional::defaults());
    ASSERT_NE(copied, nullptr);
    copied->renderAll();
    for (const bool onDemand : {false, true}) {
        std::shared_ptr<const RegisterView> shared = view({}, byPayee, onDemand);
        // A weak pointer watches the view without keeping it alive. Once the shared one is moved
        // into run(), a view that has not expired must be held by the job.
        const std::weak_ptr<const RegisterView> watch = shared;
        const auto read =
            TrptCheckbookRegister::run(std::move(shared), QStringLiteral("Ann"),
                                       QStringLiteral("Checking"), Regional::defaults());
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(watch.expired());
        read->renderAll();
        // Even with all pages drawn, the on-demand view must not say that it read all its rows.
        // For the ordinary view the left operand is false and nothing is asked.
        EXPECT_FALSE(onDemand && watch.lock()->allRowsRead());
        for (const BandKind band : {BandKind::Title, BandKind::Detail, BandKind::Summary})
            EXPECT_EQ(texts(read->report(), band), texts(copied->report(), band))
                << int(band) << " on demand " << onDemand;
        const ReportBand* a = copied->description().band(BandKind::Detail);
        const ReportBand* b = read->description().band(BandKind::Detail);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->elements.size(), b->elements.size());
        for (size_t i = 0; i < a->elements.size(); ++i)
            EXPECT_EQ(a->elements[i].rect, b->elements[i].rect) << i << " on demand " << onDemand;
        // The fixture's four rows and the one added above, at seven texts each. Without this, two
        // equally empty reports would also pass.
        EXPECT_EQ(texts(read->report(), BandKind::Detail).size(), 5 * 7);
    }
}

namespace {

// One register row for the width cases; the year is set to 2024 where the row is written. The
// cents are 64 bits wide because one case uses 9876543210, and they may be negative even for
// income.
struct Line {
    int month, day;
    const char* payType; // "" for none
    qint64 cents;
    bool expense;
    std::optional<int> checkNo;
    QDate cleared;
};

// The mode has to be chosen before RefreshRegister(), since that call opens the register in
// whichever mode is set.
std::shared_ptr<RegisterView> openedView(const TestDatabase& t, const QString& file,
                                         bool onDemand) {
    auto v = std::make_shared<RegisterView>(t.db(), Regional::defaults());
    v->setFileId(file);
    v->setRowsOnDemand(onDemand);
    v->RefreshRegister();
    return v;
}

// Each box's left and right edge, to compare exactly and read.
QStringList spans(const std::vector<QRectF>& boxes) {
    // QRectF's own == compares approximately. Seventeen significant digits identify a double
    // exactly, so equal strings mean equal edges, and a failure prints readable numbers.
    QStringList out;
    for (const QRectF& b : boxes)
        out << QStringLiteral("%1-%2").arg(b.left(), 0, 'g', 17).arg(b.right(), 0, 'g', 17);
    return out;
}

} // namespace

// A view opened on demand sizes its columns from the file's extremes instead
// of its rows: whichever row holds a column's widest text, the boxes are the
// very ones its rows give.
TEST(RegisterReportExtremes, GiveTheBoxesTheRowsGive) {
    const QDate none;
    // Each case starts from an opening balance of -40.00. In the first, the balance goes to
    // -39.95, then -1,234,607.84, then -1,234,607.77, so the extreme lies in the middle row and
    // cannot be read off either end.
    const struct {
        const char* name;
        std::vector<Line> lines;
    } cases[] = {
        {"most negative amount and balance",
         {{1, 1, "Transfer", 5, false, {}, none},
          {1, 2, "Transfer", -123456789, false, {}, none},
          {1, 3, "Transfer", 7, false, {}, none}}},
        {"largest amount among small ones",
         {{2, 1, "Transfer", -300, false, {}, none},
          {2, 2, "Transfer", 9876543210, false, {}, none},
          {2, 3, "Transfer", 400, true, {}, none}}},
        {"widest check numbers, negative and long",
         {{3, 1, "Check", 100, true, 7, none},
          {3, 2, "Check", 100, true, -1234567, none},
          {3, 3, "Check", 100, true, 99999999, none},
          {3, 4, "Check", 100, true, {}, none}}},
        {"voided checks with and without numbers",
         {{4, 1, "Check", 100, true, 12, none},
          {4, 2, "Void", 100, true, 123456789, none},
          {4, 3, "Void", 100, true, {}, none},
          {4, 4, "Void", 100, false, -5, none}}},
        {"pay type names and none",
         {{5, 1, "ATM", 100, true, {}, none},
          {5, 2, "Electronic Funds Transfer", 100, true, {}, none},
          {5, 3, "", 100, true, 55, none},
          {5, 4, "Deposit", 100, false, {}, none}}},
        {"two-digit clear dates only among the cleared",
         {{1, 1, "Transfer", 100, true, {}, QDate(2024, 11, 28)},
          {1, 2, "Deposit", 100, false, {}, QDate(2024, 1, 2)},
          {1, 3, "Transfer", 100, true, {}, none},
          {1, 4, "Deposit", 100, false, {}, QDate(2024, 12, 30)}}},
        {"two-digit dates in the middle",
         {{1, 1, "Transfer", 100, true, {}, none},
          {12, 28, "Transfer", 100, true, {}, none},
          {3, 4, "Transfer", 100, true, {}, none}}},
    };
    const Regional regional = Regional::defaults();
    for (const auto& c : cases) {
        // Every case gets a database of its own, so the extremes come from that case's rows alone.
        TestDatabase t;
        const QString file = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"),
                                       Money::fromUnits(-40));
        for (const Line& l : c.lines) {
            TestDatabase::Row r;
            r.date = QDate(2024, l.month, l.day);
            r.payType = QString::fromLatin1(l.payType);
            r.amount = Money::fromRaw(l.cents * 100);
            r.expense = l.expense;
            r.checkNo = l.checkNo;
            r.cleared = l.cleared;
            t.addRow(file, r);
        }
        const auto full = openedView(t, file, false);
        const auto onDemand = openedView(t, file, true);
        const std::optional<RegisterColumnExtremes> extremes =
            RegisterColumnExtremes::read(*onDemand);
        ASSERT_TRUE(extremes.has_value()) << c.name;
        // A view whose rows are already loaded gives no extremes; its widths come from the rows
        // themselves.
        EXPECT_FALSE(RegisterColumnExtremes::read(*full).has_value()) << c.name;
        EXPECT_EQ(
            spans(TrptCheckbookRegister::columnBoxes(*extremes, regional)),
            spans(TrptCheckbookRegister::columnBoxes(TrptCheckbookRegister::rows(*full), regional)))
            << c.name;
    }
}

// Values the narrow queries cannot sum up as the rows read them leave the
// widths to the rows.
TEST(RegisterReportExtremes, LeaveOddValuesToTheRows) {
    // A text where a number belongs, a number above the 32-bit limit of 2147483647, and a blob as
    // an amount. The statements have no WHERE, which is enough because the table holds a single
    // row.
    const char* odd[] = {"UPDATE register SET CheckNo = 'twelve'",
                         "UPDATE register SET CheckNo = 3000000000",
                         "UPDATE register SET Amount = X'00'"};
    for (const char* sql : odd) {
        TestDatabase t;
        const QString file =
            t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"));
        TestDatabase::Row r;
        r.payType = QStringLiteral("Check");
        r.checkNo = 12;
        t.addRow(file, r);
        const auto onDemand = openedView(t, file, true);
        // Shows first that the untouched row does give extremes, so the missing result below can
        // only come from the changed value.
        ASSERT_TRUE(RegisterColumnExtremes::read(*onDemand).has_value()) << sql;
        t.db().exec(QString::fromLatin1(sql));
        // A new view is opened after the update so that nothing the first one read can influence
        // the answer.
        EXPECT_FALSE(RegisterColumnExtremes::read(*openedView(t, file, true)).has_value()) << sql;
    }
}
