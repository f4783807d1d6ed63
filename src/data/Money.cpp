/*
 * Converts amounts between doubles, typed text and the integer count of ten-thousandths. Each
 * conversion rounds half away from zero, and parse and toPlainString work in integers throughout,
 * so no binary fraction gets in.
 */
#include "data/Money.h"

#include <cmath>

// 12.34567 becomes 123456.7 and is stored as 123457. The scaled value must fit in 64 bits.
Money Money::fromDouble(double value) {
    return fromRaw(static_cast<std::int64_t>(std::llround(value * Scale)));
}

std::optional<Money> Money::parse(const QString& text, QChar decimalSeparator) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    std::int64_t units = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    bool roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            anyDigit = true;
            const int d = c.digitValue();
            if (!seenPoint) {
                // Checked before the multiplication, so that the units times Scale, plus fraction
                // and rounding, still fit in 64 bits.
                if (units > (INT64_MAX / Scale - 9) / 10)
                    return std::nullopt;
                units = units * 10 + d;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits == 4) {
                // Only the fifth decimal decides the rounding; later digits are checked to be
                // digits but have no effect.
                roundUp = d >= 5;
                ++fractionDigits;
            }
        } else if (!seenPoint && (c == u'.' || c == decimalSeparator)) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Pads short fractions to four digits: "12.5" has fraction 5, which becomes 5000, giving
    // 125000.
    for (int k = std::min(fractionDigits, 4); k < 4; ++k)
        fraction *= 10;
    // Rounding comes before the sign, so "-0.00005" gives -1. A carry needs no special care:
    // "0.99999" is 9999 + 1, exactly one unit.
    std::int64_t raw = units * Scale + fraction + (roundUp ? 1 : 0);
    return fromRaw(negative ? -raw : raw);
}

QString Money::toPlainString(int decimals) const {
    std::uint64_t div = 1;
    for (int k = decimals; k < 4; ++k)
        div *= 10;
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t a = raw_ < 0 ? 0 - static_cast<std::uint64_t>(raw_)
                                     : static_cast<std::uint64_t>(raw_);
    // With two decimals div is 100, so 12345 gives 123 and prints as "1.23".
    std::uint64_t scaled = (a + div / 2) / div; // half away from zero
    std::uint64_t unitScale = 1;
    for (int k = 0; k < decimals; ++k)
        unitScale *= 10;
    QString s = QString::number(scaled / unitScale);
    if (decimals > 0)
        s += u'.' + QString::number(scaled % unitScale).rightJustified(decimals, u'0');
    // An amount that rounds to zero loses its sign: -49 prints as "0.00".
    if (raw_ < 0 && scaled != 0)
        s.prepend(u'-');
    return s;
}
