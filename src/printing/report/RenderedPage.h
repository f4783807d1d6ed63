#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

// The rendered form of a report: pages of positioned items, in millimetres
// from each page's top left corner. The renderer makes it from a description
// and its rows; the painter draws it (screen, printer, PDF) and the export
// filters write it. Nothing here knows the description it came from.

// The band an item was rendered in. Table-shaped exports (workbook, CSV)
// rebuild one row per detail line from the items of each Detail band instance.
enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter,
};

struct ItemFont {
    QString family = QStringLiteral("Sans Serif");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ItemFont&) const = default;
};

struct PageItem {
    enum class Kind { Text, Line, Box, Image };

    Kind kind = Kind::Text;
    QRectF rect; // millimetres; a Line runs from rect's top left to its bottom right
    // Text: what is shown, after formatting.
    QString text;
    // Text from a field or calculation: the typed value behind the text
    // (qlonglong, double, QDate, QString); null for fixed text.
    QVariant value;
    // How value became text: "money", "date", "number", "integer" or empty.
    QString format;
    // Text: the field or element name it came from (for export column titles).
    QString name;
    ItemFont font;
    quint32 color = 0x000000;       // 0xRRGGBB of text, line or frame
    bool filled = false;            // Box: filled with fillColor
    quint32 fillColor = 0xFFFFFF;   // 0xRRGGBB
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool elide = false;             // too wide: ends in an ellipsis
    double lineWidth = 0.25;        // millimetres, Line and Box frame
    bool dotted = false;            // Line and Box frame drawn dotted
    QByteArray image;               // Image: encoded picture (PNG, JPEG, ...)
    BandKind band = BandKind::Detail;
    // Running number of the band instance across the whole report (for Detail:
    // the detail line, 0 for the first row). Items of one instance share it.
    int bandIndex = 0;
};

struct RenderedPage {
    QSizeF size;                 // millimetres
    std::vector<PageItem> items; // in drawing order
};

// How a report asks to be printed on both sides of the sheet.
enum class DuplexMode { None, LongSide, ShortSide };

struct RenderedReport {
    QString title;
    std::vector<RenderedPage> pages;
    // Printer settings the report asks for; the sheet size is each page's size.
    bool landscape = false;
    DuplexMode duplex = DuplexMode::None;
    // A spreadsheet number format that shows money as the report's texts do.
    QString moneyFormat;
};
