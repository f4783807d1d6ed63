/*
 * Tests the search for the next register row whose column matches a typed text. The search has one
 * form for a list of rows and one for a view. The first test runs the list form on four rows made
 * in memory; the second stores 2600 rows and requires the view form, reading rows on demand, to
 * give the same index as the list form does on a fully read view.
 */
#include "app/RegisterFind.h"
#include "data/RegisterView.h"
#include "engine/Database.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Builds a row in memory with no clear date, which is why the search in the Cleared column finds
// nothing.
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
    // The index -1 stands for no selection in "from" and for no match in "found". An amount is
    // found both as shown, "$1,2" for $1,234.50, and as plain digits, "1234.5".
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

// Over a view whose rows are read as shown, the search finds what it finds
// over all rows read at once: near the selected row and past the rows it
// reads one by one.
TEST(RegisterFindTest, ViewReadOnDemandFindsAsAllRowsDo) {
    TestDatabase t;
    const QString file = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"));
    {
        // One transaction for all rows spares SQLite a commit for each of the 2600 inserts.
        Transaction tx(t.db());
        for (int i = 0; i < 2600; ++i) {
            TestDatabase::Row r;
            // One row a day keeps date order equal to i, so payee P2100 is at index 2100.
            r.date = QDate(2020, 1, 1).addDays(i);
            r.payee = QStringLiteral("P%1").arg(i);
            r.amount = Money::fromUnits(i % 50 + 1);
            t.addRow(file, r);
        }
        tx.commit();
    }
    RegisterView all(t.db(), Regional::defaults());
    RegisterView shown(t.db(), Regional::defaults());
    for (RegisterView* v : {&all, &shown}) {
        v->setFileId(file);
        v->open();
    }
    // Switched to reading on demand and then opened again, while the other view stays as it was
    // for comparison.
    shown.setRowsOnDemand(true);
    shown.open();
    const Regional us = Regional::defaults();
    const struct {
        int column;
        const char* text;
        int from;
    } cases[] = {
        {RegisterFind::Payee, "p12", 5},     {RegisterFind::Payee, "P2599", -1},
        {RegisterFind::Payee, "P2100", 40},  {RegisterFind::Payee, "P1", 2550},
        {RegisterFind::Payee, "nobody", -1}, {RegisterFind::Balance, "-$5", 2047},
        {RegisterFind::Date, "2/", 2598},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The fully read rows give the expected index: 12 for "p12" from 5, and -1 for "P1" from
        // 2550, as only P2551 to P2599 follow.
        const int expected = RegisterFind::findNext(all.rows(), c.column, text, c.from, us);
        EXPECT_EQ(RegisterFind::findNext(shown, c.column, text, c.from, us), expected)
            << c.text << " from " << c.from;
    }
    // A fixed number as well, because comparing the two forms would not notice if both were wrong
    // in the same way.
    EXPECT_EQ(RegisterFind::findNext(shown, RegisterFind::Payee, QStringLiteral("P2100"), 40, us),
              2100);
}
