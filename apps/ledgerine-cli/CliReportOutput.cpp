#include "CliReportOutput.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "printing/report/ReportJob.h"
#include "printing/report/exporters/ExportFilters.h"

#include <QTextStream>

const ReportExporter* requireExportFilter(CliContext& c, const QString& out) {
    const ReportExporter* filter = ExportFilters::forFileName(out);
    if (!filter)
        c.fail(QStringLiteral("%1: the output type is not known; name the file .pdf, .xml, "
                              ".xlsx, .htm, .wmf, .csv, .txt or .rtf.")
                   .arg(out));
    return filter;
}

int writeReport(CliContext& c, ReportJob& job, const ReportExporter& filter, const QString& out) {
    job.renderAll();
    filter.write(job.report(), out);
    c.out << "Report written: " << out << " (" << job.pageCount()
          << (job.pageCount() == 1 ? " page)" : " pages)") << Qt::endl;
    return CliOk;
}
