/*
 * Runs the register's delete, copy, clear, tag and move commands against a test database. The
 * commands that write take the database and the open view, change the stored rows and leave the
 * view up to date, so the tests compare stored cells with the view's rows, totals and footers. A
 * test usually adds its rows, then refreshes, sorts or filters the view, and only then runs a
 * command, because the view's file and order decide what a command may touch. The captions and the
 * move check at the end need no stored rows.
 */
#include "RegisterFixture.h"

#include "app/RegisterCommands.h"
#include "app/RegisterFilter.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

#include <chrono>
#include <future>
#include <thread>

using namespace RegisterCommands;

namespace {

class RegisterCommandsTest : public RegisterFixture {};

// Handed to the commands as today's date, so the expected dates don't depend on the day the tests
// run.
const QDate kToday(2024, 6, 15);

} // namespace

// The file begins with 100, so one cleared expense of 30 gives a bank total of 70. After the
// delete there is no row left to take a balance from, and all three footers must still show 100
// rather than zero or nothing.
TEST_F(RegisterCommandsTest, DeletingTheOnlyTransactionLeavesTheBeginningBalanceEverywhere) {
    const QString only = add({.amount = 30, .cleared = QDate(2024, 1, 2)});
    view.RefreshRegister();
    ASSERT_EQ(view.footerText(2), QStringLiteral("Bank $70.00"));

    deleteTransaction(t.db(), view, only);
    EXPECT_TRUE(view.rows().empty());
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
    for (int section = 0; section < 3; ++section)
        EXPECT_TRUE(view.footerText(section).endsWith(QStringLiteral(" $100.00")))
            << view.footerText(section).toStdString();
}

// A copy takes today's date and a new identifier and carries over the other columns, the clear
// date and tag included. Only the copied check gets a new check number; the void and the transfer
// keep the one they have.
TEST_F(RegisterCommandsTest, CopyDatesTodayAndNumbersOnlyChecks) {
    add({.day = 1, .amount = 5, .checkNo = 105});
    const QString check =
        add({.day = 2, .amount = 30, .checkNo = 101, .cleared = QDate(2024, 1, 9), .tag = true});
    const QString voided =
        add({.day = 3, .amount = 8, .payType = QStringLiteral("Void"), .checkNo = 7});
    const QString income = add({.day = 4,
                                .amount = 50,
                                .expense = false,
                                .payType = QStringLiteral("Transfer"),
                                .checkNo = 3});
    view.RefreshRegister();

    struct Case {
        QString source;
        QString checkNo;
    };
    // The next check number is one more than the file's highest, counting copies.
    const Case cases[] = {{check, QStringLiteral("106")},
                          {voided, QStringLiteral("7")},
                          {income, QStringLiteral("3")},
                          {check, QStringLiteral("107")}};
    // The copies build on each other. The highest number in the file is 105, so the first copy of
    // the check gets 106, and that copy then raises the second one to 107.
    for (const Case& c : cases) {
        const QString copy = copyTransaction(t.db(), view, c.source, kToday);
        ASSERT_FALSE(copy.isEmpty());
        ASSERT_NE(copy, c.source);
        EXPECT_EQ(cell(copy, QStringLiteral("CheckNo")), c.checkNo);
        EXPECT_EQ(cell(copy, QStringLiteral("TransDate")), QStringLiteral("2024-06-15"));
        for (const char* column : {"FileID", "ClearDate", "PayTypeID", "PayeeID", "MemoID",
                                   "Expense", "Amount", "Tag", "Print"})
            EXPECT_EQ(cell(copy, QString::fromLatin1(column)),
                      cell(c.source, QString::fromLatin1(column)))
                << column;
        EXPECT_GE(view.indexOf(copy), 0); // refreshed, so the window can select it
    }
    // Numbering the copy must not renumber its source.
    EXPECT_EQ(cell(check, QStringLiteral("CheckNo")), QStringLiteral("101"));
    // The sources give 100 - 5 - 30 + 50 = 115 and the copies add - 30 + 50 - 30, which makes 105.
    // The void row of 8 and its copy count for nothing.
    EXPECT_EQ(view.actualTotal(), m(100 - 5 - 30 + 50 - 30 + 50 - 30));
}

