/*
 * Writes backups under names that carry their time and reason, and deletes those the rotation
 * drops. No index is kept: list reads the folder afresh on each call, and write, prune,
 * changedSinceLast and takenOn all build on it. write picks a free name, lets DatabaseBackup make
 * the archive and then prunes the same folder.
 */
#include "maintenance/AutoBackups.h"

#include "engine/Database.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/DatabaseBackup.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AutoBackups {

namespace {

const QString kAutoBackupSection = QStringLiteral("AutoBackup");

// A negative number in the settings counts as 0, which switches that rule of the policy off.
int nonNegative(const IniFile& ini, const char* key, int def) {
    return qMax(0, ini.readInteger(kAutoBackupSection, QString::fromLatin1(key), def));
}

} // namespace

Settings read(const IniFile& ini, const QString& dataDirectory) {
    Settings s;
    const QString folder = ini.readString(kAutoBackupSection, QStringLiteral("Folder"), QString()).trimmed();
    // A relative folder is taken from the data directory, not from the process's working
    // directory; an absolute one stays as it is.
    s.folder = folder.isEmpty() ? QDir(dataDirectory).filePath(QStringLiteral("backups"))
                                : QDir(dataDirectory).absoluteFilePath(QDir::fromNativeSeparators(folder));
    s.policy.days = nonNegative(ini, "KeepDays", s.policy.days);
    s.policy.weeks = nonNegative(ini, "KeepWeeks", s.policy.weeks);
    s.policy.months = nonNegative(ini, "KeepMonths", s.policy.months);
    s.importRows = nonNegative(ini, "ImportRows", s.importRows);
    return s;
}

QList<Entry> list(const QString& folder) {
    QList<Entry> entries;
    const QFileInfoList found =
        QDir(folder).entryInfoList({QStringLiteral("auto-*.001")}, QDir::Files);
    for (const QFileInfo& f : found) {
        // The wildcard is a rough filter; parse decides. A file such as "auto-old.001" is skipped
        // here and so can never be pruned.
        const auto stamp = AutoBackupRotation::parse(f.fileName());
        if (!stamp)
            continue;
        Entry e{f.absoluteFilePath(), *stamp, f.size()};
        entries << e;
    }
    // changedSinceLast relies on this order when it takes the first entry as the newest.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.stamp.newerThan(b.stamp); });
    return entries;
}

QString describe(const Entry& entry) {
    return entry.stamp.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("  ") +
           entry.stamp.reason + QStringLiteral("  ") + DatabaseBackup::sizeText(entry.size);
}

QString write(const Database& db, const Settings& settings, const QString& reason,
              const QDateTime& now, const ArchiveWriter::Progress& progress) {
    const QDir dir(settings.folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw ArchiveError(ArchiveFormat::cannotWriteArchive());
    // Backups of the same minute count on whatever their reason, so that the
    // newest is known.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    int counter = 1;
    for (const Entry& e : list(settings.folder))
        if (e.stamp.when == minute)
            counter = qMax(counter, e.stamp.counter + 1);
    const QString path = dir.filePath(AutoBackupRotation::fileName(minute, reason, counter));
    // One volume whatever its size: nobody is there to change disks.
    DatabaseBackup::run(db, path, 0, {}, progress);
    // Comes after the archive is written: an exception from run leaves the earlier backups in
    // place.
    prune(settings.folder, settings.policy, now);
    return path;
}

QStringList prune(const QString& folder, const AutoBackupRotation::Policy& policy,
                  const QDateTime& now) {
    const QList<Entry> entries = list(folder);
    QList<AutoBackupRotation::Stamp> stamps;
    for (const Entry& e : entries)
        stamps << e.stamp;
    // stamps and entries run in parallel, so a position in one is valid in the other.
    const QList<qsizetype> keep = AutoBackupRotation::toKeep(stamps, now, policy);
    QStringList removed;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (keep.contains(i))
            continue;
        // A file that cannot be removed is left out of the result and comes up again at the next
        // prune.
        if (QFile::remove(entries[i].path))
            removed << entries[i].path;
    }
    return removed;
}

bool changedSinceLast(const QString& dataDirectory, const QString& folder) {
    const QList<Entry> entries = list(folder);
    if (entries.isEmpty())
        return true;
    const QFileInfo database(Database::filePath(dataDirectory));
    // Compares the files' modification times, since the stamp in the name is only exact to the
    // minute. Equal times count as unchanged.
    return database.lastModified() > QFileInfo(entries.first().path).lastModified();
}

bool takenOn(const QString& folder, const QDate& day) {
    // Goes by the date in the name, and a backup of any reason counts.
    for (const Entry& e : list(folder))
        if (e.stamp.when.date() == day)
            return true;
    return false;
}

QString failedText(const QString& reason, const QString& error) {
    // Both texts go in with one arg call, so a "%1" or "%2" inside the error is not taken for a
    // placeholder.
    return QStringLiteral("The automatic backup (%1) could not be written: %2").arg(reason, error);
}

} // namespace AutoBackups
