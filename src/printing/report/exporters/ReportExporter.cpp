#include "printing/report/exporters/ReportExporter.h"

#include "printing/report/PagedReport.h"
#include "printing/report/exporters/ExportCancelled.h"
#include "printing/report/exporters/ExportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

QString ReportExporter::failure(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

void ReportExporter::writePages(PagedReport& pages, const QString& path,
                                const Progress& progress) const {
    RenderedReport report = pages.header();
    const int count = pages.pageCount();
    report.pages.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        report.pages.push_back(pages.page(i));
        if (progress && !progress(i + 1, count))
            throw ExportCancelled();
    }
    write(report, path);
}

void ReportExporter::writeDevice(const QString& path,
                                 const std::function<void(QIODevice&)>& fill) {
    if (path.isEmpty())
        throw ExportError(QStringLiteral("No file name was given for the export."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(failure(path, file.errorString()));
    fill(file); // on an exception QSaveFile's destructor discards the temporary file
    if (!file.commit())
        throw ExportError(failure(path, file.errorString()));
}

void ReportExporter::writeNamed(const QString& path,
                                const std::function<void(const QString&)>& fill) {
    if (path.isEmpty())
        throw ExportError(QStringLiteral("No file name was given for the export."));
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw ExportError(failure(path, temp.errorString()));
    temp.close();
    const QString tempPath = temp.fileName();
    fill(tempPath); // the temporary file is removed on every way out unless renamed
    const QByteArray from = QFile::encodeName(tempPath);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // A temporary file is private to its owner; the export gets the usual
    // permissions of a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(from.constData(), 0666 & ~mask);
    if (std::rename(from.constData(), to.constData()) != 0)
        throw ExportError(failure(path, QString::fromLocal8Bit(std::strerror(errno))));
    temp.setAutoRemove(false);
}
