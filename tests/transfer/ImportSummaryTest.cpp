/*
 * Builds a small staging table by hand and compares the summary text for several choices of its
 * rows, among them a row whose date cannot be read and an empty choice.
 */
#include "transfer/ImportSummary.h"
#include "ImportTestSupport.h"
#include "transfer/StagingTable.h"

#include <gtest/gtest.h>

using namespace importtest;

TEST(ImportSummary, CountsTheChosenRowsTotalsEachSideAndSpansTheirDates) {
    StagingTable t;
    t.removeBalanceColumn();
    t.appendRow({s("1/5/2024"), QString(), s("Employer"), QString(), s("900.00"), QString()});
    t.appendRow({s("1/10/2024"), s("1001"), s("Landlord"), QString(), QString(), s("250.00")});
    t.appendRow({s("1/12/2024"), s("Import"), s("Corner"), QString(), QString(), s("1234.56")});
    t.appendRow({s("bad"), s("Import"), s("Broken"), QString(), QString(), s("1.00")});
    const Regional r = regional("m/d/yyyy");
    struct Case {
        QList<int> rows;
        const char* text;
    };
    // Rows 0 to 2 give withdrawals of 250.00 + 1234.56 = 1484.56, shown with a thousand separator,
    // and a span from the earliest to the latest date. One row gives a single date and the
    // singular noun.
    const Case cases[] = {
        {{0, 1, 2}, "Selected: 3 transactions; deposits $900.00; withdrawals $1,484.56; "
                    "dates 1/5/2024 to 1/12/2024"},
        {{1}, "Selected: 1 transaction; deposits $0.00; withdrawals $250.00; date 1/10/2024"},
        // A row that would not post is counted but adds nothing.
        {{3}, "Selected: 1 transaction; deposits $0.00; withdrawals $0.00"},
        {{}, "Selected: no transactions"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportSummary::of(t, c.rows, false, r).text(r), s(c.text));
}
