/*
 * Draws report pages into one PDF through a QPdfWriter and a single QPainter. Both public entry
 * points reduce to a title, a page count and a function yielding page i, and share one loop. Each
 * page's size is set as the layout before that page starts. Errors and cancellation leave as
 * exceptions through writeDevice, which then drops the unfinished file.
 */
#include "printing/report/exporters/PdfExporter.h"

#include "printing/report/PagedReport.h"
#include "printing/report/ReportPainter.h"
#include "printing/report/exporters/ExportCancelled.h"
#include "printing/report/exporters/ExportError.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The page size is given in portrait form and the orientation turns it back: 297 x 210 mm becomes
// 210 x 297 plus Landscape. A missing or empty size falls back to 210 x 297.
QPageLayout layoutOf(const RenderedPage& page) {
    QSizeF size = page.size.isValid() && !page.size.isEmpty() ? page.size : QSizeF(210, 297);
    const bool landscape = size.width() > size.height();
    if (landscape)
        size.transpose();
    return QPageLayout(QPageSize(size, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void PdfExporter::write(const RenderedReport& report, const QString& path) const {
    writeEach(report.title, int(report.pages.size()),
              [&](int i) -> const RenderedPage& { return report.pages[size_t(i)]; }, path, {});
}

void PdfExporter::writePages(PagedReport& pages, const QString& path,
                             const Progress& progress) const {
    writeEach(
        pages.header().title, pages.pageCount(),
        [&](int i) -> const RenderedPage& { return pages.page(i); }, path, progress);
}

void PdfExporter::writeEach(const QString& title, int count,
                            const std::function<const RenderedPage&(int)>& pageAt,
                            const QString& path, const Progress& progress) const {
    // Fonts come from the GUI application; without one QPdfWriter would abort.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ExportError(failure(path, QStringLiteral("PDF output needs the program's fonts, "
                                                       "which are not loaded in this mode.")));
    writeDevice(path, [&](QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Ledgerine"));
        writer.setResolution(1200);
        // The first page's layout must be set before painting begins, as begin() opens that page.
        // So pageAt(0) is called twice, here and in the loop, and must bear repetition.
        if (count > 0)
            writer.setPageLayout(layoutOf(pageAt(0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ExportError(failure(path, device.errorString()));
        ReportPainter drawer;
        const double unitsPerMm = writer.resolution() / 25.4;
        for (int i = 0; i < count; ++i) {
            const RenderedPage& page = pageAt(i);
            if (i > 0) {
                // A new layout takes effect at the next newPage(), so it is set first.
                writer.setPageLayout(layoutOf(page));
                if (!writer.newPage())
                    throw ExportError(failure(path, device.errorString()));
            }
            drawer.drawPage(painter, page, unitsPerMm);
            // Asked after the last page too, so a fully drawn report can still be cancelled.
            if (progress && !progress(i + 1, count)) {
                painter.end();
                throw ExportCancelled();
            }
        }
        if (!painter.end())
            throw ExportError(failure(path, device.errorString()));
    });
}
