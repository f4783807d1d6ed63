/*
 * Computes where bands and label cells fall on a sheet. bandRects sorts the bands by flowRank and
 * stacks them from the top of the printable area, while page footers are set against its bottom.
 * labelCells repeats a first cell over the label grid.
 */
#include "printing/report/BandLayout.h"

#include <algorithm>

namespace BandLayout {

namespace {

// The order bands follow down a page; group footers close the innermost
// group first.
int flowRank(const ReportBand& b) {
    switch (b.kind) {
    case BandKind::Title:
        return 0;
    case BandKind::PageHeader:
        return 1;
    case BandKind::ColumnHeader:
        return 2;
    case BandKind::GroupHeader:
        // With groups 0 and 1 the headers rank 100 and 101 and the footers 2000 and 1999, so group
        // 1 opens last and closes first. Group numbers must stay below 900 to keep headers ahead
        // of the detail.
        return 100 + b.group;
    case BandKind::Detail:
        return 1000;
    case BandKind::GroupFooter:
        return 2000 - b.group;
    case BandKind::Summary:
        return 3000;
    case BandKind::PageFooter:
        return 4000;
    }
    return 0;
}

bool labelMode(const ReportDescription& d) {
    return d.labels.enabled && d.labels.perSheet() > 0;
}

} // namespace

std::vector<QRectF> bandRects(const ReportDescription& d) {
    const QRectF area = d.page.printable();
    // Indices are sorted, not bands, so each rectangle can be stored at its band's own place. The
    // stable sort leaves bands of equal rank in the order of the description.
    std::vector<size_t> order(d.bands.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return flowRank(d.bands[a]) < flowRank(d.bands[b]);
    });
    std::vector<QRectF> rects(d.bands.size());
    double y = area.top();
    for (size_t i : order) {
        const ReportBand& b = d.bands[i];
        if (b.kind == BandKind::PageFooter) {
            // Leaves y alone, as the footer takes no room in the stack.
            rects[i] = QRectF(area.left(), area.bottom() - b.height, area.width(), b.height);
            continue;
        }
        double width = area.width();
        // With several label columns the detail band covers one cell, not the full width.
        if (b.kind == BandKind::Detail && labelMode(d) && d.labels.columns > 1 &&
            d.labels.pitchX > 0)
            width = qMin(width, d.labels.pitchX);
        rects[i] = QRectF(area.left(), y, width, b.height);
        // On a label sheet the cells take the rows of the sheet.
        y += b.kind == BandKind::Detail && labelMode(d)
                 ? qMax(b.height, d.labels.pitchY * (d.labels.rows - 1) + b.height)
                 : b.height;
    }
    return rects;
}

std::vector<QPointF> labelCells(const ReportDescription& d, QPointF firstCell) {
    if (!labelMode(d))
        return {firstCell};
    std::vector<QPointF> cells;
    // Slots run along each row, then down. With 3 columns, slot 4 lies one pitchX right of the
    // first cell and one pitchY below it.
    for (int slot = 0; slot < d.labels.perSheet(); ++slot)
        cells.push_back(firstCell + QPointF((slot % d.labels.columns) * d.labels.pitchX,
                                            (slot / d.labels.columns) * d.labels.pitchY));
    return cells;
}

} // namespace BandLayout