// Another connection (the automatic backup's) holding the write lock for a
// moment makes the copy wait for it, not fail with "database is locked".
TEST_F(RegisterCommandsTest, CopyWaitsForAnotherConnectionsWriteLock) {
    const QString source = add({.amount = 30, .payType = QStringLiteral("Transfer")});
    view.RefreshRegister();
    std::promise<void> locked;
    // The lock is held on a second thread because the copy blocks this one until the lock is
    // released.
    std::thread other([&] {
        const std::unique_ptr<Database> db =
            Database::open(t.dir(), QString::fromLatin1(TestDatabase::Password), false);
        // BEGIN IMMEDIATE takes SQLite's write lock at once. A plain BEGIN takes it only at the
        // first write, so the copy would have nothing to wait for.
        db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        // Signalled only once the lock is held, so the copy can't get in ahead of it.
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        db->exec(QStringLiteral("COMMIT"));
    });
    locked.get_future().wait();
    QString copy;
    // A throw is recorded here and doesn't leave the test, so join() is still reached. Destroying
    // a thread that was not joined would end the whole test program.
    EXPECT_NO_THROW(copy = copyTransaction(t.db(), view, source, kToday));
    other.join();
    EXPECT_GE(view.indexOf(copy), 0);
    // The source and exactly one copy: the wait must not insert the row twice.
    EXPECT_EQ(t.count(QStringLiteral("register")), 2);
}

// The bank total counts cleared rows only. From 100 it goes to 70 when the expense of 30 is
// cleared, to 120 with the income of 50, and to 150 once the expense is uncleared again. The
// actual total counts both rows all along and stays at 120.
TEST_F(RegisterCommandsTest, ClearTogglesTheDateAndMovesOnlyTheBankTotal) {
    const QString expense = add({.amount = 30});
    const QString income =
        add({.day = 2, .amount = 50, .expense = false, .payType = QStringLiteral("Transfer")});
    view.RefreshRegister();
    const Money actual = view.actualTotal();

    toggleCleared(t.db(), view, expense, kToday);
    EXPECT_EQ(cell(expense, QStringLiteral("ClearDate")), QStringLiteral("2024-06-15"));
    EXPECT_EQ(view.bankTotal(), m(70));
    EXPECT_EQ(view.footerText(2), QStringLiteral("Bank $70.00"));
    toggleCleared(t.db(), view, income, kToday);
    EXPECT_EQ(view.bankTotal(), m(120));
    EXPECT_EQ(view.rows()[1].clearDate, kToday); // the view was re-opened

    toggleCleared(t.db(), view, expense, kToday);
    EXPECT_EQ(cell(expense, QStringLiteral("ClearDate")), QStringLiteral("<null>"));
    EXPECT_EQ(view.bankTotal(), m(150));
    EXPECT_EQ(view.actualTotal(), actual);

    // Only rows of the view's file are touched.
    const QString savings = t.addFile(user, QStringLiteral("Savings"));
    // The view is on the first file, so passing this row's identifier must change nothing, even
    // though the row exists.
    const QString other = add({.amount = 1}, savings);
    toggleCleared(t.db(), view, other, kToday);
    EXPECT_EQ(cell(other, QStringLiteral("ClearDate")), QStringLiteral("<null>"));
}

