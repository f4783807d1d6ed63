#include "platform/RegionalText.h"

#include <algorithm>

namespace RegionalText {

namespace {

struct Piece {
    QChar letter;
    int count;
};

QList<Piece> orderOf(const QString& pattern) {
    QList<Piece> order;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == u'd' || c == u'm' || c == u'y')
            order.append({c, static_cast<int>(run)});
        i += run;
    }
    return order;
}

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

} // namespace

QString formatDate(const QDate& date, const QString& pattern, QChar separator) {
    if (!date.isValid())
        return {};
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == u'd') {
            out += run >= 2 ? QString::number(date.day()).rightJustified(2, u'0')
                            : QString::number(date.day());
        } else if (c == u'm') {
            out += run >= 2 ? QString::number(date.month()).rightJustified(2, u'0')
                            : QString::number(date.month());
        } else if (c == u'y') {
            out += run <= 2 ? QString::number(date.year() % 100).rightJustified(2, u'0')
                            : QString::number(date.year()).rightJustified(4, u'0');
        } else {
            for (qsizetype k = 0; k < run; ++k)
                out += c == u'/' ? separator : pattern[i];
        }
        i += run;
    }
    return out;
}

QString formatDate(const QDate& date, const Regional& regional) {
    return formatDate(date, regional.shortDateFormat, regional.dateSeparator);
}

QString isoDate(const QDate& date) {
    return formatDate(date, QStringLiteral("yyyy-mm-dd"), u'-');
}

std::optional<QDate> parseDate(const QString& text, const QString& pattern, QChar separator) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QStringList parts;
    QString cur;
    for (QChar c : t) {
        if (c.isDigit()) {
            cur += c;
        } else if (c == separator || c == u'/' || c == u'-' || c == u'.') {
            parts << cur;
            cur.clear();
        } else if (!c.isSpace()) {
            return std::nullopt;
        }
    }
    parts << cur;
    const QList<Piece> order = orderOf(pattern);
    if (parts.size() != 3 || order.size() != 3)
        return std::nullopt;
    int d = 0, m = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isEmpty() || parts[i].size() > 4)
            return std::nullopt;
        const int v = parts[i].toInt();
        if (order[i].letter == u'd')
            d = v;
        else if (order[i].letter == u'm')
            m = v;
        else {
            y = v;
            if (parts[i].size() <= 2)
                y += y >= 50 ? 1900 : 2000;
        }
    }
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> parseDate(const QString& text, const Regional& regional) {
    return parseDate(text, regional.shortDateFormat, regional.dateSeparator);
}

std::optional<QDate> parseIsoDate(const QString& text) {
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
    if (!negative) {
        switch (r.currencyFormat) {
        case 1: return number + c;
        case 2: return c + u' ' + number;
        case 3: return number + u' ' + c;
        default: return c + number;
        }
    }
    const QString n = number;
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
    if (!regional.currencyString.isEmpty())
        t.remove(regional.currencyString);
    t = t.trimmed();
    if (t.endsWith(u'-')) {
        negative = !negative;
        t.chop(1);
    }
    if (regional.thousandSeparator != regional.decimalSeparator)
        t.remove(regional.thousandSeparator);
    t = t.trimmed();
    std::optional<Money> m = Money::parse(t, regional.decimalSeparator);
    if (m && negative)
        m = -*m;
    return m;
}

} // namespace RegionalText
