#pragma once

#include "printing/report/ReportPainter.h"

#include <QWidget>
#include <functional>

class TemplateEditModel;
struct ReportElement;

// The sheet of the check template editor: the template drawn as it prints,
// with its bands and element boxes, at a zoom. The mouse chooses, moves and
// (by the handle at the lower right corner) resizes elements; the arrow keys
// move the chosen one (Shift+arrows resize; Ctrl makes steps of a tenth of a
// millimetre).
class TemplateCanvas : public QWidget {
public:
    TemplateCanvas(TemplateEditModel& model, QWidget* parent);

    // The text an element shows on the sheet.
    std::function<QString(const ReportElement&)> sampleOf;
    // The choice of element changed (it has been drawn).
    std::function<void()> selectionChanged;
    // An edit was made to the model; false when it changed nothing.
    std::function<void(bool didChange)> edited;
    // Deletes the chosen element on the Delete key; without it the key goes on.
    std::function<void()> deleteElement;

    // Zoom in per cent; the sheet takes its new size.
    void setZoom(int percent);
    // Pixels per millimetre at the zoom.
    double scale() const;
    // Takes the size of the sheet at the zoom and draws it again.
    void fit();

    // The band last clicked (-1: none), where a new element goes.
    int lastBand = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Mode { None, Move, Resize };
    QPointF toMm(QPointF px) const;
    QRectF toPx(const QRectF& mmRect) const;
    static QRectF handle(const QRectF& r);

    TemplateEditModel& model_;
    ReportPainter painter_;
    int zoom_ = 100;
    Mode mode_ = Mode::None;
    QPointF pressMm_;
    QRectF startRect_;
};
