/*
 * Draws the template's sheet at the chosen zoom and turns mouse and arrow keys into changes of the
 * model. The model works in millimetres and the widget in pixels; toMm() and toPx() convert
 * between them. A mouse press selects and records where the drag began, and each move then
 * computes a new rectangle from that record. Results go to the owner through edited and
 * selectionChanged, which have to be set before the canvas is used.
 */
#include "printing/ui/TemplateCanvas.h"

#include "printing/checks/TemplateEditModel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

// Grey paper around the sheet, in pixels.
constexpr int kPaperMargin = 12;
// Side of the square resize handle, in pixels.
constexpr int kHandle = 7;

} // namespace

TemplateCanvas::TemplateCanvas(TemplateEditModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("canvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Move events are wanted only while a button is held down.
    setMouseTracking(false);
}

void TemplateCanvas::setZoom(int percent) {
    zoom_ = percent;
    fit();
}

// Pixels per millimetre: a base of 4 at 150 percent gives 6.
double TemplateCanvas::scale() const {
    return ReportPainter::unitsPerMm(*this) * zoom_ / 100.0;
}

// The inverse of toPx(): at 6 pixels per millimetre, pixel 72 is (72 - 12) / 6 = 10 mm.
QPointF TemplateCanvas::toMm(QPointF px) const {
    return (px - QPointF(kPaperMargin, kPaperMargin)) / scale();
}

QRectF TemplateCanvas::toPx(const QRectF& mmRect) const {
    const double s = scale();
    return QRectF(mmRect.x() * s + kPaperMargin, mmRect.y() * s + kPaperMargin, mmRect.width() * s,
                  mmRect.height() * s);
}

// Centred on the lower right corner: with the right edge at 100 it reaches from 96.5 to 103.5.
QRectF TemplateCanvas::handle(const QRectF& r) {
    return QRectF(r.right() - kHandle / 2.0, r.bottom() - kHandle / 2.0, kHandle, kHandle);
}

void TemplateCanvas::fit() {
    // Rounded up so that no part of a pixel is cut off: 793.8 becomes 794, plus 24 for both
    // margins. update() is called as well, since a resize to the same size repaints nothing.
    const QSizeF sheet = model_.description().page.size();
    resize(qCeil(sheet.width() * scale()) + 2 * kPaperMargin,
           qCeil(sheet.height() * scale()) + 2 * kPaperMargin);
    update();
}

void TemplateCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const TemplateEditModel& m = model_;
    const ReportDescription& d = m.description();
    const QRectF sheet = toPx(QRectF(QPointF(0, 0), d.page.size()));
    p.fillRect(sheet, Qt::white);

    // Bands: dashed outlines and their names, under the elements.
    const std::vector<QRectF> bands = m.bandRects();
    QFont small = font();
    small.setPointSizeF(7);
    p.setFont(small);
    for (size_t b = 0; b < bands.size(); ++b) {
        const QRectF r = toPx(bands[b]);
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignRight | Qt::AlignTop,
                   TemplateEditModel::bandName(d.bands[b].kind));
    }

    // The page painter knows nothing of the margin, so the origin moves for this call only; toPx()
    // adds the margin itself and would otherwise shift the boxes below twice.
    p.save();
    p.translate(kPaperMargin, kPaperMargin);
    const RenderedPage page = m.designPage([this](const ReportElement& e) { return sampleOf(e); });
    painter_.drawPage(p, page, scale());
    p.restore();

    // Each element's box, faintly, so that empty fields and alignment show.
    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    for (size_t b = 0; b < d.bands.size(); ++b)
        for (size_t e = 0; e < d.bands[b].elements.size(); ++e)
            p.drawRect(toPx(m.elementRect({int(b), int(e)})));

    if (const auto sel = m.selection()) {
        const QRectF r = toPx(m.elementRect(*sel)).adjusted(-1, -1, 1, 1);
        p.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.fillRect(handle(r), QColor(0x20, 0x60, 0xD0));
    }
}

void TemplateCanvas::mousePressEvent(QMouseEvent* event) {
    // The focus moves before the selection does, so text still being typed in the form goes to the
    // element it was meant for.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    TemplateEditModel& m = model_;
    const QPointF at = toMm(event->position());
    pressMm_ = at;
    lastBand = m.bandAt(at);
    mode_ = Mode::None;
    // The handle is tested first, so it works even above another element. The zone is 2 pixels
    // wider on each side than the drawn handle, 11 in all.
    if (const auto sel = m.selection();
        sel && handle(toPx(m.elementRect(*sel)).adjusted(-1, -1, 1, 1))
                   .adjusted(-2, -2, 2, 2)
                   .contains(event->position())) {
        mode_ = Mode::Resize;
    } else {
        m.select(m.elementAt(at));
        if (m.selection())
            mode_ = Mode::Move;
    }
    if (const ReportElement* e = m.selected()) {
        startRect_ = e->rect;
        // The handle may reach into another band; the element's own band counts.
        lastBand = m.selection()->band;
    }
    selectionChanged();
    update();
}

void TemplateCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (mode_ == Mode::None || !(event->buttons() & Qt::LeftButton))
        return;
    // Measured from the press, not from the last move, so steps do not add up: from 10 to 12 and
    // then 15 shifts the start rectangle by 5.
    const QPointF delta = toMm(event->position()) - pressMm_;
    QRectF r = startRect_;
    if (mode_ == Mode::Move)
        r.translate(delta);
    else {
        r.setWidth(r.width() + delta.x());
        r.setHeight(r.height() + delta.y());
    }
    edited(model_.setRect(r));
}

void TemplateCanvas::mouseReleaseEvent(QMouseEvent*) {
    mode_ = Mode::None;
}

void TemplateCanvas::keyPressEvent(QKeyEvent* event) {
    const double step = event->modifiers() & Qt::ControlModifier ? 0.1 : 1.0;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Delete:
        if (deleteElement) {
            deleteElement();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    TemplateEditModel& m = model_;
    // With nothing selected the key passes on to the scroll area, which can scroll with it.
    if (!m.selection()) {
        QWidget::keyPressEvent(event);
        return;
    }
    edited(event->modifiers() & Qt::ShiftModifier ? m.resizeBy(dx, dy) : m.moveBy(dx, dy));
}
