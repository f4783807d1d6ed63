#pragma once

#include "printing/report/RenderedPage.h"

#include <QByteArray>
#include <vector>

// Writes one rendered page as a placeable Windows metafile (the 16-bit,
// non-enhanced form) in twips, with the records the page needs: pens,
// brushes and fonts made and freed as the items change them, lines,
// rectangles, clipped text lines (Windows-1252) and pictures as 24-bit DIBs.
class MetafileWriter {
public:
    static constexpr int unitsPerInch = 1440;

    static QByteArray page(const RenderedPage& page);

    // Text in the metafile's 8-bit code page; characters it lacks become "?".
    static QByteArray windows1252(const QString& text);
};
