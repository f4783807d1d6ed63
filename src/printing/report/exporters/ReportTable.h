#pragma once

#include "printing/report/RenderedPage.h"

#include <QString>
#include <QVariant>
#include <vector>

// A rendered report read back as a table, for the formats that are tables
// (workbook, comma-separated). Columns are the text fields of the detail band,
// left to right. Their titles come from the first column header, else from
// the line of the title band that carries one text over each of several
// columns, else from the fields' names.
//
// The other lines of the title band (report name, user, file, date range)
// form the heading, one row per line, apart from the table. The body holds
// one row per detail line and the group and summary lines in report order,
// their texts placed under the column they overlap most. Page headers, page
// footers and repeated column headers belong to the paper, not to the data,
// and are left out.
struct ReportTable {
    struct Cell {
        QString text;   // as shown on the page
        QVariant value; // typed value where the item has one
        QString format; // how the value was shown ("money", "date", ...)
    };
    struct Row {
        BandKind band = BandKind::Detail;
        std::vector<Cell> cells; // one per column, empty cells where nothing lies
    };

    std::vector<Row> heading;
    std::vector<QString> columnTitles; // empty when the report has no fields
    std::vector<Row> rows;

    static ReportTable from(const RenderedReport& report);
};
