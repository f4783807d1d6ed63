/*
 * Shows a report job page by page and prints or exports it. The constructor has the first page
 * ready, then a timer lays out the rest in short slices, so the page count grows while the window
 * can already be used. Printing and exporting first bring that layout to its end, with a progress
 * window when it takes long, and emit delivered once output went out. Keys are caught by an event
 * filter before the child widgets act on them. Closing stops the timer, runs the job's
 * afterPreview and ends the event loop in which a modal showPreview waits.
 */
#include "printing/ui/TQRStandardPreview.h"

#include "platform/ui/AppIcons.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportPrinting.h"
#include "printing/report/exporters/ExportCancelled.h"
#include "printing/report/exporters/ExportError.h"
#include "printing/report/exporters/ExportFilters.h"
#include "printing/ui/QRPreview.h"
#include "printing/ui/ReportPrinterSetup.h"
#include "printing/ui/TfrmReportProgress.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kPlacementSection = QStringLiteral("Preview");
// Laying out runs in slices this long between the window's own events.
constexpr int kRenderSliceMs = 40;
// A print or export first finishes the layout for this long without a
// progress window; a report that is then laid out and shorter than
// kProgressFromPages goes out without one.
constexpr int kQuickLayoutMs = 200;
constexpr int kProgressFromPages = 100;

} // namespace

// A null printer selects the program's shared one. The window shares ownership of the job, and as
// it deletes itself on closing, it has to be created with new and must not be used by its creator
// afterwards.
TQRStandardPreview::TQRStandardPreview(UiContext& ui, std::shared_ptr<ReportJob> job,
                                       QPrinter* printer, QWidget* parent)
    : QMainWindow(parent), ui_(ui), job_(std::move(job)),
      printer_(printer ? printer : &ReportPrinterSetup::printer()),
      renderTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("TQRStandardPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An ordinary window, never kept on top, whatever the report asks for.
    setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    setWindowTitle(job_->description().title.isEmpty() ? QStringLiteral("Print Preview")
                                                       : job_->description().title);

    auto* bar = addToolBar(QStringLiteral("Preview"));
    bar->setMovable(false);
    // Creates one tool button, stores it in the member passed by reference and routes its click to
    // the given method of this window.
    auto button = [&](QToolButton*& b, const char* name, const QIcon& icon, const QString& hint,
                      void (TQRStandardPreview::*handler)()) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(icon);
        b->setAutoRaise(true);
        Hint::set(b, hint);
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        bar->addWidget(b);
    };
    QStyle* s = style();
    button(btnPrint, "btnPrint", AppIcons::toolbar(QStringLiteral("print")),
           QStringLiteral("Print Report"), &TQRStandardPreview::btnPrintClick);
    button(btnExport, "btnExport", s->standardIcon(QStyle::SP_DialogSaveButton),
           QStringLiteral("Export Report to File"), &TQRStandardPreview::btnExportClick);
    bar->addSeparator();
    button(btnFirst, "btnFirst", s->standardIcon(QStyle::SP_MediaSkipBackward),
           QStringLiteral("Go to First Page"), &TQRStandardPreview::btnFirstClick);
    button(btnPrior, "btnPrior", s->standardIcon(QStyle::SP_MediaSeekBackward),
           QStringLiteral("Go to Prior Page"), &TQRStandardPreview::btnPriorClick);
    button(btnNext, "btnNext", s->standardIcon(QStyle::SP_MediaSeekForward),
           QStringLiteral("Go to Next Page"), &TQRStandardPreview::btnNextClick);
    button(btnLast, "btnLast", s->standardIcon(QStyle::SP_MediaSkipForward),
           QStringLiteral("Go to Last Page"), &TQRStandardPreview::btnLastClick);
    bar->addSeparator();
    button(btnZoomIn, "btnZoomIn", AppIcons::toolbar(QStringLiteral("zoomin")),
           QStringLiteral("Zoom In"), &TQRStandardPreview::btnZoomInClick);
    button(btnZoomOut, "btnZoomOut", AppIcons::toolbar(QStringLiteral("zoomout")),
           QStringLiteral("Zoom Out"), &TQRStandardPreview::btnZoomOutClick);
    bar->addSeparator();
    button(btnClose, "btnClose", s->standardIcon(QStyle::SP_DialogCloseButton),
           QStringLiteral("Close Preview"), &TQRStandardPreview::btnCloseClick);
    btnClose->setText(QStringLiteral("&Close"));
    btnClose->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    preview = new QRPreview(this);
    setCentralWidget(preview);
    const int widths[3] = {100, 150, 50};
    for (int i = 0; i < 3; ++i) {
        statusPanels[i] = new QLabel(this);
        statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The hint panel takes the room the others leave, so that no hint
        // is cut.
        if (i == 0)
            statusPanels[i]->setMinimumWidth(widths[i]);
        else
            statusPanels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(statusPanels[i], i == 0 ? 1 : 0);
    }
    statusPanels[1]->setAlignment(Qt::AlignCenter);

    // The first page is there before the window shows; the others are laid
    // out in slices between the window's events and rendered when shown.
    PagedReport& pages = job_->paged();
    // Comes before setPages, because the view reads the size of page 1 as soon as it gets the
    // pages.
    pages.layOutFor(0);
    pages.page(0);
    preview->setPages(&pages);
    connect(renderTimer_, &QTimer::timeout, this, &TQRStandardPreview::renderMore);
    // An interval of zero fires whenever the event loop has nothing else waiting, so the layout
    // goes on without holding up input or painting.
    renderTimer_->start(0);
    QRPreviewPageAvailable();

    // Size and centre are set before the stored placement is restored, so that they serve only as
    // the starting point for it.
    resize(798, 572);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowNoState);
    Appearance::restorePlacement(*this, ui_.settings, kPlacementSection);

    // Keys reach the window before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TQRStandardPreview::~TQRStandardPreview() = default;

