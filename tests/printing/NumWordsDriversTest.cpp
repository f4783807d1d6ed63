/*
 * Pins the exact wording of five language drivers, with one test for each language. A test builds
 * its driver from a country number, which settles the currency names, and then runs tables of
 * numbers and amounts through two shared helpers that call NumberInWords and SpellAmount. Errors
 * that a driver throws are turned into text, so they are compared like any other result. The
 * drivers are const and no state passes between tests, so cases can be added or reordered freely.
 */
#include "printing/numwords/NumW_Deu.h"
#include "printing/numwords/NumW_Esp.h"
#include "printing/numwords/NumW_Fra.h"
#include "printing/numwords/NumW_Ita.h"
#include "printing/numwords/NumW_Trk.h"
#include "printing/numwords/NumWordsError.h"

#include <gtest/gtest.h>

namespace {

// A whole number and the words expected for it. The type is qint32 so that a table can go down to
// INT32_MIN, whose magnitude has no positive counterpart in 32 bits.
struct NumberCase {
    qint32 n;
    // Read as UTF-8, since the expected words carry umlauts, accents and Turkish letters.
    const char* text;
};

// An amount in whole units and hundredths. Doubles such as 3.20 have no exact binary form, so the
// expected words hold only if the driver rounds to hundredths before it splits the amount.
struct MoneyCase {
    double amount;
    const char* text;
};

// Spells each number with the driver's own Gender, the value its country gave it, rather than a
// fixed one. EXPECT keeps the loop going after a mismatch, and the number is printed to tell the
// cases apart.
void expectNumbers(const TNumWordsLangDriver& d, std::initializer_list<NumberCase> cases) {
    for (const NumberCase& c : cases)
        EXPECT_EQ(d.NumberInWords(c.n, d.Gender), QString::fromUtf8(c.text)) << c.n;
}

// The euro flag holds for the whole list, so euro cases need a call of their own. Left out, it
// selects the country's own currency names.
void expectMoney(const TNumWordsLangDriver& d, std::initializer_list<MoneyCase> cases,
                 bool euro = false) {
    for (const MoneyCase& c : cases)
        EXPECT_EQ(d.SpellAmount(c.amount, euro), QString::fromUtf8(c.text)) << c.amount;
}

// Runs f and hands back the message of the NumWordsError it throws. Exceptions of other types pass
// through and fail the test.
template <typename F> QString errorOf(F&& f) {
    try {
        f();
    } catch (const NumWordsError& e) {
        return e.message();
    }
    // A visible text rather than an empty one, so that a call which wrongly succeeds shows up
    // plainly in the failure output.
    return QStringLiteral("(no error)");
}

} // namespace

// German numbers are one unbroken word with the unit before the ten: 21 gives "ein" + "und" +
// "zwanzig". A lone 1 is "eins", but at the end of 101 it is "ein". Thousands can also count
// millions, so 1000000000 reads "eintausendmillionen".
TEST(NumWordsDeutch, SpellsNumbersAndMoney) {
    const TNumWordsDeutch d(49);
    expectNumbers(d, {
                         {0, "null"},
                         {1, "eins"},
                         {17, "siebzehn"},
                         {18, "achtzehn"},
                         {19, "neunzehn"},
                         {21, "einundzwanzig"},
                         {30, "dreissig"},
                         {101, "einhundertein"},
                         {1234, "eintausendzweihundertvierunddreissig"},
                         {1000000, "einemillion"},
                         {2000001, "zweimillionenein"},
                         {1000000000, "eintausendmillionen"},
                         {-5, "minus fünf"},
                         {INT32_MIN, "minus zweitausendeinhundertsiebenundvierzigmillionen"
                                     "vierhundertdreiundachtzigtausendsechshundertachtundvierzig"},
                     });
    // With whole units present, the hundredths follow without a name: 2.50 is "zwei Mark fünfzig".
    // Below one unit only the sub-unit is named, as in "ein Pfennig" for 0.01. The sign is spelled
    // along with whole units, so -0.50 reads like 0.50.
    expectMoney(d, {
                       {2.50, "zwei Mark fünfzig"},
                       {0.01, "ein Pfennig"},
                       {0.50, "fünfzig Pfennige"},
                       {1.00, "eine Mark"},
                       {1.01, "eine Mark eins"},
                       {-1.00, "minus eine Mark"},
                       {-3.20, "minus drei Mark zwanzig"},
                       {0.00, "null Mark"},
                       {-0.50, "fünfzig Pfennige"},
                   });
    // The flag overrides the names that country 49 supplied, while the numerals and the sentence
    // form stay the same.
    expectMoney(d, {{2.50, "zwei Euros fünfzig"}, {1.00, "eine Euro"}, {0.01, "ein Cent"}}, true);
    // Another country with the same language: the numerals come from the driver class, the
    // currency name from the country.
    EXPECT_EQ(TNumWordsDeutch(43).SpellAmount(3.0, false), QStringLiteral("drei Schillinge"));
    for (quint8 g : {0, 1, 2})
        EXPECT_TRUE(d.GenderSupported(g));
}