TEST_F(RegisterCommandsTest, TagTogglesAndANullTagBecomesFalse) {
    // Older tables allowed a missing tag.
    const TableVersion version = t.db().tableVersion(QStringLiteral("register"));
    // Tag has no NOT NULL in this table, so the null set below can be stored.
    t.db().restructure(QStringLiteral("register"), QStringLiteral(R"(CREATE TABLE "register" (
  RegisterID VARCHAR(8) NOT NULL PRIMARY KEY, FileID VARCHAR(8), TransDate DATE,
  CheckNo INTEGER, ClearDate DATE, PayTypeID VARCHAR(8), PayeeID VARCHAR(8), MemoID VARCHAR(8),
  Expense BOOLEAN NOT NULL DEFAULT 0, Amount MONEY NOT NULL DEFAULT 0, Tag BOOLEAN,
  Print BOOLEAN NOT NULL DEFAULT 0))"),
                       version);
    const QString plain = add({.amount = 1});
    const QString unknown = add({.day = 2, .amount = 2});
    t.db().exec(u"UPDATE register SET Tag = NULL WHERE RegisterID = '" + unknown + u"'");
    view.RefreshRegister();
    const Money actual = view.actualTotal();

    toggleTag(t.db(), view, plain);
    EXPECT_EQ(cell(plain, QStringLiteral("Tag")), QStringLiteral("1"));
    EXPECT_TRUE(view.rows()[0].tag);
    toggleTag(t.db(), view, plain);
    EXPECT_EQ(cell(plain, QStringLiteral("Tag")), QStringLiteral("0"));
    // Null becomes 0, not 1. In SQL the negation of null is null again, so plainly inverting the
    // column would leave the tag missing.
    toggleTag(t.db(), view, unknown);
    EXPECT_EQ(cell(unknown, QStringLiteral("Tag")), QStringLiteral("0"));
    EXPECT_EQ(view.actualTotal(), actual);
}

TEST_F(RegisterCommandsTest, TagAllAndUntagAllReachRowsTheFilterHides) {
    const QString shown = add({.payee = QStringLiteral("Grocer")});
    const QString hidden = add({.day = 2, .payee = QStringLiteral("Bakery")});
    const QString savings = t.addFile(user, QStringLiteral("Savings"));
    // Tagged from the start and in another file, so an untag that reached beyond the view's file
    // would show up as 0 here.
    const QString elsewhere = add({.payee = QStringLiteral("Grocer"), .tag = true}, savings);
    RegisterFilter::Entries entries;
    entries.criteria.append({RegisterFilter::Field::Payee, QStringLiteral("Gro"), {}, {}});
    RegisterFilter::apply(t.db(), view, RegisterFilter::build(entries, {}).conditions, {});
    ASSERT_EQ(ids(), QStringList{shown});

    setAllTags(t.db(), view, true);
    EXPECT_EQ(cell(hidden, QStringLiteral("Tag")), QStringLiteral("1"));
    EXPECT_TRUE(view.rows()[0].tag);
    setAllTags(t.db(), view, false);
    EXPECT_EQ(cell(shown, QStringLiteral("Tag")), QStringLiteral("0"));
    EXPECT_EQ(cell(hidden, QStringLiteral("Tag")), QStringLiteral("0"));
    EXPECT_EQ(cell(elsewhere, QStringLiteral("Tag")), QStringLiteral("1"));
    EXPECT_EQ(ids(), QStringList{shown}); // the filter stays
}

