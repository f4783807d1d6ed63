/*
 * Spells numbers in Italian as one run of joined words, largest scale first. appendAny splits off
 * the billions and passes the rest down through the smaller scales to appendBelow100, all of them
 * appending to the same buffer. A part that is zero adds nothing, so "Zero" has to come from
 * appendMagnitude. Vowels are dropped only within a group below 1000, where appendElided joins the
 * pieces.
 */
#include "printing/numwords/NumW_Ita.h"

namespace {

const char* const kItalianTable[] = {
    "Zero",        "Uno",      "Due",    "Tre",         "Quattro",  "Cinque",     "Sei",
    "Sette",       "Otto",     "Nove",   "Dieci",       "Undici",   "Dodici",     "Tredici",
    "Quattordici", "Quindici", "Sedici", "Diciassette", "Diciotto", "Diciannove", "Venti"};
const char* const kItalianTens[] = {"Venti",    "Trenta",   "Quaranta", "Cinquanta",
                             "Sessanta", "Settanta", "Ottanta",  "Novanta"};

bool isVowel(QChar c) {
    switch (c.toUpper().unicode()) {
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
        return true;
    default:
        return false;
    }
}

// Joins a piece to the one before it: where two vowels meet the first is dropped,
// "Venti" + "Uno" giving "VentUno". afterPiece says whether there is a piece
// before it to join with; plain concatenations ("Mille" + "Uno") keep both.
void appendElided(WordBuffer& out, bool afterPiece, QStringView piece) {
    // The last letter of out alone cannot decide: it may belong to "Mille" or "mila" of a higher
    // group, whose vowel has to stay. Hence the flag from the caller.
    if (afterPiece && !piece.isEmpty() && !out.isEmpty() && isVowel(QChar(out.last())) &&
        isVowel(piece.front()))
        out.chop(1);
    out += piece;
}

} // namespace

TNumWordsItaliano::TNumWordsItaliano(int country)
    : TNumWordsLangDriver(country), table_(utf8Words(kItalianTable)), tens_(utf8Words(kItalianTens)) {}

bool TNumWordsItaliano::GenderSupported(quint8 gender) const {
    return gender != 2;
}

void TNumWordsItaliano::appendBelow100(WordBuffer& out, qint64 n, bool afterPiece) const {
    if (n == 0)
        return;
    if (n <= 20) {
        appendElided(out, afterPiece, table_[n]);
        return;
    }
    // 28 joins "Venti" and "Otto" to "VentOtto"; 23 keeps the vowel, "VentiTre", as a consonant
    // follows.
    appendElided(out, afterPiece, tens_[n / 10 - 2]);
    if (n % 10 != 0)
        appendElided(out, true, table_[n % 10]);
}

void TNumWordsItaliano::appendBelow1000(WordBuffer& out, qint64 n) const {
    const qint64 h = n / 100;
    if (h >= 2) {
        out += table_[h];
        out += u"cento";
    } else if (h == 1) {
        out += u"Cento";
    }
    // After hundreds the "o" of "cento" may go: 180 gives "CentOttanta". Without hundreds the
    // piece opens its group and leaves the text before it alone: 2001 gives "DuemilaUno".
    appendBelow100(out, n % 100, h > 0);
}

void TNumWordsItaliano::appendBelowMillion(WordBuffer& out, qint64 n) const {
    const qint64 t = n / 1000;
    if (t == 1) {
        out += u"Mille";
    } else if (t > 1) {
        appendBelow1000(out, t);
        out += u"mila";
    }
    if (n % 1000 != 0)
        appendBelow1000(out, n % 1000);
}

void TNumWordsItaliano::appendBelowBillion(WordBuffer& out, qint64 n) const {
    const qint64 m = n / 1000000;
    if (m == 1) {
        out += u"Unmilione";
    } else if (m > 1) {
        appendBelow1000(out, m);
        out += u"milioni";
    }
    if (n % 1000000 != 0)
        appendBelowMillion(out, n % 1000000);
}

void TNumWordsItaliano::appendAny(WordBuffer& out, qint64 n) const {
    // At most 2 for the magnitude of a qint32, so the call below only has a small number to spell.
    const qint64 b = n / 1000000000;
    if (b == 1) {
        out += u"Unmiliardo";
    } else if (b > 1) {
        appendBelowBillion(out, b);
        out += u"miliardi";
    }
    if (n % 1000000000 != 0)
        appendBelowBillion(out, n % 1000000000);
}

void TNumWordsItaliano::appendMagnitude(WordBuffer& out, qint64 n) const {
    // The table is needed for 0, for which appendAny would append nothing.
    if (n < 20)
        out += table_[n];
    else
        appendAny(out, n);
}

QString TNumWordsItaliano::NumberInWords(qint32 n, quint8) const {
    // In 64 bits the lowest qint32 can be negated without overflow.
    const qint64 v = n;
    WordBuffer s;
    if (v < 0)
        s += u"Meno ";
    appendMagnitude(s, v < 0 ? -v : v);
    return s.toString();
}

QString TNumWordsItaliano::MoneyInWords(qint32 units, int cents, bool euro) const {
    checkCents(cents);
    // Returned as an ordinary result, not thrown, so a caller receives this sentence in place of
    // the amount. The cents have been checked by then.
    if (euro)
        return QStringLiteral("Euro currency support not yet included");
    const qint64 u = units;
    WordBuffer s;
    // Units of 0 cannot carry a sign, so the cents are asked as well.
    if (u < 0 || cents < 0)
        s += u"Meno ";
    appendMagnitude(s, u < 0 ? -u : u);
    if (cents != 0) {
        s += u" virgola ";
        // Spelled as a plain number without a leading zero: 3 units and 5 cents read "Tre virgola
        // Cinque".
        appendAny(s, cents < 0 ? -cents : cents);
    }
    return s.toString();
}
