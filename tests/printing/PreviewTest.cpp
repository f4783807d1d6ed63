/*
 * Drives the report preview window through its public buttons, keys and handlers, and checks the
 * outcome in widget state, stored settings and written files. A fixture builds a list report with
 * a given number of rows and hands it to a real window, while queued scripts answer modal dialogs
 * and canned replies answer file choices and questions. Both must be queued before the click that
 * needs them, since the click runs the dialog before it returns. Printed and exported PDFs are
 * read back with the command line tools pdfinfo and pdftotext.
 */
#include "ReportBuilders.h"
#include "ScriptedPrompts.h"

#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "printing/report/ReportJob.h"
#include "printing/ui/QRPreview.h"
#include "printing/ui/TQRStandardPreview.h"
#include "printing/ui/TfrmReportProgress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

using namespace ReportBuilders;

namespace {

// Member order matters: settings takes its path from dir, and ui is built from prompts, runner and
// settings, so those must be constructed first.
struct PreviewTest : ::testing::Test {
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    // Holds the answers to modal dialogs, first in, first out. Tests check that it is empty after
    // a click, which proves that the expected dialogs really came up.
    std::deque<std::function<bool(QDialog&)>> scripts;
    // Looks at the queue when a dialog runs, not when the fixture is built, so a test can add
    // scripts at any point before the click. A dialog with no script left gets false.
    ScriptedModalRunner runner{[this](QDialog& d) {
        if (scripts.empty())
            return false;
        auto s = std::move(scripts.front());
        // Removed before it is called, so a dialog opened from inside the script would get the
        // next entry and not this one again.
        scripts.pop_front();
        return s(d);
    }};
    UiContext ui{prompts, runner, settings, Regional::defaults()};
    QPrinter printer{QPrinter::HighResolution};
    bool afterPreview = false;

    // A preview of rows list lines, its pages rendered as the event loop runs.
    QPointer<TQRStandardPreview> open(int rows) {
        auto job = std::make_shared<ReportJob>(listReport(), listRows(rows), Regional::defaults());
        // Lets a test see that closing the window reached the job's callback.
        job->afterPreview = [this] { afterPreview = true; };
        // Returned through a QPointer because a closed preview deletes itself, and the pointer
        // then turns null. A test that does not close its window deletes it by hand.
        return new TQRStandardPreview(ui, job, &printer);
    }
    // Runs the event loop until the job has rendered its last page, giving up after 30 seconds so
    // a stuck job fails instead of hanging. The fatal assertion leaves this helper, not the
    // calling test.
    static void finishRendering(TQRStandardPreview& w) {
        QElapsedTimer clock;
        clock.start();
        while (!w.job().finished() && clock.elapsed() < 30000)
            QCoreApplication::processEvents();
        ASSERT_TRUE(w.job().finished());
    }
    // Delivers the key press directly and synchronously to the target, so no window needs to be
    // shown, active or focused.
    static void key(QWidget* target, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, m);
        QCoreApplication::sendEvent(target, &press);
    }
    // Panel 1 carries the page text; panel 0 carries the button hints.
    static QString status(const TQRStandardPreview& w) { return w.statusPanels[1]->text(); }

    // Waits up to 60 seconds for the program. If it cannot start, the result is an empty string,
    // so the pattern checks in the callers fail instead of passing by accident.
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

} // namespace

// A modal preview (the print command's) blocks the window it was opened from
// until it closes; an ordinary one leaves it free.
TEST_F(PreviewTest, ModalPreviewBlocksTheOtherWindowsUntilItCloses) {
    QWidget main;
    main.show();
    auto job = std::make_shared<ReportJob>(listReport(), listRows(5), Regional::defaults());
    QPointer<TQRStandardPreview> modal = new TQRStandardPreview(ui, job, &printer, &main);
    QWidget* blocking = nullptr;
    // Must be queued before showPreview(true), which does not return until the window closes. The
    // timer fires inside that wait, notes which window is modal and then ends the wait.
    QTimer::singleShot(0, modal, [&] {
        blocking = QApplication::activeModalWidget();
        modal->close();
    });
    modal->showPreview(true);
    // blocking stays null if the timer never ran or no window was modal, so this also proves that
    // the call really waited.
    EXPECT_EQ(blocking, static_cast<QWidget*>(modal.data()));

    QPointer<TQRStandardPreview> free = open(5);
    // Returns at once with the window still open, so the next check sees the state while the
    // preview is up.
    free->showPreview(false);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    free->close();
    QCoreApplication::processEvents();
}

