/*
 * Checks the print offset of a check template and the alignment page used to find it. The offset
 * travels inside the template's JSON: withOffset writes it, offset reads it, and a rendered job
 * shows it as a shift of each item. The alignment page is examined item by item, and the order of
 * its items matters, because later ones are painted over earlier ones.
 */
#include "printing/checks/CheckAlignment.h"
#include "printing/checks/CheckPrinting.h"
#include "printing/checks/StockCheckTemplates.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportTemplate.h"

#include <gtest/gtest.h>

namespace {

ReportDescription business() {
    return StockCheckTemplates::all().front().description;
}

// One row for each field the business template shows.
ReportRows rowsOf(int count) {
    // The values in each appended row have to follow the order of the field names given here.
    ReportRows rows({QStringLiteral("TransDate"), QStringLiteral("Payee"), QStringLiteral("Memo"),
                     QStringLiteral("AmountInWords"), QStringLiteral("AmountInCurrency")});
    for (int i = 0; i < count; ++i)
        rows.append({QDate(2024, 2, 1), QStringLiteral("Payee %1").arg(i), QStringLiteral("Memo"),
                     QStringLiteral("Words"), QStringLiteral("$1.00")});
    return rows;
}

std::vector<PageItem> rendered(const ReportDescription& d) {
    ReportJob job(d, rowsOf(4), Regional::defaults());
    // Renders all pages first, since the loop below reads the finished report and joins the items
    // in page order.
    job.renderAll();
    std::vector<PageItem> items;
    for (const RenderedPage& p : job.report().pages)
        items.insert(items.end(), p.items.begin(), p.items.end());
    return items;
}

} // namespace

TEST(CheckAlignmentTest, OffsetIsStoredOnlyWhenSetAndMovesEveryPrintedItemByExactlyThatMuch) {
    const QByteArray plain = ReportTemplate::toJson(business());
    EXPECT_FALSE(plain.contains("offset"));
    EXPECT_EQ(CheckAlignment::withOffset(plain, {}), plain); // the very same bytes
    EXPECT_EQ(CheckAlignment::offset(plain), CheckAlignment::Offset());

    const QByteArray moved = CheckAlignment::withOffset(plain, {2.5, -1.5});
    EXPECT_TRUE(moved.contains("\"offset\""));
    EXPECT_EQ(CheckAlignment::offset(moved), (CheckAlignment::Offset{2.5, -1.5}));
    // Going back to a zero offset removes the entry from the JSON, so the template returns to its
    // original bytes.
    EXPECT_EQ(CheckAlignment::withOffset(moved, {}), plain);

    const std::vector<PageItem> before = rendered(ReportTemplate::fromJson(plain));
    const std::vector<PageItem> after = rendered(ReportTemplate::fromJson(moved));
    // Four checks with five fields each make 20 items. Four is one more than a sheet holds, so the
    // offset is tested on a second page too.
    ASSERT_EQ(before.size(), 20u); // four checks over two sheets
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].rect, before[i].rect.translated(2.5, -1.5)) << i;
        EXPECT_EQ(after[i].text, before[i].text);
    }
}

TEST(CheckAlignmentTest, AlignmentPageHasAMillimetreGridAndEveryCheckOfTheSheetWithSampleText) {
    TNumWords words(Regional::defaults());
    ReportDescription t = ReportTemplate::fromJson(ReportTemplate::toJson(business())); // as stored
    // Unequal values with opposite signs, so that swapping the axes or losing a sign would show.
    t.page.offsetX = 3;
    t.page.offsetY = -2;
    const auto job = CheckAlignment::run(ReportTemplate::toJson(t), QStringLiteral("Business"),
                                         Regional::defaults(), words);
    ASSERT_EQ(job->pageCount(), 1);
    const RenderedPage& page = job->report().pages[0];
    EXPECT_EQ(page.size, t.page.size());

    // 0 to 215 mm across and 0 to 279 mm down, one line each, from the
    // sheet's corner whatever the offset.
    int vertical = 0, horizontal = 0;
    QStringList texts;
    std::vector<QRectF> frames;
    std::vector<size_t> grounds;
    size_t lastLine = 0, noteAt = 0;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const PageItem& item = page.items[i];
        if (item.kind == PageItem::Kind::Line)
            lastLine = i;
        // The box kinds are told apart by dotted alone: dotted boxes frame the fields, and an
        // undotted one is the ground behind the explanation.
        if (item.kind == PageItem::Kind::Box && !item.dotted)
            grounds.push_back(i);
        if (item.kind == PageItem::Kind::Text && item.text.startsWith(u"Alignment page of"))
            noteAt = i;
        if (item.kind == PageItem::Kind::Line) {
            if (item.rect.width() == 0) {
                EXPECT_EQ(item.rect.x(), vertical);
                ++vertical;
            } else {
                EXPECT_EQ(item.rect.y(), horizontal);
                ++horizontal;
            }
        } else if (item.kind == PageItem::Kind::Box) {
            if (item.dotted)
                frames.push_back(item.rect);
        } else {
            texts << item.text;
        }
    }
    EXPECT_EQ(vertical, 216);
    EXPECT_EQ(horizontal, 280);
    // The scale across ends at 215, so 270 can only belong to the scale down the sheet.
    EXPECT_TRUE(texts.contains(QStringLiteral("210")));
    EXPECT_TRUE(texts.contains(QStringLiteral("270")));

    // Three checks, each with the five fields filled and framed where they
    // print: the template's place plus the offset.
    EXPECT_EQ(texts.count(QStringLiteral("Sample Payee")), 3);
    EXPECT_EQ(texts.count(QStringLiteral("$1,234.56")), 3);
    EXPECT_EQ(texts.count(QStringLiteral("12/31/2026")), 3);
    const QString spelled = QStringLiteral("One Thousand, Two Hundred and Thirty Four Dollars and "
                                           "Fifty Six Cents");
    const QStringList amountLines = texts.filter(spelled);
    ASSERT_EQ(amountLines.size(), 3);
    // Asterisks fill the rest of the amount line. The last check requires fewer than the full fill
    // string holds, which shows that it was cut to the width of the line.
    for (const QString& line : amountLines) {
        EXPECT_TRUE(line.startsWith(spelled + QStringLiteral("* *"))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(u'*')) << line.toStdString();
        EXPECT_LT(line.size(), spelled.size() + CheckPrinting::asteriskFill().size());
    }

    // The explanation: black on a white ground laid over the grid.
    ASSERT_EQ(grounds.size(), 1u);
    const PageItem& ground = page.items[grounds[0]];
    const PageItem& note = page.items[noteAt];
    // The ground comes after the last grid line so that it covers the grid, and the note after the
    // ground so that it stays visible. noteAt remains 0 if no note was found, which fails here as
    // well.
    EXPECT_GT(grounds[0], lastLine);
    EXPECT_GT(noteAt, grounds[0]);
    EXPECT_TRUE(ground.filled);
    EXPECT_EQ(ground.fillColor, 0xFFFFFFu);
    EXPECT_TRUE(ground.rect.contains(note.rect));
    EXPECT_EQ(note.color, 0x000000u);
    // Three checks with five fields each. The frames run check by check in the order of the
    // template's elements, so the payee, element 1, is frame 1 on the first check and frame 5 + 1
    // = 6 on the second, one pitchY further down.
    ASSERT_EQ(frames.size(), 15u);
    const QRectF payee = t.bands[0].elements[1].rect;
    EXPECT_EQ(frames[1], payee.translated(3, -2));
    EXPECT_EQ(frames[6], payee.translated(3, -2 + t.labels.pitchY));
}
