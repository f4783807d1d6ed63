#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QRPreview;
class QTimer;
class QToolButton;
class ReportJob;
struct UiContext;

// "Print Preview": pages through a report run, zooms, prints a page range and
// exports the report through the export filters. Pages appear while the run
// renders them; the window stays responsive meanwhile.
class TQRStandardPreview : public QMainWindow {
    Q_OBJECT
public:
    // printer: the program's print set-up (ReportPrinterSetup::printer() when
    // null). The window deletes itself when closed.
    TQRStandardPreview(UiContext& ui, std::shared_ptr<ReportJob> job, QPrinter* printer = nullptr,
                       QWidget* parent = nullptr);
    ~TQRStandardPreview() override;

    // Shows the window and returns at once; with modal, returns when it closes.
    void showPreview(bool modal = false);

    QToolButton* btnPrint;
    QToolButton* btnExport;
    QToolButton* btnFirst;
    QToolButton* btnPrior;
    QToolButton* btnNext;
    QToolButton* btnLast;
    QToolButton* btnZoomIn;
    QToolButton* btnZoomOut;
    QToolButton* btnClose;
    QRPreview* preview;
    QLabel* statusPanels[3];

    int currentPage() const;
    int pageCount() const;
    int zoom() const;
    const ReportJob& job() const { return *job_; }

    // Handlers.
    void btnPrintClick();
    void btnExportClick();
    void btnFirstClick() { showPage(1); }
    void btnPriorClick() { showPage(currentPage() - 1); }
    void btnNextClick() { showPage(currentPage() + 1); }
    void btnLastClick() { showPage(pageCount()); }
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnCloseClick() { close(); }
    // Each time pages have been rendered, and once more when the last exists.
    void QRPreviewPageAvailable();

signals:
    // The preview has closed (after the report's own after-preview call).
    void previewClosed();
    // The report went to a printer or into an export file.
    void delivered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showPage(int page);
    // The page shown and the page count in the status bar, and the buttons
    // that can move from there.
    void showPosition();
    void renderMore();
    bool handleKey(QKeyEvent* event);
    // Runs work, which tells each step to the function it is given; that
    // function returns false once the user cancelled. With shown, the steps
    // show in the progress window, with Cancel. Returns whether the work ran
    // to its end; throws what it threw.
    using Step = std::function<bool(const QString& status, int done, int total)>;
    bool withProgress(const QString& caption, bool shown,
                      const std::function<void(const Step&)>& work);
    // Lays out the pages not laid out yet, in the progress window when that
    // takes a while. False when cancelled.
    bool finishLayout(const QString& caption);

    UiContext& ui_;
    std::shared_ptr<ReportJob> job_;
    QPrinter* printer_;
    QTimer* renderTimer_;
};
