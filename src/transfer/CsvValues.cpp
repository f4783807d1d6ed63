/*
 * Turns the text of single cells into money amounts and dates, and works out from a whole column
 * which decimal mark or date order it uses. A cell that does not read gives std::nullopt rather
 * than a guess, and date detection builds on that: ordersReadingAll tries readDate under each
 * order and keeps those without a failure. detectDecimal counts votes instead, and its answer is a
 * mark that readAmount can take as decimal. Nothing outlives a call but a per-thread cache of
 * month lookups.
 */
#include "transfer/CsvValues.h"

#include "transfer/TextDecoding.h"

#include <QHash>
#include <QVarLengthArray>
#include <array>

namespace CsvValues {

namespace {

bool isGroupingBlank(QChar c) {
    return c == u' ' || c == QChar(0xA0) || c == QChar(0x202F);
}

// Besides the ASCII hyphen, the typographic minus sign and the en dash count as a minus.
bool isMinus(QChar c) {
    return c == u'-' || c == QChar(0x2212) || c == QChar(0x2013);
}

// Letters around the digits: a currency code, or the debit and credit marks.
enum class Word { Other, Debit, Credit };

// An empty string and a currency code both end as Other, which leaves the sign alone.
Word wordOf(const QString& letters) {
    if (letters.compare(QLatin1String("DR"), Qt::CaseInsensitive) == 0)
        return Word::Debit;
    if (letters.compare(QLatin1String("CR"), Qt::CaseInsensitive) == 0)
        return Word::Credit;
    return Word::Other;
}

} // namespace

// decimal decides what an ambiguous mark means: "1.234" is 1234 when it is a comma and 1.234 when
// it is a dot.
std::optional<Money> readAmount(QStringView text, QChar decimal) {
    text = TextDecoding::trimBlanks(text);
    qsizetype begin = 0;
    qsizetype end = text.size();
    bool negative = false;
    // Parentheses mean a negative amount: "(12.50)" reads as -12.50. They are stripped here
    // because outside() rejects them.
    if (end - begin >= 2 && text[begin] == u'(' && text[end - 1] == u')') {
        negative = true;
        ++begin;
        --end;
    }
    // The digits and their marks lie between the first and the last digit.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = begin; i < end; ++i)
        if (text[i].isDigit()) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return std::nullopt;
    int signs = 0;
    // Checks the text on one side of the digits and takes the sign from it. It runs once for each
    // side and shares negative and signs, so a sign may lead or trail ("-5", "5-") but two of
    // them, as in "-5-", are refused below.
    const auto outside = [&](qsizetype from, qsizetype to) {
        QString letters;
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = text[i];
            if (isMinus(c)) {
                negative = true;
                ++signs;
            } else if (c == u'+') {
                ++signs;
            } else if (c.isLetter()) {
                letters += c;
            } else if (!(c.category() == QChar::Symbol_Currency || c.unicode() <= 32 ||
                         isGroupingBlank(c) || c == u'.')) {
                return false;
            }
        }
        // A debit mark flips the sign instead of setting it: "5 DR" gives -5 and "-5 DR" gives 5.
        // CR changes nothing.
        if (wordOf(letters) == Word::Debit)
            negative = !negative;
        return true;
    };
    if (!outside(begin, first) || !outside(last + 1, end) || signs > 1)
        return std::nullopt;

    // The digits straight into ten-thousandths; a fifth decimal rounds.
    std::int64_t units = 0;
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    bool seenDecimal = false;
    qsizetype groupDigits = -1; // digits since the last grouping mark, -1 before any
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            const int d = c.digitValue();
            if (!seenDecimal) {
                // Checked before multiplying: with d at most 9 the new value stays within
                // INT64_MAX / Scale, so scaling units at the end cannot overflow.
                if (units > (INT64_MAX / Money::Scale - 9) / 10)
                    return std::nullopt;
                units = units * 10 + d;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (fractionDigits++ == 4) {
                // Only the fifth decimal decides the rounding; later ones are passed over, though
                // fractionDigits goes on counting them.
                roundUp = d >= 5;
            }
            if (groupDigits >= 0)
                ++groupDigits;
        } else if (c == decimal) {
            // A group closed by the decimal mark must have three digits. The digits before the
            // first grouping mark are not counted, so their number is free.
            if (seenDecimal || (groupDigits >= 0 && groupDigits != 3))
                return std::nullopt;
            seenDecimal = true;
            groupDigits = -1;
        } else if (c == u'.' || c == u',' || c == u'\'' || c == QChar(0x2019) ||
                   isGroupingBlank(c)) {
            if (seenDecimal || (groupDigits >= 0 && groupDigits != 3))
                return std::nullopt;
            groupDigits = 0;
        } else {
            return std::nullopt;
        }
    }
    // The last group has no mark after it, so it is checked here: "12,5" with a decimal dot is
    // refused instead of becoming 125.
    if (groupDigits >= 0 && groupDigits != 3)
        return std::nullopt;
    // Pads the fraction to four places: "1.5" has fraction 5, which becomes 5000, and raw is then
    // 15000.
    for (int k = std::min(fractionDigits, 4); k < 4; ++k)
        fraction *= 10;
    // Adding the rounding here lets it carry into the whole units: 0.99995 gives 9999 + 1 = 10000,
    // which is 1. The sign comes last, so halves round away from zero.
    std::int64_t raw = units * Money::Scale + fraction + (roundUp ? 1 : 0);
    return Money::fromRaw(negative ? -raw : raw);
}

