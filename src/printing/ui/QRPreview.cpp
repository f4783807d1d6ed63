#include "printing/ui/QRPreview.h"

#include "printing/report/ReportJob.h"
#include "printing/report/ReportPainter.h"

#include <QPainter>
#include <QtMath>
#include <QScrollBar>

class QRPreview::Sheet : public QWidget {
public:
    explicit Sheet(QRPreview& view) : QWidget(&view), view_(view) {}

    // Screen pixels per millimetre at the current zoom.
    double scale() const { return ReportPainter::unitsPerMm(*this) * view_.zoom_ / 100.0; }

    const RenderedPage* page() const {
        const ReportJob* job = view_.job_;
        if (!job || view_.page_ < 1 || view_.page_ > job->pageCount())
            return nullptr;
        return &job->report().pages[size_t(view_.page_ - 1)];
    }

    void fit() {
        const RenderedPage* p = page();
        const QSizeF mm = p ? p->size : QSizeF(210, 297);
        resize(qCeil(mm.width() * scale()), qCeil(mm.height() * scale()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (const RenderedPage* p = page())
            painter_.drawPage(painter, *p, scale());
    }

private:
    QRPreview& view_;
    ReportPainter painter_;
};

QRPreview::QRPreview(QWidget* parent) : QScrollArea(parent), sheet_(new Sheet(*this)) {
    setObjectName(QStringLiteral("QRPreview"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidget(sheet_);
    // The sheet follows the thumb while it is dragged.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    sheet_->fit();
}

QRPreview::~QRPreview() = default;

void QRPreview::setJob(const ReportJob* job) {
    job_ = job;
    page_ = 1;
    zoom_ = 100;
    redraw();
}

void QRPreview::setPageNumber(int page) {
    page_ = page;
    redraw();
}

void QRPreview::setZoom(int percent) {
    zoom_ = percent;
    redraw();
}

void QRPreview::redraw() {
    sheet_->fit();
    sheet_->update();
}
