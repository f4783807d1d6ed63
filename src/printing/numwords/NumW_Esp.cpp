/*
 * Spells whole numbers from 0 to 999,999,999 in Spanish. NumberInWords calls itself for a count of
 * millions above one, then takes the remaining six digits as two groups of three, the thousands
 * and the rest. Each group goes through appendHundreds and appendTensAndOnes, which need to know
 * about the neighbouring digits because several Spanish forms depend on what follows or precedes
 * them.
 */
#include "printing/numwords/NumW_Esp.h"

#include "printing/numwords/NumWordsError.h"

namespace {

const char* const kSpanishWords[] = {"uno",  "dos",   "tres",  "cuatro",  "cinco",
                              "seis", "siete", "ocho",  "nueve",   "diez",
                              "once", "doce",  "trece", "catorce", "quince"};
// Starts at twenty, so a tens digit is looked up at tens - 2: 3 finds "treinta" at index 1.
const char* const kSpanishTens[] = {"veinte",  "treinta", "cuarenta", "cincuenta",
                             "sesenta", "setenta", "ochenta",  "noventa"};

} // namespace

TNumWordsEspanol::TNumWordsEspanol(int country)
    : TNumWordsLangDriver(country), words_(utf8Words(kSpanishWords)), tens_(utf8Words(kSpanishTens)) {}

bool TNumWordsEspanol::GenderSupported(quint8 gender) const {
    return gender != 2;
}

const QString& TNumWordsEspanol::unit(int n) const {
    // words_ begins with one, so zero has to be kept away from the index n - 1.
    return n == 0 ? empty_ : words_[n - 1];
}

void TNumWordsEspanol::appendHundreds(QString& out, int digit, bool restNonZero) const {
    switch (digit) {
    case 0:
        break;
    case 1:
        // Exactly one hundred is "cien"; with anything after it in the group it becomes "ciento",
        // as in "ciento uno".
        out += restNonZero ? QStringView(u"ciento ") : QStringView(u"cien");
        break;
    case 5:
        // Five, seven and nine have irregular hundreds; the default branch would build
        // "cincocientos" for 500.
        out += u"quinientos ";
        break;
    case 7:
        out += u"setecientos ";
        break;
    case 9:
        out += u"novecientos ";
        break;
    default:
        out += unit(digit);
        out += u"cientos ";
        break;
    }
}

// beforeThousand: the pair counts thousands, where a lone one is left out ("mil")
// and twenty-one and thirty-one lose their last letter ("veintiun mil").
void TNumWordsEspanol::appendTensAndOnes(QString& out, int tens, int ones, bool beforeThousand,
                                         bool afterHundreds) const {
    if (tens == 0) {
        // "mil" alone, but "ciento un mil": a dropped one after the hundreds would
        // make 101,000 read as 100,000.
        if (beforeThousand && ones == 1)
            out += afterHundreds ? QStringView(u"un") : QStringView();
        else
            out += unit(ones);
    } else if (tens == 1) {
        if (ones > 5) {
            // 16 to 19 are put together from the ones, as in "diecisiete" for 17.
            out += u"dieci";
            out += unit(ones);
        } else {
            // 10 to 15 have words of their own: ones 0 reads index 9, "diez", and ones 5 reads
            // index 14, "quince".
            out += words_[10 + ones - 1];
        }
    } else if (tens == 2) {
        if (ones == 0) {
            out += u"veinte";
        } else if (beforeThousand && ones == 1) {
            out += u"veintiun";
        } else {
            out += u"veinti";
            out += unit(ones);
        }
    } else {
        out += tens_[tens - 2];
        if (ones == 1 && beforeThousand) {
            out += u" y un";
        } else if (ones > 0) {
            out += u" y ";
            out += unit(ones);
        }
    }
}

QString TNumWordsEspanol::NumberInWords(qint32 n, quint8 gender) const {
    if (n < 0)
        throw NumWordsError(QStringLiteral("NumWords - Debe Ser un Número Positivo!!"));
    if (n > 999999999)
        throw NumWordsError(QStringLiteral("NumWords - Lo siento, Esto es solo un entero ..."));
    QString s;
    // The digits c, d and e form the thousands and f, g and h the rest. For 121,035 they are 1, 2,
    // 1 and 0, 3, 5, which gives "ciento veintiun mil treinta y cinco".
    const int millions = n / 1000000;
    const int rest = n % 1000000;
    const int c = rest / 100000;
    const int d = rest / 10000 % 10;
    const int e = rest / 1000 % 10;
    const int f = rest / 100 % 10;
    const int g = rest / 10 % 10;
    const int h = rest % 10;
    if (millions == 1) {
        s += u"un millon ";
    } else if (millions > 1) {
        // The count is 999 at most after the range check, so the inner call has no millions and
        // the recursion goes one level deep.
        s += NumberInWords(millions, gender);
        s += u" millones ";
    }
    appendHundreds(s, c, d != 0 || e != 0);
    appendTensAndOnes(s, d, e, true, c != 0);
    // Any thousands digit calls for "mil", even for 1,000, where the lone one itself added no
    // text.
    if (c != 0 || d != 0 || e != 0)
        s += u" mil ";
    appendHundreds(s, f, g != 0 || h != 0);
    appendTensAndOnes(s, g, h, false, f != 0);
    // Nothing has been appended only when n is 0.
    if (s.isEmpty())
        s = QStringLiteral("Cero");
    return s;
}

QString TNumWordsEspanol::MoneyInWords(qint32, int, bool) const {
    return QStringLiteral("Currency support not yet included");
}
