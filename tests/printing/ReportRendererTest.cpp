/*
 * Runs small reports through ReportJob and checks the pages that come out: which band's items land
 * on which page, where they stand, and with what text and typed value. A typical case builds a
 * description and rows with the ReportBuilders helpers, renders them, and reads job.report(),
 * mostly through texts(). Page counts and positions follow from the sizes in listReport(), so a
 * change there moves the numbers expected here. Descriptions that cannot be read are expected to
 * fail earlier, while the job is being constructed.
 */
#include "ReportBuilders.h"

#include "printing/report/ReportError.h"
#include "printing/report/ReportJob.h"

#include <gtest/gtest.h>

using namespace ReportBuilders;

namespace {

// Keeps the order of page.items, so comparing with a string list checks the order of the fields
// too. Boxes, lines and images are skipped. A row with two text fields gives two entries: 7 detail
// rows come back as 14.
QStringList texts(const RenderedPage& page, BandKind band) {
    QStringList out;
    for (const PageItem& item : page.items)
        if (item.band == band && item.kind == PageItem::Kind::Text)
            out << item.text;
    return out;
}

} // namespace

TEST(ReportRenderer, FlowsRowsOverPagesWithFootersAndSummary) {
    ReportJob job(listReport(), listRows(20), Regional::defaults());
    job.renderAll();
    const RenderedReport& r = job.report();
    // Ends the test on a wrong count, because pages 0 to 2 are indexed below.
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.title, QStringLiteral("Sample List"));
    EXPECT_EQ(r.pages[0].size, QSizeF(150, 120));

    // Title only on the first page, the column header on each; 7 + 8 + 5 rows.
    EXPECT_EQ(texts(r.pages[0], BandKind::Title), QStringList{QStringLiteral("Sample List")});
    EXPECT_TRUE(texts(r.pages[1], BandKind::Title).isEmpty());
    for (const auto& page : r.pages)
        EXPECT_EQ(texts(page, BandKind::ColumnHeader).size(), 2);
    EXPECT_EQ(texts(r.pages[0], BandKind::Detail).size(), 14);
    EXPECT_EQ(texts(r.pages[1], BandKind::Detail).size(), 16);
    EXPECT_EQ(texts(r.pages[2], BandKind::Detail).size(), 10);
    EXPECT_EQ(texts(r.pages[2], BandKind::Detail).first(), QStringLiteral("Row 16"));

    // Page footers carry the final count; the summary the report's total.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(texts(r.pages[size_t(p)], BandKind::PageFooter),
                  QStringList{QStringLiteral("Page %1 of 3").arg(p + 1)});
    // Amounts of $1 to $20 add up to 20 * 21 / 2 = 210.
    EXPECT_EQ(texts(r.pages[2], BandKind::Summary),
              QStringList{QStringLiteral("Total:  $210.00")});

    // Detail items carry typed values and rows' positions go down the page.
    std::vector<const PageItem*> amounts;
    for (const PageItem& item : r.pages[0].items)
        if (item.band == BandKind::Detail && item.name == QStringLiteral("Amount"))
            amounts.push_back(&item);
    ASSERT_EQ(amounts.size(), 7u);
    const PageItem* first = amounts[0];
    const PageItem* second = amounts[1];
    EXPECT_EQ(first->text, QStringLiteral("$1.00"));
    EXPECT_EQ(first->value, QVariant(1.0));
    EXPECT_EQ(first->bandIndex, 0);
    EXPECT_EQ(second->bandIndex, 1);
    EXPECT_DOUBLE_EQ(first->rect.top(), 30);
    EXPECT_DOUBLE_EQ(second->rect.top(), 40);
    EXPECT_DOUBLE_EQ(first->rect.left(), 50);
}

