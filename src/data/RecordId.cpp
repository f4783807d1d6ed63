#include "data/RecordId.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int N = RecordIdGenerator::Base;
constexpr int N2 = N * N;
constexpr int N3 = N2 * N;

void encode(char*& out, int value, int digits) {
    const int limit = digits == 3 ? N3 : N2;
    if (value >= limit)
        value -= limit; // piece 1 runs past three digits on 2028-01-09 08:00
    if (digits == 3)
        *out++ = kAlphabet[(value / N / N) % N];
    *out++ = kAlphabet[(value / N) % N];
    *out++ = kAlphabet[value % N];
}

// The identifier after id in the same hour: its last piece plus one, carried
// into the seconds when that piece is exhausted (a bulk insert faster than one
// second's identifiers borrows the next second's); empty when the hour's are.
QString successor(const QString& id) {
    QString next = id;
    for (qsizetype i = next.size() - 1; i >= 3; --i) {
        const char* at = std::strchr(kAlphabet, next[i].toLatin1());
        const qsizetype digit = at - kAlphabet;
        if (digit + 1 < N) {
            next[i] = QLatin1Char(kAlphabet[digit + 1]);
            return next;
        }
        next[i] = QLatin1Char('0');
    }
    return {};
}

RecordIdGenerator& processGenerator() {
    static RecordIdGenerator generator;
    return generator;
}

} // namespace

QDateTime RecordIdGenerator::localNow() {
    thread_local qint64 offsetMinute = -1;
    thread_local qint64 offsetMs = 0;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms / 60000 != offsetMinute) {
        offsetMinute = ms / 60000;
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
    }
    return QDateTime::fromMSecsSinceEpoch(ms + offsetMs, Qt::UTC);
}

RecordIdGenerator::RecordIdGenerator(Clock clock) : clock_(std::move(clock)) {}

QString RecordIdGenerator::next() {
    // A clock set before the epoch (a reset battery) would give a negative day
    // count and letters outside the alphabet; such times count as the epoch.
    static const QDateTime kEpoch(QDate(2000, 11, 1), QTime(0, 0));
    QDateTime now = clock_();
    if (!now.isValid() || now.date() < kEpoch.date())
        now = kEpoch;
    const QTime t = now.time();
    if (!started_) {
        counter_ = t.hour() * 60 + t.minute();
        started_ = true;
    } else {
        ++counter_;
    }
    if (counter_ >= N2)
        counter_ = 0;
    const qint64 days = kEpoch.date().daysTo(now.date());
    // Built as bytes and made a text once: an import makes one per row.
    char text[8];
    char* at = text;
    encode(at, static_cast<int>(days * 24 + t.hour()), 3);
    encode(at, t.minute() * 60 + t.second(), 2);
    encode(at, (t.msec() / 10) * (N2 / 2) + counter_, 3);
    QString id = QString::fromLatin1(text, sizeof text);
    // Within the hour, an identifier not after the previous one (the second's
    // identifiers used up, or borrowed ahead of the clock) takes the one after it.
    if (!last_.isEmpty() && id <= last_ && id.left(3) == last_.left(3)) {
        const QString next = successor(last_);
        if (!next.isEmpty())
            id = next;
    }
    last_ = id;
    return id;
}

QString NewRecordId() { return processGenerator().next(); }

void setRecordIdClock(RecordIdGenerator::Clock clock) {
    processGenerator() = RecordIdGenerator(std::move(clock));
}