TEST_F(PreviewTest, OpensOnPageOneAndPagesWithButtonsAndKeys) {
    QPointer<TQRStandardPreview> w = open(20);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sample List"));
    EXPECT_EQ(w->size(), QSize(798, 572));
    const std::pair<QToolButton*, const char*> hints[] = {
        {w->btnPrint, "Print Report"},        {w->btnExport, "Export Report to File"},
        {w->btnFirst, "Go to First Page"},    {w->btnPrior, "Go to Prior Page"},
        {w->btnNext, "Go to Next Page"},      {w->btnLast, "Go to Last Page"},
        {w->btnZoomIn, "Zoom In"},            {w->btnZoomOut, "Zoom Out"},
    };
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(button->toolTip(), QLatin1String(hint));
    // The total in the status text counts the pages rendered so far, so "of 3" holds only once the
    // job is finished.
    finishRendering(*w);
    EXPECT_EQ(status(*w), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(w->btnPrior->isEnabled());
    EXPECT_TRUE(w->btnNext->isEnabled());

    // Keys reach the window even when the page view has the focus.
    QWidget* view = w->preview;
    // The steps build on each other: a row starts on the page the row before it left. Page Up on
    // page 1 and Page Down on page 3 stay put, and with Ctrl they jump to the first and last page.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {
        {Qt::Key_PageUp, Qt::NoModifier, 1},        {Qt::Key_PageDown, Qt::NoModifier, 2},
        {Qt::Key_PageDown, Qt::NoModifier, 3},      {Qt::Key_PageDown, Qt::NoModifier, 3},
        {Qt::Key_PageUp, Qt::NoModifier, 2},        {Qt::Key_Home, Qt::NoModifier, 1},
        {Qt::Key_End, Qt::NoModifier, 3},           {Qt::Key_PageUp, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 3},
    };
    for (const auto& s : steps) {
        key(view, s.key, s.modifiers);
        EXPECT_EQ(w->currentPage(), s.page) << s.key;
        EXPECT_EQ(status(*w), QStringLiteral("Page %1 of 3").arg(s.page));
    }
    // The last step ended on page 3, so Next is now the disabled button. One click on Prior leads
    // to page 2, where Next must be enabled again.
    EXPECT_TRUE(w->btnPrior->isEnabled());
    EXPECT_FALSE(w->btnNext->isEnabled());
    w->btnPrior->click();
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_TRUE(w->btnNext->isEnabled());

    // Zoom goes in steps of 10 and not below 10.
    for (int i = 0; i < 8; ++i)
        w->btnZoomOut->click();
    // Eight steps of 10 down from 100 give 20.
    EXPECT_EQ(w->zoom(), 20);
    w->btnZoomOut->click();
    EXPECT_EQ(w->zoom(), 10);
    w->btnZoomOut->click();
    EXPECT_EQ(w->zoom(), 10);
    for (int i = 0; i < 30; ++i)
        w->btnZoomIn->click();
    // Thirty steps of 10 up from the floor of 10 give 310, so the clicks refused at the floor left
    // no debt behind.
    EXPECT_EQ(w->zoom(), 310);

    // A page change scrolls back to the top left corner.
    w->show();
    QCoreApplication::processEvents();
    QScrollBar* v = w->preview->verticalScrollBar();
    // At 310 the page is larger than the view. Without room to scroll, the checks for zero further
    // down would prove nothing.
    ASSERT_GT(v->maximum(), 0);
    key(view, Qt::Key_Down);
    key(view, Qt::Key_Right);
    EXPECT_GT(v->value(), 0);
    EXPECT_GT(w->preview->horizontalScrollBar()->value(), 0);
    // The window is on page 2 here, so this is a real page change, to page 3. On the last page the
    // key would change nothing.
    key(view, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(w->preview->horizontalScrollBar()->value(), 0);

    w->close();
    EXPECT_TRUE(afterPreview);
    const QString section = QStringLiteral("Preview");
    // The stored right edge is left plus width, giving 798. QRect::right() would be one less and
    // give 797.
    EXPECT_EQ(settings.readInteger(section, QStringLiteral("Right"), 0) -
                  settings.readInteger(section, QStringLiteral("Left"), 0),
              798);
    // The window goes by deferred deletion, which is forced here because no outer event loop is
    // running that would carry it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(PreviewTest, ShowsTheFirstPageBeforeTheLastExists) {
    QPointer<TQRStandardPreview> w = open(5000);
    // No events have run since the window was built, so the one page counted here was rendered
    // while it was being opened. The remaining pages need the event loop.
    EXPECT_EQ(w->pageCount(), 1);
    EXPECT_FALSE(w->job().finished());
    EXPECT_EQ(status(*w), QStringLiteral("Page 1 of 1"));
    finishRendering(*w);
    // The total in the status text must have followed the page count as it grew, without a page
    // change by the user.
    EXPECT_EQ(status(*w), QStringLiteral("Page 1 of %1").arg(w->pageCount()));
    EXPECT_GT(w->pageCount(), 600);
    delete w.data();
}

TEST_F(PreviewTest, PrintsTheChosenRangeWithCopiesThenResetsTheDialog) {
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPointer<TQRStandardPreview> w = open(35);
    finishRendering(*w);
    ASSERT_EQ(w->pageCount(), 5);

    // Plays the user in the print dialog: first checks what the dialog offers, then changes it.
    // Returning true stands for accepting the dialog.
    scripts.push_back([&](QDialog& d) {
        QPrinter* p = static_cast<QPrintDialog&>(d).printer();
        EXPECT_EQ(p->fromPage(), 1);
        EXPECT_EQ(p->toPage(), 5);
        EXPECT_EQ(p->copyCount(), 1);
        EXPECT_EQ(p->docName(), QStringLiteral("Sample List"));
        // Sends the output to a PDF file, so the test needs no real printer and can count the
        // sheets afterwards.
        p->setOutputFileName(pdf);
        p->setPrintRange(QPrinter::PageRange);
        p->setFromTo(2, 3);
        p->setCopyCount(2);
        p->setCollateCopies(true);
        return true;
    });
    w->btnPrintClick();
    ASSERT_TRUE(scripts.empty());
    // Pages 2 and 3 in two copies make 4 sheets. The line end in the pattern keeps a count such as
    // 40 from matching.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(
        QStringLiteral("Pages:\\s+4\\n"))));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Sheets keep their page number from the whole report, so the footers tell which pages were
    // printed and in what order. Collated copies give 2, 3, 2, 3; uncollated ones would give 2, 2,
    // 3, 3.
    const QRegularExpression pages(QStringLiteral("Page (\\d) of 5"));
    QStringList printed;
    for (auto it = pages.globalMatch(text); it.hasNext();)
        printed << it.next().captured(1);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"),
                                    QStringLiteral("3")}));
    // Nothing but pages 2 and 3 is in the file, so this row must come from one of them.
    EXPECT_TRUE(text.contains(QStringLiteral("Row 8")));

    // The next dialog starts again at one copy, not collated, over every page.
    scripts.push_back([&](QDialog& d) {
        QPrinter* p = static_cast<QPrintDialog&>(d).printer();
        EXPECT_EQ(p->copyCount(), 1);
        EXPECT_FALSE(p->collateCopies());
        EXPECT_EQ(p->fromPage(), 1);
        EXPECT_EQ(p->toPage(), 5);
        return false;
    });
    w->btnPrintClick();
    ASSERT_TRUE(scripts.empty());
    // The shared printer itself is left at one copy and a range of 1 to 1, not at the 1 to 5 that
    // the dialog was offered.
    EXPECT_EQ(printer.copyCount(), 1);
    EXPECT_EQ(printer.fromPage(), 1);
    EXPECT_EQ(printer.toPage(), 1);
    delete w.data();
}

