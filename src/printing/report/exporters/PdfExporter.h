#pragma once

#include "printing/report/exporters/ReportExporter.h"

// Portable Document Format through QPdfWriter and the report painter, so the
// file shows what the preview shows. Texts stay text (searchable, readable by
// text extraction); each page keeps its own size. A laid-out report is written
// page by page, each page drawn and let go before the next is made.
class PdfExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("Adobe Document"); }
    QString extension() const override { return QStringLiteral("PDF"); }
    void write(const RenderedReport& report, const QString& path) const override;
    void writePages(PagedReport& pages, const QString& path,
                    const Progress& progress = {}) const override;

private:
    void writeEach(const QString& title, int count,
                   const std::function<const RenderedPage&(int)>& pageAt, const QString& path,
                   const Progress& progress) const;
};
