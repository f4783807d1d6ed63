#pragma once

#include "printing/report/RenderedPage.h"

#include <functional>
#include <vector>

class PagedReport;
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

// The same for a laid-out report, each page made as it goes out. progress
// hears each sheet (done of total); when it returns false the print stops and
// the sheets drawn so far go out (a print job cannot be taken back once the
// printer has it). Returns false when stopped.
bool print(QPagedPaintDevice& device, PagedReport& pages, const std::vector<int>& order,
           const std::function<bool(int done, int total)>& progress);

} // namespace ReportPrinting