TEST_F(PreviewTest, ExportUsesTheChosenTypeWhateverTheExtension) {
    QPointer<TQRStandardPreview> w = open(3);
    // Only an export that was written counts as delivered.
    int delivered = 0;
    QObject::connect(w.data(), &TQRStandardPreview::delivered, [&] { ++delivered; });
    const QString out = dir.filePath(QStringLiteral("report.txt"));
    // The name ends in .txt while the chosen type is comma-separated; the content checked below
    // must follow the type.
    prompts.files = {out};
    prompts.fileTypes = {6}; // comma-separated
    w->btnExportClick();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Row 2,$2.00"));

    // A file that cannot be written gives the writer's message.
    prompts.files = {dir.filePath(QStringLiteral("missing/report.csv"))};
    prompts.fileTypes = {6};
    w->btnExportClick();
    // One message in the whole test: the failed export spoke up and the successful one before it
    // stayed silent.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown.first().contains(QStringLiteral("report.csv")));
    EXPECT_EQ(delivered, 1);
    delete w.data();
}

TEST_F(PreviewTest, ClosesWithEscapeOrItsCloseButtonAndShowsWholeHints) {
    QPointer<TQRStandardPreview> w = open(3);
    // The hint's width is compared with its text below, so the window must be shown and laid out
    // first.
    w->show();
    QCoreApplication::processEvents();
    // The longest hint fits its panel.
    QStatusTipEvent tip(QStringLiteral("Export Report to File"));
    QCoreApplication::sendEvent(w, &tip);
    QLabel* hint = w->statusPanels[0];
    EXPECT_EQ(hint->text(), QStringLiteral("  Export Report to File"));
    EXPECT_GE(hint->width(), hint->fontMetrics().horizontalAdvance(hint->text()));

    // Sent to the page view, not to the window, so Escape must work while the child has the focus.
    key(w->preview, Qt::Key_Escape);
    EXPECT_TRUE(afterPreview);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // Cleared so that the second window's close is proved on its own.
    afterPreview = false;
    QPointer<TQRStandardPreview> again = open(3);
    again->show();
    EXPECT_EQ(again->btnClose->text(), QStringLiteral("&Close"));
    again->btnClose->click();
    EXPECT_TRUE(afterPreview);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
}