TEST(ReportRenderer, RendersOnePageAtATime) {
    ReportJob job(listReport(), listRows(2000), Regional::defaults());
    // Even with an argument of 0 the call renders one page, which leaves most of the 2000 rows to
    // do.
    EXPECT_EQ(job.renderFor(0), 1);
    EXPECT_EQ(job.pageCount(), 1);
    EXPECT_FALSE(job.finished());
    // Until the last page exists the count is not known.
    EXPECT_EQ(texts(job.report().pages[0], BandKind::PageFooter),
              QStringList{QStringLiteral("Page 1 of 1")});
    job.renderAll();
    EXPECT_TRUE(job.finished());
    // The first page takes 7 rows and later ones 8. Adding 7 before dividing rounds up: 1993 rows
    // remain, (1993 + 7) / 8 = 250, and the first page makes it 251.
    EXPECT_EQ(job.pageCount(), 1 + (2000 - 7 + 7) / 8);
    // This page was rendered before the count was known, so its footer has to change afterwards,
    // to "Page 1 of 251".
    EXPECT_EQ(texts(job.report().pages[0], BandKind::PageFooter),
              QStringList{QStringLiteral("Page 1 of %1").arg(job.pageCount())});
}

TEST(ReportRenderer, GroupFootersSeeTheirGroupsTotals) {
    ReportDescription d = listReport();
    d.groups.push_back({QStringLiteral("Payee"), QStringLiteral("Payee")});
    d.bands.push_back(band(BandKind::GroupFooter, 10,
                           {field(QStringLiteral("Payee"), 0),
                            expression(QStringLiteral("SUM(Amount)"), 40, QStringLiteral("money")),
                            expression(QStringLiteral("COUNT()"), 80)}));
    // The columns must cover what the bands of listReport() read as well as the new group, since a
    // field missing from the rows makes the job's constructor throw.
    ReportRows rows({QStringLiteral("Name"), QStringLiteral("Payee"), QStringLiteral("Amount")});
    // Raw money counts ten-thousandths, so 100000 is $10.00. Acme comes to 10 + 5 = $15.00 over
    // two rows, acme corp to $7.50 over one.
    rows.append({QStringLiteral("a"), QStringLiteral("Acme"), Money::fromRaw(100000)});
    rows.append({QStringLiteral("b"), QStringLiteral("Acme"), Money::fromRaw(50000)});
    rows.append({QStringLiteral("c"), QStringLiteral("acme corp"), Money::fromRaw(75000)});
    ReportJob job(d, rows, Regional::defaults());
    job.renderAll();
    QStringList footers;
    for (const auto& page : job.report().pages)
        footers << texts(page, BandKind::GroupFooter);
    EXPECT_EQ(footers, (QStringList{QStringLiteral("Acme"), QStringLiteral("$15.00"),
                                    QStringLiteral("2"), QStringLiteral("acme corp"),
                                    QStringLiteral("$7.50"), QStringLiteral("1")}));
    // Closing a group must not reset the report's own total: 15.00 + 7.50 = 22.50.
    EXPECT_EQ(texts(job.report().pages.back(), BandKind::Summary),
              QStringList{QStringLiteral("Total:  $22.50")});
}

TEST(ReportRenderer, ReportWithoutRowsIsOnePageWithTitleAndSummary) {
    ReportJob job(listReport(), listRows(0), Regional::defaults());
    job.renderAll();
    ASSERT_EQ(job.pageCount(), 1);
    const RenderedPage& page = job.report().pages[0];
    EXPECT_EQ(texts(page, BandKind::Title).size(), 1);
    EXPECT_TRUE(texts(page, BandKind::Detail).isEmpty());
    // A sum over no rows shows as nothing, not as $0.00, so only the label and its two spaces
    // remain.
    EXPECT_EQ(texts(page, BandKind::Summary), QStringList{QStringLiteral("Total:  ")});
}

