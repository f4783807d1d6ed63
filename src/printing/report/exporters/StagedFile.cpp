/*
 * Writes a file under a hidden temporary name in the target's own directory, so that place() can
 * put it under the final name by a plain rename.
 */
#include "printing/report/exporters/StagedFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

StagedFile::StagedFile(const QString& target)
    : target_(QFileInfo(target).absoluteFilePath()),
      temp_(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName() +
            QStringLiteral(".XXXXXX")) {}

bool StagedFile::open() {
    if (temp_.open())
        return true;
    error_ = temp_.errorString();
    return false;
}

bool StagedFile::place() {
    temp_.close();
    const QByteArray from = QFile::encodeName(temp_.fileName());
    const QByteArray to = QFile::encodeName(target_);
    // The mask can only be read by setting it, so it is put back at once. With 022 the file gets
    // mode 0644 instead of the temporary file's private mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(from.constData(), 0666 & ~mask);
    if (std::rename(from.constData(), to.constData()) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Only after a successful rename; until then the temporary file is still removed
    // automatically.
    temp_.setAutoRemove(false);
    return true;
}
