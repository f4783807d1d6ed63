/*
 * Checks the date arithmetic that moves a recurring item to its next date. A table of cases covers
 * the repeat kinds one step at a time; further tests cover repeated steps, negative month counts,
 * fractions of a day and the list of kinds. Only the last test uses a database, where
 * AdvanceNextDate applies the same rule to a stored item and writes the result back. A step knows
 * only the date it is given, so a day lost to a short month does not come back: 31 January, 28
 * February, 28 March.
 */
#include "TestDatabase.h"

#include "data/RecordId.h"
#include "recurring/Schedule.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// One step from one date. The repeat text is matched exactly: "monthly" in lower case, or "Monthly
// " with a trailing space, is no known kind and leaves the date alone.
struct AdvanceCase {
    const char* repeat;
    QDate from;
    QDate expected;
};

// Failures and test names say which case it was.
void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << '"' << c.repeat << "\" from " << c.from.toString(Qt::ISODate).toStdString();
}

// Test names may hold only letters, digits and underscores and must be unique within the suite.
// "15 Days" from 20 February 2024 becomes 15_Days_from_20240220, and an empty repeat becomes None.
// Two cases with the same kind and start date would clash.
std::string caseName(const ::testing::TestParamInfo<AdvanceCase>& info) {
    std::string name = *info.param.repeat ? info.param.repeat : "None";
    // The cast is needed because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name + "_from_" + info.param.from.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

class AdvanceTest : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceTest, NextDate) {
    const AdvanceCase& c = GetParam();
    EXPECT_EQ(Schedule::nextDate(QString::fromLatin1(c.repeat), c.from), c.expected)
        << c.repeat << " from " << c.from.toString(Qt::ISODate).toStdString();
}

// Two of the cases worked through: 30 Days from 31 January 2023 uses up the 28 days of February
// and ends on 2 March. Bimonthly from 31 December 2023 lands in February 2024, a leap year, and is
// cut to the 29th.
INSTANTIATE_TEST_SUITE_P(Schedule, AdvanceTest,
                         ::testing::Values(
                             // Month ends are cut to the shorter month, and the cut day stays.
                             AdvanceCase{"Monthly", d(2023, 1, 31), d(2023, 2, 28)},
                             AdvanceCase{"Monthly", d(2024, 1, 31), d(2024, 2, 29)},
                             AdvanceCase{"Monthly", d(2023, 2, 28), d(2023, 3, 28)},
                             AdvanceCase{"Monthly", d(2024, 2, 29), d(2024, 3, 29)},
                             AdvanceCase{"Monthly", d(2023, 8, 31), d(2023, 9, 30)},
                             AdvanceCase{"Monthly", d(2023, 7, 31), d(2023, 8, 31)},
                             AdvanceCase{"Monthly", d(2023, 12, 15), d(2024, 1, 15)},
                             AdvanceCase{"Bimonthly", d(2023, 12, 31), d(2024, 2, 29)},
                             AdvanceCase{"Bimonthly", d(2022, 12, 31), d(2023, 2, 28)},
                             AdvanceCase{"Bimonthly", d(2023, 11, 30), d(2024, 1, 30)},
                             AdvanceCase{"Quarterly", d(2023, 11, 30), d(2024, 2, 29)},
                             AdvanceCase{"Quarterly", d(2022, 11, 30), d(2023, 2, 28)},
                             AdvanceCase{"Quarterly", d(2023, 3, 31), d(2023, 6, 30)},
                             AdvanceCase{"Quarterly", d(2023, 10, 31), d(2024, 1, 31)},
                             AdvanceCase{"Annually", d(2024, 2, 29), d(2025, 2, 28)},
                             AdvanceCase{"Annually", d(2023, 3, 1), d(2024, 3, 1)},
                             AdvanceCase{"Annually", d(2099, 2, 28), d(2100, 2, 28)},
                             // Plain day additions across month and year ends.
                             AdvanceCase{"Weekly", d(2023, 12, 31), d(2024, 1, 7)},
                             AdvanceCase{"Biweekly", d(2023, 12, 25), d(2024, 1, 8)},
                             AdvanceCase{"15 Days", d(2024, 2, 20), d(2024, 3, 6)},
                             AdvanceCase{"28 Days", d(2023, 12, 10), d(2024, 1, 7)},
                             AdvanceCase{"30 Days", d(2023, 1, 31), d(2023, 3, 2)},
                             // Kinds that leave the date where it is.
                             AdvanceCase{"Once", d(2024, 6, 10), d(2024, 6, 10)},
                             AdvanceCase{"Disabled", d(2024, 6, 10), d(2024, 6, 10)},
                             AdvanceCase{"", d(2024, 6, 10), d(2024, 6, 10)},
                             AdvanceCase{"monthly", d(2024, 6, 10), d(2024, 6, 10)},
                             AdvanceCase{"Monthly ", d(2024, 6, 10), d(2024, 6, 10)}),
                         caseName);

// The first step goes from 29 February 2024 to 28 February 2025, and the later ones keep the 28th,
// even in 2028, which has a 29th again.
TEST(Schedule, AnnualItemOnLeapDayStaysOnThe28th) {
    QDate date = d(2024, 2, 29);
    for (int i = 0; i < 4; ++i)
        date = Schedule::nextDate(QStringLiteral("Annually"), date);
    EXPECT_EQ(date, d(2028, 2, 28));
}

