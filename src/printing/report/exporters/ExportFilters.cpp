/*
 * Builds the export filters once and answers lookups on that one list. The dialog texts and the
 * lookup by position read the same vector, so its order ties them together: moving a filter
 * changes both where the dialog shows it and which number selects it.
 */
#include "printing/report/exporters/ExportFilters.h"

#include "printing/report/exporters/CsvExporter.h"
#include "printing/report/exporters/ExcelExporter.h"
#include "printing/report/exporters/HtmlExporter.h"
#include "printing/report/exporters/MetafileExporter.h"
#include "printing/report/exporters/PdfExporter.h"
#include "printing/report/exporters/RtfExporter.h"
#include "printing/report/exporters/TextExporter.h"
#include "printing/report/exporters/XmlExporter.h"

#include <QFileInfo>

const std::vector<const ReportExporter*>& ExportFilters::all() {
    // Function-local statics are built on the first call and live until the program ends, so
    // callers may keep the pointers but must not delete them.
    static const PdfExporter pdf;
    static const XmlExporter xml;
    static const ExcelExporter excel;
    static const HtmlExporter html;
    static const MetafileExporter metafile;
    static const CsvExporter csv;
    static const TextExporter text;
    static const RtfExporter rtf;
    static const std::vector<const ReportExporter*> filters = {&pdf,      &xml, &excel, &html,
                                                               &metafile, &csv, &text,  &rtf};
    return filters;
}

QStringList ExportFilters::dialogEntries() {
    QStringList entries;
    for (const ReportExporter* f : all())
        entries << QStringLiteral("%1 (*.%2)").arg(f->description(), f->extension());
    return entries;
}

QString ExportFilters::dialogFilter() {
    QStringList parts;
    for (const ReportExporter* f : all())
        parts << QStringLiteral("%1 (*.%2)").arg(f->description(), f->extension())
              << QStringLiteral("*.") + f->extension();
    return parts.join(u'|');
}

const ReportExporter* ExportFilters::atPosition(int position) {
    if (position < 1 || position > static_cast<int>(all().size()))
        return nullptr;
    // Position 3 reads index 2, the Excel filter; 0 and 9 were turned away above.
    return all()[static_cast<size_t>(position - 1)];
}

const ReportExporter* ExportFilters::forFileName(const QString& fileName) {
    // Only the part after the last dot counts: "list.v2.html" gives "HTML", then "HTM", the
    // extension the HTML filter reports.
    QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext == QStringLiteral("HTML"))
        ext = QStringLiteral("HTM");
    for (const ReportExporter* f : all())
        if (f->extension() == ext)
            return f;
    return nullptr;
}
