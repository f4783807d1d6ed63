#pragma once

#include "data/Money.h"
#include "data/RegisterRow.h"
#include "platform/Regional.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The program's own export file (".lr3"): a title line, then one line per
// transaction in the order given. Every field is followed by BEL and every
// line, the last included, by CR LF; text is UTF-8. The import wizard reads
// it back (Lr3Reader).
class Lr3Writer {
public:
    static QByteArray write(const std::vector<RegisterRow>& rows, const Regional& regional);

    // The shortest plain decimal: the user's decimal separator, no grouping,
    // no currency sign, no trailing zeros ("12.5", "100", "-3.25").
    static QString plainAmount(Money amount, const Regional& regional);

    static const QStringList& titles();
};
