/*
 * Checks how a money amount, held as a 64-bit count of ten-thousandths, is rounded and printed.
 */
#include "data/Money.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Money, PlainTextRoundsHalfAwayFromZeroUpToTheExtremes) {
    struct Case {
        std::int64_t raw;
        int decimals;
        const char* text;
    };
    // 12350 is 1.2350, a tie that goes to 1.24. The minimum has no positive counterpart in 64
    // bits, so plain negation would overflow.
    const Case cases[] = {
        {12345, 2, "1.23"},
        {12350, 2, "1.24"},
        {-12350, 2, "-1.24"},
        {-40, 2, "0.00"}, // rounds to zero: no sign
        {std::numeric_limits<std::int64_t>::max(), 4, "922337203685477.5807"},
        {std::numeric_limits<std::int64_t>::min(), 4, "-922337203685477.5808"},
        {std::numeric_limits<std::int64_t>::min(), 2, "-922337203685477.58"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).toPlainString(c.decimals), QString::fromLatin1(c.text))
            << c.raw;
}