QChar detectDecimal(const QList<QStringView>& amounts, QChar fallback) {
    int dotVotes = 0;
    int commaVotes = 0;
    for (const QStringView a : amounts) {
        const qsizetype dot = a.lastIndexOf(u'.');
        const qsizetype comma = a.lastIndexOf(u',');
        QChar vote;
        if (dot >= 0 && comma >= 0) {
            // With both marks present the later one is the decimal: "1.234,56" votes for the
            // comma.
            vote = dot > comma ? QChar(u'.') : QChar(u',');
        } else if (dot >= 0 || comma >= 0) {
            const QChar mark = dot >= 0 ? QChar(u'.') : QChar(u',');
            const qsizetype at = dot >= 0 ? dot : comma;
            if (a.indexOf(mark) != at) { // the mark more than once
                vote = mark == u'.' ? QChar(u',') : QChar(u'.');
            } else {
                qsizetype digits = 0;
                while (at + 1 + digits < a.size() && a[at + 1 + digits].isDigit())
                    ++digits;
                // Exactly three digits after a single mark could be a group or decimals, so
                // "1.234" casts no vote, while "12,50" votes for the comma.
                if (digits != 3)
                    vote = mark;
            }
        }
        if (vote == u'.')
            ++dotVotes;
        else if (vote == u',')
            ++commaVotes;
    }
    // A tie includes a column without votes. A fallback other than the comma counts as the dot.
    if (dotVotes == commaVotes)
        return fallback == u',' ? QChar(u',') : QChar(u'.');
    return dotVotes > commaVotes ? QChar(u'.') : QChar(u',');
}

