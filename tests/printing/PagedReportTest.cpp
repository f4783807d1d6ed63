#include "ReportBuilders.h"

#include "printing/report/PagedReport.h"
#include "printing/report/ReportJob.h"
#include "printing/report/exporters/ExportCancelled.h"
#include "printing/report/exporters/ExportFilters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>

using namespace ReportBuilders;

namespace {

// What a page shows, item by item: enough to tell two renderings apart.
QStringList shown(const RenderedPage& page) {
    QStringList out;
    for (const PageItem& item : page.items)
        out << QStringLiteral("%1|%2|%3,%4|%5")
                   .arg(int(item.band))
                   .arg(item.text)
                   .arg(item.rect.left())
                   .arg(item.rect.top())
                   .arg(item.bandIndex);
    return out;
}

// The list report grouped by payee, each group's footer with its total and
// the page count, so that footers carry both group totals and PAGECOUNT().
ReportDescription groupedReport() {
    ReportDescription d = listReport();
    d.groups.push_back({QStringLiteral("Payee"), QStringLiteral("Payee")});
    d.bands.push_back(band(BandKind::GroupHeader, 10, {field(QStringLiteral("Payee"), 0)}));
    d.bands.push_back(
        band(BandKind::GroupFooter, 10,
             {expression(QStringLiteral("MONEY(SUM(Amount)) + ' of ' + PAGECOUNT()"), 40)}));
    return d;
}

ReportRows payeeRows(int count) {
    ReportRows rows({QStringLiteral("Name"), QStringLiteral("Payee"), QStringLiteral("Amount")});
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("Row %1").arg(i), QStringLiteral("Payee %1").arg(i / 13),
                     Money::fromUnits(i)});
    return rows;
}

ReportDescription labelReport() {
    ReportDescription d;
    d.page.paper = QSizeF(100, 100);
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 0;
    d.labels = {true, 2, 3, 50, 30, 4};
    d.bands.push_back(band(BandKind::Detail, 30, {field(QStringLiteral("Name"), 5)}));
    d.bands.push_back(band(BandKind::PageFooter, 10,
                           {expression(QStringLiteral("PAGE() + '/' + PAGECOUNT()"), 0)}));
    return d;
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

} // namespace

// Pages made one at a time, in order or not, show what the held pages show,
// page count included.
TEST(PagedReport, PagesMatchTheHeldReportInAnyOrder) {
    const struct {
        const char* name;
        ReportDescription description;
        ReportRows rows;
    } cases[] = {
        {"list", listReport(), listRows(100)},
        {"groups", groupedReport(), payeeRows(150)},
        {"labels", labelReport(), listRows(23)},
        {"no rows", listReport(), listRows(0)},
    };
    for (const auto& c : cases) {
        ReportJob held(c.description, c.rows, Regional::defaults());
        held.renderAll();
        const auto& expected = held.report().pages;

        PagedReport paged(c.description, c.rows, Regional::defaults());
        ASSERT_TRUE(paged.layOutAll());
        ASSERT_EQ(size_t(paged.pageCount()), expected.size()) << c.name;
        EXPECT_EQ(paged.header().title, held.report().title) << c.name;
        std::vector<int> order;
        for (int i = 0; i < paged.pageCount(); ++i)
            order.push_back(i);
        for (int i = paged.pageCount(); i-- > 0;)
            order.push_back(i);
        for (const int i : {2, 0, 3, 1})
            if (i < paged.pageCount())
                order.push_back(i);
        for (const int i : order) {
            const RenderedPage& page = paged.page(i);
            EXPECT_EQ(page.size, expected[size_t(i)].size) << c.name << " page " << i;
            EXPECT_EQ(shown(page), shown(expected[size_t(i)])) << c.name << " page " << i;
        }
    }
}

