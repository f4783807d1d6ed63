#include "printing/report/exporters/PdfExporter.h"

#include "printing/report/ReportPainter.h"
#include "printing/report/exporters/ExportError.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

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
    // Fonts come from the GUI application; without one QPdfWriter would abort.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ExportError(failure(path, QStringLiteral("PDF output needs the program's fonts, "
                                                       "which are not loaded in this mode.")));
    writeDevice(path, [&](QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Ledgerine"));
        writer.setResolution(1200);
        if (!report.pages.empty())
            writer.setPageLayout(layoutOf(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ExportError(failure(path, device.errorString()));
        ReportPainter drawer;
        const double unitsPerMm = writer.resolution() / 25.4;
        for (size_t i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutOf(report.pages[i]));
                if (!writer.newPage())
                    throw ExportError(failure(path, device.errorString()));
            }
            drawer.drawPage(painter, report.pages[i], unitsPerMm);
        }
        if (!painter.end())
            throw ExportError(failure(path, device.errorString()));
    });
}
