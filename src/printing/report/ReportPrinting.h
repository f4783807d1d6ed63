#pragma once

#include "printing/report/RenderedPage.h"

#include <vector>

class QPagedPaintDevice;

// Sending rendered pages to a paged device (a printer or a PDF writer).
namespace ReportPrinting {

// The pages to print, 0-based, in the order they go out: pages from..to
// (1-based, clamped to the report), each copy in turn when collated, else each
// page copies times before the next.
std::vector<int> pageOrder(int pageCount, int from, int to, int copies, bool collate);

// Draws the pages of order on device, one sheet each, the page's top left
// corner at the sheet's (the device must print the full page). Throws
// ReportError when the device cannot be drawn on.
void print(QPagedPaintDevice& device, const RenderedReport& report, const std::vector<int>& order);

} // namespace ReportPrinting
