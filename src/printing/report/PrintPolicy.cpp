/*
 * Derives a printer set-up from a rendered report and turns the print dialog's answer into a range
 * of pages. The range, the number of copies and collation then go to ReportPrinting::pageOrder,
 * which produces the list.
 */
#include "printing/report/PrintPolicy.h"

#include "printing/report/ReportPrinting.h"

namespace PrintPolicy {

Setup setupFor(const RenderedReport& report, const QString& fallbackName) {
    return setupFor(report, report.pages.empty() ? QSizeF() : report.pages.front().size,
                    fallbackName);
}

Setup setupFor(const RenderedReport& report, const QSizeF& sheet, const QString& fallbackName) {
    Setup setup;
    if (!sheet.isEmpty()) {
        // The size is turned upright before it is matched to a paper: a 279.4 x 215.9 mm sheet is
        // looked up as 215.9 x 279.4 and marked Landscape. A square sheet counts as Portrait.
        const bool wide = sheet.width() > sheet.height();
        setup.paper = Paper{QPageSize(wide ? sheet.transposed() : sheet, QPageSize::Millimeter,
                                      QString(), QPageSize::FuzzyMatch),
                            wide ? QPageLayout::Landscape : QPageLayout::Portrait};
    }
    setup.duplex = report.duplex;
    setup.docName = report.title.isEmpty() ? fallbackName : report.title;
    return setup;
}

std::vector<int> pagesToPrint(const Choice& choice, int pageCount, int currentPage) {
    int from = choice.from;
    int to = choice.to;
    if (choice.range == Range::All || from == 0) {
        from = 1;
        to = pageCount;
    } else if (choice.range == Range::Current) {
        from = to = currentPage;
    }
    return ReportPrinting::pageOrder(pageCount, from, to, choice.copies, choice.collate);
}

} // namespace PrintPolicy
