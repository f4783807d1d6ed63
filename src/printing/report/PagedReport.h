#pragma once

#include "platform/Regional.h"
#include "printing/report/RenderedPage.h"
#include "printing/report/ReportDescription.h"
#include "printing/report/ReportRenderer.h"
#include "printing/report/ReportRows.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// A report's pages made when they are wanted instead of held all at once, so
// that a report of a million rows costs the memory of a few pages.
//
// A layout pass goes through the rows once and notes where each page starts
// (the row, the bands waiting for room, the totals so far); that is all it
// keeps. Any page is then rendered from its note. Going through the pages in
// order costs one rendering each; a few recent pages are kept for a preview
// that goes back and forth.
//
// Until the layout pass is through, texts that show the page count show the
// page's own number; afterwards the real count.
class PagedReport {
public:
    // Throws ReportError when the description does not fit the rows. Both
    // must outlive this object.
    PagedReport(const ReportDescription& description, const ReportRows& rows,
                const Regional& regional);

    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    // Lays out pages for about milliseconds (at least one page); returns how
    // many were added.
    int layOutFor(int milliseconds);
    // Lays out every page; progress, when given, hears the pages laid out so
    // far now and then and stops the pass by returning false. Returns
    // whether the pass is through.
    bool layOutAll(const std::function<bool(int pages)>& progress = {});
    bool laidOut() const { return laidOut_; }
    // The pages laid out so far (every page once laidOut()).
    int pageCount() const { return int(starts_.size()); }

    // The report's title and printer settings, without pages.
    const RenderedReport& header() const { return header_; }
    // Page index (0-based, below pageCount()). The reference holds until a
    // later call renders pages past the few that are kept. Throws ReportError.
    const RenderedPage& page(int index);

    // How many rendered pages are kept for going back and forth.
    static constexpr size_t kKeptPages = 4;

private:
    int layOut(int mostPages, int milliseconds);

    // One renderer runs the layout pass and renders pages, moved between the
    // two by its cursor.
    ReportRenderer renderer_;
    RenderedReport header_;
    std::vector<ReportRenderer::Cursor> starts_; // where each page starts
    ReportRenderer::Cursor layoutEnd_;           // where the layout pass goes on
    int standing_ = -1; // the page the renderer stands before; -1: the layout pass's end
    bool laidOut_ = false;
    std::deque<std::pair<int, RenderedPage>> kept_;
};
