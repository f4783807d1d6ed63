/*
 * Checks how recurring items turn into due rows. A test adds items through the shared fixture,
 * runs a scan with a chosen "today", and then looks at the rows made and at each item's next date,
 * which the scan moves forward. The two belong together: an item whose date has moved does not
 * produce the same row again. Later tests cover items that are skipped, failures halfway through
 * and the answer that decides whether the due window opens.
 */
#include "RecurringFixture.h"

#include "engine/EngineError.h"
#include "recurring/DueScan.h"

namespace {

QDate june(int day) {
    return QDate(2024, 6, day);
}

class DueScanTest : public RecurringFixture {
protected:
    DueScan scan{db()};
    std::vector<DueRecord> run(const QDate& today) { return scan.run(userId, fileId, today); }
};

TEST_F(DueScanTest, DaysBeforeDecidesWhenTheRowIsMadeNotItsDate) {
    const QString early = addItem({.next = june(10), .daysBefore = 3});
    // June 6 plus 3 days is June 9, short of June 10; one day later the limit is reached.
    EXPECT_TRUE(run(june(6)).empty());
    const auto made = run(june(7));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].dueDate, june(10));
    // The row keeps the due date of June 10, and the next date counts from that, not from the day
    // of the scan.
    EXPECT_EQ(nextDate(early), QDate(2024, 7, 10));

    const QString onTheDay = addItem({.next = june(20)});
    EXPECT_TRUE(run(june(19)).empty());
    // The first item now waits for July 10, so this single row comes from the second one.
    ASSERT_EQ(run(june(20)).size(), 1u);
    EXPECT_EQ(dueDates(), (QList<QDate>{june(10), june(20)}));
    EXPECT_EQ(nextDate(onTheDay), QDate(2024, 7, 20));
}

TEST_F(DueScanTest, DueRowCopiesTheItem) {
    // The raw amount is 12.3456 at four decimals, so a copy rounded to cents would be noticed.
    addItem({.next = june(10),
             .payType = QStringLiteral("Check"),
             .amount = Money::fromRaw(123456),
             .expense = true,
             .cleared = true});
    run(june(10));
    Statement s = db().prepare(QStringLiteral(
        "SELECT UserID, FileID, PayTypeID, PayeeID, MemoID, Amount, Expense, Cleared, Reviewed, "
        "length(DueID) FROM due"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), userId);
    EXPECT_EQ(s.text(1), fileId);
    EXPECT_EQ(s.text(2), t.payTypeId(QStringLiteral("Check")));
    EXPECT_EQ(s.text(3), payeeId);
    EXPECT_TRUE(s.isNull(4));
    EXPECT_EQ(moneyAt(s, 5), Money::fromRaw(123456));
    EXPECT_TRUE(s.boolean(6));
    EXPECT_TRUE(s.boolean(7));
    // Whatever the item says, a new row starts as not reviewed.
    EXPECT_FALSE(s.boolean(8));
    EXPECT_EQ(s.integer(9), 8);
}

TEST_F(DueScanTest, MissedPeriodsAreCaughtUpInOneScan) {
    const QString weekly = addItem({.next = june(3), .repeat = QStringLiteral("Weekly")});
    const auto made = run(june(20));
    ASSERT_EQ(made.size(), 3u);
    // From June 3 in steps of a week, 17 is the last date not after June 20. The item is left at
    // 24, so the second scan finds nothing.
    EXPECT_EQ(dueDates(), (QList<QDate>{june(3), june(10), june(17)}));
    EXPECT_EQ(nextDate(weekly), june(24));
    EXPECT_TRUE(run(june(20)).empty());
}

TEST_F(DueScanTest, DaysBeforeCountsOnlyForTheFirstOccurrenceOfAScan) {
    // Each scan makes the next occurrence that lies within 20 days, one at a
    // time, until the next date is more than 20 days ahead.
    const QString weekly =
        addItem({.next = june(2), .repeat = QStringLiteral("Weekly"), .daysBefore = 20});
    QList<size_t> perScan;
    for (int i = 0; i < 5; ++i)
        perScan << run(june(1)).size();
    // On June 1 the limit is June 21. The first scan makes June 2; the following date, June 9, is
    // after today and ends that item's turn, although it is within 20 days. June 16 comes with the
    // third scan, and June 23 is beyond the limit.
    EXPECT_EQ(perScan, (QList<size_t>{1, 1, 1, 0, 0}));
    EXPECT_EQ(dueDates(), (QList<QDate>{june(2), june(9), june(16)}));
    EXPECT_EQ(nextDate(weekly), june(23));
}

