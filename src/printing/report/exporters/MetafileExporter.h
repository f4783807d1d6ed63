#pragma once

#include "printing/report/exporters/ReportExporter.h"

// Windows metafiles (placeable, non-enhanced), one file per page: the first
// page under the chosen name, each further page under that name with "_N"
// before the extension (report.wmf, report_2.wmf, report_3.wmf, ...).
class MetafileExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("Metafile"); }
    QString extension() const override { return QStringLiteral("WMF"); }
    // A failure leaves every page file as it was before the export.
    void write(const RenderedReport& report, const QString& path) const override;
    QStringList furtherFiles(int pageCount, const QString& path) const override;

    // The file of page `page` (1-based) for the chosen name.
    static QString pageFileName(const QString& path, int page);
};
