#pragma once

#include <QScrollArea>

class PagedReport;
class ReportPainter;

// The page view of the preview: one rendered page on a white sheet at a zoom
// (percent), scrollable when larger than the view. Pages are rendered when
// shown; the report keeps only the last few.
class QRPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit QRPreview(QWidget* parent = nullptr);
    ~QRPreview() override;

    void setPages(PagedReport* pages);
    // 1-based; the caller keeps it within the pages.
    void setPageNumber(int page);
    int pageNumber() const { return page_; }
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // Lays the sheet out again and repaints it (after new pages arrived).
    void redraw();

private:
    class Sheet;
    PagedReport* pages_ = nullptr;
    int page_ = 1;
    int zoom_ = 100;
    Sheet* sheet_;
};
