/*
 * Checks what the due window does apart from its display: listing, sorting, posting to the
 * register, marking as reviewed and deleting. Rows come about as in use, with items added and then
 * scanned; the list loads them and the selected entries go to the posting object. Posting writes
 * register rows and reports which due rows succeeded, but marking them as reviewed is a separate
 * call. The list reads from the database on each load, so tests load again to see a change.
 */
#include "RecurringFixture.h"

#include "recurring/DueList.h"
#include "recurring/DuePosting.h"
#include "recurring/DueScan.h"

namespace {

QDate june(int day) {
    return QDate(2024, 6, day);
}

class DueWindowLogicTest : public RecurringFixture {
protected:
    DueList list{db(), userId, fileId};
    DuePosting posting{db(), fileId};

    // Due rows made by a scan on the given day from the given items.
    void scanOn(const QDate& today) { DueScan(db()).run(userId, fileId, today); }

    // A register row as read back after posting. checkNo is empty for a row without a number, and
    // cleared is invalid for a row not cleared.
    struct Posted {
        QDate date;
        std::optional<qint64> checkNo;
        QDate cleared;
        bool tag;
        bool print;
        Money amount;
    };
    // Matches the file as well as the ID, so a row posted to the wrong file counts as not found.
    Posted posted(const QString& registerId) const {
        Statement s = db().prepare(
            QStringLiteral("SELECT TransDate, CheckNo, ClearDate, Tag, Print, Amount FROM register "
                           "WHERE RegisterID = ?1 AND FileID = ?2"));
        s.bind(1, registerId).bind(2, fileId);
        EXPECT_TRUE(s.step()) << registerId.toStdString();
        return {s.date(0), s.optInteger(1), s.date(2), s.boolean(3), s.boolean(4), moneyAt(s, 5)};
    }
};

TEST_F(DueWindowLogicTest, ListShowsTheFilesRowsWithTheirTexts) {
    addItem({.next = june(12), .payType = QStringLiteral("Check")});
    // Added second but due earlier, so the list must sort by date and not by order of entry. It
    // also has no pay type, which must not drop it from the list.
    addItem({.next = june(5), .payType = QString()});
    addItem({.next = june(1), .file = otherFileId});
    scanOn(june(30));
    // Makes a row for the other file too; without it, the count of two below would not prove that
    // the list keeps to its own file.
    DueScan(db()).run(userId, otherFileId, june(30));
    const auto rows = list.load();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].dueDate, june(5));
    EXPECT_EQ(rows[0].payType, QString());
    EXPECT_EQ(rows[1].payType, QStringLiteral("Check"));
    EXPECT_EQ(rows[1].payee, QStringLiteral("Landlord"));
    EXPECT_EQ(rows[1].fileName, QStringLiteral("Checking"));
    EXPECT_EQ(list.load(true).size(), 0u);
    EXPECT_EQ(list.load(false).size(), 2u);
}

TEST_F(DueWindowLogicTest, TitleClicksToggleTheSortAndItsMarks) {
    addItem({.next = june(1), .amount = Money::fromUnits(30)});
    addItem({.next = june(2), .amount = Money::fromUnits(10)});
    addItem({.next = june(3), .amount = Money::fromUnits(20)});
    scanOn(june(3));
    // Loads afresh on each call, so the result follows the sort set by then. Dividing by the scale
    // loses nothing here because the amounts are whole units.
    const auto amounts = [&] {
        QList<qint64> a;
        for (const DueEntry& e : list.load())
            a << e.amount.raw() / Money::Scale;
        return a;
    };
    using Mark = SortedQuery::Mark;
    const QString amount = QStringLiteral("Amount");
    const QString date = QStringLiteral("DueDate");
    EXPECT_EQ(list.query().mark(date), Mark::None); // plain "ORDER BY Due.DueDate"
    // In date order the amounts are unsorted, so each order below can be told from the others.
    EXPECT_EQ(amounts(), (QList<qint64>{30, 10, 20}));

    ASSERT_TRUE(list.query().titleClick(amount));
    EXPECT_EQ(list.query().lines().last(), QStringLiteral("ORDER BY Due.Amount ASC"));
    EXPECT_EQ(list.query().mark(amount), Mark::Ascending);
    EXPECT_EQ(amounts(), (QList<qint64>{10, 20, 30}));

    list.query().titleClick(amount);
    EXPECT_EQ(list.query().mark(amount), Mark::Descending);
    EXPECT_EQ(amounts(), (QList<qint64>{30, 20, 10}));

    // A third click goes back to ascending; there is no step that returns to the unmarked order.
    list.query().titleClick(amount);
    EXPECT_EQ(list.query().mark(amount), Mark::Ascending);

    list.query().titleClick(date);
    EXPECT_EQ(list.query().mark(date), Mark::Ascending);
    EXPECT_EQ(list.query().mark(amount), Mark::None);
    // Still the same length after several clicks: the sort line is replaced, not appended.
    EXPECT_EQ(list.query().lines().size(), 10);
    for (const QString& field : DueList::columnFields()) {
        ASSERT_TRUE(list.query().titleClick(field)) << field.toStdString();
        // Loading runs the SQL, so a column field that the query cannot sort by would throw here.
        EXPECT_NO_THROW(list.load()) << field.toStdString();
    }
}

