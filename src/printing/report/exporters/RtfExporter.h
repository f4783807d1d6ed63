#pragma once

#include "printing/report/exporters/ReportExporter.h"

// Rich Text Format: each page's lines of text (see TextLayout) become
// paragraphs spaced to their positions, each text reaching its place through
// a left, centred or right tab stop with its font, size, style and colour;
// horizontal rules become paragraph borders; pages end with page breaks.
// Word processors open it for editing, so fidelity is by line, not by point.
class RtfExporter : public ReportExporter {
public:
    QString description() const override { return QStringLiteral("RTF File"); }
    QString extension() const override { return QStringLiteral("RTF"); }
    void write(const RenderedReport& report, const QString& path) const override;

    // Text escaped for RTF: "\", "{" and "}" escaped, characters beyond ASCII
    // as \uN with "?" for readers without Unicode.
    static QString escaped(const QString& text);
};