TEST(Schedule, NegativeMonthCounts) {
    // AddMonths works on day numbers, so the helper converts the date there and back.
    const auto addMonths = [](double n, const QDate& date) {
        return Schedule::fromDayNumber(Schedule::AddMonths(n, Schedule::toDayNumber(date)));
    };
    EXPECT_EQ(addMonths(-1, d(2024, 1, 15)), d(2023, 12, 15));
    // Thirteen months back crosses two year ends: twelve lead to January 2023, one more to
    // December 2022.
    EXPECT_EQ(addMonths(-13, d(2024, 1, 15)), d(2022, 12, 15));
    // The cut to a shorter month applies backwards as well: 30 April becomes 29 February.
    EXPECT_EQ(addMonths(-2, d(2024, 4, 30)), d(2024, 2, 29));
    EXPECT_EQ(addMonths(-11, d(2024, 12, 31)), d(2024, 1, 31));
    EXPECT_EQ(addMonths(-12, d(2024, 3, 31)), d(2023, 3, 31));
}

TEST(Schedule, DayNumbersAndFractionsCarryThrough) {
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
    EXPECT_EQ(Schedule::toDayNumber(d(1899, 12, 30)), 0.0);
    EXPECT_EQ(Schedule::toDayNumber(d(1900, 1, 1)), 2.0);
    const double jan31 = Schedule::toDayNumber(d(2023, 1, 31));
    // A time of day stays; a half month adds 15 days, a half year 182.625.
    EXPECT_DOUBLE_EQ(Schedule::AddMonths(1, jan31 + 0.25),
                     Schedule::toDayNumber(d(2023, 2, 28)) + 0.25);
    // The whole month is added first, from 31 January to 28 February, and then half of 30 days,
    // which gives 15 March.
    EXPECT_DOUBLE_EQ(Schedule::AddMonths(1.5, jan31), Schedule::toDayNumber(d(2023, 2, 28)) + 15);
    // A year counts as 365.25 days for the fraction, and half of that is 182.625.
    EXPECT_DOUBLE_EQ(Schedule::AddYears(0.5, jan31), jan31 + 182.625);
    // A quarter is three months, with the same cut at the month end: 31 January becomes 30 April.
    EXPECT_DOUBLE_EQ(Schedule::AddQuarters(1, jan31), Schedule::toDayNumber(d(2023, 4, 30)));
    EXPECT_DOUBLE_EQ(Schedule::AddWeeks(2, jan31 + 0.5), jan31 + 14.5);
}

// Comparing one joined string catches a change in the order, the spelling or the number of the
// kinds.
TEST(Schedule, RepeatKindsInDialogOrder) {
    EXPECT_EQ(Schedule::repeatKinds().join(u','),
              QStringLiteral("Once,Weekly,Biweekly,15 Days,28 Days,30 Days,Monthly,Bimonthly,"
                             "Quarterly,Annually,Disabled"));
    EXPECT_TRUE(Schedule::advances(QStringLiteral("Weekly")));
    // These are kinds for which nextDate returns the date it was given; "WEEKLY" is among them
    // because case counts.
    for (const char* still : {"Once", "Disabled", "", "WEEKLY"})
        EXPECT_FALSE(Schedule::advances(QString::fromLatin1(still))) << still;
}

TEST(Schedule, AdvanceNextDateWritesTheRow) {
    TestDatabase t;
    const QString user = t.addUser(QStringLiteral("alice"));
    // The row has no file and a made-up payee id; the advance needs neither.
    const auto add = [&](const QString& repeat, const QDate& next) {
        const QString id = NewRecordId();
        t.db()
            .prepare(QStringLiteral("INSERT INTO reoccur (ReoccurID, UserID, NextDate, \"Repeat\", "
                                    "PayeeID) VALUES (?1, ?2, ?3, ?4, 'p')"))
            .bind(1, id)
            .bind(2, user)
            .bind(3, next)
            .bind(4, repeat)
            .exec();
        return id;
    };
    // Reads the row again, so that the date returned and the date written are checked separately.
    const auto stored = [&](const QString& id) {
        Statement s =
            t.db().prepare(QStringLiteral("SELECT NextDate FROM reoccur WHERE ReoccurID = ?1"));
        s.bind(1, id);
        return s.step() ? s.date(0) : QDate();
    };
    // The second call starts from what the first one wrote: 31 January, 28 February, 28 March.
    const QString monthly = add(QStringLiteral("Monthly"), d(2023, 1, 31));
    EXPECT_EQ(Schedule::AdvanceNextDate(t.db(), monthly), d(2023, 2, 28));
    EXPECT_EQ(Schedule::AdvanceNextDate(t.db(), monthly), d(2023, 3, 28));
    EXPECT_EQ(stored(monthly), d(2023, 3, 28));

    // A kind that does not advance still returns a valid date, the unchanged one.
    const QString disabled = add(QStringLiteral("Disabled"), d(2023, 1, 31));
    EXPECT_EQ(Schedule::AdvanceNextDate(t.db(), disabled), d(2023, 1, 31));
    EXPECT_EQ(stored(disabled), d(2023, 1, 31));

    // An invalid date is returned only for the missing item here, which keeps it apart from a
    // disabled one.
    EXPECT_FALSE(Schedule::AdvanceNextDate(t.db(), QStringLiteral("missing")).isValid());
}

} // namespace
