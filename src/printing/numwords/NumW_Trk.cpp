/*
 * Spells numbers and money amounts in Turkish. appendNumber splits the magnitude into millions,
 * thousands and the rest, and appendHundreds spells each of these groups, putting spaces only
 * between words it has written. Zero parts add nothing, so zero as a whole comes out as empty text
 * and MoneyInWords has to supply its own word for it.
 */
#include "printing/numwords/NumW_Trk.h"

#include "printing/numwords/NumWordsError.h"

namespace {

const char* const kTurkishOnes[] = {"bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz"};
const char* const kTurkishTeens[] = {"on bir",  "on iki",  "on üç",    "on dört", "on beş",
                              "on altı", "on yedi", "on sekiz", "on dokuz"};
const char* const kTurkishTens[] = {"on",     "yirmi",  "otuz",   "kırk",  "elli",
                             "altmış", "yetmiş", "seksen", "doksan"};

// Keeps the millions within three digits. appendHundreds takes its hundreds digit modulo 10, so a
// larger group would silently lose its leading digits.
constexpr qint64 kTurkishLimit = 999999999;

} // namespace

TNumWordsTurkce::TNumWordsTurkce(int country)
    : TNumWordsLangDriver(country), ones_(utf8Words(kTurkishOnes)), teens_(utf8Words(kTurkishTeens)),
      tens_(utf8Words(kTurkishTens)) {}

bool TNumWordsTurkce::GenderSupported(quint8) const {
    throw NumWordsError(QStringLiteral("Gender support not available in NumW_Trk"));
}

void TNumWordsTurkce::appendHundreds(WordBuffer& out, int n) const {
    const int h = n / 100 % 10;
    const int r = n % 100;
    // A single hundred is "yüz" without "bir"; from 200 on the digit comes first, "iki yüz". The
    // word tables start at 1, hence the index h - 1.
    if (h > 1) {
        out += ones_[h - 1];
        out += u" yüz";
    } else if (h == 1) {
        out += u"yüz";
    }
    if (r == 0)
        return;
    if (h > 0)
        out += u' ';
    // 10 is not in teens_; it falls through to the tens below, where t is 1 and u is 0, giving
    // "on".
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

QString TNumWordsTurkce::Hundreds(int n) const {
    WordBuffer s;
    appendHundreds(s, n);
    return s.toString();
}

// Groups joined by spaces; 1,000 to 1,999 say "bin" without "bir".
void TNumWordsTurkce::appendNumber(WordBuffer& out, qint64 n) const {
    if (n < 0) {
        out += u"Minus ";
        n = -n;
    }
    // Tested after the sign is removed, so the limit holds for negative numbers too. The "Minus "
    // already appended is lost with the caller's local buffer.
    if (n > kTurkishLimit)
        throw NumWordsError(QStringLiteral("999,999,999 dan büyük sayılar yazıya çevirilemiyor"));
    const int millions = static_cast<int>(n / 1000000);
    const int thousands = static_cast<int>(n / 1000 % 1000);
    const int rest = static_cast<int>(n % 1000);
    // Whether a group has been written, so that the next one puts a space first. 5,000,007 skips
    // the thousands and reads "beş milyon yedi".
    bool any = false;
    if (millions > 0) {
        appendHundreds(out, millions);
        out += u" milyon";
        any = true;
    }
    if (thousands > 0) {
        if (any)
            out += u' ';
        // 1,500 gives "bin beş yüz", whereas 2,500 takes the other branch and gives "iki bin beş
        // yüz".
        if (n / 1000 == 1) {
            out += u"bin";
        } else {
            appendHundreds(out, thousands);
            out += u" bin";
        }
        any = true;
    }
    if (rest > 0) {
        if (any)
            out += u' ';
        appendHundreds(out, rest);
    }
}

QString TNumWordsTurkce::NumberInWords(qint32 n, quint8) const {
    WordBuffer s;
    appendNumber(s, n);
    return s.toString();
}

// Euro is not known here: the country's names are always used.
QString TNumWordsTurkce::MoneyInWords(qint32 units, int cents, bool) const {
    checkCents(cents);
    WordBuffer s;
    // appendNumber would write nothing for 0 and leave the currency name without a number.
    if (units == 0)
        s += u"no";
    else
        appendNumber(s, units);
    s += u' ';
    s += unitName(units, false);
    // A whole amount is closed with "only" after the unit name; otherwise the cents and their name
    // follow.
    if (cents == 0) {
        s += u" only";
    } else {
        s += u' ';
        appendHundreds(s, cents);
        s += u' ';
        s += subUnitName(cents, false);
    }
    return s.toString();
}
