/*
 * Builds report descriptions and matching rows in memory, so a test can have a whole report
 * without running a query. The element helpers feed band, listReport puts the bands together, and
 * listRows supplies the Name and Amount columns that its fields and its sum refer to.
 */
#pragma once

#include "printing/report/ReportDescription.h"
#include "printing/report/ReportRows.h"

#include <QStringList>

// Small descriptions and rows for the report tests.
namespace ReportBuilders {

inline ReportElement element(ReportElement::Kind kind, const QString& text, double x, double y = 0,
                             double w = 30, double h = 5) {
    ReportElement e;
    e.kind = kind;
    // Holds the literal text, the field name or the formula, depending on the kind.
    e.text = text;
    e.rect = QRectF(x, y, w, h);
    return e;
}
inline ReportElement text(const QString& t, double x, double y = 0, double w = 30) {
    return element(ReportElement::Kind::Text, t, x, y, w);
}
inline ReportElement field(const QString& name, double x, const QString& format = {}) {
    ReportElement e = element(ReportElement::Kind::Field, name, x);
    e.format = format;
    return e;
}
// Twice the default width, 60 instead of 30, to leave room for a computed text.
inline ReportElement expression(const QString& formula, double x, const QString& format = {}) {
    ReportElement e = element(ReportElement::Kind::Expression, formula, x, 0, 60);
    e.format = format;
    return e;
}

inline ReportBand band(BandKind kind, double height, std::vector<ReportElement> elements,
                       int group = 0) {
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.group = group;
    b.elements = std::move(elements);
    return b;
}

// A list: title, column header, one detail line per row (Name, Amount as
// money), summary total and a "Page N of M" page footer. The page's printable
// height is 100 mm; each detail line is 10 mm high.
inline ReportDescription listReport() {
    ReportDescription d;
    d.title = QStringLiteral("Sample List");
    d.page.paper = QSizeF(150, 120);
    d.page.marginLeft = d.page.marginRight = d.page.marginTop = d.page.marginBottom = 10;
    // Title, column header and page footer take 30 of the 100 mm, which leaves room for seven
    // detail lines of 10 mm.
    d.bands.push_back(band(BandKind::Title, 10, {text(QStringLiteral("Sample List"), 0)}));
    d.bands.push_back(band(BandKind::ColumnHeader, 10,
                           {text(QStringLiteral("Name"), 0), text(QStringLiteral("Amount"), 40)}));
    d.bands.push_back(band(BandKind::Detail, 10,
                           {field(QStringLiteral("Name"), 0),
                            field(QStringLiteral("Amount"), 40, QStringLiteral("money"))}));
    d.bands.push_back(
        band(BandKind::Summary, 10,
             {expression(QStringLiteral("'Total:  ' + MONEY(SUM(Amount))"), 40)}));
    d.bands.push_back(
        band(BandKind::PageFooter, 10,
             {expression(QStringLiteral("'Page ' + PAGE() + ' of ' + PAGECOUNT()"), 0)}));
    // Only the type of Amount is declared; there is no SQL, because the rows come from listRows.
    ReportDataset ds;
    ds.fields.push_back({QStringLiteral("Amount"), QStringLiteral("money")});
    d.datasets.push_back(ds);
    return d;
}

// count rows "Row 1", "Row 2", ... with amounts 1.00, 2.00, ...
inline ReportRows listRows(int count) {
    // The column order must match the order of the values appended below.
    ReportRows rows({QStringLiteral("Name"), QStringLiteral("Amount")});
    // Counting from 1 makes each amount equal its row number, so three rows sum to 6.00. A count
    // of 0 gives the columns without rows.
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("Row %1").arg(i), Money::fromUnits(i)});
    return rows;
}

} // namespace ReportBuilders
