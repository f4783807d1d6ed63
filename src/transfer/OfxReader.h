#pragma once

#include "transfer/ImportReader.h"

#include <QString>
#include <QStringList>

// Open Financial Exchange (".ofx") and Open Financial Connectivity (".ofc")
// statements. Both are read as one tag per line with its value after it; files
// that put several elements on a line or close every element (the XML form) are
// first cut into that shape.
class OfxReader {
public:
    // Reads decoded file text into the eight reader columns.
    static ImportReadResult read(const QString& text, const ImportOptions& options);

    // The trimmed, non-empty lines of the text with every element on a line of its
    // own and the closing tag that directly follows an element's value dropped.
    // Lines that hold one tag at their start come out unchanged.
    static QStringList elementLines(const QString& text);
};
