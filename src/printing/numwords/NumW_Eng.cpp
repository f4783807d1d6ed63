/*
 * Spells whole numbers and money amounts in English. appendNumber cuts a number into groups of
 * three digits, appendHundreds words one group and appendTensAndOnes its last two digits, each
 * adding to the same WordBuffer. MoneyInWords joins units and hundredths with their currency
 * names, and handles zero in both places itself, because the append methods write nothing for it.
 */
#include "printing/numwords/NumW_Eng.h"

#include "printing/numwords/NumWordsError.h"

namespace {

const char* const kEnglishOnes[] = {"One", "Two",   "Three", "Four", "Five",
                             "Six", "Seven", "Eight", "Nine"};
const char* const kEnglishTeens[] = {"Eleven",  "Twelve",    "Thirteen", "Fourteen", "Fifteen",
                              "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kEnglishTens[] = {"Ten",   "Twenty",  "Thirty", "Forty", "Fifty",
                             "Sixty", "Seventy", "Eighty", "Ninety"};

// The largest number that three groups of three digits hold. Beyond it the millions group would
// pass 999, and appendHundreds would drop its leading digit: 1234 would be read as 234.
constexpr qint64 kEnglishLimit = 999999999;

} // namespace

TNumWordsEnglish::TNumWordsEnglish(int country)
    : TNumWordsLangDriver(country), ones_(utf8Words(kEnglishOnes)), teens_(utf8Words(kEnglishTeens)),
      tens_(utf8Words(kEnglishTens)) {}

bool TNumWordsEnglish::GenderSupported(quint8) const {
    return false;
}

// The last two digits: "Ten", "Eleven", "Thirty Four" (a space, no hyphen).
void TNumWordsEnglish::appendTensAndOnes(WordBuffer& out, int n) const {
    const int r = n % 100;
    // Eleven to nineteen must be caught before the digits are split; ten is left to the split,
    // where t = 1 and u = 0 give "Ten".
    if (r >= 11 && r <= 19) {
        out += teens_[r - 11];
        return;
    }
    const int t = r / 10;
    const int u = r % 10;
    if (t > 0) {
        out += tens_[t - 1];
        if (u > 0)
            out += u' ';
    }
    if (u > 0)
        out += ones_[u - 1];
}

void TNumWordsEnglish::appendHundreds(WordBuffer& out, int n) const {
    const int h = n / 100 % 10;
    if (h == 0) {
        appendTensAndOnes(out, n);
        return;
    }
    out += ones_[h - 1];
    out += u" Hundred";
    if (n % 100 != 0) {
        out += u" and ";
        // n may go in whole, as appendTensAndOnes reduces it to the last two digits itself.
        appendTensAndOnes(out, n);
    }
}

QString TNumWordsEnglish::Hundreds(int n) const {
    WordBuffer s;
    appendHundreds(s, n);
    return s.toString();
}

// Groups of three digits joined by ", ": "One Million, Five".
void TNumWordsEnglish::appendNumber(WordBuffer& out, qint64 n) const {
    if (n < 0) {
        out += u"Minus ";
        // The sign is dropped before the limit is checked, so the limit holds for negative numbers
        // too.
        n = -n;
    }
    if (n > kEnglishLimit)
        throw NumWordsError(QStringLiteral("Can't express more than 999,999,999 in words"));
    const int groups[3] = {static_cast<int>(n / 1000000), static_cast<int>(n / 1000 % 1000),
                           static_cast<int>(n % 1000)};
    static constexpr QStringView names[3] = {u" Million", u" Thousand", u""};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (groups[i] == 0)
            continue;
        // The comma depends on an earlier group having been written, so empty groups leave no
        // stray one: 1,000,005 skips the thousands.
        if (any)
            out += u", ";
        appendHundreds(out, groups[i]);
        out += names[i];
        any = true;
    }
}

QString TNumWordsEnglish::NumberInWords(qint32 n, quint8) const {
    WordBuffer s;
    appendNumber(s, n);
    return s.toString();
}

QString TNumWordsEnglish::MoneyInWords(qint32 units, int cents, bool euro) const {
    checkCents(cents);
    WordBuffer s;
    if (units == 0)
        s += u"no";
    else
        appendNumber(s, units);
    s += u' ';
    s += unitName(units, euro);
    if (cents == 0) {
        // Even hundredths are still stated, as in "Five Dollars and 00/100", without a sub-unit
        // name.
        s += u" and 00/100";
    } else {
        s += u" and ";
        appendHundreds(s, cents);
        s += u' ';
        s += subUnitName(cents, euro);
    }
    return s.toString();
}
