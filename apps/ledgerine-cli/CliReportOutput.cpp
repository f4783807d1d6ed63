#include "CliReportOutput.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "printing/report/ReportJob.h"
#include "printing/report/exporters/ExportFilters.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <unistd.h>

namespace {

// How often a terminal hears how far the report is.
constexpr qint64 kProgressEveryMs = 200;

// Progress on standard error, one line rewritten in place, but only when
// standard error is a terminal: a script or a pipe gets the usual output.
class TerminalProgress {
public:
    explicit TerminalProgress(QTextStream& err) : err_(err), on_(isatty(STDERR_FILENO) == 1) {
        clock_.start();
    }
    ~TerminalProgress() {
        if (shown_)
            err_ << '\r' << QString(width_, u' ') << '\r' << Qt::flush;
    }

    void show(const QString& text, bool now = false) {
        if (!on_ || (!now && clock_.elapsed() < kProgressEveryMs))
            return;
        clock_.restart();
        err_ << '\r' << text.leftJustified(width_) << Qt::flush;
        width_ = qMax(width_, int(text.size()));
        shown_ = true;
    }

private:
    QTextStream& err_;
    bool on_;
    bool shown_ = false;
    int width_ = 0;
    QElapsedTimer clock_;
};

} // namespace

const ReportExporter* requireExportFilter(CliContext& c, const QString& out) {
    const ReportExporter* filter = ExportFilters::forFileName(out);
    if (!filter)
        c.fail(QStringLiteral("%1: the output type is not known; name the file .pdf, .xml, "
                              ".xlsx, .htm, .wmf, .csv, .txt or .rtf.")
                   .arg(out));
    return filter;
}

int writeReport(CliContext& c, ReportJob& job, const ReportExporter& filter, const QString& out) {
    // Pages are laid out first (their count shows on every page), then
    // written one by one, so that a long report is never held whole.
    PagedReport& pages = job.paged();
    int count = 0;
    {
        TerminalProgress progress(c.err);
        pages.layOutAll([&](int laidOut) {
            progress.show(QStringLiteral("Laying out pages: %1").arg(laidOut));
            return true;
        });
        count = pages.pageCount();
        filter.writePages(pages, out, [&](int done, int total) {
            progress.show(QStringLiteral("Writing page %1 of %2").arg(done).arg(total),
                          done == total);
            return true;
        });
    }
    c.out << "Report written: " << out << " (" << count << (count == 1 ? " page)" : " pages)")
          << Qt::endl;
    return CliOk;
}