namespace {

// Month names of the six languages, each language's January to December.
const std::array<const char16_t*, 72> kMonths = {
    u"january", u"february", u"march", u"april", u"may", u"june", u"july", u"august",
    u"september", u"october", u"november", u"december",
    u"januar", u"februar", u"märz", u"april", u"mai", u"juni", u"juli", u"august",
    u"september", u"oktober", u"november", u"dezember",
    u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août",
    u"septembre", u"octobre", u"novembre", u"décembre",
    u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto",
    u"septiembre", u"octubre", u"noviembre", u"diciembre",
    u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio", u"agosto",
    u"settembre", u"ottobre", u"novembre", u"dicembre",
    u"januari", u"februari", u"maart", u"april", u"mei", u"juni", u"juli", u"augustus",
    u"september", u"oktober", u"november", u"december",
};

// The month a name or its abbreviation (three letters or more, a final "."
// left out) stands for; 0 when none or more than one month fits.
int monthOf(QStringView word) {
    // Words that match no month are cached too, as 0. Being thread-local, the cache needs no lock.
    thread_local QHash<QString, int> cache;
    const QString key = word.toString().toLower();
    if (const auto it = cache.constFind(key); it != cache.cend())
        return it.value();
    int found = 0;
    // Without this minimum an empty or very short word would be a prefix of names from several
    // months.
    if (key.size() >= 3) {
        for (size_t i = 0; i < kMonths.size(); ++i) {
            const QString name = QString::fromUtf16(kMonths[i]);
            // Relies on kMonths holding exactly twelve names for each language, in calendar order.
            const int month = int(i % 12) + 1;
            // "Sept" and "Mrz" are abbreviations that are no prefix.
            if (name.startsWith(key) || (key == u"sept" && month == 9) ||
                (key == u"mrz" && month == 3)) {
                // Several languages may agree on a month: "mar" fits march, mars and marzo, all 3.
                // "jui" fits juin and juillet, 6 and 7, and so gives 0.
                if (found && found != month) {
                    found = 0;
                    break;
                }
                found = month;
            }
        }
    }
    if (cache.size() < 4096)
        cache.insert(key, found);
    return found;
}

struct Token {
    QStringView text;
    bool digits = false;
};

// Has no overflow check; makeDate limits the length of the digits before calling it.
int number(QStringView digits) {
    int n = 0;
    for (const QChar c : digits)
        n = n * 10 + c.digitValue();
    return n;
}

// Expects two or four digits. Two-digit years split at 50: 49 is 2049 and 50 is 1950.
int fullYear(QStringView digits) {
    const int y = number(digits);
    if (digits.size() == 4)
        return y;
    return y < 50 ? 2000 + y : 1900 + y;
}

// Declared ahead because the overload for a month in digits, which comes first, hands over to this
// one.
std::optional<QDate> makeDate(QStringView y, int month, QStringView d);

std::optional<QDate> makeDate(QStringView y, QStringView m, QStringView d) {
    if (m.isEmpty() || m.size() > 2)
        return std::nullopt;
    return makeDate(y, number(m), d);
}

std::optional<QDate> makeDate(QStringView y, int month, QStringView d) {
    if ((y.size() != 2 && y.size() != 4) || d.isEmpty() || d.size() > 2)
        return std::nullopt;
    const QDate date(fullYear(y), month, number(d));
    // Refuses a month 13 or a 31 February; ordersReadingAll depends on this to rule out orders.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Leaves out a time of day after the date: from the blank or "T" before the
// first ":".
QStringView withoutTime(QStringView text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return text;
    qsizetype cut = colon;
    while (cut > 0 && text[cut - 1] != u' ' && text[cut - 1] != u'T')
        --cut;
    // "2015-01-23T10:30" is cut before the "T". With no blank or "T" before the colon the text
    // stays whole, and readDate then stops at the colon.
    return cut > 0 ? text.first(cut - 1) : text;
}

} // namespace

std::optional<QDate> readDate(QStringView text, DateOrder order) {
    text = withoutTime(text.trimmed());
    // Three pieces at most are used; a fourth makes the text no date.
    QVarLengthArray<Token, 4> tokens;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isDigit() || c.isLetter()) {
            const bool digits = c.isDigit();
            qsizetype j = i;
            // A change between digits and letters ends a piece too, so "23Jan2015" splits in three
            // without separators.
            while (j < text.size() && (digits ? text[j].isDigit() : text[j].isLetter()))
                ++j;
            if (tokens.size() == 3)
                return std::nullopt;
            tokens.append({text.sliced(i, j - i), digits});
            i = j;
        } else if (c == u'/' || c == u'.' || c == u'-' || c == u' ' || c == u',' ||
                   c == u'\'') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (tokens.size() == 1 && tokens[0].digits &&
        (tokens[0].text.size() == 8 || tokens[0].text.size() == 6)) {
        const QStringView t = tokens[0].text;
        // The year takes what day and month leave: four digits of eight, two of six. Under Dmy
        // "230115" is 23 January 2015.
        const qsizetype yl = t.size() - 4;
        switch (order) {
        case DateOrder::Ymd: return makeDate(t.first(yl), t.sliced(yl, 2), t.last(2));
        case DateOrder::Dmy: return makeDate(t.last(yl), t.sliced(2, 2), t.first(2));
        case DateOrder::Mdy: return makeDate(t.last(yl), t.first(2), t.sliced(2, 2));
        }
    }
    if (tokens.size() != 3)
        return std::nullopt;
    int nameAt = -1;
    for (int i = 0; i < 3; ++i)
        if (!tokens[i].digits) {
            // A second word, such as a weekday beside the month name, makes the text no date.
            if (nameAt >= 0)
                return std::nullopt;
            nameAt = i;
        }
    if (nameAt >= 0) {
        // A month name settles the order on its own.
        const int month = monthOf(tokens[nameAt].text);
        if (month == 0)
            return std::nullopt;
        // a and b are the two other pieces in the order they stand in the text.
        const QStringView a = tokens[nameAt == 0 ? 1 : 0].text;
        const QStringView b = tokens[nameAt == 2 ? 1 : 2].text;
        if (nameAt == 1 && a.size() == 4)
            return makeDate(a, month, b); // 2015-Jan-23
        // With the name last, only a leading four-digit year is accepted, as in "2015 23 Jan".
        if (nameAt == 2)
            return a.size() == 4 ? makeDate(a, month, b) : std::nullopt;
        return makeDate(b, month, a); // 23-Jan-15, Jan 23, 2015
    }
    const QStringView a = tokens[0].text;
    const QStringView b = tokens[1].text;
    const QStringView c = tokens[2].text;
    // "03/04/2015" is 3 April under Dmy and 4 March under Mdy. Ymd fails because makeDate allows a
    // day two digits at most.
    switch (order) {
    case DateOrder::Dmy: return makeDate(c, b, a);
    case DateOrder::Mdy: return makeDate(c, a, b);
    case DateOrder::Ymd: return makeDate(a, b, c);
    }
    return std::nullopt;
}

// Blank cells rule nothing out, so a column without dates returns all three orders. "03/04/2015"
// alone leaves Dmy and Mdy; adding "23/04/2015" leaves Dmy.
QList<DateOrder> ordersReadingAll(const QList<QStringView>& dates) {
    QList<DateOrder> orders;
    for (DateOrder order : {DateOrder::Dmy, DateOrder::Mdy, DateOrder::Ymd}) {
        bool all = true;
        for (const QStringView d : dates)
            if (!d.trimmed().isEmpty() && !readDate(d, order)) {
                all = false;
                break;
            }
        if (all)
            orders << order;
    }
    return orders;
}

} // namespace CsvValues