// Without modal this returns at once and the window lives on by itself. With modal it runs its own
// event loop until closeEvent emits previewClosed. Nothing of the window is touched after the
// loop, since closing has already marked it for deletion.
void TQRStandardPreview::showPreview(bool modal) {
    // A modal preview blocks every other window, as a modal dialog does, so
    // that no command runs behind it while its caller waits.
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    activateWindow();
    if (!modal)
        return;
    QEventLoop loop;
    connect(this, &TQRStandardPreview::previewClosed, &loop, &QEventLoop::quit);
    loop.exec();
}

int TQRStandardPreview::currentPage() const { return preview->pageNumber(); }
int TQRStandardPreview::pageCount() const {
    return job_->paged().pageCount();
}
int TQRStandardPreview::zoom() const { return preview->zoom(); }

// One slice of the layout per timer tick. The second check is not redundant: the slice just run
// may have been the last, and the timer has to stop then or it would keep firing without work.
void TQRStandardPreview::renderMore() {
    if (!job_->finished())
        job_->paged().layOutFor(kRenderSliceMs);
    if (job_->finished())
        renderTimer_->stop();
    QRPreviewPageAvailable();
}

// While pages are still arriving only the position text and buttons are brought up to date; the
// page on show is repainted once the layout has finished.
void TQRStandardPreview::QRPreviewPageAvailable() {
    // Texts that show the page count change once the last page exists.
    if (job_->finished())
        preview->redraw();
    showPosition();
}

// The count is that of the pages laid out so far. On page 3 of 3 the Next button is off, and when
// a later slice brings the count to 8 this turns it on again.
void TQRStandardPreview::showPosition() {
    statusPanels[1]->setText(
        QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount()));
    btnPrior->setEnabled(currentPage() > 1);
    btnNext->setEnabled(currentPage() < pageCount());
}

// A page outside the present count is ignored, so the view keeps its page. A new page is shown
// from its top left corner, wherever the last one was scrolled to.
void TQRStandardPreview::showPage(int page) {
    if (page < 1 || page > pageCount())
        return;
    preview->setPageNumber(page);
    preview->horizontalScrollBar()->setValue(preview->horizontalScrollBar()->minimum());
    preview->verticalScrollBar()->setValue(preview->verticalScrollBar()->minimum());
    showPosition();
}

void TQRStandardPreview::btnZoomInClick() { preview->setZoom(preview->zoom() + 10); }

// Zoom starts at 100 and moves in tens, so the smallest step down is from 20 to 10; going further
// would give the sheet no size.
void TQRStandardPreview::btnZoomOutClick() {
    if (preview->zoom() > 10)
        preview->setZoom(preview->zoom() - 10);
}

