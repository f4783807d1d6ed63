#include "platform/AmountInput.h"

#include "platform/RegionalText.h"

namespace AmountInput {

namespace {

constexpr int kMaxDecimals = 4; // Money holds ten-thousandths

bool isDecimalPoint(QChar c, const Regional& r) {
    // The reader takes "." too, unless it groups thousands.
    return c == r.decimalSeparator || (c == u'.' && r.thousandSeparator != u'.');
}

} // namespace

State check(const QString& text, const Regional& r) {
    QString whole;
    QString fraction;
    bool point = false;
    int signs = 0;
    int opening = 0;
    int closing = 0;
    for (const QChar c : text) {
        if (c.isDigit()) {
            (point ? fraction : whole) += c;
        } else if (isDecimalPoint(c, r) && r.decimalSeparator != r.thousandSeparator) {
            if (point)
                return State::Invalid;
            point = true;
        } else if (c == r.thousandSeparator || c.isSpace()) {
            if (point && c == r.thousandSeparator && !c.isSpace())
                return State::Invalid; // thousands are grouped before the point only
        } else if (c == u'-' || c == u'+') {
            ++signs;
        } else if (c == u'(') {
            ++opening;
        } else if (c == u')') {
            ++closing;
        } else if (!r.currencyString.contains(c)) {
            return State::Invalid;
        }
    }
    if (signs > 1 || opening > 1 || closing > 1 || fraction.size() > kMaxDecimals)
        return State::Invalid;
    // Past the largest amount the digits are refused as they come.
    if (!whole.isEmpty() && !Money::parse(whole, u'.'))
        return State::Invalid;
    if (text.trimmed().isEmpty() || RegionalText::parseAmount(text, r))
        return State::Acceptable;
    return State::Intermediate;
}

} // namespace AmountInput
