/*
 * Works out which pages go out in which order and draws them one after another on a paged device.
 * Both print overloads hand printEach a function that fetches a page by its 0-based index, so a
 * finished report and one whose pages are made on demand share one loop.
 */
#include "printing/report/ReportPrinting.h"

#include "printing/report/PagedReport.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace ReportPrinting {

std::vector<int> pageOrder(int pageCount, int from, int to, int copies, bool collate) {
    // Out-of-range bounds are pulled in, not refused: with 5 pages, 0 to 9 becomes 1 to 5, while 7
    // to 9 becomes 7 to 5 and gives an empty order.
    from = qMax(1, from);
    to = qMin(pageCount, to);
    copies = qMax(1, copies);
    std::vector<int> order;
    if (from > to)
        return order;
    // Pages 1 to 2 in two copies go out as 0, 1, 0, 1 here and as 0, 0, 1, 1 below.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p)
                order.push_back(p - 1);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c)
                order.push_back(p - 1);
    }
    return order;
}

namespace {

// Draws the pages of order, each fetched by pageAt; stops when progress says
// so. False when stopped.
bool printEach(QPagedPaintDevice& device, const QString& title, const std::vector<int>& order,
               const std::function<const RenderedPage&(int)>& pageAt,
               const std::function<bool(int, int)>& progress) {
    // Returning before begin keeps an empty order from starting a print job.
    if (order.empty())
        return true;
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The printer cannot be opened for \"%1\".").arg(title));
    ReportPainter pagePainter;
    const double unitsPerMm = ReportPainter::unitsPerMm(device);
    const int total = int(order.size());
    for (int i = 0; i < total; ++i) {
        // begin already provides the first sheet, so a new one is asked for from the second page
        // on.
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw ReportError(QStringLiteral("The printer refused a new page."));
        }
        pagePainter.drawPage(painter, pageAt(order[size_t(i)]), unitsPerMm);
        if (progress && !progress(i + 1, total)) {
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

} // namespace

void print(QPagedPaintDevice& device, const RenderedReport& report, const std::vector<int>& order) {
    printEach(device, report.title, order,
              [&](int index) -> const RenderedPage& { return report.pages[size_t(index)]; }, {});
}

bool print(QPagedPaintDevice& device, PagedReport& pages, const std::vector<int>& order,
           const std::function<bool(int done, int total)>& progress) {
    return printEach(
        device, pages.header().title, order,
        [&](int index) -> const RenderedPage& { return pages.page(index); }, progress);
}

} // namespace ReportPrinting