// French joins change with the value: "et" appears in 21 and 71 but not in 81 or 91. The plural s
// of "vingts" and "cents" goes when a smaller number follows, so 80 is "quatre-vingts" but 81
// "quatre-vingt-un", and 200 is "deux cents" but 201 "deux cent un".
TEST(NumWordsFrancais, SpellsNumbersAndMoney) {
    const TNumWordsFrancais f(33);
    expectNumbers(f, {
                         {0, "zéro"},
                         {5, "cinq"},
                         {17, "dix-sept"},
                         {21, "vingt et un"},
                         {22, "vingt-deux"},
                         {70, "soixante-dix"},
                         {71, "soixante et onze"},
                         {77, "soixante-dix-sept"},
                         {80, "quatre-vingts"},
                         {81, "quatre-vingt-un"},
                         {90, "quatre-vingt-dix"},
                         {91, "quatre-vingt-onze"},
                         {99, "quatre-vingt-dix-neuf"},
                         {100, "cent"},
                         {200, "deux cents"},
                         {201, "deux cent un"},
                         {1000, "mille"},
                         {1200, "mille deux cents"},
                         {2000, "deux mille"},
                         {80000, "quatre-vingts mille"},
                         {101000, "cent un mille"},
                         {200000, "deux cent mille"},
                         {1000000, "un million"},
                         {2000000, "deux millions"},
                         {200000000, "deux cent millions"},
                         {1000000000, "un milliard"},
                         {2147483647, "deux milliards cent quarante-sept millions quatre cent "
                                      "quatre-vingt-trois mille six cent quarante-sept"},
                         // The sign is not spelled.
                         {-17, "dix-sept"},
                         {INT32_MIN, "deux milliards cent quarante-sept millions quatre cent "
                                     "quatre-vingt-trois mille six cent quarante-huit"},
                     });
    // Both parts carry their names and are joined by "et". Hundredths of zero are left out
    // altogether, and zero whole units take the plural name.
    expectMoney(f, {
                       {2.50, "deux Francs et cinquante Centimes"},
                       {1.01, "un Franc et un Centime"},
                       {0.00, "zéro Francs"},
                       {80.00, "quatre-vingts Francs"},
                   });
    expectMoney(f, {{1.01, "un Euro et un Cent"}}, true);
    // The currency name follows the country even where it is not a French word.
    EXPECT_EQ(TNumWordsFrancais(41).SpellAmount(3.0, false), QStringLiteral("trois Franken"));
    EXPECT_TRUE(f.GenderSupported(0));
    EXPECT_TRUE(f.GenderSupported(1));
    // Unlike the German driver, this one turns down gender 2.
    EXPECT_FALSE(f.GenderSupported(2));
}

// Italian drops a final vowel before "Uno" and "Otto": "Venti" + "Uno" gives "VentUno", and 281
// loses two vowels to become "DuecentOttantUno". "VentiTre" and "MilleUno" keep theirs. Capitals
// mark the start of each joined piece, so letter case is part of what is compared.
TEST(NumWordsItaliano, SpellsNumbersAndMoneyWithElision) {
    const TNumWordsItaliano i(39);
    expectNumbers(i, {
                         {0, "Zero"},
                         {19, "Diciannove"},
                         {20, "Venti"},
                         {21, "VentUno"},
                         {23, "VentiTre"},
                         {38, "TrentOtto"},
                         {100, "Cento"},
                         {101, "CentUno"},
                         {108, "CentOtto"},
                         {200, "Duecento"},
                         {281, "DuecentOttantUno"},
                         {1000, "Mille"},
                         {1001, "MilleUno"},
                         {2000, "Duemila"},
                         {21000, "VentUnomila"},
                         {1000000, "Unmilione"},
                         {3000000, "Tremilioni"},
                         {1000000000, "Unmiliardo"},
                         {2000000000, "Duemiliardi"},
                         {-5, "Meno Cinque"},
                         {-25, "Meno VentiCinque"},
                     });
    // No currency name appears; "virgola" joins the two parts. The hundredths are read as a count,
    // so 0.05 ends in "Cinque" and 12.50 in "Cinquanta", and they are left out when zero, as for
    // 21.00.
    expectMoney(i, {
                       {12.50, "Dodici virgola Cinquanta"},
                       {0.05, "Zero virgola Cinque"},
                       {21.00, "VentUno"},
                       {-12.50, "Meno Dodici virgola Cinquanta"},
                       {-0.50, "Zero virgola Cinquanta"},
                   });
    // The refusal comes back as the returned text, not as an exception, so a caller receives it as
    // if it were the amount.
    EXPECT_EQ(i.SpellAmount(12.5, true), QStringLiteral("Euro currency support not yet included"));
    EXPECT_TRUE(i.GenderSupported(1));
    EXPECT_FALSE(i.GenderSupported(2));
}

