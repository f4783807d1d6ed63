#pragma once

#include "transfer/ImportReader.h"

#include <QIODevice>
#include <QString>

// Quicken interchange files: one field per line, a tag letter and its value, each
// transaction closed by a "^" line. Only the first "!Type:" section header
// decides where reading starts; account blocks and option lines are skipped.
class QifReader {
public:
    // Reads decoded file text into the eight reader columns.
    static ImportReadResult read(const QString& text, const ImportOptions& options);
    // Reads a file a piece at a time, as read() reads its decoded text.
    static ImportReadResult read(QIODevice& device, const ImportOptions& options);
};
