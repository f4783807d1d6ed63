/*
 * Turns dates and amounts into text and back, following a pattern, separators and currency
 * placement codes. The date overloads that take a Regional, and the ISO functions, only supply a
 * pattern and separator to the general versions. Formatting and parsing both walk the pattern as
 * runs of one letter, compared without regard to case. Amounts are written from Money's plain text
 * and read back by Money::parse once their decoration is stripped. An invalid date formats as an
 * empty string, and unreadable text gives an empty optional.
 */
#include "platform/RegionalText.h"

#include <QVarLengthArray>
#include <algorithm>

namespace RegionalText {

namespace {

// A separator goes in wherever the number of digits still to come is a multiple of three:
// "1234567" gets one at i = 1 and i = 4, giving "1,234,567". The caller must pass digits only,
// since a sign would be counted as a digit.
QString grouped(const QString& digits, QChar separator) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Pattern letters are ASCII: lowering those by hand spares a Unicode table look
// for every character of every date an import reads or writes.
QChar lower(QChar c) {
    const char16_t u = c.unicode();
    if (u < 128)
        return QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    return c.toLower();
}

} // namespace

QString formatDate(const QDate& date, const QString& pattern, QChar separator) {
    if (!date.isValid())
        return {};
    // Built on the stack and copied once: readers format a date for every row.
    QVarLengthArray<char16_t, 32> out;
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    const auto number = [&out](int v, int width) {
        // The digits are produced lowest first and copied out backwards below; twelve places are
        // ample for the ten digits of a 32-bit int.
        char digits[12];
        int n = 0;
        const bool negative = v < 0;
        // Negating in unsigned arithmetic is defined even for the smallest int, where -v would
        // overflow.
        unsigned u = negative ? 0u - unsigned(v) : unsigned(v);
        do {
            digits[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        // Padded as rightJustified pads, in front of any sign.
        for (int k = n + (negative ? 1 : 0); k < width; ++k)
            out.append(u'0');
        if (negative)
            out.append(u'-');
        while (n)
            out.append(char16_t(digits[--n]));
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = lower(pattern[i]);
        qsizetype run = 1;
        while (i + run < pattern.size() && lower(pattern[i + run]) == c)
            ++run;
        if (c == u'd') {
            number(day, run >= 2 ? 2 : 1);
        } else if (c == u'm') {
            number(month, run >= 2 ? 2 : 1);
        } else if (c == u'y') {
            // One or two letters give the last two digits, so 2005 becomes "05"; three or more
            // give at least four digits.
            if (run <= 2)
                number(year % 100, 2);
            else
                number(year, 4);
        } else {
            for (qsizetype k = 0; k < run; ++k)
                out.append((c == u'/' ? separator : pattern[i]).unicode());
        }
        i += run;
    }
    // QChar holds one 16-bit code unit, so the buffer can be read as QChars. QString copies them
    // before out is destroyed.
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

QString formatDate(const QDate& date, const Regional& regional) {
    return formatDate(date, regional.shortDateFormat, regional.dateSeparator);
}

QString isoDate(const QDate& date) {
    return formatDate(date, QStringLiteral("yyyy-mm-dd"), u'-');
}

std::optional<QDate> parseDate(QStringView text, const QString& pattern, QChar separator) {
    // The day, month and year letters of the pattern, in order. Imports parse a
    // date for every row, so nothing here allocates.
    QChar letters[3];
    int pieces = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = lower(pattern[i]);
        qsizetype run = 1;
        while (i + run < pattern.size() && lower(pattern[i + run]) == c)
            ++run;
        if (c == u'd' || c == u'm' || c == u'y') {
            // Counting goes on past three without storing, so a pattern with too many letter runs
            // stays within the array and is refused below.
            if (pieces < 3)
                letters[pieces] = c;
            ++pieces;
        }
        i += run;
    }
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Up to three numbers between separators; blanks inside are skipped. A
    // number with a digit outside 0-9 reads as 0, as QString::toInt has it.
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    bool plain[3] = {true, true, true};
    int part = 0;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            if (part < 3) {
                ++digits[part];
                // At most four digits add to the value, which therefore cannot overflow; a longer
                // number is refused by its digit count later.
                if (digits[part] <= 4)
                    values[part] = values[part] * 10 + (u - u'0');
                else
                    plain[part] = false;
            }
        } else if (u > 127 && c.isDigit()) {
            if (part < 3) {
                ++digits[part];
                plain[part] = false;
            }
        } else if (c == separator || c == u'/' || c == u'-' || c == u'.') {
            // "/", "-" and "." divide whatever the pattern's own separator is, so "3-4-2024" reads
            // under "m/d/yyyy". This test must come before the one for blanks, because the
            // separator may itself be a blank.
            ++part;
        } else if (!c.isSpace()) {
            return std::nullopt;
        }
    }
    if (part != 2 || pieces != 3)
        return std::nullopt;
    int d = 0, m = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        // A missing number, as in "1//2024", is refused here.
        if (digits[i] == 0 || digits[i] > 4)
            return std::nullopt;
        const int v = plain[i] ? values[i] : 0;
        if (letters[i] == u'd')
            d = v;
        else if (letters[i] == u'm')
            m = v;
        else {
            y = v;
            // The count of digits typed decides, not the value: "49" becomes 2049 and "50" becomes
            // 1950, but "0050" stays the year 50.
            if (digits[i] <= 2)
                y += y >= 50 ? 1900 : 2000;
        }
    }
    // QDate refuses days such as 30 February. It also refuses a zero day, month or year, which is
    // what remains when the pattern repeats one letter and so lacks another.
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> parseDate(QStringView text, const Regional& regional) {
    return parseDate(text, regional.shortDateFormat, regional.dateSeparator);
}

std::optional<QDate> parseIsoDate(const QString& text) {
    // parseDate is more lenient than the storage form; these checks turn away "2024-1-05" and
    // "2024/01/05".
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    return parseDate(text, QStringLiteral("yyyy-mm-dd"), u'-');
}

QString formatNumber(Money amount, const Regional& regional, int decimals) {
    QString s = amount.toPlainString(decimals);
    if (regional.decimalSeparator != u'.')
        s.replace(u'.', regional.decimalSeparator);
    return s;
}

QString formatCurrency(Money amount, const Regional& r) {
    const int decimals = std::clamp(r.currencyDecimals, 0, 4);
    // The sign is taken off here and put back by the placement codes below, which also keeps it
    // out of the digit grouping.
    const QString plain = amount.abs().toPlainString(decimals);
    const qsizetype dot = plain.indexOf(u'.');
    QString number = grouped(dot < 0 ? plain : plain.left(dot), r.thousandSeparator);
    if (dot >= 0)
        number += r.decimalSeparator + plain.mid(dot + 1);
    const QString& c = r.currencyString;
    // A negative amount that rounds to zero shows without its sign. A plain
    // scan: this runs for every money cell the grid and the exports show.
    const bool negative = amount.isNegative() &&
                          std::any_of(plain.cbegin(), plain.cend(),
                                      [](QChar ch) { return ch >= u'1' && ch <= u'9'; });
    // With two decimals, -0.004 has the plain text "0.00", which holds no digit from 1 to 9, so it
    // takes the positive format.
    if (!negative) {
        switch (r.currencyFormat) {
        case 1: return number + c;
        case 2: return c + u' ' + number;
        case 3: return number + u' ' + c;
        default: return c + number;
        }
    }
    const QString n = number;
    // With "$" and "1.50", code 1 gives "-$1.50", 5 gives "-1.50$" and 8 gives "-1.50 $". Code 0
    // and unknown codes give "($1.50)".
    switch (r.negCurrFormat) {
    case 1: return u'-' + c + n;
    case 2: return c + u'-' + n;
    case 3: return c + n + u'-';
    case 4: return u'(' + n + c + u')';
    case 5: return u'-' + n + c;
    case 6: return n + u'-' + c;
    case 7: return n + c + u'-';
    case 8: return u'-' + n + u' ' + c;
    case 9: return u'-' + c + u' ' + n;
    case 10: return n + u' ' + c + u'-';
    case 11: return c + u' ' + n + u'-';
    case 12: return c + u' ' + u'-' + n;
    case 13: return n + u'-' + u' ' + c;
    case 14: return u'(' + c + u' ' + n + u')';
    case 15: return u'(' + n + u' ' + c + u')';
    default: return u'(' + c + n + u')';
    }
}

std::optional<Money> parseAmount(const QString& text, const Regional& regional) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // The symbol must go before the thousands separators: with "kr." and separator '.', removing
    // the dots first would leave a "kr" that no longer matches. It also uncovers a minus written
    // before a trailing symbol, as in "5-$".
    if (!regional.currencyString.isEmpty())
        t.remove(regional.currencyString);
    t = t.trimmed();
    if (t.endsWith(u'-')) {
        // The sign is flipped rather than set, so "(5-)" reads as positive 5.
        negative = !negative;
        t.chop(1);
    }
    // If both separators were the same character, removing it would turn "1,50" into "150".
    if (regional.thousandSeparator != regional.decimalSeparator)
        t.remove(regional.thousandSeparator);
    t = t.trimmed();
    std::optional<Money> m = Money::parse(t, regional.decimalSeparator);
    if (m && negative)
        m = -*m;
    return m;
}

} // namespace RegionalText
