#pragma once

#include "platform/Regional.h"
#include "printing/report/PagedReport.h"
#include "printing/report/RenderedPage.h"
#include "printing/report/ReportDataSource.h"
#include "printing/report/ReportDescription.h"
#include "printing/report/ReportRenderer.h"
#include "printing/report/ReportRows.h"

#include <functional>
#include <memory>

// One run of a report: its description, its rows and the pages rendered so
// far, or, for a report too long to hold, its pages made as they are wanted
// (paged()). The preview, printing and the exports work from the paged form.
class ReportJob {
public:
    // Throws ReportError when the description does not fit the rows.
    ReportJob(ReportDescription description, ReportRows rows, const Regional& regional);
    // Reads the first dataset's rows from source (no dataset: no rows).
    // Throws ReportError.
    static std::unique_ptr<ReportJob> run(ReportDescription description,
                                          const ReportDataSource& source,
                                          const QVariantMap& parameters, const ReportHooks& hooks,
                                          const Regional& regional);

    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    const ReportDescription& description() const { return description_; }
    const ReportRows& rows() const { return rows_; }
    const RenderedReport& report() const { return report_; }
    int pageCount() const { return int(report_.pages.size()); }
    // Every page is rendered, or in the paged form laid out.
    bool finished() const { return renderer_.finished() || (paged_ && paged_->laidOut()); }

    // Renders pages until about milliseconds have passed (at least one page);
    // returns how many pages were added.
    int renderFor(int milliseconds);
    void renderAll();

    // The same report's pages made one at a time, none held for long; made on
    // the first call. Throws ReportError.
    PagedReport& paged();

    // Called when the preview of this run closes.
    std::function<void()> afterPreview;

private:
    ReportDescription description_;
    ReportRows rows_;
    RenderedReport report_;
    ReportRenderer renderer_;
    Regional regional_;
    std::unique_ptr<PagedReport> paged_;
};
