/*
 * Replaces the files of a data directory with those of an archive, or swaps the kept database back
 * in. unpack() fills work_ and files_, and replace() consumes them: it returns at once without a
 * work folder and drops the folder on success, so a second call changes nothing. undo() takes the
 * same road with a work folder that holds just the kept database. Failures found here are thrown
 * as ArchiveError with a text fit to show the user.
 */
#include "maintenance/DatabaseRestore.h"

#include "engine/Database.h"
#include "engine/EngineError.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/DatabaseCheck.h"
#include "maintenance/FileSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace {

// Writes each file of the archive into the work folder under its bare name.
class FolderSink : public ArchiveReader::Sink {
public:
    FolderSink(const QString& folder, QStringList& names) : folder_(folder), names_(names) {}

    void beginFile(const QString& storedName, qint32 dosDate) override {
        // Dropping the folder part keeps a stored name such as "../x.dat" inside the work folder,
        // as "x.dat".
        const QString bare = DatabaseRestore::bareName(storedName);
        if (bare.isEmpty())
            throw ArchiveError(DatabaseRestore::refusedNameText(storedName));
        file_.setFileName(QDir(folder_).filePath(bare));
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ArchiveError(ArchiveFormat::cannotReadFile());
        date_ = dosDate;
        // "a/x.dat" and "b/x.dat" share one bare name: the later file overwrites the earlier and
        // the name moves to the end of the list. Listing it twice would make replace() rename a
        // file that is already gone.
        names_.removeAll(bare);
        names_ << bare;
    }
    void write(const char* data, qint64 n) override {
        if (file_.write(data, n) != n)
            throw ArchiveError(ArchiveFormat::cannotReadFile());
    }
    void endFile() override {
        // Forced to the disk only when it is put in place.
        if (!file_.flush())
            throw ArchiveError(ArchiveFormat::cannotReadFile());
        // The flush comes first because a later write would change the time again, and the file is
        // still open because setFileTime() needs an open file.
        const QDateTime date = ArchiveFormat::fromDosDate(date_);
        if (date.isValid())
            file_.setFileTime(date, QFileDevice::FileModificationTime);
        file_.close();
    }

private:
    QString folder_;
    QStringList& names_;
    QFile file_;
    qint32 date_ = 0;
};

bool renameOver(const QString& from, const QString& to) {
    // std::rename() takes the place of an existing file in one step, where QFile::rename() would
    // refuse. It works only within one file system.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool isLocked(const EngineError& e) {
    // The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xFF is 5, SQLITE_BUSY.
    const int code = e.code() & 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

} // namespace

DatabaseRestore::DatabaseRestore(QString dataDirectory, QString password)
    : dataDir_(std::move(dataDirectory)), password_(std::move(password)),
      lockWaitMs_(Database::BusyTimeoutMs) {}

DatabaseRestore::~DatabaseRestore() = default;

