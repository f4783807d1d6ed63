#include "printing/report/ReportPainter.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

constexpr double mmPerInch = 25.4;

QColor rgb(quint32 c) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c));
}

QPen penFor(quint32 color, double lineWidthMm, double unitsPerMm) {
    if (lineWidthMm <= 0)
        return QPen(Qt::NoPen);
    QPen pen(rgb(color));
    pen.setWidthF(lineWidthMm * unitsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

double ReportPainter::unitsPerMm(const QPaintDevice& device) {
    return device.logicalDpiX() / mmPerInch;
}

QFont ReportPainter::fontFor(const ItemFont& f, const QPainter& painter, double unitsPerMm) {
    QFont font(f.family);
    // Qt turns points into logical units with the device's resolution; the
    // item's size must instead come out as pointSize/72 inch at unitsPerMm.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    const double size = f.pointSize > 0 ? f.pointSize : 10.0;
    font.setPointSizeF(qMax(0.01, size * mmPerInch * unitsPerMm / dpi));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // Hinting would make widths depend on the zoom; the preview must lay out
    // lines as the printer does.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void ReportPainter::drawPage(QPainter& painter, const RenderedPage& page, double unitsPerMm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& item : page.items) {
        const QRectF r(item.rect.x() * unitsPerMm, item.rect.y() * unitsPerMm,
                       item.rect.width() * unitsPerMm, item.rect.height() * unitsPerMm);
        switch (item.kind) {
        case PageItem::Kind::Text:
            drawText(painter, item, r, unitsPerMm);
            break;
        case PageItem::Kind::Line:
            painter.setPen(penFor(item.color, item.lineWidth, unitsPerMm));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Box:
            painter.setPen(penFor(item.color, item.lineWidth, unitsPerMm));
            painter.setBrush(item.filled ? QBrush(rgb(item.fillColor)) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            break;
        case PageItem::Kind::Image: {
            const QImage& image = imageFor(item.image);
            if (!image.isNull())
                painter.drawImage(r, image);
            break;
        }
        }
    }
    painter.restore();
}

void ReportPainter::drawText(QPainter& painter, const PageItem& item, const QRectF& r,
                             double unitsPerMm) {
    if (item.text.isEmpty())
        return;
    painter.setFont(fontFor(item.font, painter, unitsPerMm));
    painter.setPen(rgb(item.color));
    int flags = static_cast<int>(item.alignment);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    // Without TextDontClip, QPainter clips to the rectangle only when the text
    // does not fit, which keeps the PDF free of needless clip paths.
    painter.drawText(r, flags, item.text);
}

const QImage& ReportPainter::imageFor(const QByteArray& data) {
    auto it = images_.find(data);
    if (it == images_.end())
        it = images_.insert(data, QImage::fromData(data));
    return *it;
}
