#pragma once

#include "printing/report/exporters/ReportExporter.h"

// A workbook in the current spreadsheet format (.xlsx) with one sheet holding
// the report's table (see ReportTable): the heading lines on rows of their
// own, a blank row, the column titles (bold, frozen), one row per detail
// line, then group and summary lines in bold. Typed values keep their type:
// money is a number in the report's money format, other numbers are numbers,
// dates are dates (shown yyyy-mm-dd), other texts are strings as shown.
class ExcelExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("Excel File"); }
    QString extension() const override { return QStringLiteral("XLSX"); }
    void write(const RenderedReport& report, const QString& path) const override;
};
