#include "transfer/ReaderText.h"

#include <limits>

namespace ReaderText {

std::optional<int> readWholeNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

bool isNonZeroWholeNumber(const QString& text) {
    const std::optional<int> v = readWholeNumber(text);
    return v && *v != 0;
}

std::optional<Money> readAmount(const QString& text, const Regional& regional) {
    return Money::parse(text, regional.decimalSeparator);
}

std::optional<QString> formatFixed72(const QString& number, const Regional& regional) {
    // Rounding to two decimals depends only on the third one, so cutting the
    // fraction there keeps the rounding exact within four stored decimals.
    QString t = number.trimmed();
    qsizetype point = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'.' || t[i] == regional.decimalSeparator) {
            point = i;
            break;
        }
    }
    if (point >= 0 && t.size() - point - 1 > 3) {
        bool digits = true;
        for (qsizetype i = point + 4; i < t.size() && digits; ++i)
            digits = t[i] >= u'0' && t[i] <= u'9';
        if (digits)
            t.truncate(point + 4);
    }
    const std::optional<Money> m = Money::parse(t, regional.decimalSeparator);
    if (!m)
        return std::nullopt;
    QString s = m->toPlainString(2);
    if (regional.decimalSeparator != u'.')
        s.replace(u'.', regional.decimalSeparator);
    return s.rightJustified(7, u' ');
}

QString invalidDateMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

QString invalidNumberMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

} // namespace ReaderText
