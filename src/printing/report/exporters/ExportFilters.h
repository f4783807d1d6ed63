#pragma once

#include "printing/report/exporters/ReportExporter.h"

#include <QStringList>
#include <vector>

// The export filters in the order the export dialog lists them: PDF, XML,
// Excel, HTML, metafile, comma-separated, plain text, RTF. The dialog's file
// type (its position, 1 to 8) picks the filter whatever extension the user
// typed; the command line picks it by the file's extension.
//
// The workbook entry reads "Excel File (*.XLSX)": the filter writes the
// current workbook format, whose files carry that extension.
class ExportFilters {
public:
    static const std::vector<const ReportExporter*>& all();

    // "Adobe Document (*.PDF)|*.PDF|XML File (*.XML)|*.XML|...": description and
    // pattern pairs separated by "|".
    static QString dialogFilter();
    // The same entries in Qt's file dialog form, one per type, in order:
    // "Adobe Document (*.PDF)", ...
    static QStringList dialogEntries();

    // The filter at a dialog position, 1 to 8; nullptr outside.
    static const ReportExporter* atPosition(int position);
    // The filter for a file name's extension, in any case; nullptr when none
    // fits. ".html" is taken for HTML as well.
    static const ReportExporter* forFileName(const QString& fileName);
};