TEST_F(PreviewTest, MetafileExportAsksOnceBeforeReplacingFurtherPages) {
    QPointer<TQRStandardPreview> w = open(20); // three pages
    const QString out = dir.filePath(QStringLiteral("report.wmf"));
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A missing file reads as empty, so the comparisons below fail cleanly when an export wrote
    // nothing.
    const auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString second = dir.filePath(QStringLiteral("report_2.wmf"));
    const QString third = dir.filePath(QStringLiteral("report_3.wmf"));
    // Pages 2 and 3 already exist but report.wmf does not, so the question has to come from the
    // names derived for the further pages.
    write(second, "mine 2");
    write(third, "mine 3");

    // No: nothing is written.
    prompts.files = {out};
    prompts.fileTypes = {5};
    prompts.answers = {Prompts::Button::No};
    w->btnExportClick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("report_2.wmf, report_3.wmf")))
        << prompts.shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(read(second), QByteArray("mine 2"));

    // Yes: one question for the whole set, then every page.
    prompts.files = {out};
    prompts.fileTypes = {5};
    prompts.answers = {Prompts::Button::Yes};
    w->btnExportClick();
    // The list of messages is cumulative: one from the refused export and one from this one.
    EXPECT_EQ(prompts.shown.size(), 2);
    // The first four bytes show that the old contents of pages 2 and 3 were replaced as well.
    for (const QString& page : {out, second, third})
        EXPECT_TRUE(read(page).startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4))) << page.toStdString();

    // A set of new names: no question.
    prompts.files = {dir.filePath(QStringLiteral("fresh.wmf"))};
    prompts.fileTypes = {5};
    w->btnExportClick();
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("fresh_3.wmf"))));
    delete w.data();
}

