/*
 * Checks the forecast of a file's balance and the balance history it starts from, against figures
 * worked out by hand. A test adds rows and recurring items, then run() takes the Actual total from
 * the history and passes it to the forecast as its start. The results are read as a list of
 * occurrences, as balances on given days, and as the first day below zero with the expenses that
 * led there.
 */
#include "ForecastFixture.h"

#include "forecast/BalanceHistory.h"
#include "forecast/Forecast.h"
#include "platform/RegionalText.h"

namespace {

// Fixed, because the expected dates below are counted from it.
const QDate kToday(2026, 1, 10);

class ForecastTest : public ForecastFixture {
protected:
    // Rows must be added before this call, since the start is loaded here. It is the Actual total,
    // which can differ from the running balance: a row whose pay type was deleted counts in the
    // latter alone.
    Forecast run(int days) {
        const Money start = BalanceHistory::load(t.db(), fileId).actualTotal();
        return Forecast::run(t.db(), userId, fileId, kToday, days, start);
    }
};

// The amount is signed, negative for an expense, and the balance is the one after that occurrence.
struct Line {
    const char* date;
    const char* payee;
    double amount;
    double balance;
};

} // namespace

TEST_F(ForecastTest, WeeklyExpenseAndMonthlyIncomeOverNinetyDays) {
    addRow({2026, 1, 5}, 50, true, QStringLiteral("Debit Card")); // Actual 200.00
    addItem(QStringLiteral("Grocer"), {2026, 1, 12}, QStringLiteral("Weekly"), 100, true);
    addItem(QStringLiteral("Employer"), {2026, 1, 15}, QStringLiteral("Monthly"), 1000, false);
    // Worked by hand: 90 days from 10 January end on 10 April.
    const Line expected[] = {
        {"2026-01-12", "Grocer", -100, 100},    {"2026-01-15", "Employer", 1000, 1100},
        {"2026-01-19", "Grocer", -100, 1000},   {"2026-01-26", "Grocer", -100, 900},
        {"2026-02-02", "Grocer", -100, 800},    {"2026-02-09", "Grocer", -100, 700},
        {"2026-02-15", "Employer", 1000, 1700}, {"2026-02-16", "Grocer", -100, 1600},
        {"2026-02-23", "Grocer", -100, 1500},   {"2026-03-02", "Grocer", -100, 1400},
        {"2026-03-09", "Grocer", -100, 1300},   {"2026-03-15", "Employer", 1000, 2300},
        {"2026-03-16", "Grocer", -100, 2200},   {"2026-03-23", "Grocer", -100, 2100},
        {"2026-03-30", "Grocer", -100, 2000},   {"2026-04-06", "Grocer", -100, 1900},
    };
    const Forecast f = run(90);
    EXPECT_EQ(f.start(), m(200));
    EXPECT_EQ(f.end(), QDate(2026, 4, 10));
    // Stops the test on a different count, because the loop below indexes both lists by position.
    ASSERT_EQ(f.occurrences().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Forecast::Occurrence& o = f.occurrences()[i];
        EXPECT_EQ(RegionalText::isoDate(o.date), QLatin1String(expected[i].date)) << i;
        EXPECT_EQ(o.payee, QLatin1String(expected[i].payee)) << i;
        EXPECT_EQ(o.amount, m(expected[i].amount)) << i;
        EXPECT_EQ(o.balance, m(expected[i].balance)) << i;
    }
    EXPECT_FALSE(f.firstBelowZero());
    EXPECT_TRUE(f.causes().empty());
    // Between two occurrences the last balance holds: 700 from 9 February until the income of the
    // 15th. Before the first occurrence it is the start.
    EXPECT_EQ(f.balanceOn({2026, 2, 14}), m(700));
    EXPECT_EQ(f.balanceOn(kToday), m(200));
}

TEST_F(ForecastTest, FirstDayBelowZeroAndTheExpensesThatCauseIt) {
    // Start 250.00. On the 12th the income comes before the expenses of the
    // same day, so the day ends at 250 + 100 - 120 - 60 = 170; the 19th ends
    // at 170 - 120 - 60 = -10.
    const QString rent =
        addItem(QStringLiteral("Rent"), {2026, 1, 12}, QStringLiteral("Weekly"), 120, true);
    const QString gym =
        addItem(QStringLiteral("Gym"), {2026, 1, 12}, QStringLiteral("Weekly"), 60, true);
    addItem(QStringLiteral("Refund"), {2026, 1, 12}, QStringLiteral("Once"), 100, false);
    // Neither a disabled item nor another file's item counts.
    addItem(QStringLiteral("Paused"), {2026, 1, 11}, QStringLiteral("Disabled"), 5000, true);
    // At 5000 on the 11th, either of these two items would move the first day below zero from the
    // 19th to the 11th.
    addItem(QStringLiteral("Savings"), {2026, 1, 11}, QStringLiteral("Weekly"), 5000, true,
            otherFileId);
    const Forecast f = run(30);
    EXPECT_EQ(f.occurrences().front().payee, QStringLiteral("Refund"));
    EXPECT_EQ(f.balanceOn({2026, 1, 12}), m(170));
    ASSERT_TRUE(f.firstBelowZero());
    EXPECT_EQ(*f.firstBelowZero(), QDate(2026, 1, 19));
    // The causes are grouped by item and run up to the first day below zero: Rent on the 12th and
    // 19th makes 2 x 120 = 240, Gym 2 x 60 = 120. Later payments within the 30 days are not
    // counted, and the Refund, an income, is not listed.
    ASSERT_EQ(f.causes().size(), 2u);
    EXPECT_EQ(f.causes()[0].reoccurId, rent);
    EXPECT_EQ(f.causes()[0].count, 2);
    EXPECT_EQ(f.causes()[0].total, m(240));
    EXPECT_EQ(f.causes()[1].reoccurId, gym);
    EXPECT_EQ(f.causes()[1].total, m(120));
    // "Once" gives one occurrence; the 30 days end on 9 February.
    int refunds = 0;
    for (const Forecast::Occurrence& o : f.occurrences())
        refunds += o.payee == QStringLiteral("Refund") ? 1 : 0;
    EXPECT_EQ(refunds, 1);
    EXPECT_EQ(f.occurrences().back().date, QDate(2026, 2, 9));
}