QString DatabaseRestore::bareName(const QString& storedName) {
    // Both kinds of separator count on every platform. In "C:\data\a.dat" the last one is at 7, so
    // mid(8) gives "a.dat"; with none, the cut is -1 and the whole name is taken.
    const qsizetype cut = qMax(storedName.lastIndexOf(u'/'), storedName.lastIndexOf(u'\\'));
    const QString bare = storedName.mid(cut + 1);
    // A zero character would end the name early once it is passed to the system as a C string.
    if (bare.startsWith(u'.') || bare.contains(QChar(0)))
        return {};
    for (const char* suffix : {".dat", ".idx", ".blb"})
        if (bare.size() > 4 && bare.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return bare;
    return {};
}

QString DatabaseRestore::refusedNameText(const QString& storedName) {
    return QStringLiteral("The backup file holds a file that cannot be restored: \"%1\". Nothing "
                         "was restored.")
        .arg(storedName);
}

QString DatabaseRestore::noDatabaseText() {
    return QStringLiteral("The backup file holds no Ledgerine database. Nothing was restored.");
}

QString DatabaseRestore::lockedText() {
    return QStringLiteral("Another copy of Ledgerine is writing to the database. Nothing was "
                          "restored; try again when it has finished.");
}

QString DatabaseRestore::nothingKeptText(const QString& dataDirectory) {
    return QStringLiteral("There is no database kept from before a restore in %1.")
        .arg(QDir::toNativeSeparators(dataDirectory));
}

QString DatabaseRestore::restoredText(const QString& archive, const QString& kept) {
    QString text = QStringLiteral("The data was restored from %1.").arg(QDir::toNativeSeparators(archive));
    if (!kept.isEmpty())
        text += QStringLiteral(" The database it replaced is kept as %1 until the next restore.")
                    .arg(QDir::toNativeSeparators(kept));
    return text;
}

QString DatabaseRestore::undoneText(const QString& kept) {
    return QStringLiteral("The database from before the restore is back in place. The restored "
                          "database is kept as %1.")
        .arg(QDir::toNativeSeparators(kept));
}

void DatabaseRestore::makeWorkFolder() {
    Leftovers::removeRestoreFolders(dataDir_);
    // Beside the data directory, on the same file system, so that the files
    // can be renamed into place; inside it when its parent is not writable.
    workInUse_.reset();
    work_ = std::make_unique<QTemporaryDir>(Leftovers::restoreFolderTemplate(dataDir_, false));
    if (!work_->isValid()) {
        // The data directory may not exist yet, and a folder can be made inside it only once it
        // does.
        QDir().mkpath(QDir(dataDir_).absolutePath());
        work_ = std::make_unique<QTemporaryDir>(Leftovers::restoreFolderTemplate(dataDir_, true));
    }
    if (!work_->isValid())
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    workInUse_ = std::make_unique<Leftovers::InUse>(work_->path());
}

// A false result or an exception can leave the work folder and files_ partly filled, so replace()
// may follow only a true result.
bool DatabaseRestore::unpack(const QString& archive) {
    files_.clear();
    kept_.clear();
    makeWorkFolder();

    ArchiveReader reader;
    reader.setVolumePrompt(volumePrompt_);
    reader.setProgress(progress_);
    FolderSink sink(work_->path(), files_);
    if (!reader.read(archive, sink))
        return false;

    const QString database = QString::fromLatin1(Database::FileName);
    // Unlike the extension test in bareName(), this match is exact in case, since replace() looks
    // for this very name.
    if (!files_.contains(database))
        throw ArchiveError(noDatabaseText());
    const QString problem = DatabaseCheck::problems(QDir(work_->path()).filePath(database), password_);
    if (!problem.isEmpty())
        throw ArchiveError(QStringLiteral("The database in the backup file cannot be used: %1. "
                                          "Nothing was restored.")
                               .arg(problem));
    return true;
}

void DatabaseRestore::replace() {
    if (!work_)
        return;
    const QDir data(dataDir_);
    if (!data.mkpath(QStringLiteral(".")))
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    const QString database = QString::fromLatin1(Database::FileName);
    const QString target = data.filePath(database);
    const QString before = data.filePath(QString::fromLatin1(BeforeRestoreName));
    const QString journal = target + QStringLiteral("-journal");

    const QString work = work_->path();
    for (const QString& name : files_) {
        QFile f(QDir(work).filePath(name));
        // endFile() only handed the data to the system. Without this sync a power failure after
        // the renames could leave the final names on files whose contents never reached the disk.
        if (!f.open(QIODevice::ReadOnly) || !FileSync::syncHandle(f.handle()))
            throw ArchiveError(ArchiveFormat::cannotReadFile());
    }

    // While the files change no other program may be inside a transaction; the
    // lock also plays back a journal that a stopped program left. A program
    // that is writing keeps the database: its journal must not be lost. A
    // database that does not open at all is replaced as it is.
    std::unique_ptr<Database> lock;
    if (QFileInfo::exists(target)) {
        try {
            lock = Database::open(dataDir_, password_, false);
            sqlite3_busy_timeout(lock->handle(), lockWaitMs_);
            lock->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            // SQLCipher finds a wrong key only when it reads a page, so the schema is read here,
            // under the lock, to learn whether the database opens at all.
            lock->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master")).step();
        } catch (const EngineError& e) {
            if (isLocked(e))
                throw ArchiveError(lockedText());
            // The connection may be open although BEGIN or the query failed. Dropping it lets the
            // replacement go on without a lock, and the ROLLBACK further down is then skipped.
            lock.reset();
        }
    }

    // The other files first: once the database is replaced, nothing is left
    // that could fail, so a failure leaves the previous database in place.
    for (const QString& name : files_) {
        if (name == database)
            continue;
        if (!renameOver(QDir(work).filePath(name), data.filePath(name)))
            throw ArchiveError(QStringLiteral("The file %1 of the backup cannot be put in place. "
                                              "The database was left as it was.")
                                   .arg(name));
    }
    // Asked before the swap, because afterwards the name exists in either case.
    const bool hadDatabase = QFileInfo::exists(target);
    if (!FileSync::replaceKeepingOld(QDir(work).filePath(database), target, before))
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    // A journal of the previous database must never meet the new one.
    QFile::remove(journal);
    // The renames and the removal of the journal are all entries of this one folder, so one sync
    // covers them.
    FileSync::syncDirectory(data.absolutePath());
    if (lock) {
        try {
            // The connection still has the previous file open and its transaction changed nothing.
            // An error here is dropped because the new database is already in place.
            lock->exec(QStringLiteral("ROLLBACK"));
        } catch (const EngineError&) {
        }
        lock.reset();
    }
    kept_ = hadDatabase ? before : QString();
    // Reached only on success. An exception above leaves the work folder standing, and undo()
    // relies on that to get its staged file back.
    workInUse_.reset();
    work_.reset();
}

// With A kept and B in place, A moves to the work folder and replace() then puts A in place and
// keeps B. A second call finds B kept and swaps them again.
void DatabaseRestore::undo() {
    const QDir data(dataDir_);
    const QString before = data.filePath(QString::fromLatin1(BeforeRestoreName));
    if (!QFileInfo::exists(before))
        throw ArchiveError(nothingKeptText(dataDir_));
    const QString problem = DatabaseCheck::problems(before, password_);
    if (!problem.isEmpty())
        throw ArchiveError(QStringLiteral("The database kept from before the restore cannot be "
                                          "used: %1. Nothing was changed.")
                               .arg(problem));
    files_.clear();
    kept_.clear();
    makeWorkFolder();
    const QString database = QString::fromLatin1(Database::FileName);
    const QString staged = QDir(work_->path()).filePath(database);
    // The kept file has to leave its name before replace() runs, because replaceKeepingOld()
    // begins by unlinking that name.
    if (!renameOver(before, staged))
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    files_ << database;
    // When replace() throws, the staged file is still in the work folder and would be deleted with
    // it, so it has to move back before the exception goes on.
    try {
        replace();
    } catch (const ArchiveError&) {
        // The kept database goes back under its name.
        if (QFileInfo::exists(staged))
            renameOver(staged, before);
        throw;
    }
}
