/*
 * Shows a frameless progress window that the working code drives itself by calling showProgress()
 * between steps of its work.
 */
#include "transfer/ui/TfrmProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmProgress::TfrmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TfrmProgress"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar);
    layout->addWidget(lblStatus);
    setFixedSize(320, 70);
}

// QProgressBar ignores a value outside its range, so a percent of 101 leaves the bar where it was
// while the status text still changes. Timers and queued signals can run inside this call, before
// it returns to the work.
void TfrmProgress::showProgress(int percent, const QString& status) {
    ProgressBar->setValue(percent);
    lblStatus->setText(status);
    // The user sees the percentage grow; input waits until the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
