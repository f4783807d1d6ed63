#pragma once

#include "transfer/ImportReader.h"

#include <QString>

// Register files of the older version (".lrk"): BEL-delimited lines of its
// register grid, titles first, the sixth title "Withdraw". A file whose titles
// do not show "Withdraw" is enciphered; its password is asked for, and a
// password that does not bring back "Withdraw" gives "Invalid Password".
class LrkReader {
public:
    static ImportReadResult read(const QString& text, const ImportOptions& options);

    static QString invalidPasswordMessage() { return QStringLiteral("Invalid Password"); }
};
