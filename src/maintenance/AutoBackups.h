#pragma once

#include "maintenance/ArchiveWriter.h"
#include "maintenance/AutoBackupRotation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class IniFile;

// Automatic backups: archives of the same kind as a backup chosen by hand,
// written by the same code into a folder of their own and rotated there.
namespace AutoBackups {

// Section "AutoBackup" of the settings file.
struct Settings {
    QString folder; // default: "backups" in the data directory
    AutoBackupRotation::Policy policy;
    // An import of more rows than this is preceded by a backup.
    int importRows = 500;
};
Settings read(const IniFile& ini, const QString& dataDirectory);

// The reasons a backup is taken, as they appear in its name.
namespace Reason {
inline const QString Exit = QStringLiteral("exit");
inline const QString Daily = QStringLiteral("daily");
inline const QString Restore = QStringLiteral("restore");
inline const QString Repair = QStringLiteral("repair");
inline const QString SaveAs = QStringLiteral("saveas");
inline const QString Import = QStringLiteral("import");
inline const QString Scheduled = QStringLiteral("scheduled");
} // namespace Reason

struct Entry {
    QString path; // the first volume
    AutoBackupRotation::Stamp stamp;
    qint64 size = 0;
};
// The automatic backups in folder, newest first.
QList<Entry> list(const QString& folder);
// "2026-12-16 22:15  exit  1.2 MB" without the number.
QString describe(const Entry& entry);

// Writes an automatic backup of db now, then removes the automatic backups
// that the rotation no longer keeps. Returns the archive written; throws
// ArchiveError or EngineError, leaving no archive under a final name.
QString write(const Database& db, const Settings& settings, const QString& reason,
              const QDateTime& now, const ArchiveWriter::Progress& progress = {});

// Removes the automatic backups that the policy does not keep at now; returns
// the removed files.
QStringList prune(const QString& folder, const AutoBackupRotation::Policy& policy,
                  const QDateTime& now);

// Whether the database file changed after the newest automatic backup was
// written (true when there is none).
bool changedSinceLast(const QString& dataDirectory, const QString& folder);
// Whether an automatic backup was taken on that day.
bool takenOn(const QString& folder, const QDate& day);

// The text of a backup that could not be written.
QString failedText(const QString& reason, const QString& error);

} // namespace AutoBackups
