#include "printing/report/ReportPrinting.h"

#include "printing/report/ReportError.h"
#include "printing/report/ReportPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace ReportPrinting {

std::vector<int> pageOrder(int pageCount, int from, int to, int copies, bool collate) {
    from = qMax(1, from);
    to = qMin(pageCount, to);
    copies = qMax(1, copies);
    std::vector<int> order;
    if (from > to)
        return order;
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

void print(QPagedPaintDevice& device, const RenderedReport& report, const std::vector<int>& order) {
    if (order.empty())
        return;
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The printer cannot be opened for \"%1\".")
                              .arg(report.title));
    ReportPainter pagePainter;
    const double unitsPerMm = ReportPainter::unitsPerMm(device);
    bool first = true;
    for (const int index : order) {
        if (!first && !device.newPage()) {
            painter.end();
            throw ReportError(QStringLiteral("The printer refused a new page."));
        }
        first = false;
        pagePainter.drawPage(painter, report.pages[size_t(index)], unitsPerMm);
    }
    painter.end();
}

} // namespace ReportPrinting