TEST_F(ForecastTest, StartBelowZeroAndWritesNothing) {
    addRow({2026, 1, 5}, 300, true, QStringLiteral("Check")); // Actual -50.00
    const QString item =
        addItem(QStringLiteral("Rent"), {2026, 1, 31}, QStringLiteral("Monthly"), 10, true);
    const qint64 dueRows = t.count(QStringLiteral("due"));
    const Forecast f = run(365);
    ASSERT_TRUE(f.firstBelowZero());
    // 250 - 300 = -50, so the balance is below zero before the first item is due. The day reported
    // is then today, with no causes.
    EXPECT_EQ(*f.firstBelowZero(), kToday);
    EXPECT_TRUE(f.causes().empty());
    // Month ends are clamped as the due scan clamps them: 31 Jan, 28 Feb, 28 Mar.
    ASSERT_GE(f.occurrences().size(), 3u);
    EXPECT_EQ(f.occurrences()[1].date, QDate(2026, 2, 28));
    EXPECT_EQ(f.occurrences()[2].date, QDate(2026, 3, 28));
    // Once clamped to the 28th, the item stays on that day: 31 January, then the 28th of February
    // to December, makes 12. The next, 28 January 2027, lies past the end on 10 January 2027.
    EXPECT_EQ(f.occurrences().size(), 12u);
    EXPECT_EQ(t.count(QStringLiteral("due")), dueRows);
    // The forecast steps through the dates in memory, so the stored NextDate must still be the
    // first one.
    Statement s =
        t.db().prepare(QStringLiteral("SELECT NextDate FROM reoccur WHERE ReoccurID = ?1"));
    s.bind(1, item);
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.date(0), QDate(2026, 1, 31));
}

TEST_F(ForecastTest, BalanceHistoryFollowsTheRunningBalanceAndTheBank) {
    // Begin 250.00.
    addRow({2024, 1, 1}, 50, false, QStringLiteral("Debit Card"), {2024, 1, 3});
    addRow({2024, 1, 2}, 30, true, QStringLiteral("Void"), {2024, 1, 3});
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    addRow({2024, 1, 2}, 20, true, QStringLiteral("Gone"), {2024, 1, 4});
    // The pay type has to exist while the row is added; deleting it afterwards leaves a row
    // without a valid pay type.
    t.db().prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, gone).exec();
    addRow({2024, 1, 5}, 10, true, QStringLiteral("Check"));

    const BalanceHistory h = BalanceHistory::load(t.db(), fileId);
    // The running balance counts the expense whose pay type is gone; the
    // Actual and Bank totals do not.
    EXPECT_EQ(h.actualTotal(), m(290));
    EXPECT_EQ(h.firstDate(), QDate(2024, 1, 1));
    struct Case {
        QDate date;
        double balance;
        double bank;
    };
    // Balance moves on the transaction date, Bank on the cleared date. The 50 income counts in
    // Balance from 1 January and in Bank from the 3rd. The void row changes neither; the row
    // without a pay type takes 20 from Balance on the 2nd but leaves Bank at 300 when it clears on
    // the 4th.
    const Case cases[] = {{{2023, 12, 31}, 250, 250}, {{2024, 1, 1}, 300, 250},
                          {{2024, 1, 2}, 280, 250},   {{2024, 1, 3}, 280, 300},
                          {{2024, 1, 4}, 280, 300},   {{2024, 1, 5}, 270, 300},
                          {{2025, 1, 1}, 270, 300}};
    for (const Case& c : cases) {
        EXPECT_EQ(h.balanceOn(c.date), m(c.balance)) << c.date.toString().toStdString();
        EXPECT_EQ(h.bankOn(c.date), m(c.bank)) << c.date.toString().toStdString();
    }
    // The points cover both ends of the range and the transaction and cleared dates between them.
    // The 4th is there although neither balance changes that day, and the 31st carries the last
    // values to the end of the range.
    const auto points = h.between({2024, 1, 2}, {2024, 1, 31});
    std::vector<QDate> dates;
    for (const auto& p : points)
        dates.push_back(p.date);
    EXPECT_EQ(dates, (std::vector<QDate>{
                         {2024, 1, 2}, {2024, 1, 3}, {2024, 1, 4}, {2024, 1, 5}, {2024, 1, 31}}));
    EXPECT_EQ(points.front().balance, m(280));
    EXPECT_EQ(points.back().bank, m(300));
}