// Entry order is the order of the identifiers, so a move exchanges the identifiers of two
// neighbours and leaves the rest of each row alone. The days 9, 1 and 5 differ from the entry
// order, so sorting by date would not give the expected result.
TEST_F(RegisterCommandsTest, MoveSwapsExactlyTwoIdentifiersInEntryOrder) {
    const QString a = add({.day = 9, .payee = QStringLiteral("First")});
    const QString b = add({.day = 1, .payee = QStringLiteral("Second")});
    const QString c = add({.day = 5, .payee = QStringLiteral("Third")});
    view.RefreshRegister();
    view.ApplySortOrder(QStringLiteral("Register.RegisterID= ASC"));
    ASSERT_EQ(ids(), (QStringList{a, b, c}));
    // Each string starts with the identifier's 8 characters, so mid(8) below is the rest of the
    // row.
    const QStringList before = table();

    // Second was stored under b and now has a. A caller must go on with the returned identifier,
    // since b now names the neighbour.
    const QString moved = move(t.db(), view, b, Direction::Up);
    EXPECT_EQ(moved, a); // the moved transaction now has the first identifier
    EXPECT_EQ(payees(), (QStringList{QStringLiteral("Second"), QStringLiteral("First"),
                                     QStringLiteral("Third")}));
    EXPECT_EQ(view.indexOf(moved), 0);
    const QStringList after = table();
    ASSERT_EQ(after.size(), 3);
    // Same rows with the first two identifiers exchanged.
    EXPECT_EQ(after, (QStringList{a + before[1].mid(8), b + before[0].mid(8), before[2]}));

    // At either end nothing changes.
    EXPECT_TRUE(move(t.db(), view, a, Direction::Up).isEmpty());
    EXPECT_TRUE(move(t.db(), view, c, Direction::Down).isEmpty());
    EXPECT_EQ(table(), after);

    // After the first move b names First, in the middle. Moving it down trades places with Third
    // and gives it c.
    EXPECT_EQ(move(t.db(), view, b, Direction::Down), c);
    EXPECT_EQ(payees(), (QStringList{QStringLiteral("Second"), QStringLiteral("Third"),
                                     QStringLiteral("First")}));
}

// The trigger refuses a row that becomes b unless it was a just before. A swap through a temporary
// identifier therefore gets as far as its last step, temporary to b, and must then undo the
// earlier ones, keep the view open and leave no transaction behind.
TEST_F(RegisterCommandsTest, AFailedMoveLeavesBothRowsAsTheyWere) {
    const QString a = add({.payee = QStringLiteral("First")});
    const QString b = add({.payee = QStringLiteral("Second")});
    view.ApplySortOrder(QStringLiteral("Register.RegisterID= ASC"));
    const QStringList before = table();
    // The last of the three renames fails.
    t.db().exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON register WHEN NEW.RegisterID "
                       "= '%1' AND OLD.RegisterID <> '%2' BEGIN SELECT RAISE(ABORT, "
                       "'refused'); END")
            .arg(b, a));
    EXPECT_THROW(move(t.db(), view, a, Direction::Down), EngineError);
    EXPECT_EQ(table(), before);
    EXPECT_TRUE(view.isOpen());
    EXPECT_EQ(ids(), (QStringList{a, b}));
    EXPECT_FALSE(t.db().inTransaction());
}

TEST_F(RegisterCommandsTest, CaptionsAndMoveItemsFollowTheSelection) {
    // A new row has no clear date and no tag, so both captions offer to set them.
    RegisterRow row;
    EXPECT_EQ(clearedCaption(&row), QStringLiteral("Set Transaction Cleared"));
    EXPECT_EQ(tagCaption(&row), QStringLiteral("Tag Transaction"));
    row.clearDate = kToday;
    row.tag = true;
    EXPECT_EQ(clearedCaption(&row), QStringLiteral("Set Transaction Uncleared"));
    EXPECT_EQ(tagCaption(&row), QStringLiteral("Untag Transaction"));
    EXPECT_EQ(tagCaption(nullptr), QStringLiteral("Tag Transaction"));

    // Moving is offered only for this exact text, ascending and unquoted. In any other order the
    // neighbour on screen need not be the neighbour in identifier order.
    EXPECT_TRUE(moveEnabled(QStringLiteral("Register.RegisterID= ASC")));
    for (const char* other : {"", "\"Register.RegisterID= ASC\"", "Register.RegisterID= DESC",
                              "\"Register.TransDate= ASC\""})
        EXPECT_FALSE(moveEnabled(QString::fromLatin1(other))) << other;
}
