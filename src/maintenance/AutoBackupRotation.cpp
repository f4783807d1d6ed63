/*
 * Turns a backup's time, reason and counter into a file name and back, and picks which of a set of
 * such stamps a keep policy retains. The names are the sole record of a backup's age here, so
 * fileName and parse must change together. toKeep touches no files: it takes stamps in any order
 * and returns positions in that list, which the caller maps back to its own entries.
 */
#include "maintenance/AutoBackupRotation.h"

#include <QRegularExpression>
#include <QSet>

namespace AutoBackupRotation {

QString fileName(const QDateTime& when, const QString& reason, int counter) {
    QString name = QStringLiteral("auto-") + when.toString(QStringLiteral("yyyyMMdd-HHmm")) + u'-' +
                   reason;
    // The first backup of a minute carries no number, and parse reads a missing number back as 1.
    if (counter > 1)
        name += u'-' + QString::number(counter);
    return name + QStringLiteral(".001");
}

std::optional<Stamp> parse(const QString& fileName) {
    // The counter has at most six digits, so toInt cannot overflow. A reason with anything but a-z
    // does not match.
    static const QRegularExpression pattern(
        QStringLiteral("^auto-(\\d{8})-(\\d{4})-([a-z]+)(?:-([1-9]\\d{0,5}))?\\.001$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(m.captured(2), QStringLiteral("HHmm"));
    // The pattern checks digits alone; month 13 or hour 24 is turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    Stamp s;
    s.when = QDateTime(date, time);
    s.reason = m.captured(3);
    s.counter = m.captured(4).isEmpty() ? 1 : m.captured(4).toInt();
    return s;
}

QList<qsizetype> toKeep(const QList<Stamp>& stamps, const QDateTime& now, const Policy& policy) {
    const QDate today = now.date();
    // Today counts as one of the days: with 7 days on 16 December the first is the 10th.
    const QDate firstDay = today.addDays(1 - policy.days);
    const QDate thisMonday = today.addDays(1 - today.dayOfWeek());
    // For Wednesday 16 December 2026 and 8 weeks, thisMonday is the 14th and firstMonday is 26
    // October.
    const QDate firstMonday = thisMonday.addDays(-7 * (policy.weeks - 1));
    // Months are counted on one scale so that subtraction crosses years: December 2026 is 24323,
    // and 12 months reach back to 24312, January 2026.
    const int thisMonth = today.year() * 12 + today.month() - 1;
    const int firstMonth = thisMonth - (policy.months - 1);

    QSet<qsizetype> keep;
    // The newest stamp of each week or month bucket.
    QHash<qint64, qsizetype> newestOfWeek;
    QHash<int, qsizetype> newestOfMonth;
    qsizetype newest = -1;
    for (qsizetype i = 0; i < stamps.size(); ++i) {
        const Stamp& s = stamps[i];
        const QDate d = s.when.date();
        if (newest < 0 || s.newerThan(stamps[newest]))
            newest = i;
        if (policy.days > 0 && d >= firstDay)
            keep.insert(i); // the last days, and any stamp of a clock set back
        if (policy.weeks > 0) {
            const QDate monday = d.addDays(1 - d.dayOfWeek());
            // The upper bound keeps stamps dated in a later week from opening buckets of their
            // own.
            if (monday >= firstMonday && monday <= thisMonday) {
                const qint64 key = monday.toJulianDay();
                const auto at = newestOfWeek.constFind(key);
                if (at == newestOfWeek.cend() || s.newerThan(stamps[*at]))
                    newestOfWeek.insert(key, i);
            }
        }
        if (policy.months > 0) {
            const int month = d.year() * 12 + d.month() - 1;
            if (month >= firstMonth && month <= thisMonth) {
                const auto at = newestOfMonth.constFind(month);
                if (at == newestOfMonth.cend() || s.newerThan(stamps[*at]))
                    newestOfMonth.insert(month, i);
            }
        }
    }
    for (qsizetype i : std::as_const(newestOfWeek))
        keep.insert(i);
    for (qsizetype i : std::as_const(newestOfMonth))
        keep.insert(i);
    if (newest >= 0)
        keep.insert(newest);
    // A QSet has no fixed order, so the positions are sorted to give the order of the input.
    QList<qsizetype> ordered(keep.cbegin(), keep.cend());
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

} // namespace AutoBackupRotation
