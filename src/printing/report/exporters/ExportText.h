#pragma once

#include <QString>
#include <QtGlobal>

// Numbers and colours as the text-based export formats write them.
namespace ExportText {

// Two decimals at most, trailing zeros dropped: "12.5", "210", never "-0".
inline QString number(double v) {
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

// "#RRGGBB".
inline QString colour(quint32 c) {
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace ExportText
