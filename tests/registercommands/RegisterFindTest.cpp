#include "app/RegisterFind.h"

#include <gtest/gtest.h>

namespace {

RegisterRow row(const char* payee, double amount, QDate date) {
    RegisterRow r;
    r.payee = QString::fromUtf8(payee);
    r.amount = Money::fromDouble(amount);
    r.transDate = date;
    return r;
}

} // namespace

TEST(RegisterFindTest, SearchesOnFromTheSelectedRowIgnoringCase) {
    const std::vector<RegisterRow> rows = {
        row("Grocer", 1234.5, QDate(2024, 3, 1)), row("Gas", 20, QDate(2024, 3, 2)),
        row("grove", 7, QDate(2024, 4, 1)), row("Élan", 9, QDate(2024, 4, 2))};
    const Regional us = Regional::defaults();
    struct Case {
        int column;
        const char* text;
        int from;
        int found;
    };
    const Case cases[] = {
        {RegisterFind::Payee, "GR", -1, 0}, // no selection: from the top
        {RegisterFind::Payee, "gr", 0, 2},  // the selected row itself is passed over
        {RegisterFind::Payee, "gr", 2, -1}, // nothing further: no wrap to the top
        {RegisterFind::Payee, "éL", 0, 3},     {RegisterFind::Payee, "", -1, -1},
        {RegisterFind::Date, "4/", 0, 2}, // as the grid shows it
        {RegisterFind::Amount, "$1,2", -1, 0}, {RegisterFind::Amount, "1234.5", -1, 0},
        {RegisterFind::Amount, "20", -1, 1},   {RegisterFind::Cleared, "1", -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterFind::findNext(rows, c.column, QString::fromUtf8(c.text), c.from, us),
                  c.found)
            << c.column << " " << c.text << " " << c.from;
    EXPECT_EQ(RegisterFind::columnTitles().size(), RegisterFind::ColumnCount);
}
