/*
 * Deletes what ended runs left behind, judging by whether an flock() on the file or folder can be
 * taken. InUse and markInUse() hold that lock through an open descriptor, and inUse() probes it
 * through a descriptor of its own. Names narrow the search first, and for volumes the opening
 * bytes do too.
 */
#include "maintenance/Leftovers.h"

#include "maintenance/ArchiveFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Leftovers {

namespace {

const QString kRestoreSuffix = QStringLiteral(".restore-");

int openForLock(const QString& path) {
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and could
    // keep the lock alive after the run has ended.
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

// A first volume opens with the empty title (length 0), a further one with the
// data block's mark.
bool startsAsVolume(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    if (head.size() < 4)
        return head.isEmpty() || head.count('\0') == head.size(); // killed before its header
    return head == QByteArray(4, '\0') ||
           std::memcmp(head.constData(), ArchiveFormat::BlockMark, 4) == 0;
}

void removeUnusedFolders(const QDir& dir, const QString& prefix) {
    const QFileInfoList found =
        dir.entryInfoList({prefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : found) {
        // QTemporaryDir's six replaced characters.
        if (f.fileName().size() != prefix.size() + 6 || f.isSymLink() || inUse(f.filePath()))
            continue;
        QDir(f.filePath()).removeRecursively();
    }
}

} // namespace

InUse::InUse(const QString& path) : fd_(openForLock(path)) {
    if (fd_ >= 0)
        markInUse(fd_);
}

InUse::~InUse() {
    if (fd_ >= 0)
        ::close(fd_);
}

void markInUse(int handle) {
    if (handle >= 0)
        ::flock(handle, LOCK_EX | LOCK_NB);
}

bool inUse(const QString& path) {
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    // An flock() belongs to one opening of the file, so a mark set by this same process is seen as
    // well. When the lock was free, the probe holds it only until the close.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

void removeArchiveParts(const QString& folder) {
    static const QRegularExpression volumePart(QStringLiteral("^.+\\.\\d{3}\\.part$"));
    const QDir dir(folder);
    const QFileInfoList found = dir.entryInfoList({QStringLiteral("*.part")},
                                                  QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : found)
        if (volumePart.match(f.fileName()).hasMatch() && !inUse(f.filePath()) &&
            startsAsVolume(f.filePath()))
            QFile::remove(f.filePath());
}

QString restoreFolderTemplate(const QString& dataDirectory, bool inside) {
    const QDir data(QDir(dataDirectory).absolutePath());
    if (inside)
        return data.filePath(kRestoreSuffix + QStringLiteral("XXXXXX"));
    QDir parent = data;
    parent.cdUp();
    // For "/srv/books" this gives "/srv/books.restore-XXXXXX", and the inside form is
    // "/srv/books/.restore-XXXXXX".
    return parent.filePath(data.dirName() + kRestoreSuffix + QStringLiteral("XXXXXX"));
}

void removeRestoreFolders(const QString& dataDirectory) {
    const QDir data(QDir(dataDirectory).absolutePath());
    QDir parent = data;
    // A restore may have used either place, so both are searched.
    if (parent.cdUp())
        removeUnusedFolders(parent, data.dirName() + kRestoreSuffix);
    if (data.exists())
        removeUnusedFolders(data, kRestoreSuffix);
}

} // namespace Leftovers
