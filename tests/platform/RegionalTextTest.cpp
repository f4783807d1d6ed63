/*
 * Checks the conversion of dates and amounts to and from text under regional formats. Dates go
 * through a pattern of d, m and y letters plus a separator, amounts through the signs and
 * placements held in a Regional. The parsers return an optional, empty for text they cannot read,
 * and several cases run both ways so that parsing and formatting have to agree.
 */
#include "platform/RegionalText.h"

#include <gtest/gtest.h>

using namespace RegionalText;

TEST(RegionalText, ParsesShortDateFormatsImportersMeet) {
    struct Case {
        const char* text;
        const char* pattern;
        char sep;
        QDate expected;
    };
    // Two-digit years turn at 50: 49 reads as 2049 and 50 as 1950. The third case has the same
    // text as the second and differs only in its pattern, which swaps day and month.
    const Case cases[] = {
        {"3/7/2024", "m/d/yyyy", '/', QDate(2024, 3, 7)},
        {"03/07/2024", "mm/dd/yyyy", '/', QDate(2024, 3, 7)},
        {"03/07/2024", "dd/mm/yyyy", '/', QDate(2024, 7, 3)},
        {"7.3.2024", "d/m/yyyy", '.', QDate(2024, 3, 7)},
        {"12/31/49", "mm/dd/yy", '/', QDate(2049, 12, 31)},
        {"12/31/50", "mm/dd/yy", '/', QDate(1950, 12, 31)},
        {"2024-02-29", "yyyy-mm-dd", '-', QDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        auto d = parseDate(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern),
                           QChar::fromLatin1(c.sep));
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(*d, c.expected) << c.text;
        // Formatting must give back the very same text, so a new case needs the zero padding and
        // separator that its pattern would print.
        EXPECT_EQ(formatDate(*d, QString::fromLatin1(c.pattern), QChar::fromLatin1(c.sep)),
                  QString::fromLatin1(c.text));
    }
    // Any usual separator reads; blanks around and inside the numbers are skipped.
    EXPECT_EQ(parseDate(QStringLiteral("2024.02.29"), QStringLiteral("yyyy-mm-dd"), u'-'),
              QDate(2024, 2, 29));
    EXPECT_EQ(parseDate(QStringLiteral(" 3 / 7/20 24 "), QStringLiteral("m/d/yyyy"), u'/'),
              QDate(2024, 3, 7));
    // Covers impossible days and months, too few or too many parts, an empty part, letters, a
    // five-digit year and trailing text. One bad part rejects the whole date.
    for (const char* bad : {"", "2/30/2024", "13/1/2024", "1/2", "a/b/c", "1/2/3/4", "1//2024",
                            "3/7/02024", "3/7/2024x", "   "})
        EXPECT_FALSE(parseDate(QString::fromLatin1(bad), QStringLiteral("m/d/yyyy"), u'/'))
            << bad;
    // No date comes from a pattern without a day, even though the text holds three numbers.
    EXPECT_FALSE(parseDate(QStringLiteral("3/2024/1"), QStringLiteral("m/yyyy"), u'/'));
}

TEST(RegionalText, FormatsCurrencyByRegionalPlacement) {
    Regional us;
    // A raw value counts ten-thousandths: 12345678900 / 10000 is 1,234,567.89.
    EXPECT_EQ(formatCurrency(Money::fromRaw(12345678900), us), QStringLiteral("$1,234,567.89"));
    EXPECT_EQ(formatCurrency(Money::fromRaw(-1000000), us), QStringLiteral("($100.00)"));
    // -40 is -0.004, which rounds to zero and then loses its brackets, so no negative zero is
    // shown.
    EXPECT_EQ(formatCurrency(Money::fromRaw(-40), us), QStringLiteral("$0.00"));
    Regional de;
    de.currencyString = QStringLiteral("€");
    de.decimalSeparator = u',';
    de.thousandSeparator = u'.';
    de.currencyFormat = 3;
    de.negCurrFormat = 8;
    EXPECT_EQ(formatCurrency(Money::fromRaw(-12345000), de), QStringLiteral("-1.234,50 €"));
    EXPECT_EQ(parseAmount(QStringLiteral("1.234,50 €"), de), Money::fromRaw(12345000));
    // Brackets make the amount negative: 12.30 * 10000 is 123000, with the sign turned.
    EXPECT_EQ(parseAmount(QStringLiteral("($12.30)"), us), Money::fromRaw(-123000));
    EXPECT_FALSE(parseAmount(QStringLiteral("12x"), us));
}

// The C locale gives a four-digit year and brackets, the two real locales a two-digit year and a
// minus sign. Their expected texts rest on Qt's own locale data.
TEST(Regional, LocalesGiveUsableDateAndCurrencyFormats) {
    struct Case {
        QLocale locale;
        QString date; // 2024-03-07
        QString money; // -1234.5
    };
    const Case cases[] = {
        {QLocale::c(), QStringLiteral("3/7/2024"), QStringLiteral("($1,234.50)")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("3/7/24"),
         QStringLiteral("-$1,234.50")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("07.03.24"),
         QStringLiteral("-1.234,50 €")},
    };
    for (const Case& c : cases) {
        const Regional r = Regional::fromLocale(c.locale);
        EXPECT_EQ(formatDate(QDate(2024, 3, 7), r), c.date) << c.locale.name().toStdString();
        // With a two-digit year this works only because the reader takes 24 as 2024.
        EXPECT_EQ(parseDate(c.date, r), QDate(2024, 3, 7)) << c.locale.name().toStdString();
        EXPECT_EQ(formatCurrency(Money::fromRaw(-12345000), r), c.money)
            << c.locale.name().toStdString();
    }
}

TEST(RegionalText, FormatsDatesWithEveryPatternWidth) {
    struct Case {
        QDate date;
        const char* pattern;
        const char* text;
    };
    // A single d or m prints without a leading zero and a doubled one pads to two digits. yyyy
    // pads to four, so 999 becomes 0999, and yy keeps the last two digits, so 2000 becomes 00.
    const Case cases[] = {
        {QDate(2024, 3, 7), "d/m/yy", "7/3/24"},
        {QDate(2024, 12, 31), "dd.mm.yyyy", "31.12.2024"},
        {QDate(2005, 1, 2), "yyyy-m-d", "2005-1-2"},
        {QDate(999, 1, 2), "mm/dd/yyyy", "01/02/0999"},
        {QDate(2000, 1, 2), "m/d/yy", "1/2/00"},
    };
    // The separator passed in is "/" throughout, yet the patterns written with "." and "-" keep
    // their own characters.
    for (const Case& c : cases)
        EXPECT_EQ(formatDate(c.date, QString::fromLatin1(c.pattern), u'/'),
                  QString::fromLatin1(c.text))
            << c.pattern;
    EXPECT_TRUE(formatDate(QDate(), QStringLiteral("m/d/yyyy"), u'/').isEmpty());
    // The separator letter "/" stands for the regional separator.
    EXPECT_EQ(formatDate(QDate(2024, 3, 7), QStringLiteral("m/d/yyyy"), u'.'),
              QStringLiteral("3.7.2024"));
}