// Runs work with or without a progress window and gives it a step function whose result says
// whether to go on. Without the window step always says yes, so such a run cannot be cancelled and
// the result is true. With it, the result tells whether the work ran to its end.
bool TQRStandardPreview::withProgress(const QString& caption, bool shown,
                                      const std::function<void(const Step&)>& work) {
    if (!shown) {
        work([](const QString&, int, int) { return true; });
        return true;
    }
    TfrmReportProgress progress(
        caption,
        [&](TfrmReportProgress& window) {
            work([&window](const QString& status, int done, int total) {
                return window.step(status, done, total);
            });
        },
        this);
    ui_.modal.run(progress);
    // A failure inside the progress window is thrown again here, after the window has closed, so
    // that callers catch the same errors whether or not a window was shown.
    progress.rethrowFailure();
    return progress.completed();
}

// Finishes the layout in two stages: a short run without a window, then, if pages are still
// missing, the remainder under a progress window. False means the user stopped it, and the caller
// must not print or export a partial report.
bool TQRStandardPreview::finishLayout(const QString& caption) {
    PagedReport& pages = job_->paged();
    pages.layOutFor(kQuickLayoutMs);
    if (!pages.laidOut() && !withProgress(caption, true, [&](const Step& step) {
            // The total is passed as 0 because the number of pages is not known until the layout
            // ends.
            pages.layOutAll([&](int laidOut) {
                return step(QStringLiteral("Laying out page %1").arg(laidOut), laidOut, 0);
            });
        }))
        return false; // the pages laid out so far stay; the rest follow as before
    // All pages exist now, so the timer has no slices left to run; the page count and the shown
    // page are refreshed in its place.
    renderTimer_->stop();
    QRPreviewPageAvailable();
    return true;
}

void TQRStandardPreview::btnPrintClick() {
    // A print needs every page laid out.
    if (!finishLayout(QStringLiteral("Print Report")))
        return;
    PagedReport& pages = job_->paged();
    const RenderedReport& report = pages.header();
    const int count = pageCount();
    QPrinter& printer = *printer_;
    // Done before the dialog is built, so that the dialog opens with the report's paper and
    // duplex. A report without pages has no first page to measure and passes an empty size.
    ReportPrinterSetup::apply(
        printer, PrintPolicy::setupFor(report, count > 0 ? pages.page(0).size : QSizeF(),
                                       windowTitle()));

    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The lower bound of 1 keeps the range valid for a report without pages. The dialog starts
    // with the full range from 1 to the last page.
    dialog.setMinMax(1, qMax(1, count));
    dialog.setFromTo(1, qMax(1, count));
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    // The printer may be the shared one, so copies, collation and range are put back on each way
    // out, a cancelled dialog and an exception included. The chosen printer itself is left as it
    // is.
    const auto reset = qScopeGuard([&printer] {
        printer.setCopyCount(1);
        printer.setCollateCopies(false);
        printer.setFromTo(1, 1);
    });
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;

    // The choice has to be read before the copy count is set to 1 below. The order already repeats
    // pages for copies: 3 pages in 2 copies make six entries, and a printer still set to 2 copies
    // would double them again.
    const std::vector<int> order =
        PrintPolicy::pagesToPrint(ReportPrinterSetup::choiceOf(printer), count, currentPage());
    // Copies are drawn here, so every printer (and a PDF) gets them all.
    printer.setCopyCount(1);
    // A print stopped with Cancel still sent the sheets drawn before it, so
    // it counts as delivered once any sheet went out.
    bool sheetsOut = false;
    try {
        // The limit is compared with the sheets to print, not the pages of the report: 50 pages in
        // 2 copies reach 100 and get the window. The result is ignored because sheetsOut decides
        // what counts as delivered.
        withProgress(QStringLiteral("Print Report"), int(order.size()) >= kProgressFromPages,
                     [&](const Step& step) {
                         ReportPrinting::print(printer, pages, order, [&](int done, int total) {
                             sheetsOut = true;
                             return step(
                                 QStringLiteral("Printing page %1 of %2").arg(done).arg(total),
                                 done, total);
                         });
                     });
    } catch (const ReportError& e) {
        // After an error nothing is reported as delivered, even if some sheets had gone out.
        ui_.prompts.error(e.message());
        return;
    }
    if (sheetsOut)
        emit delivered();
}

