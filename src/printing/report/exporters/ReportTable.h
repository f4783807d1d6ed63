#pragma once

#include "printing/report/RenderedPage.h"

#include <QString>
#include <QVariant>
#include <vector>

// A rendered report read back as a table, for the formats that are tables
// (workbook, comma-separated). Columns are the text fields of the detail band,
// left to right; their titles come from the first column header. Each band
// instance becomes one row, in report order: title lines, the column titles
// once, one row per detail line, group header and footer lines and the
// summary, their texts placed under the column they overlap most. Page
// headers, page footers and repeated column headers belong to the paper, not
// to the data, and are left out.
struct ReportTable {
    struct Cell {
        QString text;   // as shown on the page
        QVariant value; // typed value where the item has one
    };
    struct Row {
        BandKind band = BandKind::Detail;
        bool isColumnTitles = false;
        std::vector<Cell> cells; // one per column, empty cells where nothing lies
    };

    std::vector<QString> columnTitles;
    std::vector<Row> rows;

    static ReportTable from(const RenderedReport& report);
};
