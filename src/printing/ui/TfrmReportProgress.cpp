/*
 * Runs a long piece of work on the window's own thread while keeping the window responsive.
 * Showing the window queues start(), which calls the work; the work calls step(), which updates
 * the bar and lets pending events in. A Cancel click arriving that way only sets a flag in
 * reject(); step() then returns false, the work returns, and start() closes the window. An
 * exception from the work is held until rethrowFailure().
 */
#include "printing/ui/TfrmReportProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window repaints and looks for Cancel this often, not after every page.
constexpr qint64 kRefreshMs = 50;

} // namespace

TfrmReportProgress::TfrmReportProgress(const QString& caption, Work work, QWidget* parent)
    : QDialog(parent), work_(std::move(work)) {
    setObjectName(QStringLiteral("TfrmReportProgress"));
    setWindowTitle(caption);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // An empty range makes the bar a busy indicator until a step brings a total above zero.
    ProgressBar->setRange(0, 0);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmReportProgress::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar);
    layout->addWidget(lblStatus);
    layout->addWidget(btnCancel, 0, Qt::AlignCenter);
    setMinimumWidth(360);
    sinceShown_.start();
}

void TfrmReportProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the window is on screen, so that its events reach it while the
    // work runs.
    if (!started_)
        QTimer::singleShot(0, this, &TfrmReportProgress::start);
}

void TfrmReportProgress::start() {
    // A window shown twice may queue two calls, and one cancelled before the timer fires still has
    // its call pending; neither may run the work.
    if (started_ || cancelled_)
        return;
    started_ = true;
    running_ = true;
    try {
        work_(*this);
        completed_ = !cancelled_;
    } catch (...) {
        // Kept rather than passed on, since exceptions must not travel through Qt's event loop.
        failure_ = std::current_exception();
    }
    running_ = false;
    done(cancelled_ || failure_ ? QDialog::Rejected : QDialog::Accepted);
}

bool TfrmReportProgress::step(const QString& status, int done, int total) {
    // The last step gets past the time limit so that the bar ends full: with 40 pages done in 20
    // ms, page 40 is still drawn.
    if (sinceShown_.elapsed() >= kRefreshMs || done == total) {
        sinceShown_.restart();
        if (total > 0 && ProgressBar->maximum() != total)
            ProgressBar->setRange(0, total);
        if (total > 0)
            ProgressBar->setValue(done);
        lblStatus->setText(status);
        // A Cancel click is delivered inside this call, so the return value below already reflects
        // it.
        QCoreApplication::processEvents();
    }
    emit stepped(done, total);
    return !cancelled_;
}

// While the work runs the window has to stay, because start() is still on the stack and closes it
// itself. Before the start, the flag keeps the queued start() from running.
void TfrmReportProgress::reject() {
    if (running_) {
        cancelled_ = true;
        btnCancel->setEnabled(false);
        return;
    }
    if (!started_)
        cancelled_ = true;
    QDialog::reject();
}

void TfrmReportProgress::rethrowFailure() const {
    if (failure_)
        std::rethrow_exception(failure_);
}
