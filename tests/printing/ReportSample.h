#pragma once

#include "printing/report/RenderedPage.h"

// A small hand-built rendered report for the painter and the export filters:
// three A4 pages with a title (framed, filled), a logo, column headers under a
// rule, detail lines with a date, a payee and an amount, a total in the
// summary and "Page N of 3" in each page footer.
namespace reportsample {

struct Line {
    const char* date; // yyyy-mm-dd
    const char* payee;
    double amount;
};

// The detail lines, in report order (some payees need quoting or escaping).
const std::vector<Line>& lines();
constexpr int linesPerPage = 4;

RenderedReport report();

PageItem text(const QRectF& rect, const QString& text, BandKind band, int bandIndex,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace reportsample
