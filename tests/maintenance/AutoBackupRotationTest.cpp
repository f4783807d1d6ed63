// Which automatic backups are kept: names, a hand-checked month, and 400
// simulated days of use with archives made by hand beside them.
#include "maintenance/AutoBackupRotation.h"
#include "maintenance/AutoBackups.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using AutoBackupRotation::Policy;

// The default time appears as 2215 in the names expected below.
QDateTime at(int y, int m, int d, int h = 22, int min = 15) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// An empty file is enough: the rotation takes the time from the name, not from the file. The
// function returns void because ASSERT_TRUE needs that, and a failure leaves this helper, not the
// test calling it.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The names of the automatic backups left in folder, oldest first.
QStringList left(const QString& folder) {
    QStringList names;
    // The list comes newest first, so prepending turns it round.
    for (const AutoBackups::Entry& e : AutoBackups::list(folder))
        names.prepend(QFileInfo(e.path).fileName());
    return names;
}

} // namespace

TEST(AutoBackupRotation, NamesTellTimeAndReasonAndNothingElseIsTaken) {
    // The counter is left out of the name unless one is passed, and hours and minutes are padded
    // to two digits.
    EXPECT_EQ(AutoBackupRotation::fileName(at(2026, 12, 16), QStringLiteral("exit")),
              QStringLiteral("auto-20261216-2215-exit.001"));
    EXPECT_EQ(AutoBackupRotation::fileName(at(2026, 12, 16, 9, 5), QStringLiteral("import"), 2),
              QStringLiteral("auto-20261216-0905-import-2.001"));
    const auto stamp = AutoBackupRotation::parse(QStringLiteral("auto-20261216-0905-import-2.001"));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->when, at(2026, 12, 16, 9, 5));
    EXPECT_EQ(stamp->reason, QStringLiteral("import"));
    EXPECT_EQ(stamp->counter, 2);
    // Each name breaks the pattern in one way or another: a later volume, an unfinished file,
    // month 13, hour 25, a capital or missing reason, counter 0, or text before or after the name.
    for (const char* other :
         {"20261216_1.001", "auto-20261216-2215-exit.002", "auto-20261216-2215-exit.001.part",
          "auto-20261316-2215-exit.001", "auto-20261216-2575-exit.001", "auto-20261216-2215-Exit.001",
          "auto-20261216-2215-.001", "auto-20261216-2215-exit-0.001", "myauto-20261216-2215-exit.001",
          "auto-20261216-2215-exit.001.bak"})
        EXPECT_FALSE(AutoBackupRotation::parse(QString::fromLatin1(other))) << other;
}

TEST(AutoBackupRotation, AHandCheckedMonth) {
    // Daily at noon from 20 November to Wednesday 16 December 2026; two days,
    // two weeks and two months kept.
    QTemporaryDir dir;
    for (QDate d(2026, 11, 20); d <= QDate(2026, 12, 16); d = d.addDays(1))
        touch(dir.filePath(AutoBackupRotation::fileName(QDateTime(d, QTime(12, 0)), QStringLiteral("exit"))));
    AutoBackups::prune(dir.path(), {2, 2, 2}, at(2026, 12, 16, 23, 0));
    // The days keep 16 and 15 December. The weeks begin on Monday 14 and Monday 7 December, and
    // their newest are the 16th and the 13th. The months keep 16 December and 30 November.
    // Together that makes four files.
    EXPECT_EQ(left(dir.path()), (QStringList{QStringLiteral("auto-20261130-1200-exit.001"),
                                             QStringLiteral("auto-20261213-1200-exit.001"),
                                             QStringLiteral("auto-20261215-1200-exit.001"),
                                             QStringLiteral("auto-20261216-1200-exit.001")}));
    // All at 0: only the newest stays.
    AutoBackups::prune(dir.path(), {0, 0, 0}, at(2026, 12, 16, 23, 0));
    EXPECT_EQ(left(dir.path()), QStringList{QStringLiteral("auto-20261216-1200-exit.001")});
}

