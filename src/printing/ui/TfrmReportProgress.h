#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of printing or exporting a long report: a bar, a status text
// and Cancel. Shown through the modal runner: the work starts once the window
// shows (a test script calls start() itself), and the window closes itself
// when the work ends, accepted when it was done, rejected when cancelled or
// failed.
class TfrmReportProgress : public QDialog {
    Q_OBJECT
public:
    using Work = std::function<void(TfrmReportProgress&)>;
    TfrmReportProgress(const QString& caption, Work work, QWidget* parent = nullptr);

    // Runs the work once and closes the window.
    void start();
    // From the work: shows status and the bar at done of total (no total: the
    // bar just moves) and lets the window take its events now and then.
    // False once Cancel has been pressed: the work is to stop.
    bool step(const QString& status, int done, int total);
    bool cancelled() const { return cancelled_; }
    // The work ran to its end.
    bool completed() const { return completed_; }
    // Throws what the work threw, if anything.
    void rethrowFailure() const;

    QProgressBar* ProgressBar = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnCancel = nullptr;

signals:
    // After each step, for whoever watches (a test presses Cancel here).
    void stepped(int done, int total);

public slots:
    // Cancel, Escape and the window's close box: stop the work, which then
    // closes the window.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Work work_;
    bool started_ = false;
    bool running_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    std::exception_ptr failure_;
    QElapsedTimer sinceShown_;
};
