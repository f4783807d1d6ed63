#pragma once

#include "printing/report/RenderedPage.h"

#include <QHash>
#include <QImage>
#include <QSizeF>

class QFont;
class QPaintDevice;
class QPainter;

// Draws rendered pages with QPainter. The preview (at any zoom), the printer
// and the PDF filter all draw through this class, so what the preview shows is
// what prints.
//
// The page is drawn with its top left corner at the painter's origin, one
// millimetre being `unitsPerMm` units of the painter's current coordinate
// system. Draw on an untransformed painter with unitsPerMm(device) (times the
// zoom) for the best text layout; a painter already scaled to millimetres
// works with unitsPerMm = 1. The page background is not painted: the caller
// decides (white sheet in the preview, nothing on paper).
class ReportPainter {
public:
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
    void drawText(QPainter& painter, const PageItem& item, const QRectF& r, double unitsPerMm);
    const QImage& imageFor(const QByteArray& data);

    // Decoded pictures by their bytes: a logo repeated on every page is decoded
    // once, and the PDF writer then embeds it once.
    QHash<QByteArray, QImage> images_;
};
