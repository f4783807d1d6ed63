#pragma once

#include "printing/report/RenderedPage.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <optional>
#include <vector>

// What a print asks of the printer and which pages it sends, decided apart
// from the print dialog so that every printer set-up gets the same answer.
namespace PrintPolicy {

// The sheet a report prints on: paper sizes are named upright, so a wide sheet
// is upright paper turned.
struct Paper {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

struct Setup {
    // None for a report without pages: the printer keeps its paper.
    std::optional<Paper> paper;
    DuplexMode duplex = DuplexMode::None;
    QString docName;
};

// The report's own paper (its first page's sheet), duplex and document name;
// fallbackName names a report without a title.
Setup setupFor(const RenderedReport& report, const QString& fallbackName);
// The same for a report whose pages are drawn as they go out: firstSheet is
// the first page's sheet, empty when there are no pages.
Setup setupFor(const RenderedReport& report, const QSizeF& firstSheet,
               const QString& fallbackName);

// What the print dialog was answered with.
enum class Range { All, Pages, Current };
struct Choice {
    Range range = Range::All;
    int from = 0; // 0: no range was given
    int to = 0;
    int copies = 1;
    bool collate = false;
};

// The pages to print, 0-based, in the order they go out (see
// ReportPrinting::pageOrder): every page for All or for a range without a
// start, currentPage (1-based) for Current, else from..to clamped to the
// report.
std::vector<int> pagesToPrint(const Choice& choice, int pageCount, int currentPage);

} // namespace PrintPolicy
