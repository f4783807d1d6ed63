/*
 * Checks how typed text is judged as an amount under three sets of regional formats. Text that is
 * complete is Acceptable, text that more typing could complete is Intermediate, and text that no
 * further typing can mend is Invalid. Empty or blank text counts as complete.
 */
#include "platform/AmountInput.h"

#include <gtest/gtest.h>

using State = AmountInput::State;

TEST(AmountInput, TakesWhatIsOrCanBecomeAnAmountUnderTheRegionalFormats) {
    const Regional us;
    Regional de;
    de.decimalSeparator = u',';
    de.thousandSeparator = u'.';
    de.currencyString = QStringLiteral("€");
    // Puts the currency sign after the amount with a space between, as in "1.234,50 €".
    de.currencyFormat = 3;
    // Copies the comma, the euro sign and its placement, so fr differs from de in the grouping
    // character alone.
    Regional fr = de;
    fr.thousandSeparator = QChar(0x202F); // narrow no-break space
    const struct {
        // A reference, so the three Regional objects must outlive the table.
        const Regional& regional;
        const char* text;
        State state;
    } cases[] = {
        {us, "", State::Acceptable},
        {us, "  ", State::Acceptable},
        {us, "12.50", State::Acceptable},
        {us, "$1,234.50", State::Acceptable},
        {us, "($12.30)", State::Acceptable},
        {us, "12.3456", State::Acceptable},
        {us, "922337203685", State::Acceptable},
        {us, "$", State::Intermediate},
        {us, "-", State::Intermediate},
        {us, "(", State::Intermediate},
        {us, ".", State::Intermediate},
        {us, "1O.00", State::Invalid},
        {us, "abc", State::Invalid},
        {us, "1.2.3", State::Invalid},
        {us, "12.34567", State::Invalid}, // a fifth decimal
        {us, "1.5,0", State::Invalid},    // grouping after the point
        {us, "--5", State::Invalid},
        {us, "12 €", State::Invalid},              // another currency
        {us, "99999999999999999", State::Invalid}, // more than an amount holds
        {de, "1.234,50 €", State::Acceptable},
        {de, "12,5", State::Acceptable},
        {de, "12,5,0", State::Invalid},
        {de, "12,50 $", State::Invalid},
        {de, "€", State::Intermediate},
        {fr, "1\u202F234,50 €", State::Acceptable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountInput::check(QString::fromUtf8(c.text), c.regional), c.state) << c.text;
}