// Asks for name and type first, then finishes the layout, since the names of the further files
// depend on the final page count. Only after the question about existing files does the writing
// start.
void TQRStandardPreview::btnExportClick() {
    const auto choice =
        ui_.prompts.saveFileWithType(QStringLiteral("Export Report"), ExportFilters::dialogEntries());
    if (!choice)
        return;
    const ReportExporter* filter = ExportFilters::atPosition(choice->type);
    if (!filter)
        return;
    if (!finishLayout(QStringLiteral("Export Report")))
        return;
    // The dialog asked about the chosen name; one question covers the files
    // written beside it.
    QStringList existing;
    const QStringList further = filter->furtherFiles(pageCount(), choice->fileName);
    for (const QString& f : further)
        if (QFileInfo::exists(f))
            existing << QFileInfo(f).fileName();
    if (!existing.isEmpty()) {
        // Keeps the question short: with 7 existing files it names five and adds "and 2 more".
        constexpr qsizetype kNamed = 5;
        QString names = existing.mid(0, kNamed).join(QStringLiteral(", "));
        if (existing.size() > kNamed)
            names += QStringLiteral(" and %1 more").arg(existing.size() - kNamed);
        // Taking the last further file is allowed here, because an existing file can only have
        // come from that list, so it is not empty.
        if (!ui_.prompts.confirm(
                QStringLiteral("Each page is written to a file of its own, %1 to %2. These files "
                               "exist already: %3.\n\nReplace them?")
                    .arg(QFileInfo(choice->fileName).fileName(), QFileInfo(further.last()).fileName(),
                         names)))
            return;
    }
    try {
        // A cancelled export throws ExportCancelled and leaves no file.
        const bool ran = withProgress(
            QStringLiteral("Export Report"), pageCount() >= kProgressFromPages,
            [&](const Step& step) {
                filter->writePages(job_->paged(), choice->fileName, [&](int done, int total) {
                    return step(QStringLiteral("Writing page %1 of %2").arg(done).arg(total), done,
                                total);
                });
            });
        // False can only come from a run with the progress window; without one withProgress
        // returns true or throws.
        if (!ran)
            return;
    } catch (const ExportCancelled&) {
        // Cancelling was the user's own choice, so it ends without a message, unlike the errors
        // below.
        return;
    } catch (const ExportError& e) {
        ui_.prompts.error(e.message());
        return;
    } catch (const ReportError& e) {
        ui_.prompts.error(e.message());
        return;
    }
    // Reached only when the writing ran to its end; a stopped export does not count as delivered,
    // whereas a stopped print may.
    emit delivered();
}

// Returns true when the key was used, which tells both callers to stop passing it on. Ctrl makes a
// difference only for Page Up and Page Down, which then go to the first or last page.
bool TQRStandardPreview::handleKey(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Moves by the scroll bar's single step and stops at its ends; it does not turn the page.
    auto step = [](QScrollBar* bar, bool forward) {
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd
                                   : QAbstractSlider::SliderSingleStepSub);
    };
    switch (e->key()) {
    case Qt::Key_PageUp: ctrl ? btnFirstClick() : btnPriorClick(); return true;
    case Qt::Key_PageDown: ctrl ? btnLastClick() : btnNextClick(); return true;
    case Qt::Key_Home: btnFirstClick(); return true;
    case Qt::Key_End: btnLastClick(); return true;
    case Qt::Key_Left: step(preview->horizontalScrollBar(), false); return true;
    case Qt::Key_Right: step(preview->horizontalScrollBar(), true); return true;
    case Qt::Key_Up: step(preview->verticalScrollBar(), false); return true;
    case Qt::Key_Down: step(preview->verticalScrollBar(), true); return true;
    case Qt::Key_Escape: btnCloseClick(); return true;
    default: return false;
    }
}

// The filter sits on the child widgets that existed when the constructor ended. A key used here
// does not reach the focused child, so the arrows scroll the page wherever the focus is; a widget
// added later would need the filter installed as well.
bool TQRStandardPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Covers keys sent to the window itself, which the filter on its children does not see.
void TQRStandardPreview::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event))
        QMainWindow::keyPressEvent(event);
}

// Shows hints in the first panel. The event ends here because QMainWindow would show the tip as a
// temporary status bar message, which hides the panels while it stands. An empty tip clears the
// panel.
bool TQRStandardPreview::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        statusPanels[0]->setText(tip.isEmpty() ? QString() : QStringLiteral("  ") + tip);
        return true;
    }
    return QMainWindow::event(event);
}

// The timer stops first, so that no further slice is laid out for a closing window. The job's
// afterPreview is optional and runs before previewClosed is emitted, so it is done by the time a
// caller waiting in showPreview goes on.
void TQRStandardPreview::closeEvent(QCloseEvent* event) {
    renderTimer_->stop();
    Appearance::savePlacement(*this, ui_.settings, kPlacementSection);
    if (job_->afterPreview)
        job_->afterPreview();
    event->accept();
    emit previewClosed();
}