TEST_F(DueScanTest, OnceItemIsDeletedAfterItsRowAndTheScanGoesOn) {
    const QString once = addItem({.next = june(5), .repeat = QStringLiteral("Once")});
    const QString monthly = addItem({.next = june(5)});
    // One row each: the item for a single use has no further date, and the monthly one moves to
    // July 5, past June 30.
    EXPECT_EQ(run(june(30)).size(), 2u);
    EXPECT_FALSE(exists(once));
    EXPECT_EQ(nextDate(monthly), QDate(2024, 7, 5));
    EXPECT_EQ(dueDates(), (QList<QDate>{june(5), june(5)}));
}

TEST_F(DueScanTest, OnlyTheOpenFilesItemsOfTheUserAreScanned) {
    const QString other = addItem({.next = june(1), .file = otherFileId});
    const QString bob = t.addUser(QStringLiteral("bob"));
    const QString bobs = addItem({.next = june(1), .user = bob});
    EXPECT_TRUE(run(june(30)).empty());
    EXPECT_EQ(nextDate(other), june(1));
    EXPECT_EQ(nextDate(bobs), june(1));
    EXPECT_TRUE(dueDates(otherFileId).isEmpty());

    // Opening the other file scans its item.
    EXPECT_EQ(scan.run(userId, otherFileId, june(30)).size(), 1u);
    EXPECT_EQ(nextDate(other), QDate(2024, 7, 1));
}

TEST_F(DueScanTest, ItemsThatCannotAdvanceMakeNoRows) {
    const QString disabled = addItem({.next = june(1), .repeat = QStringLiteral("Disabled")});
    // Repeat names are matched with their letter case, so this one is not taken as monthly.
    const QString lower = addItem({.next = june(1), .repeat = QStringLiteral("monthly")});
    const QString empty = addItem({.next = june(1), .repeat = QString()});
    // Scans repeatedly because an item that yields a row without moving its date would yield it
    // again each time.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(run(june(30)).empty());
    EXPECT_EQ(t.count(QStringLiteral("due")), 0);
    for (const QString& id : {disabled, lower, empty})
        EXPECT_EQ(nextDate(id), june(1));
}

TEST_F(DueScanTest, AnItemsRowsAndItsNewDateAreWrittenTogether) {
    const QString first = addItem({.next = june(3), .repeat = QStringLiteral("Weekly")});
    const QString failing = addItem({.next = june(3), .repeat = QStringLiteral("Weekly")});
    // The second occurrence of the second item cannot be written.
    db().exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON due "
                             "WHEN (SELECT COUNT(*) FROM due) = 4 "
                             "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    // The first item brings the count to 3 and the second item's first row to 4, so its next
    // insert fails. That fourth row must be undone, while the first item's work is already kept.
    EXPECT_THROW(run(june(20)), EngineError);
    // The first item keeps its three rows; the second has none and its date
    // is where it was, so the next scan makes each of its occurrences once.
    EXPECT_EQ(t.count(QStringLiteral("due")), 3);
    EXPECT_EQ(nextDate(first), june(24));
    EXPECT_EQ(nextDate(failing), june(3));

    db().exec(QStringLiteral("DROP TRIGGER fail"));
    // The first item stands at June 24 and adds nothing; the three new rows belong to the item
    // that failed before.
    EXPECT_EQ(run(june(20)).size(), 3u);
    EXPECT_EQ(t.count(QStringLiteral("due")), 6);
    EXPECT_EQ(nextDate(failing), june(24));
}

TEST_F(DueScanTest, TickDropsErrorsAndTellsWhetherTheWindowOpens) {
    EXPECT_FALSE(scan.tick(userId, fileId, june(1)));
    addItem({.next = june(1)});
    db().exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON due "
                             "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    // tick() turns the engine error into false, where run() lets it through.
    EXPECT_FALSE(scan.tick(userId, fileId, june(1)));
    db().exec(QStringLiteral("DROP TRIGGER fail"));
    // The failed attempt did not move the item's date, so the same day still produces the row.
    EXPECT_TRUE(scan.tick(userId, fileId, june(1)));
    // Unreviewed rows of another file do not open this file's window.
    EXPECT_FALSE(scan.tick(userId, otherFileId, june(1)));
    db().exec(QStringLiteral("UPDATE due SET Reviewed = 1"));
    // The item has moved on to July 1 and its row is reviewed, so nothing calls for the window.
    EXPECT_FALSE(scan.tick(userId, fileId, june(1)));
}

} // namespace