namespace {

// The progress window of a 126-page report: checks its title and page count,
// and presses Cancel once cancelAt pages are done (0: never); lastStep gets the
// last count it showed.
auto progressScript(const QString& title, int cancelAt, int& lastStep) {
    // The title is copied because the script runs later, while lastStep is held by reference, so
    // the caller's variable must live until the dialog is done.
    return [title, cancelAt, &lastStep](QDialog& d) {
        auto* progress = qobject_cast<TfrmReportProgress*>(&d);
        EXPECT_NE(progress, nullptr);
        // EXPECT_NE does not stop the function, and a fatal assertion cannot be used in a lambda
        // that returns a value, so the null case is left by hand.
        if (!progress)
            return false;
        EXPECT_EQ(progress->windowTitle(), title);
        // Connected before start(), so that no step is missed.
        QObject::connect(progress, &TfrmReportProgress::stepped, progress,
                         [&lastStep, progress, cancelAt](int done, int total) {
                             lastStep = done;
                             EXPECT_EQ(total, 126);
                             if (done == cancelAt)
                                 progress->btnCancel->click();
                         });
        progress->start();
        return true;
    };
}

} // namespace

// Exporting a long report shows its progress with Cancel; Cancel stops it and
// leaves neither the file nor a temporary one, and nothing counts as delivered.
TEST_F(PreviewTest, LongExportShowsProgressAndCancelLeavesNoFile) {
    QPointer<TQRStandardPreview> w = open(1000); // 126 pages
    int delivered = 0;
    QObject::connect(w.data(), &TQRStandardPreview::delivered, [&] { ++delivered; });
    const QString out = dir.filePath(QStringLiteral("long.pdf"));
    // Hidden files are listed too, so a temporary file carrying the export's name would show up.
    const auto leftOver = [&] {
        return QDir(dir.path()).entryList({QStringLiteral("*long*")}, QDir::Files | QDir::Hidden);
    };
    // Runs one export to the same file and returns the last step shown. A result equal to cancelAt
    // means that no further step followed the click on Cancel.
    const auto exportWith = [&](int cancelAt) {
        int lastStep = 0;
        scripts.push_back(progressScript(QStringLiteral("Export Report"), cancelAt, lastStep));
        prompts.files = {out};
        prompts.fileTypes = {1};
        w->btnExportClick();
        EXPECT_TRUE(scripts.empty());
        return lastStep;
    };

    EXPECT_EQ(exportWith(3), 3);
    EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(u' ').toStdString();
    EXPECT_EQ(delivered, 0);
    // Cancelling is the user's own choice, so no message may appear.
    EXPECT_TRUE(prompts.shown.isEmpty());

    // The same window exports again after the cancelled run, this time to the end.
    EXPECT_EQ(exportWith(0), 126);
    EXPECT_EQ(leftOver(), QStringList{QStringLiteral("long.pdf")});
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {out})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+126\\n"))));
    delete w.data();
}

// Printing a long report shows its progress with Cancel; Cancel stops it after
// the sheet in hand, and what went out counts as delivered.
TEST_F(PreviewTest, LongPrintShowsProgressAndCancelStopsIt) {
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPointer<TQRStandardPreview> w = open(1000); // 126 pages
    int delivered = 0;
    QObject::connect(w.data(), &TQRStandardPreview::delivered, [&] { ++delivered; });
    const auto printWith = [&](int cancelAt) {
        int lastStep = 0;
        // Two dialogs come up for one click, so the order of the scripts matters: first the print
        // dialog, then the progress window.
        scripts.push_back([&](QDialog& d) {
            static_cast<QPrintDialog&>(d).printer()->setOutputFileName(pdf);
            return true;
        });
        scripts.push_back(progressScript(QStringLiteral("Print Report"), cancelAt, lastStep));
        w->btnPrintClick();
        EXPECT_TRUE(scripts.empty());
        return lastStep;
    };

    const auto sheets = [&] { return run(QStringLiteral("pdfinfo"), {pdf}); };
    EXPECT_EQ(printWith(2), 2);
    // Unlike a cancelled export, a cancelled print counts, because two sheets had already gone
    // out.
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(sheets().contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << sheets().toStdString();

    // The full print goes to the same file, so the count of 126 also shows that the two sheets
    // from before were replaced.
    EXPECT_EQ(printWith(0), 126);
    EXPECT_EQ(delivered, 2);
    EXPECT_TRUE(sheets().contains(QRegularExpression(QStringLiteral("Pages:\\s+126\\n"))));
    delete w.data();
}
