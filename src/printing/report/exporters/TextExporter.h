#pragma once

#include "printing/report/exporters/ReportExporter.h"

// Plain text (UTF-8): each page's texts laid out by their positions on a grid
// of characters (see TextLayout), pages separated by a form feed.
class TextExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("Text File"); }
    QString extension() const override { return QStringLiteral("TXT"); }
    void write(const RenderedReport& report, const QString& path) const override;
};
