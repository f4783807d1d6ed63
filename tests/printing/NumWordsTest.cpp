/*
 * Covers the English wording of amounts, the currency names a country gives a driver, and the way
 * TNumWords picks its driver. The first tests call a driver directly; the later ones go through
 * the converter, which holds no driver until a conversion needs one. From then on it keeps that
 * driver even if the regional settings change, until SetDriver chooses another. A choice that
 * fails leaves the converter without a driver, so the next conversion chooses again from the
 * settings it holds.
 */
#include "printing/numwords/NumWords.h"
#include "printing/numwords/NumW_Eng.h"
#include "printing/numwords/NumWordsError.h"

#include "TestValues.h"

#include <gtest/gtest.h>

namespace {

// Sets just the fields these tests depend on and leaves the rest of Regional as constructed. The
// language name matters for the text of the unsupported language error.
Regional regional(int country, int language, const char* languageName = "English") {
    Regional r;
    r.country = country;
    r.language = language;
    r.languageName = QString::fromUtf8(languageName);
    return r;
}

// The message of the NumWordsError that f throws, or "(no error)".
template <typename F> QString errorOf(F&& f) {
    // Only NumWordsError is caught; an exception of another type escapes and fails the test.
    try {
        f();
    } catch (const NumWordsError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(NumWordsEnglish, SpellsCheckAmounts) {
    const TNumWordsEnglish dollars(1);
    struct Case {
        // Kept as text so that the Money value is exact and the double is derived from it, giving
        // both calls the same starting point.
        const char* amount;
        const char* text;
    };
    const Case cases[] = {
        {"1234.56", "One Thousand, Two Hundred and Thirty Four Dollars and Fifty Six Cents"},
        {"0.07", "no Dollars and Seven Cents"},
        {"100.00", "One Hundred Dollars and 00/100"},
        {"1.01", "One Dollar and One Cent"},
        {"21.10", "Twenty One Dollars and Ten Cents"},
        {"-12.34", "Minus Twelve Dollars and Thirty Four Cents"},
        {"0", "no Dollars and 00/100"},
        {"10.00", "Ten Dollars and 00/100"},
        {"11.11", "Eleven Dollars and Eleven Cents"},
        {"1000000.00", "One Million Dollars and 00/100"},
        {"1000005.00", "One Million, Five Dollars and 00/100"},
        {"12000300.00", "Twelve Million, Three Hundred Dollars and 00/100"},
        {"105.20", "One Hundred and Five Dollars and Twenty Cents"},
        {"999999999.99", "Nine Hundred and Ninety Nine Million, Nine Hundred and Ninety Nine "
                         "Thousand, Nine Hundred and Ninety Nine Dollars and Ninety Nine Cents"},
        // The sign travels with the whole units and is lost below one.
        {"-0.50", "no Dollars and Fifty Cents"},
        // Hundredths are rounded half away from zero.
        {"0.005", "no Dollars and One Cent"},
        {"0.0049", "no Dollars and 00/100"},
        {"1.995", "Two Dollars and 00/100"},
        {"-1.995", "Minus Two Dollars and 00/100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dollars.SpellAmount(money(c.amount), false), QString::fromUtf8(c.text))
            << c.amount;
        // The same words must come out of the double overload. Values such as 0.005 and 1.995 have
        // no exact binary form, so this pins that both ways round to the same hundredth.
        EXPECT_EQ(dollars.SpellAmount(money(c.amount).toDouble(), false), QString::fromUtf8(c.text))
            << c.amount << " as double";
    }
}

// Singular or plural is chosen for each part on its own, so 2.01 gives "Two Pounds" but "One
// Penny". The euro flag replaces both names, whatever the country.
TEST(NumWordsEnglish, NamesFollowCountryAndEuroFlag) {
    EXPECT_EQ(TNumWordsEnglish(44).SpellAmount(2.01, false),
              QStringLiteral("Two Pounds and One Penny"));
    EXPECT_EQ(TNumWordsEnglish(353).SpellAmount(1.02, false),
              QStringLiteral("One Pound and Two Pence"));
    EXPECT_EQ(TNumWordsEnglish(1).SpellAmount(1.01, true), QStringLiteral("One Euro and One Cent"));
    EXPECT_EQ(TNumWordsEnglish(44).SpellAmount(2.02, true),
              QStringLiteral("Two Euros and Two Cents"));
    EXPECT_EQ(TNumWordsEnglish(14).SpellAmount(3.01, false),
              QStringLiteral("Three Dirahms and One Fil"));
}

// Hundreds spells one group of up to three digits, and NumberInWords strings such groups together.
// "and" appears when something follows the hundreds, so 200 has none.
TEST(NumWordsEnglish, HundredsAndNumbers) {
    const TNumWordsEnglish e(1);
    EXPECT_EQ(e.Hundreds(234), QStringLiteral("Two Hundred and Thirty Four"));
    EXPECT_EQ(e.Hundreds(200), QStringLiteral("Two Hundred"));
    EXPECT_EQ(e.Hundreds(105), QStringLiteral("One Hundred and Five"));
    EXPECT_EQ(e.Hundreds(110), QStringLiteral("One Hundred and Ten"));
    EXPECT_EQ(e.Hundreds(0), QString());
    EXPECT_EQ(e.NumberInWords(1234, 0),
              QStringLiteral("One Thousand, Two Hundred and Thirty Four"));
    EXPECT_EQ(e.NumberInWords(1000, 0), QStringLiteral("One Thousand"));
    // Zero gives an empty text here; the "no" seen in amounts belongs to SpellAmount.
    EXPECT_EQ(e.NumberInWords(0, 0), QString());
    EXPECT_EQ(e.NumberInWords(-40, 0), QStringLiteral("Minus Forty"));
    for (quint8 g : {0, 1, 2})
        EXPECT_FALSE(e.GenderSupported(g));
}

// Two limits apply in turn: the whole units must first fit in 32 bits, and then stay within
// 999,999,999. Each has its own message, which shows how far a value got.
TEST(NumWordsEnglish, FailsBeyondItsLimits) {
    const TNumWordsEnglish e(1);
    const QString limit = QStringLiteral("Can't express more than 999,999,999 in words");
    EXPECT_EQ(errorOf([&] { e.SpellAmount(1000000000.0, false); }), limit);
    EXPECT_EQ(errorOf([&] { e.SpellAmount(-1000000000.0, false); }), limit);
    // The most negative count must not overflow on the way to the limit.
    EXPECT_EQ(errorOf([&] { e.NumberInWords(INT32_MIN, 0); }), limit);
    // The lowest value that still fits in 32 bits, so it passes the range check and fails at the
    // words limit. Its positive counterpart below is one too large and fails earlier.
    EXPECT_EQ(errorOf([&] { e.SpellAmount(-2147483648.0, false); }), limit);
    // Whole units beyond 32 bits cannot be read at all.
    EXPECT_EQ(errorOf([&] { e.SpellAmount(2147483648.0, false); }),
              QStringLiteral("NumWords - Amount out of range: 2147483648.00"));
    EXPECT_EQ(errorOf([&] {
                  // Built from the lowest raw value to reach the far end of Money. Only the start
                  // of the message is compared, which leaves the printed form of the amount open.
                  e.SpellAmount(Money::fromRaw(INT64_MIN), false);
              }).startsWith(QStringLiteral("NumWords - Amount out of range")),
              true);
    // Not a number must end in a NumWordsError too, but its wording is left open.
    EXPECT_NE(errorOf([&] { e.SpellAmount(std::numeric_limits<double>::quiet_NaN(), false); }),
              QStringLiteral("(no error)"));
}

// The constructor looks up the country and fills the public name fields. The English driver merely
// carries the result, as the names depend on the country and not on the language.
TEST(NumWordsCurrencyTable, FillsNamesAndGenderPerCountry) {
    struct Case {
        int country;
        const char *unit, *units, *sub, *subs;
        int gender;
    };
    const Case cases[] = {
        {1, "Dollar", "Dollars", "Cent", "Cents", 0},
        {2, "Dollar", "Dollars", "Cent", "Cents", 0},
        {61, "Dollar", "Dollars", "Cent", "Cents", 0},
        {64, "Dollar", "Dollars", "Cent", "Cents", 0},
        {44, "Pound", "Pounds", "Penny", "Pence", 2},
        {353, "Pound", "Pounds", "Penny", "Pence", 2},
        {49, "Mark", "Mark", "Pfennig", "Pfennige", 0},
        {43, "Schilling", "Schillinge", "Grosche", "Groschen", 0},
        {39, "Lira", "Lire", "", "", 1},
        {33, "Franc", "Francs", "Centime", "Centimes", 0},
        {41, "Franken", "Franken", "Rappen", "Rappen", 0},
        {90, "Lira", "Lira", "Kuruş", "Kuruş", 0},
        {14, "Dirahm", "Dirahms", "Fil", "Fils", 0},
    };
    for (const Case& c : cases) {
        // Building the driver is enough; the fields are set before any spelling is asked for.
        const TNumWordsEnglish d(c.country);
        EXPECT_EQ(d.UnitSingular, QString::fromUtf8(c.unit)) << c.country;
        EXPECT_EQ(d.UnitPlural, QString::fromUtf8(c.units)) << c.country;
        EXPECT_EQ(d.SubUnitSingular, QString::fromUtf8(c.sub)) << c.country;
        EXPECT_EQ(d.SubUnitPlural, QString::fromUtf8(c.subs)) << c.country;
        EXPECT_EQ(d.Gender, c.gender) << c.country;
    }
    // An unknown country throws from the constructor, so no half-filled driver can come into
    // being.
    for (int unknown : {0, 3, 34, 31, 971})
        EXPECT_EQ(errorOf([&] { TNumWordsEnglish d(unknown); }),
                  QStringLiteral("NumWords - Country Not Supported"))
            << unknown;
}

// Language picks the driver class and country the currency names. The row with country 1 and
// language 10 shows they are independent: a dollar country still gets the Spanish driver's answer.
TEST(NumWordsConverter, ChoosesDriverFromRegionalOnFirstConversion) {
    struct Case {
        int country, language;
        const char* amount;
        const char* text;
    };
    const Case cases[] = {
        {1, 9, "1234.56", "One Thousand, Two Hundred and Thirty Four Dollars and Fifty Six Cents"},
        {44, 9, "2.01", "Two Pounds and One Penny"},
        {49, 7, "2.50", "zwei Mark fünfzig"},
        {1, 10, "2.50", "Currency support not yet included"},
        {39, 16, "12.50", "Dodici virgola Cinquanta"},
        {33, 12, "2.50", "deux Francs et cinquante Centimes"},
        {90, 31, "12.50", "on iki Lira elli Kuruş"},
    };
    for (const Case& c : cases) {
        // A new converter for each row, because one that has converted once would go on using the
        // first row's driver.
        TNumWords words(regional(c.country, c.language));
        EXPECT_EQ(words.driver(), nullptr);
        EXPECT_EQ(words.SpellAmount(money(c.amount)), QString::fromUtf8(c.text)) << c.language;
        EXPECT_NE(words.driver(), nullptr);
    }
}

TEST(NumWordsConverter, KeepsDriverOnceChosen) {
    TNumWords words(regional(1, 9));
    EXPECT_EQ(words.SpellAmount(2.0), QStringLiteral("Two Dollars and 00/100"));
    // Changing the settings does not touch a driver already chosen, so the amount stays in
    // dollars. SetDriver below takes effect at once.
    words.setRegional(regional(44, 9));
    EXPECT_EQ(words.SpellAmount(2.0), QStringLiteral("Two Dollars and 00/100"));
    words.SetDriver(49, 7, QStringLiteral("Deutsch"));
    EXPECT_EQ(words.SpellAmount(2.0), QStringLiteral("zwei Mark"));
}

TEST(NumWordsConverter, FailedChoiceIsRetriedOnNextConversion) {
    // Neither the language nor country 31 is supported, and the language error is the one that
    // comes out, so the language is judged first.
    TNumWords words(regional(31, 19, "Nederlands"));
    EXPECT_EQ(errorOf([&] { words.SpellAmount(1.0); }),
              QStringLiteral("Language not supported: Nederlands"));
    EXPECT_EQ(words.driver(), nullptr);

    // Now the language is accepted and the country fails instead, again leaving no driver behind.
    words.setRegional(regional(34, 9));
    EXPECT_EQ(errorOf([&] { words.SpellAmount(1.0); }),
              QStringLiteral("NumWords - Country Not Supported"));
    EXPECT_EQ(words.driver(), nullptr);

    words.setRegional(regional(1, 9));
    EXPECT_EQ(words.SpellAmount(1.0), QStringLiteral("One Dollar and 00/100"));

    // A failed SetDriver leaves no driver behind, so the locale is read again.
    EXPECT_EQ(errorOf([&] { words.SetDriver(1, 0, QString()); }),
              QStringLiteral("Language not supported: "));
    // The working dollar driver is gone as well, not kept as a fallback. The conversion below
    // succeeds because the settings for country 1 and language 9 are still held.
    EXPECT_EQ(words.driver(), nullptr);
    EXPECT_EQ(words.SpellAmount(1.0), QStringLiteral("One Dollar and 00/100"));
}
