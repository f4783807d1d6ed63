/*
 * Writes a report as UTF-8 text, laying out one page at a time with TextLayout::lines and sending
 * it to the device before the next page is begun.
 */
#include "printing/report/exporters/TextExporter.h"

#include "printing/report/exporters/TextLayout.h"

#include <QIODevice>

void TextExporter::write(const RenderedReport& report, const QString& path) const {
    writeDevice(path, [&](QIODevice& device) {
        for (size_t p = 0; p < report.pages.size(); ++p) {
            // The form feed goes in front of a page and not after it, so the file does not end in
            // one.
            QString out = p > 0 ? QStringLiteral("\f") : QString();
            for (const QString& line : TextLayout::lines(report.pages[p]))
                out += line + u'\n';
            device.write(out.toUtf8());
        }
    });
}