// A page shown before the layout is through shows its own number as the count;
// once through, the same page shows the real count.
TEST(PagedReport, PageCountTextsTurnRightWhenTheLayoutIsThrough) {
    const ReportDescription d = listReport();
    const ReportRows rows = listRows(2000);
    PagedReport paged(d, rows, Regional::defaults());
    EXPECT_EQ(paged.layOutFor(0), 1);
    EXPECT_FALSE(paged.laidOut());
    const auto footer = [&](int index) {
        for (const PageItem& item : paged.page(index).items)
            if (item.band == BandKind::PageFooter)
                return item.text;
        return QString();
    };
    EXPECT_EQ(footer(0), QStringLiteral("Page 1 of 1"));
    paged.layOutAll();
    EXPECT_EQ(paged.pageCount(), 251);
    EXPECT_EQ(footer(0), QStringLiteral("Page 1 of 251"));
    EXPECT_EQ(footer(250), QStringLiteral("Page 251 of 251"));
}

// The layout pass can be stopped and goes on where it stopped.
TEST(PagedReport, LayoutPassStopsWhenToldAndGoesOn) {
    const ReportDescription d = listReport();
    const ReportRows rows = listRows(2000);
    PagedReport paged(d, rows, Regional::defaults());
    int heard = 0;
    EXPECT_FALSE(paged.layOutAll([&](int pages) {
        heard = pages;
        return false;
    }));
    EXPECT_GT(heard, 0);
    EXPECT_LT(heard, 251);
    EXPECT_EQ(paged.pageCount(), heard);
    EXPECT_TRUE(paged.layOutAll());
    EXPECT_EQ(paged.pageCount(), 251);
}

// Writing a long report to PDF, or paging through it as the preview does,
// holds no more than a few pages: the heap does not grow with the pages gone
// through, while holding the same pages does.
TEST(PagedReport, GoingThroughALongReportDoesNotHoldThePages) {
    QTemporaryDir dir;
    const ReportDescription d = listReport();
    const ReportRows rows = listRows(4000); // 501 pages
    PagedReport paged(d, rows, Regional::defaults());
    ASSERT_TRUE(paged.layOutAll());
    ASSERT_EQ(paged.pageCount(), 501);

    // Heap in use once 20 pages are through (set-up done) and the most after.
    struct Watch {
        size_t atStart = 0;
        size_t most = 0;
        int seen = 0;
        void page(int done) {
            seen = done;
            if (done == 20)
                atStart = heapInUse();
            if (done > 20)
                most = std::max(most, heapInUse());
        }
    };
    Watch pdf;
    ExportFilters::forFileName(QStringLiteral("x.pdf"))
        ->writePages(paged, dir.filePath(QStringLiteral("long.pdf")), [&](int done, int) {
            pdf.page(done);
            return true;
        });
    Watch preview;
    for (int i = 0; i < paged.pageCount(); ++i) {
        EXPECT_FALSE(paged.page(i).items.empty());
        preview.page(i + 1);
    }

    const size_t before = heapInUse();
    ReportJob held(d, rows, Regional::defaults());
    held.renderAll();
    const size_t heldGrowth = heapInUse() - before;
    if (pdf.atStart == 0 || heldGrowth == 0)
        GTEST_SKIP() << "the heap in use cannot be read here";
    // 480 held pages take well over a megabyte.
    ASSERT_GT(heldGrowth, size_t(2) << 20);
    for (const auto& [name, watch] : {std::pair{"pdf", pdf}, std::pair{"preview", preview}}) {
        EXPECT_EQ(watch.seen, 501) << name;
        EXPECT_LT(watch.most - watch.atStart, heldGrowth / 10) << name;
    }
}

// A cancelled export leaves neither a file under the chosen name (nor changes
// the one there) nor a temporary file beside it.
TEST(PagedReport, CancelledPdfExportLeavesNoFile) {
    const ReportDescription d = listReport();
    const ReportRows rows = listRows(400);
    PagedReport paged(d, rows, Regional::defaults());
    ASSERT_TRUE(paged.layOutAll());
    for (const bool existed : {false, true}) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("report.pdf"));
        if (existed) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("before");
        }
        int asked = 0;
        EXPECT_THROW(ExportFilters::forFileName(target)->writePages(paged, target,
                                                                    [&](int done, int) {
                                                                        asked = done;
                                                                        return done < 3;
                                                                    }),
                     ExportCancelled);
        EXPECT_EQ(asked, 3);
        const QStringList left =
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, existed ? QStringList{QStringLiteral("report.pdf")} : QStringList{})
            << left.join(u' ').toStdString();
        if (existed) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("before"));
        }
    }
}
