#pragma once

#include "data/RecordId.h"
#include "engine/Database.h"
#include "platform/Regional.h"
#include "transfer/ImportReader.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <malloc.h>
#include <ostream>

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace importtest {

inline QString fixture(const char* name) {
    return QStringLiteral(LEDGERINE_FIXTURES "/") + QString::fromUtf8(name);
}

inline QByteArray fixtureBytes(const char* name) {
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline Regional regional(const char* shortDateFormat, char16_t dateSeparator = u'/',
                         char16_t decimalSeparator = u'.') {
    Regional r;
    r.shortDateFormat = QString::fromLatin1(shortDateFormat);
    r.dateSeparator = QChar(dateSeparator);
    r.decimalSeparator = QChar(decimalSeparator);
    r.thousandSeparator = decimalSeparator == u',' ? QChar(u'.') : QChar(u',');
    return r;
}

inline const QDate kToday(2024, 3, 15);

inline ImportOptions options(const Regional& r = regional("m/d/yyyy")) {
    return ImportOptions{r, kToday};
}

inline QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Another run of the program that started at the same moment took the
// identifier the code under test makes after `skip` others, for a register
// row of the file. A generator on a stopped clock plays both runs; the real
// clock is back when this goes.
struct RepeatedRecordId {
    RepeatedRecordId(const Database& db, const QString& fileId, int skip) {
        const auto stopped = [] { return QDateTime(QDate(2024, 5, 1), QTime(10, 0)); };
        setRecordIdClock(stopped);
        for (int i = 0; i < skip; ++i)
            NewRecordId();
        taken = NewRecordId();
        db.prepare(QStringLiteral("INSERT INTO register (RegisterID, FileID) VALUES (?1, ?2)"))
            .bind(1, taken)
            .bind(2, fileId)
            .exec();
        setRecordIdClock(stopped);
    }
    ~RepeatedRecordId() { setRecordIdClock(&RecordIdGenerator::localNow); }
    RepeatedRecordId(const RepeatedRecordId&) = delete;
    RepeatedRecordId& operator=(const RepeatedRecordId&) = delete;
    QString taken;
};

// The bytes the process holds from the allocator, mapped blocks included: a
// large reading's memory per row, measured cheaply.
inline size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace importtest
