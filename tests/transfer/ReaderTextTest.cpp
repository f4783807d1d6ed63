/*
 * Puts number texts through ReaderText::formatFixed72 and compares each answer with an exact cell:
 * two decimals, padded on the left to at least seven characters, or nullopt when the text does not
 * read as a number.
 */
#include "transfer/ReaderText.h"
#include "ImportTestSupport.h"

#include <gtest/gtest.h>

using namespace importtest;

// Usual amounts take a short way; blanks around the same text send it the
// general way (which trims them), and both must give the same cell.
TEST(ReaderText, FormatFixed72RoundsHalfAwayFromZeroEitherWay) {
    struct Case {
        const char* number;
        char16_t decimal;
        const char* cell; // nullptr: does not read
    };
    // Rounding looks at the whole fraction: .005 gives 0.01, while -0.0049 gives 0.00 and loses
    // its sign. A point still reads when the decimal sign is a comma, but a comma is refused when
    // the sign is a point.
    const Case cases[] = {
        {"5", u'.', "   5.00"},
        {"+5", u'.', "   5.00"},
        {"-5", u'.', "  -5.00"},
        {"5.", u'.', "   5.00"},
        {".005", u'.', "   0.01"},
        {"-.005", u'.', "  -0.01"},
        {"-0.0049", u'.', "   0.00"},
        {"0.0049999", u'.', "   0.00"},
        {"12.3456789", u'.', "  12.35"},
        {"007.10", u'.', "   7.10"},
        {"1234567.891", u'.', "1234567.89"},
        {"999999999999.995", u'.', "1000000000000.00"},
        {"-9999999999999.995", u'.', "-10000000000000.00"},
        {"1,5", u',', "   1,50"},
        {"1.5", u',', "   1,50"},
        {"-0,125", u',', "  -0,13"},
        {"\xd9\xa1\xd9\xa2", u'.', "  12.00"},
        {"1,5", u'.', nullptr},
        {"1.2.3", u'.', nullptr},
        {"1e5", u'.', nullptr},
        {"99999999999999999", u'.', nullptr},
        {"", u'.', nullptr},
        {".", u'.', nullptr},
        {"-", u'.', nullptr},
    };
    for (const Case& c : cases) {
        const Regional r = regional("m/d/yyyy", u'/', c.decimal);
        // A null cell turns into nullopt, which equals no formatted text.
        const std::optional<QString> expected =
            c.cell ? std::optional<QString>(s(c.cell)) : std::nullopt;
        EXPECT_EQ(ReaderText::formatFixed72(s(c.number), r), expected) << c.number;
        EXPECT_EQ(ReaderText::formatFixed72(QString(u' ' + s(c.number) + u' '), r), expected)
            << "blanks around " << c.number;
    }
}
