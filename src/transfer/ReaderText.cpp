#include "transfer/ReaderText.h"

#include <iterator>
#include <limits>

namespace ReaderText {

namespace {

// Whole parts longer than this take the general path, which knows the range.
constexpr qsizetype kFastWholeDigits = 12;

// formatFixed72 for the usual amount: an optional sign, ASCII digits and at
// most one decimal point, nothing else. Such a text reads here without
// building a Money or any string but the cell; anything else is left to the
// general path (empty), so that odd input reads as it always has.
std::optional<QString> formatPlainFixed72(QStringView t, QChar separator) {
    // A separator that could also be a sign, a digit or a blank changes what
    // the general path reads; those settings always take it.
    if (separator.isDigit() || separator.isSpace() || separator == u'+' || separator == u'-')
        return std::nullopt;
    qsizetype i = 0;
    const qsizetype n = t.size();
    const bool negative = n > 0 && t[0] == u'-';
    if (n > 0 && (t[0] == u'-' || t[0] == u'+'))
        ++i;
    qint64 units = 0;
    qsizetype wholeDigits = 0;
    for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        if (++wholeDigits > kFastWholeDigits)
            return std::nullopt;
        units = units * 10 + (t[i].unicode() - u'0');
    }
    int fraction[3] = {0, 0, 0};
    qsizetype fractionDigits = 0;
    if (i < n && (t[i] == u'.' || t[i] == separator)) {
        for (++i; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i, ++fractionDigits)
            if (fractionDigits < 3)
                fraction[fractionDigits] = t[i].unicode() - u'0';
    }
    if (i != n || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    // Half away from zero on the third decimal, as "%7.2f" rounds.
    const qint64 cents = units * 100 + fraction[0] * 10 + fraction[1] + (fraction[2] >= 5 ? 1 : 0);
    // Written from the right: two decimals, the point, the whole part, the
    // sign, then blanks up to seven characters.
    char16_t out[24];
    qsizetype at = std::size(out);
    out[--at] = char16_t(u'0' + cents % 10);
    out[--at] = char16_t(u'0' + cents / 10 % 10);
    out[--at] = separator.unicode();
    qint64 whole = cents / 100;
    do {
        out[--at] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative && cents != 0)
        out[--at] = u'-';
    while (qsizetype(std::size(out)) - at < 7)
        out[--at] = u' ';
    return QString(reinterpret_cast<const QChar*>(out + at), qsizetype(std::size(out)) - at);
}

} // namespace

std::optional<int> readWholeNumber(QStringView text) {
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

bool isNonZeroWholeNumber(QStringView text) {
    const std::optional<int> v = readWholeNumber(text);
    return v && *v != 0;
}

std::optional<Money> readAmount(const QString& text, const Regional& regional) {
    return Money::parse(text, regional.decimalSeparator);
}

std::optional<QString> formatFixed72(QStringView number, const Regional& regional) {
    if (std::optional<QString> plain = formatPlainFixed72(number, regional.decimalSeparator))
        return plain;
    // Rounding to two decimals depends only on the third one, so cutting the
    // fraction there keeps the rounding exact within four stored decimals.
    QString t = number.trimmed().toString();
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

QString noAmountMessage(int line) {
    return QStringLiteral("Line %1 of the file has no amount.").arg(line);
}

} // namespace ReaderText
