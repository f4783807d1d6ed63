#pragma once

#include <QString>

class ReportExporter;
class ReportJob;
struct CliContext;

// What the commands that write a report share: the export filter chosen by the
// output file's extension, and writing every page through it.

// The filter for out's extension; null (after saying which names are known)
// when there is none.
const ReportExporter* requireExportFilter(CliContext& c, const QString& out);

// Renders the rest of job's pages, writes them to out and says how many there
// were. Throws the report's or the filter's error.
int writeReport(CliContext& c, ReportJob& job, const ReportExporter& filter, const QString& out);
