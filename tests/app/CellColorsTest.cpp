/*
 * Checks how a cell's state picks its background and text colours under the default grid colours.
 * Each row of the table adds a state that must win over the one before it, so a changed order of
 * the rules fails under its own label.
 */
#include "app/CellColors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace ColorText;

TEST(CellColors, RulesApplyInOrder) {
    const GridColors c; // the defaults
    struct Case {
        const char* what;
        CellState cell;
        CellColor expected;
    };
    // The last two flags default to false, so a case names them only where the balance matters.
    auto state = [](int row, bool cleared, bool tagged, bool selected, bool expense,
                    bool balanceColumn = false, bool negative = false) {
        CellState s;
        s.row = row;
        s.cleared = cleared;
        s.tagged = tagged;
        s.selected = selected;
        s.expense = expense;
        s.balanceColumn = balanceColumn;
        s.negativeBalance = negative;
        return s;
    };
    const Case cases[] = {
        {"cleared income, first row", state(0, true, false, false, false), {clWhite, clGreen}},
        {"cleared expense, second row", state(1, true, false, false, true), {clCream, clPurple}},
        {"uncleared over alternate", state(1, false, false, false, false), {clAqua, clGreen}},
        {"tag over uncleared", state(0, false, true, false, true), {clMoneyGreen, clPurple}},
        {"selected over tag and uncleared", state(1, false, true, true, true),
         {clSkyBlue, clPurple}},
        {"negative balance cell", state(0, true, false, false, false, true, true),
         {clWhite, clRed}},
        {"negative balance row, other cell", state(0, true, false, false, true, false, true),
         {clWhite, clPurple}},
        {"positive balance cell", state(0, true, false, false, true, true, false),
         {clWhite, clPurple}},
    };
    // Background and text are compared apart, since the rules differ: a negative balance turns
    // only the text red, and only in the balance column.
    for (const Case& k : cases) {
        const CellColor got = cellColor(c, k.cell);
        EXPECT_EQ(got.background, k.expected.background) << k.what;
        EXPECT_EQ(got.text, k.expected.text) << k.what;
    }
}
