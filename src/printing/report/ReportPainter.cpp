#include "printing/report/ReportPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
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
    std::shared_ptr<QTextLayout> layout;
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
    laid.layout = std::make_shared<QTextLayout>(text, font);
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

// An item's text laid out to fit its box: shortened to whole letters and an
// ellipsis when it must be and is too wide.
Laid layOutItem(const PageItem& item, double boxWidth) {
    Laid laid = layOut(item.text, item.font, item.alignment, item.wordWrap, boxWidth);
    if (item.elide && !item.wordWrap && laid.widest > boxWidth + 0.5) {
        // The metrics' guess is checked against the layout that draws it.
        const QFontMetricsF metrics(ReportPainter::layoutFont(item.font));
        for (double room = boxWidth; room > 0 && laid.widest > boxWidth + 0.5;
             room -= metrics.averageCharWidth()) {
            laid = layOut(metrics.elidedText(item.text, Qt::ElideRight, room), item.font,
                          item.alignment, false, boxWidth);
        }
    }
    return laid;
}

// What a text's layout depends on besides the text.
struct LayoutKey {
    QString text;
    ItemFont font;
    int alignment = 0;
    bool wordWrap = false;
    bool elide = false;
    double width = 0;

    bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& k, size_t seed) {
    return qHashMulti(seed, k.text, k.font.family, k.font.pointSize, k.alignment, k.width);
}

} // namespace

// Glyphs of consecutive texts in one font and colour, drawn as one run: on a
// PDF each run is a text object that sets its font and colour again, which
// for a page of short texts writes more than their glyphs do.
struct ReportPainter::Batch {
    QRawFont font;
    quint32 color = 0;
    QList<quint32> glyphs;
    QList<QPointF> positions;

    // Runs with lines over, under or through them, or right to left, are
    // drawn from their layout instead.
    static bool joinable(const QGlyphRun& run) { return run.flags() == QGlyphRun::GlyphRunFlags(); }

    void add(QPainter& painter, const QGlyphRun& run, QPointF at, quint32 runColor) {
        if (!glyphs.isEmpty() && (runColor != color || run.rawFont() != font))
            flush(painter);
        if (glyphs.isEmpty()) {
            font = run.rawFont();
            color = runColor;
        }
        glyphs += run.glyphIndexes();
        for (const QPointF& p : run.positions())
            positions.push_back(p + at);
    }

    void flush(QPainter& painter) {
        if (glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.setPen(rgb(color));
        painter.drawGlyphRun(QPointF(), run);
        glyphs.clear();
        positions.clear();
    }
};

// A text ready to draw: its glyphs placed in layout units from the top left
// corner of its box.
struct ReportPainter::Shaped {
    QList<QGlyphRun> runs;
    double height = 0;
    double widest = 0;
    // Text with lines over, under or through it is drawn from its layout: Qt
    // misplaces those lines when it draws glyphs on a scaled painter.
    std::shared_ptr<QTextLayout> layout;
};

// Texts shaped before. A text is kept once it has been drawn twice, so the
// names and dates that a register repeats are shaped once while amounts and
// balances, each drawn once, take no room. Two generations bound the memory:
// a text drawn again moves to the young one; when that is full the old one
// goes.
struct ReportPainter::Layouts {
    static constexpr qsizetype kYoungMost = 2048;
    static constexpr qsizetype kSeenMost = 8192;
    QHash<LayoutKey, Shaped> young, old;
    QSet<size_t> seen; // texts drawn once, by their hash
    Shaped once;

