#pragma once

#include "printing/report/exporters/ReportExporter.h"

// One HTML document (UTF-8) holding every page one below the other, without
// links between pages. Texts are placed at their positions in millimetres with
// their fonts, colours and alignment; rules, boxes and pictures are drawn in
// an SVG layer under each page's texts, pictures embedded as data.
class HtmlExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("HTML File"); }
    QString extension() const override { return QStringLiteral("HTM"); }
    void write(const RenderedReport& report, const QString& path) const override;
};
