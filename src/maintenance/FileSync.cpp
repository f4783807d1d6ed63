/*
 * Wraps the POSIX calls that sync files, tell them apart and swap one for another. The functions
 * share no state and report failure only through their result. replaceKeepingOld() does not sync,
 * so a caller that needs the swap to last follows it with syncDirectory().
 */
#include "maintenance/FileSync.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSync {

bool syncHandle(int handle) { return handle >= 0 && ::fsync(handle) == 0; }

Identity identity(int handle) {
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0)
        return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

Identity identity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

bool syncDirectory(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool replaceKeepingOld(const QString& from, const QString& to, const QString& keep) {
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    const QByteArray keepName = QFile::encodeName(keep);
    ::unlink(keepName.constData());
    // link() fails on an existing name, which is why an older `keep` is unlinked first. When `to`
    // does not exist there is nothing to keep, and that is no failure.
    if (::access(toName.constData(), F_OK) == 0 && ::link(toName.constData(), keepName.constData()) != 0 &&
        !QFile::copy(to, keep))
        return false;
    if (::rename(fromName.constData(), toName.constData()) != 0) {
        ::unlink(keepName.constData());
        return false;
    }
    return true;
}

} // namespace FileSync
