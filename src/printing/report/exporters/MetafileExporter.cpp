#include "printing/report/exporters/MetafileExporter.h"

#include "printing/report/exporters/ExportError.h"
#include "printing/report/exporters/MetafileWriter.h"
#include "printing/report/exporters/StagedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

QString MetafileExporter::pageFileName(const QString& path, int page) {
    if (page <= 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral("_%1").arg(page) +
           (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
}

QStringList MetafileExporter::furtherFiles(int pageCount, const QString& path) const {
    QStringList files;
    for (int p = 2; p <= pageCount; ++p)
        files << pageFileName(path, p);
    return files;
}

namespace {

// One page on its way to its name. A file that was there before is kept
// under a second name until every page is in place, so that a failure can
// put it back rather than leave the user with neither version.
struct PageFile {
    QString target;
    std::unique_ptr<StagedFile> temp;
    QString kept;        // the earlier file's second name, empty when there was none
    bool placed = false; // temp has taken the target's name
};

// Empty when all went well, else why not.
QString keepAside(const QString& target, QString& kept) {
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return {};
    QTemporaryFile name(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".before.XXXXXX"));
    if (!name.open())
        return name.errorString();
    const QString aside = name.fileName();
    name.close();
    name.remove();
    // A second link leaves the file under its own name until the new page
    // replaces it; where links are not possible, a copy does.
    const QByteArray from = QFile::encodeName(info.absoluteFilePath());
    const QByteArray to = QFile::encodeName(aside);
    if (::link(from.constData(), to.constData()) != 0 && !QFile::copy(target, aside))
        return QStringLiteral("The earlier file could not be kept aside.");
    kept = aside;
    return {};
}

// Undoes what the export did: pages it created go, earlier files come back.
void rollBack(std::vector<PageFile>& files) {
    for (PageFile& f : files) {
        const QByteArray target = QFile::encodeName(QFileInfo(f.target).absoluteFilePath());
        if (!f.kept.isEmpty()) {
            const QByteArray kept = QFile::encodeName(f.kept);
            if (f.placed)
                std::rename(kept.constData(), target.constData());
            else
                QFile::remove(f.kept);
        } else if (f.placed) {
            QFile::remove(f.target);
        }
    }
}

} // namespace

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
    std::vector<PageFile> files;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const QString target = pageFileName(path, static_cast<int>(p) + 1);
        auto temp = std::make_unique<StagedFile>(target);
        if (!temp->open())
            throw ExportError(failure(target, temp->errorString()));
        const QByteArray bytes = MetafileWriter::page(report.pages[p]);
        if (temp->file().write(bytes) != bytes.size() || !temp->file().flush())
            throw ExportError(failure(target, temp->file().errorString()));
        temp->file().close();
        files.push_back({target, std::move(temp), {}, false});
    }
    try {
        for (PageFile& f : files)
            if (const QString why = keepAside(f.target, f.kept); !why.isEmpty())
                throw ExportError(failure(f.target, why));
        for (PageFile& f : files) {
            if (!f.temp->place())
                throw ExportError(failure(f.target, f.temp->errorString()));
            f.placed = true;
        }
    } catch (const ExportError&) {
        rollBack(files);
        throw;
    }
    for (const PageFile& f : files)
        if (!f.kept.isEmpty())
            QFile::remove(f.kept);
}