// Prunes after each simulated day and compares what is left with a set worked out here
// independently of the rotation.
TEST(AutoBackupRotation, FourHundredDaysKeepExactlyTheDocumentedOnes) {
    QTemporaryDir dir;
    // Near misses among them: auto-notes has no time, and the last name is well formed but for its
    // extension .002.
    const QStringList handMade{QStringLiteral("20260101_1.001"), QStringLiteral("mine.001"),
                               QStringLiteral("mine.002"), QStringLiteral("auto-notes.001"),
                               QStringLiteral("auto-20250101-1200-exit.002")};
    for (const QString& name : handMade)
        touch(dir.filePath(name));
    const Policy policy; // 7 days, 8 weeks, 12 months
    // Holds the pruned backups too. The expected set is drawn from this whole history, so a backup
    // deleted too early, which a later day still needs, is noticed.
    QList<QDateTime> made;
    const QDate first(2026, 1, 1);
    for (int day = 0; day < 400; ++day) {
        const QDate today = first.addDays(day);
        // Most days one exit; some days none; every fifth day an import too.
        QList<QDateTime> times;
        // Days 3, 14, 25 and so on have no exit backup. Day 25 is also a fifth day, so it has an
        // import alone.
        if (day % 11 != 3)
            times << QDateTime(today, QTime(22, 15));
        // Put in front to keep the day's backups in order of time.
        if (day % 5 == 0)
            times.prepend(QDateTime(today, QTime(9, 30)));
        for (const QDateTime& t : times) {
            touch(dir.filePath(AutoBackupRotation::fileName(t, t.time().hour() < 12
                                                                    ? QStringLiteral("import")
                                                                    : QStringLiteral("exit"))));
            made << t;
        }
        const QDateTime now(today, QTime(23, 0));
        AutoBackups::prune(dir.path(), policy, now);

        QSet<QDateTime> kept;
        for (const AutoBackups::Entry& e : AutoBackups::list(dir.path()))
            kept.insert(e.stamp.when);
        // What must be there: every backup of the last 7 days, the newest of
        // each of the last 8 weeks and of the last 12 months.
        QSet<QDateTime> expected;
        QHash<QDate, QDateTime> newestOfWeek;
        QHash<QDate, QDateTime> newestOfMonth;
        // Weeks start on Monday: a Wednesday, day 3, goes back two days.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        const QDate firstOfMonth(today.year(), today.month(), 1);
        for (const QDateTime& t : made) {
            const QDate d = t.date();
            // Today and the six days before it, counted by the calendar whether or not a backup
            // was made.
            if (d > today.addDays(-7))
                expected.insert(t);
            const QDate week = d.addDays(1 - d.dayOfWeek());
            // Strictly later than the Monday 56 days back, which leaves eight weeks with the
            // current one. A week not seen yet yields an invalid time, which Qt orders before
            // valid ones, so the first backup wins.
            if (week > monday.addDays(-8 * 7))
                newestOfWeek[week] = qMax(newestOfWeek.value(week), t);
            const QDate month(d.year(), d.month(), 1);
            // Comparing the first days of months avoids trouble with their different lengths;
            // twelve months remain, the current one included.
            if (month > firstOfMonth.addMonths(-12))
                newestOfMonth[month] = qMax(newestOfMonth.value(month), t);
        }
        for (const QDateTime& t : std::as_const(newestOfWeek))
            expected.insert(t);
        for (const QDateTime& t : std::as_const(newestOfMonth))
            expected.insert(t);
        // Equality of the sets works both ways: nothing needed is missing and nothing extra stays.
        // A backup kept by several rules counts once.
        ASSERT_EQ(kept, expected) << today.toString(Qt::ISODate).toStdString();
        for (const QString& name : handMade)
            ASSERT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
    }
    // At most two backups a day for 7 days, 8 weekly and 12 monthly ones: 34, reached only if none
    // coincide.
    EXPECT_LE(AutoBackups::list(dir.path()).size(), 7 * 2 + 8 + 12);
}

TEST(AutoBackupRotation, SettingsWithTheirDefaults) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("ledgerine.ini")));
    const QString data = dir.filePath(QStringLiteral("data"));
    AutoBackups::Settings s = AutoBackups::read(ini, data);
    EXPECT_EQ(s.folder, QDir(data).filePath(QStringLiteral("backups")));
    EXPECT_EQ(s.policy.days, 7);
    EXPECT_EQ(s.policy.weeks, 8);
    EXPECT_EQ(s.policy.months, 12);
    EXPECT_EQ(s.importRows, 500);
    EXPECT_TRUE(s.policy.enabled());

    const QString section = QStringLiteral("AutoBackup");
    // A relative folder is taken from the data directory, so this one ends up beside it.
    ini.writeString(section, QStringLiteral("Folder"), QStringLiteral("../safe"));
    ini.writeInteger(section, QStringLiteral("KeepDays"), 0);
    // A negative number is read as 0.
    ini.writeInteger(section, QStringLiteral("KeepWeeks"), -3);
    ini.writeInteger(section, QStringLiteral("KeepMonths"), 2);
    s = AutoBackups::read(ini, data);
    EXPECT_EQ(QDir::cleanPath(s.folder), dir.filePath(QStringLiteral("safe")));
    EXPECT_EQ(s.policy.weeks, 0);
    // With days and weeks at 0, the two months alone keep the backups enabled; once they are 0
    // too, they are off.
    EXPECT_TRUE(s.policy.enabled());
    ini.writeInteger(section, QStringLiteral("KeepMonths"), 0);
    EXPECT_FALSE(AutoBackups::read(ini, data).policy.enabled());
}
