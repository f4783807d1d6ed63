/*
 * Spells whole numbers and money amounts in German by splitting a number into millions, thousands,
 * hundreds and the last two digits. appendNumber deals with the sign, zero and a lone one, then
 * leaves the rest to appendWords, which calls itself for the parts. Both append to a WordBuffer
 * owned by the public method, which turns it into a QString at the end.
 */
#include "printing/numwords/NumW_Deu.h"

namespace {

// Index n - 1 holds the word for n. Sixteen and seventeen are listed because their stems are
// shortened: joining the parts, as is done for 18, would give "sechszehn" and "siebenzehn".
const char* const kGermanTable[] = {"ein",      "zwei",     "drei",     "vier",     "fünf",    "sechs",
                              "sieben",   "acht",     "neun",     "zehn",     "elf",     "zwölf",
                              "dreizehn", "vierzehn", "fünfzehn", "sechzehn", "siebzehn"};
const char* const kGermanTens[] = {"zehn",    "zwanzig", "dreissig", "vierzig", "fünfzig",
                             "sechzig", "siebzig", "achtzig",  "neunzig"};

} // namespace

TNumWordsDeutch::TNumWordsDeutch(int country)
    : TNumWordsLangDriver(country), table_(utf8Words(kGermanTable)), tens_(utf8Words(kGermanTens)) {}

bool TNumWordsDeutch::GenderSupported(quint8) const {
    return true;
}

// The builder: 0 gives nothing, 1 gives "ein" (so "einhundertein").
void TNumWordsDeutch::appendWords(WordBuffer& out, qint64 n) const {
    // A zero remainder ends the recursion without a word, so 200 stops after "zweihundert".
    if (n <= 0)
        return;
    if (n <= 17) {
        out += table_[n - 1];
    } else if (n <= 19) {
        out += table_[n % 10 - 1];
        out += u"zehn";
    } else if (n <= 99) {
        // The ones come before the tens: 42 gives "zwei", "und", "vierzig".
        if (n % 10 != 0) {
            out += table_[n % 10 - 1];
            out += u"und";
        }
        out += tens_[n / 10 - 1];
    } else if (n <= 999) {
        appendWords(out, n / 100);
        out += u"hundert";
        appendWords(out, n % 100);
    } else if (n <= 999999) {
        appendWords(out, n / 1000);
        out += u"tausend";
        appendWords(out, n % 1000);
    } else {
        const qint64 m = n / 1000000;
        if (m == 1)
            out += u"eine";
        else
            appendWords(out, m);
        out += u"million";
        if (m > 1)
            out += u"en";
        appendWords(out, n % 1000000);
    }
}

void TNumWordsDeutch::appendNumber(WordBuffer& out, qint64 n) const {
    if (n < 0) {
        out += u"minus ";
        // n is 64 bits wide, so even the smallest qint32 can be negated.
        n = -n;
    }
    if (n == 0)
        out += u"null";
    else if (n == 1)
        out += u"eins";
    else
        appendWords(out, n);
}

QString TNumWordsDeutch::NumberInWords(qint32 n, quint8) const {
    WordBuffer s;
    appendNumber(s, n);
    return s.toString();
}

// "eine Mark", "zwei Mark fünfzig", "ein Pfennig", "null Mark".
QString TNumWordsDeutch::MoneyInWords(qint32 units, int cents, bool euro) const {
    checkCents(cents);
    WordBuffer s;
    if (units == 1) {
        s += u"eine ";
        s += unitName(1, euro);
    } else if (units == -1) {
        // Minus one needs its own branch: appendNumber would say "minus eins", and unitName would
        // take -1 for a plural.
        s += u"minus eine ";
        s += unitName(1, euro);
    } else if (units != 0) {
        appendNumber(s, units);
        s += u' ';
        s += unitName(units, euro);
    } else if (cents == 0) {
        s += u"null ";
        s += unitName(1, euro);
    }
    if (cents > 0) {
        // After whole units the hundredths follow as a bare number; their sub-unit is named only
        // when there are no units.
        if (units != 0) {
            s += u' ';
            appendNumber(s, cents);
        } else if (cents == 1) {
            s += u"ein ";
            s += subUnitName(1, euro);
        } else {
            appendNumber(s, cents);
            s += u' ';
            s += subUnitName(cents, euro);
        }
    }
    return s.toString();
}
