#pragma once

#include "printing/report/RenderedPage.h"

#include <QString>
#include <QStringList>
#include <functional>

class PagedReport;
class QIODevice;

// One export filter: writes a whole rendered report to one file format.
// Writers never leave a partial file under the chosen name: they write beside
// it under a temporary name and rename when complete. Failures throw
// ExportError.
class ReportExporter {
public:
    virtual ~ReportExporter() = default;

    // The file type as the save dialog lists it ("Adobe Document") and its
    // extension in capitals ("PDF").
    virtual QString description() const = 0;
    virtual QString extension() const = 0;

    virtual void write(const RenderedReport& report, const QString& path) const = 0;

    // Told after each page how many of how many are done; returning false
    // stops the export, which then throws ExportCancelled.
    using Progress = std::function<bool(int done, int total)>;
    // Writes a laid-out report page by page (every page must be laid out).
    // This form gathers the pages and writes them as a whole; a format that
    // can write a page and forget it does so instead, so that a long report
    // need not be held.
    virtual void writePages(PagedReport& pages, const QString& path,
                            const Progress& progress = {}) const;

    // Files that writing report to path writes besides path itself (the
    // further pages of a format with one file per page), so that the caller
    // can ask once before any of them is replaced.
    QStringList furtherFiles(const RenderedReport& report, const QString& path) const {
        return furtherFiles(int(report.pages.size()), path);
    }
    // The same for a report of pageCount pages.
    virtual QStringList furtherFiles(int pageCount, const QString& path) const {
        Q_UNUSED(pageCount);
        Q_UNUSED(path);
        return {};
    }

protected:
    // Opens a temporary file beside `path`, lets `fill` write it, and puts it
    // in place when complete; on any failure the temporary file is removed and
    // ExportError says why.
    static void writeDevice(const QString& path, const std::function<void(QIODevice&)>& fill);
    // The same for writers that open files by name themselves: `fill` writes
    // to the temporary path it is given.
    static void writeNamed(const QString& path, const std::function<void(const QString&)>& fill);
    // "Cannot write FILE: REASON".
    static QString failure(const QString& path, const QString& reason);
};