TEST_F(DueWindowLogicTest, PostingGivesChecksConsecutiveNumbersAndTagsTheRows) {
    TestDatabase::Row check;
    check.payType = QStringLiteral("Check");
    // The highest number in use, so posting goes on from 101.
    check.checkNo = 100;
    t.addRow(fileId, check);
    addItem({.next = june(1), .payType = QStringLiteral("Check")});
    addItem({.next = june(2), .payType = QStringLiteral("Debit Card")});
    addItem({.next = june(3), .payType = QStringLiteral("Check")});
    addItem({.next = june(4), .payType = QStringLiteral("Void")});
    scanOn(june(4));
    const auto rows = list.load();
    const auto result = posting.post(rows, june(4));
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.registerIds.size(), 4);
    QList<std::optional<qint64>> numbers;
    for (const QString& id : result.registerIds) {
        const Posted p = posted(id);
        numbers << p.checkNo;
        EXPECT_TRUE(p.tag);
        EXPECT_FALSE(p.print);
    }
    // The debit card row takes no number and leaves no gap, while the void row uses one up like a
    // check: 101, none, 102, 103.
    EXPECT_EQ(numbers, (QList<std::optional<qint64>>{101, std::nullopt, 102, 103}));
    EXPECT_EQ(posted(result.lastRegisterId()).date, june(4));
    // The due rows stay as they were.
    EXPECT_EQ(list.load(false).size(), 4u);
}

TEST_F(DueWindowLogicTest, ClearedItemIsClearedOnTheDayOfPosting) {
    addItem({.next = june(1), .cleared = true});
    addItem({.next = june(2)});
    scanOn(june(2));
    const auto result = posting.post(list.load(), june(12));
    ASSERT_EQ(result.registerIds.size(), 2);
    // The transaction keeps its due date of June 1; the posting day, June 12, goes into the clear
    // date alone.
    EXPECT_EQ(posted(result.registerIds[0]).date, june(1));
    EXPECT_EQ(posted(result.registerIds[0]).cleared, june(12));
    EXPECT_FALSE(posted(result.registerIds[1]).cleared.isValid());
}

TEST_F(DueWindowLogicTest, PostingFollowsTheSelectionOrderAndKeepsRowsBeforeAnError) {
    addItem({.next = june(1), .payType = QStringLiteral("Check"), .amount = Money::fromUnits(1)});
    addItem({.next = june(2), .payType = QStringLiteral("Check"), .amount = Money::fromUnits(2)});
    addItem({.next = june(3), .payType = QStringLiteral("Check"), .amount = Money::fromUnits(3)});
    scanOn(june(3));
    auto rows = list.load();
    // Posts in the order 3, 2, 1, which differs from the date order of the list.
    std::swap(rows[0], rows[2]);
    // 10000 is the raw value of one unit, so the row that fails is the last of the three.
    db().exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON register "
                             "WHEN NEW.Amount = 10000 "
                             "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const auto result = posting.post(rows, june(3));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, QStringLiteral("disk trouble"));
    ASSERT_EQ(result.registerIds.size(), 2);
    EXPECT_EQ(posted(result.registerIds[0]).amount, Money::fromUnits(3));
    // With no check in the register yet, numbering starts at 1 and follows the posting order.
    EXPECT_EQ(posted(result.registerIds[0]).checkNo, 1);
    EXPECT_EQ(posted(result.registerIds[1]).checkNo, 2);
    // The rows posted before the error stay; unlike finishing a reconciliation, posting is not all
    // or nothing.
    EXPECT_EQ(t.count(QStringLiteral("register")), 2);
    // Names just the due rows that reached the register, so a caller can mark those and leave the
    // failed one to be posted again.
    EXPECT_EQ(result.postedDueIds, (QStringList{rows[0].dueId, rows[1].dueId}));
}

TEST_F(DueWindowLogicTest, MarkingReviewedMovesRowsToTheReviewedList) {
    addItem({.next = june(1)});
    addItem({.next = june(2)});
    scanOn(june(2));
    const auto rows = list.load(false);
    posting.markReviewed({rows[0].dueId});
    EXPECT_EQ(list.load(false).size(), 1u);
    // One reviewed row is not enough: the answer stays true until the last one is marked.
    EXPECT_TRUE(DueScan(db()).hasUnreviewed(userId, fileId));
    posting.markReviewed({rows[1].dueId});
    EXPECT_EQ(list.load(true).size(), 2u);
    EXPECT_FALSE(DueScan(db()).hasUnreviewed(userId, fileId));
}

TEST_F(DueWindowLogicTest, DeleteAsksOnlyWhenRowsAreSelected) {
    addItem({.next = june(1)});
    addItem({.next = june(2)});
    scanOn(june(2));
    const auto rows = list.load();
    // An empty selection is refused before any question is asked.
    EXPECT_FALSE(list.remove({}, prompts));
    EXPECT_TRUE(prompts.shown.isEmpty());

    prompts.answers = {Prompts::Button::No};
    EXPECT_FALSE(list.remove({rows[0].dueId}, prompts));
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("Delete selected due items?")});
    // Answering No deletes nothing and returns false, the same result as for an empty selection.
    EXPECT_EQ(list.load().size(), 2u);

    prompts.answers = {Prompts::Button::Yes};
    EXPECT_TRUE(list.remove({rows[0].dueId, rows[1].dueId}, prompts));
    EXPECT_TRUE(list.load().empty());
}

} // namespace
