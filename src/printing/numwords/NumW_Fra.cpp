/*
 * Spells whole numbers and money amounts in French. appendNumber takes the decimal digits of the
 * magnitude and works from the units leftwards, since whether "cent" takes its "s" depends on what
 * follows it. prependPair supplies the words below 100 and prependGroup a three-digit group with
 * its scale name, both writing into one Reversed buffer. Pieces may carry spare spaces, because
 * finishInto tidies them while copying the text out.
 */
#include "printing/numwords/NumW_Fra.h"

namespace {

// The index is the number itself. Entry 0 is empty, so a zero digit can be looked up like the
// others and adds nothing.
const char* const kUnits[] = {"",       "un",    "deux",     "trois",    "quatre",
                              "cinq",   "six",   "sept",     "huit",     "neuf",
                              "dix",    "onze",  "douze",    "treize",   "quatorze",
                              "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
// Indexed by the tens digit minus 2. The words for 60 and 80 stand twice because 70 and 90 count
// on from them with ten to nineteen.
const char* const kFrenchTens[] = {"vingt",    "trente",   "quarante",     "cinquante",
                             "soixante", "soixante", "quatre-vingt", "quatre-vingt"};

} // namespace

TNumWordsFrancais::TNumWordsFrancais(int country)
    : TNumWordsLangDriver(country), units_(utf8Words(kUnits)), tens_(utf8Words(kFrenchTens)) {}

bool TNumWordsFrancais::GenderSupported(quint8 gender) const {
    return gender != 2;
}

// The text is built from the right, each piece going in front of the text so far.
// It is kept reversed, so that putting a piece in front is an append.
class TNumWordsFrancais::Reversed {
public:
    void prepend(QStringView piece) {
        for (qsizetype i = piece.size(); i-- > 0;)
            buf_ += piece[i].unicode();
    }
    bool isEmpty() const { return buf_.isEmpty(); }
    // Appends the text in reading order, each run of spaces made one and a space
    // at either end dropped.
    void finishInto(WordBuffer& out) const {
        // out may already hold text, as when the cents follow the units, so only what is added
        // from here on is trimmed.
        const qsizetype start = out.size();
        for (qsizetype i = buf_.size(); i-- > 0;) {
            const char16_t c = buf_.at(i);
            if (c == u' ' && (out.size() == start || out.last() == u' '))
                continue;
            out += c;
        }
        if (out.size() > start && out.last() == u' ')
            out.chop(1);
    }

private:
    WordBuffer buf_;
};

// "soixante et onze", "quatre-vingt-onze", "vingt et un", "quatre-vingt-un",
// "quatre-vingts".
void TNumWordsFrancais::prependPair(Reversed& s, int tens, int ones) const {
    const int value = tens * 10 + ones;
    // Takes tens of 0 and 1 out of the way, so tens - 2 below cannot be negative. A pair of 0
    // gives the empty text.
    if (value <= 19) {
        s.prepend(units_[value]);
        return;
    }
    const QString& t = tens_[tens - 2];
    if (tens == 7 || tens == 9) {
        if (ones == 0) {
            s.prepend(u"-dix");
        } else {
            // For 76 this takes units_[16], "seize", giving "soixante-seize".
            s.prepend(units_[10 + ones]);
            s.prepend(tens == 7 && ones == 1 ? QStringView(u" et ") : QStringView(u"-"));
        }
        s.prepend(t);
        return;
    }
    if (tens == 8 && ones == 0)
        s.prepend(u"s");
    s.prepend(units_[ones]);
    if (ones == 1)
        s.prepend(tens == 8 ? QStringView(u"-") : QStringView(u" et "));
    else if (ones >= 2)
        s.prepend(u"-");
    s.prepend(t);
}

void TNumWordsFrancais::prependGroup(Reversed& s, int group, QStringView name, bool pluralName,
                                     bool skipLoneOne) const {
    const int h = group / 100;
    const int t = group / 10 % 10;
    const int u = group % 10;
    s.prepend(u" ");
    if (pluralName && group > 1)
        s.prepend(u"s");
    if (group > 0)
        s.prepend(name);
    // One thousand is plain "mille", so a group of just 1 loses its "un". With hundreds the pair
    // stays: 101 gives "cent un mille".
    if (!(skipLoneOne && h == 0 && t * 10 + u <= 1))
        prependPair(s, t, u);
    if (h > 0)
        s.prepend(u" cent ");
    if (h > 1)
        s.prepend(units_[h]);
}

QString TNumWordsFrancais::NumberInWords(qint32 n, quint8) const {
    WordBuffer out;
    appendNumber(out, n);
    return out.toString();
}

void TNumWordsFrancais::appendNumber(WordBuffer& out, qint32 n) const {
    if (n == 0) {
        out += u"zéro";
        return;
    }
    // Widened before the sign is dropped, as the lowest qint32 has no positive counterpart in 32
    // bits.
    const qint64 v = n;
    qint64 magnitude = v < 0 ? -v : v;
    // Decimal digits from the right (0 = units); places beyond the number are 0.
    int digits[12] = {};
    int count = 0;
    for (; magnitude > 0; magnitude /= 10)
        digits[count++] = static_cast<int>(magnitude % 10);
    // A qint32 has at most ten digits; the twelve zeroed places let group(9) read two places
    // beyond them.
    auto group = [&](int place) {
        return digits[place + 2] * 100 + digits[place + 1] * 10 + digits[place];
    };
    Reversed s;
    if (count == 1)
        s.prepend(units_[digits[0]]);
    if (count >= 2)
        prependPair(s, digits[1], digits[0]);
    if (count >= 3) {
        const int h = digits[2];
        // The plural "s" needs a multiple of "cent" with nothing after it: 200 is "deux cents",
        // 201 "deux cent un". An empty pair leaves s empty, which is what the test relies on.
        s.prepend(s.isEmpty() && h > 1 ? QStringView(u"s") : QStringView(u" "));
        if (h > 0)
            s.prepend(u" cent");
        if (h > 1)
            s.prepend(units_[h]);
    }
    if (count >= 4)
        prependGroup(s, group(3), u" mille", false, true);
    if (count >= 7)
        prependGroup(s, group(6), u" million", true, false);
    if (count >= 10)
        prependGroup(s, group(9), u" milliard", true, false);
    s.finishInto(out);
}

QString TNumWordsFrancais::MoneyInWords(qint32 units, int cents, bool euro) const {
    checkCents(cents);
    WordBuffer s;
    appendNumber(s, units);
    s += u' ';
    s += unitName(units, euro);
    // Cents of 0 drop the whole second half, while units of 0 are still spelled "zéro".
    if (cents > 0) {
        s += u" et ";
        appendNumber(s, cents);
        s += u' ';
        s += subUnitName(cents, euro);
    }
    return s.toString();
}
