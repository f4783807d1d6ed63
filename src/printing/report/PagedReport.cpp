/*
 * Lays out a report in steps and renders single pages on request, with one renderer doing both.
 * layOut records the cursor at which each page starts, and page returns to such a cursor.
 * standing_ is the page the renderer would draw next, or negative while it stands at the end of
 * the layout.
 */
#include "printing/report/PagedReport.h"

#include <QElapsedTimer>
#include <limits>

namespace {

// How many pages the layout pass lays out between two progress reports.
constexpr int kProgressEveryPages = 64;

} // namespace

PagedReport::PagedReport(const ReportDescription& description, const ReportRows& rows,
                         const Regional& regional)
    : renderer_(description, rows, regional), header_(renderer_.header()),
      layoutEnd_(renderer_.cursor()) {}

int PagedReport::layOut(int mostPages, int milliseconds) {
    if (laidOut_)
        return 0;
    // page() has moved the renderer away; finished() and the next start must refer to the layout
    // position again.
    if (standing_ >= 0) {
        renderer_.moveTo(layoutEnd_);
        standing_ = -1;
    }
    QElapsedTimer clock;
    clock.start();
    int added = 0;
    while (!renderer_.finished() && added < mostPages) {
        starts_.push_back(renderer_.cursor());
        renderer_.nextPage(nullptr);
        ++added;
        // Checked after a page is done, so even a limit of 0 milliseconds makes progress.
        if (clock.elapsed() >= milliseconds)
            break;
    }
    if (renderer_.finished()) {
        laidOut_ = true;
        renderer_.setPageCount(pageCount());
        // Kept pages show the page count as it stood before.
        kept_.clear();
    }
    return added;
}

int PagedReport::layOutFor(int milliseconds) {
    return layOut(std::numeric_limits<int>::max(), milliseconds);
}

bool PagedReport::layOutAll(const std::function<bool(int pages)>& progress) {
    while (!laidOut_) {
        layOut(kProgressEveryPages, std::numeric_limits<int>::max());
        // For 150 pages this reports 64, 128 and 150. Stopping at the last report still returns
        // true.
        if (progress && !progress(pageCount()))
            return laidOut_;
    }
    return true;
}

// The index must belong to a page already laid out; starts_ is not range-checked. The reference
// lasts until the page leaves kept_.
const RenderedPage& PagedReport::page(int index) {
    for (const auto& [at, kept] : kept_)
        if (at == index)
            return kept;
    if (standing_ < 0)
        layoutEnd_ = renderer_.cursor();
    // Reading pages in sequence needs no move.
    if (standing_ != index)
        renderer_.moveTo(starts_[size_t(index)]);
    RenderedPage rendered;
    renderer_.nextPage(&rendered);
    standing_ = index + 1;
    if (kept_.size() >= kKeptPages)
        kept_.pop_front();
    kept_.emplace_back(index, std::move(rendered));
    return kept_.back().second;
}
