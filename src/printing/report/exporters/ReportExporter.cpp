/*
 * Shared groundwork for the export formats: gathering pages, wording errors and staging the output
 * file. Both staging functions refuse an empty path, run the caller's fill on a temporary file and
 * replace the target only after fill returns normally. An exception from fill passes on to the
 * caller.
 */
#include "printing/report/exporters/ReportExporter.h"

#include "printing/report/PagedReport.h"
#include "printing/report/exporters/ExportCancelled.h"
#include "printing/report/exporters/ExportError.h"
#include "printing/report/exporters/StagedFile.h"

#include <QDir>
#include <QSaveFile>

QString ReportExporter::failure(const QString& path, const QString& reason) {
    // Both values go in by one arg() call, so a "%2" inside the path stays as it is.
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

void ReportExporter::writePages(PagedReport& pages, const QString& path,
                                const Progress& progress) const {
    RenderedReport report = pages.header();
    const int count = pages.pageCount();
    report.pages.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        report.pages.push_back(pages.page(i));
        // Cancelling here comes before write() runs, so no output has been started.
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
    // commit() also fails when an earlier write to the file failed, so fill need not check each
    // one.
    if (!file.commit())
        throw ExportError(failure(path, file.errorString()));
}

void ReportExporter::writeNamed(const QString& path,
                                const std::function<void(const QString&)>& fill) {
    if (path.isEmpty())
        throw ExportError(QStringLiteral("No file name was given for the export."));
    StagedFile temp(path);
    if (!temp.open())
        throw ExportError(failure(path, temp.errorString()));
    temp.file().close();
    fill(temp.fileName()); // the temporary file is removed on every way out unless placed
    if (!temp.place())
        throw ExportError(failure(path, temp.errorString()));
}