TEST(ReportRenderer, LabelsFillCellsFromTheFirstLabelOn) {
    ReportDescription d;
    d.page.paper = QSizeF(100, 100);
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 0;
    // Two columns by three rows of 50 x 30 cells, starting at cell 4. Without margins the cell
    // corners fall on multiples of 50 and 30.
    d.labels = {true, 2, 3, 50, 30, 4};
    d.bands.push_back(band(BandKind::Detail, 30, {field(QStringLiteral("Name"), 5)}));
    ReportJob job(d, listRows(5), Regional::defaults());
    job.renderAll();
    // Cells 4..6 of the first sheet, then 1..2 of the second.
    ASSERT_EQ(job.pageCount(), 2);
    std::vector<std::pair<QString, QPointF>> seen;
    for (const auto& page : job.report().pages)
        for (const PageItem& item : page.items)
            seen.emplace_back(item.text, item.rect.topLeft());
    // Cells fill across, then down. Cell 4 is the right one in the second row, at (50, 30), and
    // the field's offset of 5 gives (55, 30). Row 4 lands in cell 1 of the next sheet, as the
    // starting cell counts for the first sheet only.
    const std::vector<std::pair<QString, QPointF>> expected{
        {QStringLiteral("Row 1"), {55, 30}}, {QStringLiteral("Row 2"), {5, 60}},
        {QStringLiteral("Row 3"), {55, 60}}, {QStringLiteral("Row 4"), {5, 0}},
        {QStringLiteral("Row 5"), {55, 0}}};
    EXPECT_EQ(seen, expected);
}

TEST(ReportRenderer, RefusesFieldsAndFormulasItCannotRead) {
    const struct {
        ReportElement element;
        const char* message;
    } cases[] = {
        {field(QStringLiteral("Missing"), 0), "field \"Missing\""},
        {expression(QStringLiteral("SUM(Amount"), 0), "\")\" expected"},
        {expression(QStringLiteral("NOSUCH(1)"), 0), "unknown function NOSUCH"},
    };
    for (const auto& c : cases) {
        ReportDescription d = listReport();
        d.bands.push_back(band(BandKind::Summary, 5, {c.element}));
        try {
            // The constructor itself must throw: renderAll() is not called, so the error comes
            // before there is a page.
            ReportJob job(d, listRows(1), Regional::defaults());
            ADD_FAILURE() << c.message;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
    }
}

TEST(ReportExpression, EvaluatesFormulas) {
    ReportDescription d;
    d.page.paper = QSizeF(200, 100);
    ReportRows rows({QStringLiteral("Amount"), QStringLiteral("Expense"), QStringLiteral("Day")});
    // This amount is 1.2345. The money format shows two places and puts negatives in parentheses;
    // the plain product 2.469 shows as 2.47.
    rows.append({Money::fromRaw(12345), true, QDate(2024, 3, 5)});
    const struct {
        const char* formula;
        const char* format;
        const char* shown;
    } cases[] = {
        {"IF(Expense, -Amount, Amount)", "money", "($1.23)"},
        {"Amount * 2", "", "2.47"},
        {"1 + 2 * 3 = 7 AND NOT FALSE", "", "True"},
        {"'It''s ' + UPPER(\"ok\")", "", "It's OK"},
        {"DATETEXT(Day)", "", "3/5/2024"},
        {"Day", "", "3/5/2024"},
        {"7 / 2", "", "3.5"},
        {"TITLE() + '|' + STR(PAGE())", "", "T|1"},
    };
    d.title = QStringLiteral("T");
    for (const auto& c : cases) {
        ReportElement e = expression(QString::fromUtf8(c.formula), 0, QString::fromUtf8(c.format));
        // Replaces the whole band list on each pass, so items[0] below belongs to the current
        // formula.
        d.bands = {band(BandKind::Detail, 5, {e})};
        ReportJob job(d, rows, Regional::defaults());
        job.renderAll();
        EXPECT_EQ(job.report().pages[0].items[0].text, QString::fromUtf8(c.shown)) << c.formula;
    }
}
