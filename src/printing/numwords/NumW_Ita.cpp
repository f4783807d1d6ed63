#include "printing/numwords/NumW_Ita.h"

namespace {

const char* const kTable[] = {
    "Zero",        "Uno",      "Due",    "Tre",         "Quattro",  "Cinque",     "Sei",
    "Sette",       "Otto",     "Nove",   "Dieci",       "Undici",   "Dodici",     "Tredici",
    "Quattordici", "Quindici", "Sedici", "Diciassette", "Diciotto", "Diciannove", "Venti"};
const char* const kTens[] = {"Venti",    "Trenta",   "Quaranta", "Cinquanta",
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

// "Venti" + "Uno" gives "VentUno".
QString joinElided(const QString& first, const QString& second) {
    if (!first.isEmpty() && !second.isEmpty() && isVowel(first.back()) && isVowel(second.front()))
        return first.chopped(1) + second;
    return first + second;
}

} // namespace

TNumWordsItaliano::TNumWordsItaliano(int country)
    : TNumWordsLangDriver(country), table_(utf8Words(kTable)), tens_(utf8Words(kTens)) {}

bool TNumWordsItaliano::GenderSupported(quint8 gender) const {
    return gender != 2;
}

QString TNumWordsItaliano::below100(qint64 n) const {
    if (n == 0)
        return {};
    if (n <= 20)
        return table_[n];
    return joinElided(tens_[n / 10 - 2], n % 10 != 0 ? table_[n % 10] : QString());
}

QString TNumWordsItaliano::below1000(qint64 n) const {
    const qint64 h = n / 100;
    QString hundreds;
    if (h >= 2)
        hundreds = table_[h] + u"cento";
    else if (h == 1)
        hundreds = QStringLiteral("Cento");
    return joinElided(hundreds, below100(n % 100));
}

QString TNumWordsItaliano::belowMillion(qint64 n) const {
    const qint64 t = n / 1000;
    QString s;
    if (t == 1)
        s = QStringLiteral("Mille");
    else if (t > 1)
        s = below1000(t) + u"mila";
    if (n % 1000 != 0)
        s += below1000(n % 1000);
    return s;
}

QString TNumWordsItaliano::belowBillion(qint64 n) const {
    const qint64 m = n / 1000000;
    QString s;
    if (m == 1)
        s = QStringLiteral("Unmilione");
    else if (m > 1)
        s = below1000(m) + u"milioni";
    if (n % 1000000 != 0)
        s += belowMillion(n % 1000000);
    return s;
}

QString TNumWordsItaliano::any(qint64 n) const {
    const qint64 b = n / 1000000000;
    QString s;
    if (b == 1)
        s = QStringLiteral("Unmiliardo");
    else if (b > 1)
        s = belowBillion(b) + u"miliardi";
    if (n % 1000000000 != 0)
        s += belowBillion(n % 1000000000);
    return s;
}

QString TNumWordsItaliano::magnitude(qint64 n) const {
    return n < 20 ? table_[n] : any(n);
}

QString TNumWordsItaliano::NumberInWords(qint32 n, quint8) const {
    const qint64 v = n;
    if (v < 0)
        return u"Meno " + magnitude(-v);
    return magnitude(v);
}

QString TNumWordsItaliano::MoneyInWords(qint32 units, int cents, bool euro) const {
    checkCents(cents);
    if (euro)
        return QStringLiteral("Euro currency support not yet included");
    const qint64 u = units;
    QString s = magnitude(u < 0 ? -u : u);
    if (cents != 0)
        s += u" virgola " + any(cents < 0 ? -cents : cents);
    if (u < 0 || cents < 0)
        s.prepend(u"Meno ");
    return s;
}
