/*
 * Draws one page of a report on a white sheet inside a scroll area. The view holds the pages, the
 * page number and the zoom; the sheet reads them back through its reference whenever it sizes or
 * paints itself. Each setter therefore only stores its value and calls redraw.
 */
#include "printing/ui/QRPreview.h"

#include "printing/report/PagedReport.h"
#include "printing/report/ReportPainter.h"

#include <QPainter>
#include <QtMath>
#include <QScrollBar>

class QRPreview::Sheet : public QWidget {
public:
    explicit Sheet(QRPreview& view) : QWidget(&view), view_(view) {}

    // Screen pixels per millimetre at the current zoom.
    double scale() const { return ReportPainter::unitsPerMm(*this) * view_.zoom_ / 100.0; }

    // Turns the 1-based page number into the report's 0-based index. No pages, or a number outside
    // them, gives null, and the sheet is then painted blank.
    const RenderedPage* page() const {
        PagedReport* pages = view_.pages_;
        if (!pages || view_.page_ < 1 || view_.page_ > pages->pageCount())
            return nullptr;
        return &pages->page(view_.page_ - 1);
    }

    // Sizes the sheet to the page in pixels, rounded up so that no part of a pixel is cut off.
    // Without a page it takes A4: at 2 pixels per millimetre that is 420 by 594.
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
    // The scroll area takes ownership of the sheet here.
    setWidget(sheet_);
    // The sheet follows the thumb while it is dragged.
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    sheet_->fit();
}

QRPreview::~QRPreview() = default;

// The pages stay the caller's and must outlive their use here. A new report starts at page 1 and
// 100 percent.
void QRPreview::setPages(PagedReport* pages) {
    pages_ = pages;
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
