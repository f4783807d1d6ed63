#pragma once

#include "printing/report/RenderedPage.h"

#include <QHash>
#include <QImage>
#include <QSizeF>

#include <memory>

class QFont;
class QPaintDevice;
class QPainter;

// Draws rendered pages with QPainter. The preview (at any zoom), the printer
// and the PDF filter all draw through this class, so what the preview shows is
// what prints.
//
// The page is drawn with its top left corner at the painter's origin, one
// millimetre being `unitsPerMm` units of the painter's current coordinate
// system: unitsPerMm(device) times the zoom on an untransformed painter, or 1
// on a painter already scaled to millimetres. Lines of text break and fill
// their rectangles alike at every scale and on every device. The page
// background is not painted: the caller decides (white sheet in the preview,
// nothing on paper). On a QPrinter, set full-page mode so that the origin is
// the corner of the sheet, not of its printable area.
class ReportPainter {
public:
    ReportPainter();
    ~ReportPainter();
    ReportPainter(const ReportPainter&) = delete;
    ReportPainter& operator=(const ReportPainter&) = delete;

    void drawPage(QPainter& painter, const RenderedPage& page, double unitsPerMm);

    // Device units per millimetre of a paint device at 100 %.
    static double unitsPerMm(const QPaintDevice& device);

    // The size in millimetres a text takes when drawn in `font` within a
    // width of `widthMm` (wrapped at blanks when `wordWrap`), as this class
    // lays it out on every device.
    static QSizeF textSize(const QString& text, const ItemFont& font, double widthMm,
                           bool wordWrap);

    // Texts are laid out with fonts of this many pixels and drawn scaled.
    static constexpr int layoutPixels = 200;
    static QFont layoutFont(const ItemFont& font);
    static double layoutUnitsPerMm(const ItemFont& font);

private:
    struct Shaped;
    struct Layouts;
    struct Batch;

    // box: the item's rectangle in layout units, on a painter scaled to them.
    // Unclipped glyphs join batch, drawn when it is flushed.
    void drawText(QPainter& painter, const PageItem& item, const QRectF& box, Batch& batch);
    const QImage& imageFor(const QByteArray& data);

    // Decoded pictures by their bytes: a logo repeated on every page is decoded
    // once, and the PDF writer then embeds it once.
    QHash<QByteArray, QImage> images_;
    std::unique_ptr<Layouts> layouts_;
};
