#pragma once

#include "printing/report/exporters/ReportExporter.h"

// Comma-separated text (UTF-8, CRLF line ends): the column titles of the
// report's table (see ReportTable), then one line per row of its body, with
// no heading lines; fields separated by ",", a field quoted
// with doubled inner quotes when it holds a comma, a quote, a line break or
// leading or trailing blanks. Fields hold the texts as the report shows them.
class CsvExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("Comma Separated File"); }
    QString extension() const override { return QStringLiteral("CSV"); }
    void write(const RenderedReport& report, const QString& path) const override;

    static QString field(const QString& text);
};
