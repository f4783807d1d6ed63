/*
 * Collects the data directory's files as readable sources and hands them to an ArchiveWriter while
 * a transaction keeps other writers out of the database. The database file is read through the
 * engine's open handle and the others through ordinary files; both kinds look the same to the
 * writer. The remaining functions propose archive names, measure free space and word the sizes and
 * the closing message.
 */
#include "maintenance/DatabaseBackup.h"

#include "engine/Database.h"
#include "engine/EngineError.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <sys/statvfs.h>

namespace DatabaseBackup {

QString proposedName(const QString& folder, const QDate& today) {
    const QDir dir(folder);
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(day + u'_' + QString::number(n) + QStringLiteral(".001"));
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString withDefaultExtension(const QString& fileName) {
    // An empty name stays empty instead of becoming ".001". Any suffix counts as an extension, so
    // "data.2026" is left as it is.
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QStringLiteral(".001");
}

qint64 freeSpace(const QString& path) {
    struct statvfs s {};
    // Asks about the folder because the archive itself need not exist yet.
    const QString folder = QFileInfo(path).absolutePath();
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0)
        return 0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both are widened
    // first so that the product is computed in 64 bits.
    return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
}

QStringList filesToBackUp(const QString& dataDirectory, const QString& archive) {
    // The archive's volumes and their temporary names, wherever they are.
    const QFileInfo first(archive);
    // Canonical paths on both sides, so that a folder reached through a symbolic link still
    // compares equal.
    const QString archiveDir = first.absoluteDir().canonicalPath();
    const QString archiveBase =
        first.suffix().isEmpty() ? first.fileName() : first.completeBaseName();
    auto isArchive = [&](const QFileInfo& f) {
        if (f.absoluteDir().canonicalPath() != archiveDir)
            return false;
        QString name = f.fileName();
        // A temporary volume is judged by its final name: for the archive "a.001", "a.002.part"
        // becomes "a.002", whose base "a" and three-digit suffix mark it as a volume.
        if (name.endsWith(QLatin1String(".part")))
            name.chop(5);
        const QFileInfo n(name);
        bool digits = false;
        n.suffix().toInt(&digits);
        // The first test covers an archive given a data extension: "copy.dat" written into the
        // data directory would otherwise be taken into itself.
        return name == first.fileName() ||
               (n.completeBaseName() == archiveBase && n.suffix().size() == 3 && digits);
    };
    const QDir dir(dataDirectory);
    QStringList files;
    QStringList seen;
    for (const char* pattern : {"*.dat", "*.idx", "*.blb"}) {
        // Hidden files stay out: the restore takes no such name.
        const QFileInfoList found =
            dir.entryInfoList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Unsorted);
        for (const QFileInfo& f : found) {
            const QString canonical = f.canonicalFilePath();
            // Two names that lead to the same file through links give one entry, under the name
            // found first.
            if (seen.contains(canonical) || isArchive(f))
                continue;
            seen << canonical;
            files << f.absoluteFilePath();
        }
    }
    return files;
}

namespace {

// Reads the database file through the engine's own handle: opening and closing
// a second handle on it would drop the engine's locks (POSIX locks belong to
// the process, not the handle).
ArchiveWriter::Source databaseSource(const Database& db, const QString& path) {
    // The handle belongs to the connection: it is not closed here, and the source may be read only
    // while db stays open.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    ArchiveWriter::Source s;
    s.name = path;
    s.dosDate = ArchiveFormat::toDosDate(QFileInfo(path).lastModified());
    s.size = size;
    // These reads go beneath the engine's page cache and decryption, so the archive gets the bytes
    // as they are stored, still encrypted. A short read returns a code other than SQLITE_OK and so
    // counts as a failure.
    s.read = [file](qint64 offset, char* buffer, qint64 n) {
        return file->pMethods->xRead(file, buffer, static_cast<int>(n), offset) == SQLITE_OK;
    };
    return s;
}

ArchiveWriter::Source plainSource(const QString& path) {
    // The read function is a copyable std::function, so the file is shared; it stays open until
    // the last copy of the source is gone.
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    ArchiveWriter::Source s;
    s.name = path;
    s.dosDate = ArchiveFormat::toDosDate(QFileInfo(path).lastModified());
    s.size = file->size();
    s.read = [file](qint64 offset, char* buffer, qint64 n) {
        // The size was fixed when the file was opened; if the file has shrunk since, the read
        // falls short and reports failure.
        return file->seek(offset) && file->read(buffer, n) == n;
    };
    return s;
}

} // namespace

QStringList run(const Database& db, const QString& archive, qint64 maxVolumeSize,
         const ArchiveWriter::VolumePrompt& volumePrompt, const ArchiveWriter::Progress& progress) {
    Leftovers::removeArchiveParts(QFileInfo(archive).absolutePath());
    // No other program writes while the bytes are read; the read of the
    // catalog also rolls back a journal left by a program that stopped.
    Transaction lock(db);
    db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master")).step();

    const QString databaseFile = QFileInfo(Database::filePath(db.directory())).canonicalFilePath();
    QList<ArchiveWriter::Source> sources;
    for (const QString& path : filesToBackUp(db.directory(), archive)) {
        // Compared by canonical path, because the listing may reach the database under another
        // spelling. A miss would open it as a plain file, and closing that would drop the engine's
        // locks.
        if (QFileInfo(path).canonicalFilePath() == databaseFile)
            sources << databaseSource(db, path);
        else
            sources << plainSource(path);
    }
    ArchiveWriter writer(archive, maxVolumeSize);
    writer.setVolumePrompt(volumePrompt);
    writer.setProgress(progress);
    // A stopped backup gives an empty list; errors arrive as exceptions instead.
    if (!writer.write(sources))
        return {};
    return writer.volumes();
}

QString sizeText(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    // The traditional format divides by 1024 but writes KB and MB, so 1536 gives "1.5 KB". The C
    // locale keeps the decimal point the same for every user.
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString doneText(const QStringList& volumes) {
    qint64 size = 0;
    // Sizes are read from disk now; a volume that is no longer there, such as one on a removed
    // disk, adds 0.
    for (const QString& v : volumes)
        size += QFileInfo(v).size();
    if (volumes.size() == 1)
        return QStringLiteral("The backup was written to %1 (%2).")
            .arg(QDir::toNativeSeparators(volumes.first()), sizeText(size));
    QStringList names;
    for (const QString& v : volumes)
        names << QDir::toNativeSeparators(v);
    return QStringLiteral("The backup was written to %1 volumes, %2 in all: %3.")
        .arg(volumes.size())
        .arg(sizeText(size), names.join(QStringLiteral(", ")));
}

} // namespace DatabaseBackup
