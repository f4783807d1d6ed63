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

namespace {

// Writes each file of the archive into the work folder under its bare name.
class FolderSink : public ArchiveReader::Sink {
public:
    FolderSink(const QString& folder, QStringList& names) : folder_(folder), names_(names) {}

    void beginFile(const QString& storedName, qint32 dosDate) override {
        const QString bare = DatabaseRestore::bareName(storedName);
        if (bare.isEmpty())
            throw ArchiveError(DatabaseRestore::refusedNameText(storedName));
        file_.setFileName(QDir(folder_).filePath(bare));
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ArchiveError(ArchiveFormat::cannotReadFile());
        date_ = dosDate;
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
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

DatabaseRestore::DatabaseRestore(QString dataDirectory, QString password)
    : dataDir_(std::move(dataDirectory)), password_(std::move(password)) {}

DatabaseRestore::~DatabaseRestore() = default;

QString DatabaseRestore::bareName(const QString& storedName) {
    const qsizetype cut = qMax(storedName.lastIndexOf(u'/'), storedName.lastIndexOf(u'\\'));
    const QString bare = storedName.mid(cut + 1);
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String("..") ||
        bare.contains(QChar(0)))
        return {};
    // A journal beside the restored database would be played into it.
    for (const char* side : {"-journal", "-wal", "-shm"})
        if (bare.endsWith(QLatin1String(side), Qt::CaseInsensitive))
            return {};
    return bare;
}

QString DatabaseRestore::refusedNameText(const QString& storedName) {
    return QStringLiteral("The backup file holds a file that cannot be restored: \"%1\". Nothing "
                         "was restored.")
        .arg(storedName);
}

QString DatabaseRestore::noDatabaseText() {
    return QStringLiteral("The backup file holds no Ledgerine database. Nothing was restored.");
}

bool DatabaseRestore::unpack(const QString& archive) {
    files_.clear();
    // Beside the data directory, on the same file system, so that the files
    // can be renamed into place; inside it when its parent is not writable.
    const QDir data(dataDir_);
    QDir parent = data;
    const QString stem = QDir(data.absolutePath()).dirName();
    work_.reset();
    if (parent.cdUp())
        work_ = std::make_unique<QTemporaryDir>(parent.filePath(stem + QStringLiteral(".restore-XXXXXX")));
    if (!work_ || !work_->isValid()) {
        QDir().mkpath(data.absolutePath());
        work_ = std::make_unique<QTemporaryDir>(data.filePath(QStringLiteral(".restore-XXXXXX")));
    }
    if (!work_->isValid())
        throw ArchiveError(ArchiveFormat::cannotReadFile());

    ArchiveReader reader;
    reader.setVolumePrompt(volumePrompt_);
    reader.setProgress(progress_);
    FolderSink sink(work_->path(), files_);
    if (!reader.read(archive, sink))
        return false;

    const QString database = QString::fromLatin1(Database::FileName);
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
        if (!f.open(QIODevice::ReadOnly) || !FileSync::syncHandle(f.handle()))
            throw ArchiveError(ArchiveFormat::cannotReadFile());
    }

    // While the files change no other program may be inside a transaction; the
    // lock also plays back a journal that a stopped program left. A database
    // that does not open at all is replaced as it is.
    std::unique_ptr<Database> lock;
    if (QFileInfo::exists(target)) {
        try {
            lock = Database::open(dataDir_, password_, false);
            lock->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            lock->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master")).step();
        } catch (const EngineError&) {
            lock.reset();
        }
    }

    if (!FileSync::replaceKeepingOld(QDir(work).filePath(database), target, before))
        throw ArchiveError(ArchiveFormat::cannotReadFile());
    // A journal of the previous database must never meet the new one.
    QFile::remove(journal);
    for (const QString& name : files_) {
        if (name == database)
            continue;
        if (!renameOver(QDir(work).filePath(name), data.filePath(name)))
            throw ArchiveError(ArchiveFormat::cannotReadFile());
    }
    FileSync::syncDirectory(data.absolutePath());
    if (lock) {
        try {
            lock->exec(QStringLiteral("ROLLBACK"));
        } catch (const EngineError&) {
        }
        lock.reset();
    }
    QFile::remove(before);
    work_.reset();
}
