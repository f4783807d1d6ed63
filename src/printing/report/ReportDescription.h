#pragma once

#include "printing/report/RenderedPage.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

// A banded report description: what a report, a check template or an alignment
// page looks like, independent of its rows. All lengths are millimetres.

struct PageSetup {
    // The paper, portrait: Letter is 215.9 x 279.4, A4 210 x 297.
    QSizeF paper = QSizeF(215.9, 279.4);
    bool landscape = false;
    double marginLeft = 12.7;
    double marginTop = 12.7;
    double marginRight = 12.7;
    double marginBottom = 12.7;
    DuplexMode duplex = DuplexMode::None;
    // Printer alignment: everything on the sheet moves this far right and
    // down (negative: left and up), because real check stock never sits
    // exactly where the template expects it.
    double offsetX = 0;
    double offsetY = 0;

    // The sheet as it lies when printed.
    QSizeF size() const { return landscape ? paper.transposed() : paper; }
    // The part inside the margins, in sheet coordinates.
    QRectF printable() const;

    bool operator==(const PageSetup&) const = default;
};

struct ReportElement {
    enum class Kind {
        Text,            // fixed text
        Field,           // a column of the report's dataset
        CalculatedField, // a value the caller computes per row
        Expression,      // a formula over fields, totals and page numbers
        Line,
        Box,
        Image,
    };

    Kind kind = Kind::Text;
    QString name;    // element name; exports use it as a column title
    QRectF rect;     // from the band's top left corner; a Line runs corner to corner
    QString text;    // Text: the text; Field / CalculatedField: the field name;
                     // Expression: the formula
    // How a value becomes text: empty (plain), "money" (regional currency),
    // "date" (regional short date), "number" (two decimals, regional separator),
    // "integer".
    QString format;
    ItemFont font;
    quint32 color = 0x000000; // 0xRRGGBB
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // Text too wide for its box ends in an ellipsis rather than be cut off.
    bool elide = false;
    double lineWidth = 0.25;
    bool dotted = false; // Line and Box: a dotted rule
    bool filled = false;
    quint32 fillColor = 0xFFFFFF;
    QByteArray image; // Image: encoded picture

    bool operator==(const ReportElement&) const = default;
};

struct ReportBand {
    BandKind kind = BandKind::Detail;
    double height = 5;
    int group = 0; // GroupHeader / GroupFooter: index into ReportDescription::groups
    std::vector<ReportElement> elements;

    bool operator==(const ReportBand&) const = default;
};

// Rows with equal key values form a group; groups nest in list order, the
// first the outermost.
struct ReportGroup {
    QString name;
    QString key; // an expression, usually a field name

    bool operator==(const ReportGroup&) const = default;
};

// Several detail items per sheet (checks, labels): the detail band is placed
// in a grid of columns x rows, each cell pitch apart, from the printable
// area's top left corner. Printing may start at a later cell of the first
// sheet (firstLabel, 1-based) to use up a partly printed sheet.
struct LabelLayout {
    bool enabled = false;
    int columns = 1;
    int rows = 1;
    double pitchX = 0; // distance between the left edges of two columns
    double pitchY = 0; // distance between the top edges of two rows
    int firstLabel = 1;

    int perSheet() const { return columns * rows; }
    bool operator==(const LabelLayout&) const = default;
};

// A query the report reads its rows from. The SQL is kept line by line because
// callers insert row selections at given lines. Named parameters (":FileID")
// are bound by the caller; calculated fields are filled by the caller per row.
struct ReportDataset {
    QString name = QStringLiteral("Data");
    QStringList sql;
    // Declared types of columns that are stored in another form: "money"
    // (ten-thousandths), "date" ("yyyy-mm-dd"), "boolean". Others keep the
    // stored type.
    struct Field {
        QString name;
        QString type;
        bool operator==(const Field&) const = default;
    };
    std::vector<Field> fields;
    QStringList calculatedFields;

    bool operator==(const ReportDataset&) const = default;
};

struct ReportDescription {
    QString title;
    PageSetup page;
    LabelLayout labels;
    std::vector<ReportGroup> groups;
    std::vector<ReportBand> bands;
    // The first dataset feeds the detail band.
    std::vector<ReportDataset> datasets;

    const ReportBand* band(BandKind kind, int group = 0) const;
    bool operator==(const ReportDescription&) const = default;
};
