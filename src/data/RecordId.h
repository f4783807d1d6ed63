#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Makes record identifiers: 8 characters from 0-9A-Za-z built from the clock and
// a run-wide counter, so that later identifiers sort after earlier ones.
//
// Within one second the hundredths and the counter share the last piece, so at
// bulk rates (an import) two calls could meet on the same value; such a call
// gets the one after the previous identifier instead, which keeps every
// identifier of a run unique and in order.
class RecordIdGenerator {
public:
    using Clock = std::function<QDateTime()>;

    explicit RecordIdGenerator(Clock clock = &localNow);
    QString next();

    // The local wall-clock time, as a time whose date and time fields read
    // as local. The offset from UTC is looked up once a minute: asking for
    // local time on every call costs a look at the time zone file, which
    // dominated bulk inserts.
    static QDateTime localNow();

    static constexpr int Base = 62;

private:
    Clock clock_;
    int counter_ = 0;
    bool started_ = false;
    QString last_;
};

// The identifier of a new row from the process-wide generator. All callers share
// its counter; it runs on the user-interface thread only.
QString NewRecordId();
// Replaces the process-wide generator's clock (tests).
void setRecordIdClock(RecordIdGenerator::Clock clock);
