#include "printing/report/exporters/MetafileExporter.h"

#include "printing/report/exporters/ExportError.h"
#include "printing/report/exporters/MetafileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

QString MetafileExporter::pageFileName(const QString& path, int page) {
    if (page <= 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral("_%1").arg(page) +
           (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
}

void MetafileExporter::write(const RenderedReport& report, const QString& path) const {
    if (path.isEmpty())
        throw ExportError(QStringLiteral("No file name was given for the export."));
    if (report.pages.empty()) {
        writeDevice(path, [&](QIODevice& device) { device.write(MetafileWriter::page({})); });
        return;
    }
    // Every page goes to a temporary file first; only when all are complete
    // do they take their names, so a failure leaves no partial set of pages.
    // Plain files rather than one synced save per page: thousands of syncs
    // would make a long report take minutes.
    struct Written {
        QString target;
        std::unique_ptr<QTemporaryFile> temp;
    };
    std::vector<Written> files;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const QString target = pageFileName(path, static_cast<int>(p) + 1);
        const QFileInfo info(target);
        auto temp = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.") +
                                                     info.fileName() + QStringLiteral(".XXXXXX"));
        if (!temp->open())
            throw ExportError(failure(target, temp->errorString()));
        const QByteArray bytes = MetafileWriter::page(report.pages[p]);
        if (temp->write(bytes) != bytes.size() || !temp->flush())
            throw ExportError(failure(target, temp->errorString()));
        temp->close();
        files.push_back({target, std::move(temp)});
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (size_t i = 0; i < files.size(); ++i) {
        const QByteArray from = QFile::encodeName(files[i].temp->fileName());
        const QByteArray to = QFile::encodeName(QFileInfo(files[i].target).absoluteFilePath());
        ::chmod(from.constData(), 0666 & ~mask);
        if (std::rename(from.constData(), to.constData()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            for (size_t k = 0; k < i; ++k)
                QFile::remove(files[k].target);
            throw ExportError(failure(files[i].target, reason));
        }
        files[i].temp->setAutoRemove(false);
    }
}