    const Shaped& of(const PageItem& item, double boxWidth) {
        LayoutKey key{item.text,     item.font,  int(item.alignment),
                      item.wordWrap, item.elide, boxWidth};
        if (auto it = young.find(key); it != young.end())
            return *it;
        Shaped shaped;
        if (auto it = old.find(key); it != old.end()) {
            shaped = std::move(*it);
        } else {
            const Laid laid = layOutItem(item, boxWidth);
            shaped = {laid.layout->glyphRuns(), laid.height, laid.widest, nullptr};
            if (!std::all_of(shaped.runs.begin(), shaped.runs.end(), Batch::joinable))
                shaped.layout = laid.layout;
            const size_t hash = qHash(key, 0);
            if (!seen.contains(hash)) {
                if (seen.size() >= kSeenMost)
                    seen.clear();
                seen.insert(hash);
                once = std::move(shaped);
                return once;
            }
        }
        if (young.size() >= kYoungMost) {
            old = std::move(young);
            young.clear();
        }
        return *young.insert(std::move(key), std::move(shaped));
    }
};

ReportPainter::ReportPainter() : layouts_(std::make_unique<Layouts>()) {}
ReportPainter::~ReportPainter() = default;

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
    const QTransform base = painter.worldTransform();
    // Texts are drawn in layout units: the painter keeps that scale from one
    // text to the next instead of setting and undoing it for each, which on
    // a PDF would write the graphics state again around every text.
    double textScale = 0;
    Batch batch;
    auto toPageUnits = [&] {
        batch.flush(painter);
        if (textScale != 0) {
            painter.setWorldTransform(base);
            textScale = 0;
        }
    };
    for (const PageItem& item : page.items) {
        const QRectF r(item.rect.x() * unitsPerMm, item.rect.y() * unitsPerMm,
                       item.rect.width() * unitsPerMm, item.rect.height() * unitsPerMm);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (item.text.isEmpty())
                break;
            const double k = layoutUnitsPerMm(item.font);
            const double scale = unitsPerMm / k;
            if (scale != textScale) {
                batch.flush(painter);
                painter.setWorldTransform(QTransform::fromScale(scale, scale) * base);
                textScale = scale;
            }
            drawText(painter, item, QRectF(r.topLeft() / scale, r.size() / scale), batch);
            break;
        }
        case PageItem::Kind::Line:
            toPageUnits();
            painter.setPen(penFor(item.color, item.lineWidth, unitsPerMm, item.dotted));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Box:
            toPageUnits();
            painter.setPen(penFor(item.color, item.lineWidth, unitsPerMm, item.dotted));
            painter.setBrush(item.filled ? QBrush(rgb(item.fillColor)) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            break;
        case PageItem::Kind::Image: {
            toPageUnits();
            const QImage& image = imageFor(item.image);
            if (!image.isNull())
                painter.drawImage(r, image);
            break;
        }
        }
    }
    batch.flush(painter);
    painter.restore();
}

void ReportPainter::drawText(QPainter& painter, const PageItem& item, const QRectF& box,
                             Batch& batch) {
    // Qt sizes fonts in whole pixels, which at small zooms would make text
    // several percent narrower or wider than on paper. Lines are laid out at
    // one large size instead, the same on every device, and drawn scaled:
    // box is in those layout units.
    const Shaped& shaped = layouts_->of(item, box.width());
    double dy = 0;
    if (item.alignment & Qt::AlignBottom)
        dy = box.height() - shaped.height;
    else if (item.alignment & Qt::AlignVCenter)
        dy = (box.height() - shaped.height) / 2;
    const QPointF at = box.topLeft() + QPointF(0, dy);

    // Clip only text that does not fit: needless clip paths bloat the PDF.
    const bool clip = shaped.height > box.height() + 0.5 || shaped.widest > box.width() + 0.5;
    if (!clip && !shaped.layout) {
        for (const QGlyphRun& run : shaped.runs)
            batch.add(painter, run, at, item.color);
        return;
    }
    batch.flush(painter);
    painter.save();
    if (clip)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(rgb(item.color));
    if (shaped.layout)
        shaped.layout->draw(&painter, at);
    else
        for (const QGlyphRun& run : shaped.runs)
            painter.drawGlyphRun(at, run);
    painter.restore();
}

const QImage& ReportPainter::imageFor(const QByteArray& data) {
    auto it = images_.find(data);
    if (it == images_.end())
        it = images_.insert(data, QImage::fromData(data));
    return *it;
}
