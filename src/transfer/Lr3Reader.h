#pragma once

#include "transfer/ImportReader.h"

#include <QString>

// The program's own export files (".lr3", written by Lr3Writer): BEL-delimited
// lines, titles first, then date, pay type, check number, payee, memo, amount,
// balance and clear date. Once "Balance" is removed the rows are posted by
// ImportPoster::postExported.
class Lr3Reader {
public:
    static ImportReadResult read(const QString& text, const ImportOptions& options);

    // The posting columns once "Balance" is removed.
    enum Column { Date, PayType, CheckNo, Payee, Memo, Amount, Cleared };
};
