#pragma once

#include "platform/Regional.h"
#include "printing/report/RenderedPage.h"
#include "printing/report/ReportDescription.h"
#include "printing/report/ReportExpression.h"
#include "printing/report/ReportRows.h"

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
// use PAGECOUNT() are filled in once the last page exists, or at once when the
// count is known beforehand (setPageCount).
//
// A report of many pages need not be held: nextPage without a page only lays
// the page out, and where a page starts (cursor) can be noted and gone back
// to, so that any page can be rendered again on its own.
class ReportRenderer {
public:
    struct PreparedBand;
    using Scope = std::vector<TotalAccumulator>;

    // A band instance waiting for its place. Group footers carry their
    // group's totals as they stood when the group ended.
    struct Pending {
        const PreparedBand* band = nullptr;
        size_t row = 0;
        std::shared_ptr<const Scope> totals; // null: the report's running totals
    };

    // Where the next page starts: the rows, the bands waiting for room, the
    // totals so far and the page number. Small; independent of the pages. A
    // cursor is good only for the renderer that made it.
    struct Cursor {
        // Where the rows are.
        size_t nextRow = 0;
        bool rowsDone = false;
        bool summaryQueued = false;
        std::vector<Pending> pending; // few: the bands of one row at most
        std::vector<QString> currentKeys;
        size_t lastRow = 0;
        Scope reportTotals;
        std::vector<Scope> groupTotals;

        // Where the pages are.
        int pageNumber = 0;
        int labelSlot = 0;
        std::vector<int> bandCounters;
        bool finished = false;
    };

    // Throws ReportError when a formula cannot be read or a field element
    // names a column the rows do not have.
    ReportRenderer(const ReportDescription& description, const ReportRows& rows,
                   const Regional& regional);
    ~ReportRenderer();

    // Appends the next page to report; false when every page is there. The
    // report's title and printer settings are set on the first call.
    bool renderNextPage(RenderedReport& report);
    // Renders the next page into page, or with no page only works out what it
    // holds; false when every page is done. Texts that show the page count
    // show the count given to setPageCount, else the page's own number.
    bool nextPage(RenderedPage* page);
    bool finished() const;
    // The report's title and printer settings, without pages.
    RenderedReport header() const;

    void setPageCount(int count) { knownPageCount_ = count; }
    Cursor cursor() const;
    void moveTo(const Cursor& cursor);

private:
    struct Prepared;
    struct Deferred;
    class Context;

    const PreparedBand* prepared(BandKind kind, int group = 0) const;
    bool ensurePending();
    void addRowToTotals(size_t row);
    void place(RenderedPage* page, const PreparedBand& band, QPointF origin, size_t row,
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

    Cursor at_;
    int knownPageCount_ = 0;
    // While pages are collected into a report: texts that wait for the count.
    bool deferPageCount_ = false;
    std::vector<Deferred> deferred_;
};
