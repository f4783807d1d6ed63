#include "app/DueTimer.h"

DueTimer::DueTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &DueTimer::onTimeout);
}

void DueTimer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    if (started_)
        start();
}

void DueTimer::start() {
    started_ = true;
    if (interval_ > 0)
        timer_.start(interval_); // restarting re-arms a full interval
    else
        timer_.stop();
}

void DueTimer::stop() {
    started_ = false;
    timer_.stop();
}

void DueTimer::onTimeout() {
    if (inTick_ || !started_)
        return;
    inTick_ = true;
    try {
        emit tick();
    } catch (...) {
        // A failed scan is tried again at the next tick.
    }
    inTick_ = false;
}
