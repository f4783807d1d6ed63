#include "printing/numwords/NumW_Fra.h"

namespace {

const char* const kUnits[] = {"",       "un",    "deux",     "trois",    "quatre",
                              "cinq",   "six",   "sept",     "huit",     "neuf",
                              "dix",    "onze",  "douze",    "treize",   "quatorze",
                              "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
const char* const kTens[] = {"vingt",    "trente",   "quarante",     "cinquante",
                             "soixante", "soixante", "quatre-vingt", "quatre-vingt"};

} // namespace

TNumWordsFrancais::TNumWordsFrancais(int country)
    : TNumWordsLangDriver(country), units_(utf8Words(kUnits)), tens_(utf8Words(kTens)) {}

bool TNumWordsFrancais::GenderSupported(quint8 gender) const {
    return gender != 2;
}

// "soixante et onze", "quatre-vingt-onze", "vingt et un", "quatre-vingt-un",
// "quatre-vingts".
QString TNumWordsFrancais::pair(int tens, int ones) const {
    const int value = tens * 10 + ones;
    if (value <= 19)
        return units_[value];
    const QString& t = tens_[tens - 2];
    if (tens == 7 || tens == 9) {
        if (ones == 0)
            return t + u"-dix";
        return t + (tens == 7 && ones == 1 ? QStringView(u" et ") : QStringView(u"-")) +
               units_[10 + ones];
    }
    QStringView joint;
    if (ones == 1)
        joint = tens == 8 ? QStringView(u"-") : QStringView(u" et ");
    else if (ones >= 2)
        joint = u"-";
    return t + joint + units_[ones] + (tens == 8 && ones == 0 ? QStringView(u"s") : QStringView());
}

void TNumWordsFrancais::prependGroup(QString& s, int group, QStringView name, bool pluralName,
                                     bool skipLoneOne) const {
    const int h = group / 100;
    const int t = group / 10 % 10;
    const int u = group % 10;
    s.prepend(u' ');
    if (pluralName && group > 1)
        s.prepend(u's');
    if (group > 0)
        s.prepend(name);
    if (!(skipLoneOne && h == 0 && t * 10 + u <= 1))
        s.prepend(pair(t, u));
    if (h > 0)
        s.prepend(u" cent ");
    if (h > 1)
        s.prepend(units_[h]);
}

// Built from the right, each piece going in front of the text so far.
QString TNumWordsFrancais::NumberInWords(qint32 n, quint8) const {
    if (n == 0)
        return QStringLiteral("zéro");
    const qint64 v = n;
    const qint64 magnitude = v < 0 ? -v : v;
    const QString digits = QString::number(magnitude);
    const qsizetype count = digits.size();
    // The digit at a place counted from the right (0 = units), 0 beyond the number.
    auto digit = [&](qsizetype place) {
        return place < count ? digits[count - 1 - place].digitValue() : 0;
    };
    auto group = [&](qsizetype place) {
        return digit(place + 2) * 100 + digit(place + 1) * 10 + digit(place);
    };
    QString s;
    if (count == 1)
        s = units_[digit(0)];
    if (count >= 2)
        s = pair(digit(1), digit(0));
    if (count >= 3) {
        const int h = digit(2);
        s.prepend(s.isEmpty() && h > 1 ? u's' : u' ');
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
    static const QString doubleSpace = QStringLiteral("  ");
    static const QString space = QStringLiteral(" ");
    while (s.contains(doubleSpace))
        s.replace(doubleSpace, space);
    if (s.endsWith(u' '))
        s.chop(1);
    if (s.startsWith(u' '))
        s.remove(0, 1);
    return s;
}

QString TNumWordsFrancais::MoneyInWords(qint32 units, int cents, bool euro) const {
    checkCents(cents);
    QString s = NumberInWords(units, Gender) + u' ' + unitName(units, euro);
    if (cents > 0)
        s += u" et " + NumberInWords(cents, Gender) + u' ' + subUnitName(cents, euro);
    return s;
}