TEST(NumWordsEspanol, SpellsNumbersKeepingPieceSpaces) {
    // Spain has no row in the currency table; a dollar country carries the driver.
    const TNumWordsEspanol e(1);
    // The pieces bring their own spaces, which stay in the result: "un millon " followed by " mil
    // " gives two spaces in 1001000. Trimming these texts would break the comparison. "uno"
    // shortens to "un" before "mil", and "cien" becomes "ciento" when more follows.
    expectNumbers(e, {
                         {0, "Cero"},
                         {1, "uno"},
                         {15, "quince"},
                         {16, "dieciseis"},
                         {20, "veinte"},
                         {21, "veintiuno"},
                         {31, "treinta y uno"},
                         {40, "cuarenta"},
                         {100, "cien"},
                         {101, "ciento uno"},
                         {200, "doscientos "},
                         {555, "quinientos cincuenta y cinco"},
                         {777, "setecientos setenta y siete"},
                         {1000, " mil "},
                         {1001, " mil uno"},
                         {2500, "dos mil quinientos "},
                         {14000, "catorce mil "},
                         {17000, "diecisiete mil "},
                         {21000, "veintiun mil "},
                         {31000, "treinta y un mil "},
                         {100000, "cien mil "},
                         {101000, "ciento un mil "},
                         {1000000, "un millon "},
                         {1001000, "un millon  mil "},
                         {2000000, "dos millones "},
                         {999999999, "novecientos noventa y nueve millones novecientos noventa y "
                                     "nueve mil novecientos noventa y nueve"},
                     });
    // The same text is returned whatever the size or sign of the amount, even for -5.0, although
    // NumberInWords throws on a negative number.
    for (double amount : {0.0, 1.0, 1234.56, -5.0})
        EXPECT_EQ(e.SpellAmount(amount, false),
                  QStringLiteral("Currency support not yet included"));
    EXPECT_EQ(errorOf([&] { e.NumberInWords(-1, 0); }),
              QStringLiteral("NumWords - Debe Ser un Número Positivo!!"));
    // The first number past the limit; 999999999 in the table above is still spelled.
    EXPECT_EQ(errorOf([&] { e.NumberInWords(1000000000, 0); }),
              QStringLiteral("NumWords - Lo siento, Esto es solo un entero ..."));
    EXPECT_FALSE(e.GenderSupported(2));
}

// One is left unsaid before "yüz" and a leading "bin", so 1000 is "bin", yet after millions it is
// spoken: 1001000 ends in "bir bin". Zero has no word and gives an empty text.
TEST(NumWordsTurkce, SpellsNumbersAndMoney) {
    const TNumWordsTurkce t(90);
    expectNumbers(t, {
                         {0, ""},
                         {11, "on bir"},
                         {100, "yüz"},
                         {101, "yüz bir"},
                         {210, "iki yüz on"},
                         {1000, "bin"},
                         {1001, "bin bir"},
                         {1999, "bin dokuz yüz doksan dokuz"},
                         {2000, "iki bin"},
                         {1000000, "bir milyon"},
                         {1001000, "bir milyon bir bin"},
                         {12345678, "on iki milyon üç yüz kırk beş bin altı yüz yetmiş sekiz"},
                         {-5, "Minus beş"},
                     });
    // Missing parts get a filler instead of a zero: "only" stands for no hundredths and "no" for
    // no whole units.
    expectMoney(t, {
                       {12.50, "on iki Lira elli Kuruş"},
                       {5.00, "beş Lira only"},
                       {0.01, "no Lira bir Kuruş"},
                       {-60.40, "Minus altmış Lira kırk Kuruş"},
                   });
    // Euro is not known to this driver.
    expectMoney(t, {{1.00, "bir Lira only"}}, true);
    EXPECT_EQ(t.Hundreds(0), QString());
    const QString limit = QStringLiteral("999,999,999 dan büyük sayılar yazıya çevirilemiyor");
    EXPECT_EQ(errorOf([&] { t.NumberInWords(1000000000, 0); }), limit);
    // Negating INT32_MIN does not fit in 32 bits, so this case proves that the limit is reached
    // before any such overflow can spoil the result.
    EXPECT_EQ(errorOf([&] { t.NumberInWords(INT32_MIN, 0); }), limit);
    // Here the question itself throws instead of returning false as in the other drivers, so code
    // that asks a driver for gender support has to expect an exception.
    EXPECT_EQ(errorOf([&] { t.GenderSupported(0); }),
              QStringLiteral("Gender support not available in NumW_Trk"));
}
