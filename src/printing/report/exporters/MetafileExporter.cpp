#include "printing/report/exporters/MetafileExporter.h"

#include "printing/report/exporters/ExportError.h"
#include "printing/report/exporters/MetafileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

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
    if (report.pages.empty()) {
        writeDevice(path, [&](QIODevice& device) { device.write(MetafileWriter::page({})); });
        return;
    }
    // Pages written so far are taken back when a later one fails, so a
    // failed export leaves no set of pages that looks complete.
    std::vector<QString> written;
    try {
        for (size_t p = 0; p < report.pages.size(); ++p) {
            const QString name = pageFileName(path, static_cast<int>(p) + 1);
            const QByteArray bytes = MetafileWriter::page(report.pages[p]);
            writeDevice(name, [&](QIODevice& device) { device.write(bytes); });
            written.push_back(name);
        }
    } catch (const ExportError&) {
        for (const QString& name : written)
            QFile::remove(name);
        throw;
    }
}
