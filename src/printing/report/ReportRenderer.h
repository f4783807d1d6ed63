#pragma once

#include "platform/Regional.h"
#include "printing/report/RenderedPage.h"
#include "printing/report/ReportDescription.h"
#include "printing/report/ReportExpression.h"
#include "printing/report/ReportRows.h"

#include <deque>
#include <memory>
#include <vector>

// Turns a description and its rows into pages, one page per call, so that a
// preview can show the first page while later ones are still being laid out.
//
// Bands are stacked down the printable area: the title on the first page, the
// page header and the column header on every page, then group headers, detail
// lines, group footers and the summary as the rows go by, and the page footer
// at the bottom of every page. A band that does not fit goes to the next page.
// With a label layout each detail line takes the next cell of the sheet.
//
// Group footers see their group's totals, the summary the report's. Texts that
// use PAGECOUNT() are filled in once the last page exists.
class ReportRenderer {
public:
    // Throws ReportError when a formula cannot be read or a field element
    // names a column the rows do not have.
    ReportRenderer(const ReportDescription& description, const ReportRows& rows,
                   const Regional& regional);
    ~ReportRenderer();

    // Appends the next page to report; false when every page is there. The
    // report's title and printer settings are set on the first call.
    bool renderNextPage(RenderedReport& report);
    bool finished() const { return finished_; }

private:
    struct Prepared;
    struct PreparedBand;
    struct Pending;
    struct Deferred;
    class Context;
    using Scope = std::vector<TotalAccumulator>;

    const PreparedBand* prepared(BandKind kind, int group = 0) const;
    bool ensurePending();
    void addRowToTotals(size_t row);
    void place(RenderedReport& report, const PreparedBand& band, QPointF origin, size_t row,
               const Scope& scope);
    // A field in the "micr" format: its value drawn as the bank line in the
    // item's rectangle. Throws ReportError for a character without a form.
    void placeMicr(RenderedPage& page, const PageItem& band, const ReportValue& value);
    QString groupKeyText(size_t group, size_t row) const;

    const ReportDescription& description_;
    const ReportRows& rows_;
    Regional regional_;
    QPointF offset_; // the page's printer alignment, added to every item
    std::vector<ReportExpression::TotalSpec> totals_;
    std::vector<std::unique_ptr<PreparedBand>> bands_;
    std::vector<ReportExpression> groupKeys_;

    // Where the rows are.
    size_t nextRow_ = 0;
    bool rowsDone_ = false;
    bool summaryQueued_ = false;
    std::deque<Pending> pending_;
    std::vector<QString> currentKeys_;
    size_t lastRow_ = 0;
    Scope reportTotals_;
    std::vector<Scope> groupTotals_;

    // Where the pages are.
    int pageNumber_ = 0;
    int labelSlot_ = 0;
    std::vector<int> bandCounters_;
    std::vector<Deferred> deferred_;
    bool finished_ = false;
};
