/*
 * Loads a report's rows, then renders pages into report_, in timed slices or all at once, or hands
 * out a PagedReport built on demand.
 */
#include "printing/report/ReportJob.h"

#include <QElapsedTimer>

// The renderer takes the members, as the parameters are already moved from; description_ and rows_
// must stay declared before renderer_.
ReportJob::ReportJob(ReportDescription description, ReportRows rows, const Regional& regional)
    : description_(std::move(description)), rows_(std::move(rows)),
      renderer_(description_, rows_, regional), regional_(regional) {}

PagedReport& ReportJob::paged() {
    if (!paged_)
        paged_ = std::make_unique<PagedReport>(description_, rows_, regional_);
    return *paged_;
}

std::unique_ptr<ReportJob> ReportJob::run(ReportDescription description,
                                          const ReportDataSource& source,
                                          const QVariantMap& parameters, const ReportHooks& hooks,
                                          const Regional& regional) {
    ReportRows rows;
    if (!description.datasets.empty())
        rows = source.load(description.datasets.front(), parameters, hooks);
    return std::make_unique<ReportJob>(std::move(description), std::move(rows), regional);
}

int ReportJob::renderFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    int added = 0;
    while (renderer_.renderNextPage(report_)) {
        ++added;
        // Checked after a page is added, so a budget of 0 still yields one page if any remains.
        if (clock.elapsed() >= milliseconds)
            break;
    }
    return added;
}

// Shares renderer_ and report_ with renderFor, so it adds to the pages already there.
void ReportJob::renderAll() {
    while (renderer_.renderNextPage(report_)) {
    }
}
