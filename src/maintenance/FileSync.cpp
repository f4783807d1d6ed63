#include "maintenance/FileSync.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace FileSync {

bool syncHandle(int handle) { return handle >= 0 && ::fsync(handle) == 0; }

bool syncDirectory(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace FileSync
