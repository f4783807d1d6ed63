#include "printing/report/ReportPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double mmPerInch = 25.4;

QColor rgb(quint32 c) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c));
}

QPen penFor(quint32 color, double lineWidthMm, double unitsPerMm, bool dotted = false) {
    if (lineWidthMm <= 0)
        return QPen(Qt::NoPen);
    QPen pen(rgb(color));
    pen.setWidthF(lineWidthMm * unitsPerMm);
    if (dotted)
        pen.setStyle(Qt::DotLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

double ReportPainter::unitsPerMm(const QPaintDevice& device) {
    return device.logicalDpiX() / mmPerInch;
}

QFont ReportPainter::layoutFont(const ItemFont& f) {
    QFont font(f.family);
    font.setPixelSize(layoutPixels);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double ReportPainter::layoutUnitsPerMm(const ItemFont& f) {
    const double pointSize = f.pointSize > 0 ? f.pointSize : 10.0;
    return layoutPixels / (pointSize * mmPerInch / 72);
}

namespace {

// Lines of an item's text laid out in layout units (see layoutPixels) within
// a rectangle `width` units wide.
struct Laid {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
    double widest = 0;
};

Laid layOut(const QString& source, const ItemFont& f, Qt::Alignment alignment, bool wrap,
            double width) {
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    QString text = source;
    text.replace(u'\n', QChar::LineSeparator);
    // A report draws many texts in few fonts: the font and its leading are
    // looked up once per font, not once per text.
    struct Known {
        ItemFont font;
        QFont layout;
        double leading = 0;
    };
    thread_local std::vector<Known> known;
    auto it = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.font == f; });
    if (it == known.end()) {
        QFont layout = ReportPainter::layoutFont(f);
        const double spacing = qMax(0.0, QFontMetricsF(layout).leading());
        known.push_back({f, std::move(layout), spacing});
        it = known.end() - 1;
    }
    const QFont& font = it->layout;
    Laid laid;
    laid.layout = std::make_unique<QTextLayout>(text, font);
    laid.layout->setTextOption(option);
    laid.layout->setCacheEnabled(true);
    const double leading = it->leading;
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid();
         line = laid.layout->createLine()) {
        line.setLineWidth(width);
        if (laid.height > 0)
            laid.height += leading;
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        laid.widest = qMax(laid.widest, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    return laid;
}

} // namespace

QSizeF ReportPainter::textSize(const QString& text, const ItemFont& font, double widthMm,
                               bool wordWrap) {
    if (text.isEmpty())
        return {};
    const double k = layoutUnitsPerMm(font);
    const Laid laid = layOut(text, font, Qt::AlignLeft, wordWrap, widthMm * k);
    return QSizeF(laid.widest / k, laid.height / k);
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
            painter.setPen(penFor(item.color, item.lineWidth, unitsPerMm, item.dotted));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Box:
            painter.setPen(penFor(item.color, item.lineWidth, unitsPerMm, item.dotted));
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
    // Qt sizes fonts in whole pixels, which at small zooms would make text
    // several percent narrower or wider than on paper. Lines are laid out at
    // one large size instead, the same on every device, and drawn scaled.
    const double k = layoutUnitsPerMm(item.font); // layout units per mm
    const QRectF box(0, 0, r.width() / unitsPerMm * k, r.height() / unitsPerMm * k);
    Laid laid = layOut(item.text, item.font, item.alignment, item.wordWrap, box.width());
    if (item.elide && !item.wordWrap && laid.widest > box.width() + 0.5) {
        // Shorten to whole letters and an ellipsis; the metrics' guess is
        // checked against the layout that draws it.
        const QFontMetricsF metrics(layoutFont(item.font));
        for (double room = box.width(); room > 0 && laid.widest > box.width() + 0.5;
             room -= metrics.averageCharWidth()) {
            laid = layOut(metrics.elidedText(item.text, Qt::ElideRight, room), item.font,
                          item.alignment, false, box.width());
        }
    }
    double dy = 0;
    if (item.alignment & Qt::AlignBottom)
        dy = box.height() - laid.height;
    else if (item.alignment & Qt::AlignVCenter)
        dy = (box.height() - laid.height) / 2;

    painter.save();
    painter.translate(r.topLeft());
    painter.scale(unitsPerMm / k, unitsPerMm / k);
    painter.setPen(rgb(item.color));
    // Clip only text that does not fit: needless clip paths bloat the PDF.
    if (laid.height > box.height() + 0.5 || laid.widest > box.width() + 0.5)
        painter.setClipRect(box, Qt::IntersectClip);
    laid.layout->draw(&painter, QPointF(0, dy));
    painter.restore();
}

const QImage& ReportPainter::imageFor(const QByteArray& data) {
    auto it = images_.find(data);
    if (it == images_.end())
        it = images_.insert(data, QImage::fromData(data));
    return *it;
}
