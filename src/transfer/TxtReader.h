#pragma once

#include "transfer/ImportReader.h"

#include <QString>

// Tab-separated text (".txt"): one transaction per line, no title line; the
// fields are date, check number, payee, memo, deposit and withdrawal.
class TxtReader {
public:
    // Reads decoded file text into the eight reader columns.
    static ImportReadResult read(const QString& text, const ImportOptions& options);
};
