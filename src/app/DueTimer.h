#pragma once

#include <QObject>
#include <QTimer>

// The due-scan timer: ticks on the user-interface thread every interval while
// started. Stopping it suspends the wait; starting it re-arms a full interval.
// An interval of 0 or less never ticks.
class DueTimer : public QObject {
    Q_OBJECT
public:
    explicit DueTimer(QObject* parent = nullptr);

    void setInterval(int milliseconds);
    int interval() const { return interval_; }

    void start();
    void stop();
    bool isActive() const { return started_; }

signals:
    // The handler runs like any other event; a tick that arrives while an
    // earlier one is still being handled is dropped.
    void tick();

private:
    void onTimeout();

    QTimer timer_;
    int interval_ = 5000;
    bool started_ = false;
    bool inTick_ = false;
};

// Stops the timer for the length of a command and starts it again on every
// way out, unless it was already stopped when the command began (the start-up
// keeps it stopped until its last step, and nested commands leave it to the
// outer one).
class TimerPause {
public:
    explicit TimerPause(DueTimer& timer) : timer_(timer), wasActive_(timer.isActive()) {
        timer_.stop();
    }
    ~TimerPause() {
        if (wasActive_)
            timer_.start();
    }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    DueTimer& timer_;
    bool wasActive_;
};
