/*
 * Tests the storage of files, meaning account books that belong to a user, and the list logic
 * behind the files window, without opening a window. The fixture starts with two users so that a
 * test can check that work on Ann's files leaves Bob's alone. Expected balances are written out as
 * amounts, and one test also compares them with a separate SQL query. The list object is given the
 * database, the user and the open file, and its cancel step answers which file should be open
 * afterwards.
 */
#include "users/FileStore.h"
#include "TestValues.h"
#include "UsersTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FileStoreTest : ::testing::Test {
    // The database comes first because the store and both users are created from it.
    TestDatabase t;
    FileStore store{t.db()};
    QString ann = t.addUser(QStringLiteral("Ann"));
    QString bob = t.addUser(QStringLiteral("Bob"));
};

TEST_F(FileStoreTest, BalanceLeavesOutVoidChecks) {
    // The second argument of row() marks an expense: 100.00 - 30.00 + 50.00 = 120.00, and the void
    // check of 20.00 is left out.
    const QString file = t.addFile(ann, QStringLiteral("Checking"), money("100.00"));
    t.addRow(file, row(money("30.00"), true, QStringLiteral("Check"), 101));
    t.addRow(file, row(money("50.00"), false));
    t.addRow(file, row(money("20.00"), true, QStringLiteral("Void"), 102));
    EXPECT_EQ(store.computeBalance(file), money("120.00"));

    // The totals and the stored balances cover the user's own files only.
    const QString savings = t.addFile(ann, QStringLiteral("Savings"), money("5.25"));
    // A balance may go below zero: 5.25 - 10.00 = -4.75. Ann's totals are then 100.00 + 5.25 =
    // 105.25 at the beginning and 120.00 - 4.75 = 115.25 now.
    t.addRow(savings, row(money("10.00"), true, QStringLiteral("Check"), 1));
    const QString other = t.addFile(bob, QStringLiteral("Bob's"), money("1000.00"));
    const FileTotals totals = store.refreshBalances(ann);
    EXPECT_EQ(totals.beginBal, money("105.25"));
    EXPECT_EQ(totals.balance, money("115.25"));
    EXPECT_EQ(store.file(file)->balance, money("120.00"));
    EXPECT_EQ(store.file(savings)->balance, money("-4.75"));
    // Bob's file was not part of the refresh, so its stored balance is still zero although it
    // begins with 1000.00.
    EXPECT_EQ(store.file(other)->balance, Money());
}

// The balance sums per pay type; on every stored value a row may hold it
// equals the sum taken row by row.
TEST_F(FileStoreTest, BalanceEqualsTheRowByRowSumOnOddStoredValues) {
    const QString file = t.addFile(ann, QStringLiteral("Checking"), money("100.00"));
    const QString unnamed = t.addPayType(QStringLiteral("Unnamed"));
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    // Raw column values, in ten-thousandths: 300000 is 30.00. An expense flag counts as set when
    // it differs from 0, so 2, 0.5 and the text "x" all subtract, and a negative expense adds. The
    // three void rows do not count, whatever their flag. The rest comes to 172600, or 17.26.
    const struct {
        QString payType;
        QVariant expense;
        QVariant amount;
    } rows[] = {
        {QStringLiteral("Check"), 1, 300000},        {QStringLiteral("Void"), 1, 200000},
        {QStringLiteral("Void"), 0, 70000},          {QStringLiteral("Unnamed"), 1, 11000},
        {QStringLiteral("Gone"), 1, 5000},           {QString(), 0, 500000},
        {QString(), 1, 9000},                        {QStringLiteral("Check"), 2, 1300},
        {QStringLiteral("Check"), 1, -4100},     {QStringLiteral("Void"), 2, 1900},
        {QStringLiteral("Check"), QStringLiteral("x"), 2300}, {QStringLiteral("Check"), 0.5, 2900},
    };
    for (const auto& r : rows) {
        // The row is added with ordinary values first and then overwritten by SQL, since the
        // helper takes a Money and a bool and could not express these flags.
        const QString id = t.addRow(file, row(money("1.00"), true, r.payType));
        t.db()
            .prepare(QStringLiteral("UPDATE register SET Expense = ?2, Amount = ?3 WHERE RegisterID = ?1"))
            .bind(1, id)
            .bindVariant(2, r.expense)
            .bindVariant(3, r.amount)
            .exec();
    }
    // Done after the rows are in, because they refer to the pay types by name when they are added.
    // One type now has no name and the other no longer exists; neither is "Void", so their rows
    // still count.
    t.db().prepare(QStringLiteral("UPDATE paytype SET PayType = NULL WHERE PayTypeID = ?1")).bind(1, unnamed).exec();
    t.db().prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, gone).exec();

    // The reference sum. The outer join keeps rows whose pay type is missing, and the IS NULL test
    // is needed because in SQL a comparison of NULL with 'Void' is not true and would drop them.
    Statement byRow = t.db().prepare(QStringLiteral(
        "SELECT f.BeginBal + COALESCE((SELECT SUM(CASE WHEN r.Expense <> 0 THEN -r.Amount "
        "ELSE r.Amount END) FROM register r LEFT OUTER JOIN paytype p "
        "ON p.PayTypeID = r.PayTypeID WHERE r.FileID = f.FileID AND r.Amount IS NOT NULL "
        "AND (p.PayType IS NULL OR p.PayType <> 'Void')), 0) "
        "FROM \"file\" f WHERE f.FileID = ?1"));
    byRow.bind(1, file);
    ASSERT_TRUE(byRow.step());
    EXPECT_EQ(store.computeBalance(file), moneyAt(byRow, 0));
    // The fixed amount, 100.00 + 17.26, catches a mistake that the store and the reference query
    // might share.
    EXPECT_EQ(store.computeBalance(file), money("117.26"));
}

TEST_F(FileStoreTest, DialogFillsMissingValues) {
    // The day is passed in, so the expected dates do not depend on when the test runs.
    const QDate today(2024, 5, 6);
    struct Case {
        FileEntry entry;
        FileEntry expected;
    } cases[] = {
        {{QString(), QDate(), std::nullopt}, {QStringLiteral("Untitled"), today, Money()}},
        {{QStringLiteral("   "), QDate(2020, 1, 2), money("0")},
         {QStringLiteral("Untitled"), QDate(2020, 1, 2), Money()}},
        {{QStringLiteral(" Joint "), QDate(), money("12.5")},
         {QStringLiteral(" Joint "), today, money("12.5")}},
    };
    for (const Case& c : cases) {
        const FileEntry e = c.entry.completed(today);
        EXPECT_EQ(e.fileName, c.expected.fileName);
        EXPECT_EQ(e.fileDate, c.expected.fileDate);
        EXPECT_EQ(e.beginBal, c.expected.beginBal);
    }
}

TEST_F(FileStoreTest, FilesAreListedInCreationOrderAndNamesNeedNotBeUnique) {
    // Two files of one user may share a name, so the checks below go by id. The empty date is
    // filled with today.
    const QString a = store.addFile(ann, {QStringLiteral("Same"), {}, {}});
    const QString b = store.addFile(ann, {QStringLiteral("Same"), {}, money("3")});
    store.addFile(bob, {});
    const auto files = store.files(ann);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].fileId, a);
    EXPECT_EQ(files[1].fileId, b);
    EXPECT_EQ(files[1].beginBal, money("3"));
    EXPECT_EQ(files[0].fileDate, QDate::currentDate());

    // An update follows the same rule as an insert: a blank name becomes "Untitled".
    store.updateFile(a, {QStringLiteral("  "), QDate(2023, 3, 4), money("7")});
    EXPECT_EQ(store.file(a)->fileName, QStringLiteral("Untitled"));
    EXPECT_EQ(store.file(a)->fileDate, QDate(2023, 3, 4));
    EXPECT_EQ(store.file(a)->beginBal, money("7"));
}

TEST_F(FileStoreTest, DeletingAFileTakesItsRowsOnly) {
    const QString gone = t.addFile(ann, QStringLiteral("Gone"));
    const QString kept = t.addFile(ann, QStringLiteral("Kept"));
    for (const QString& f : {gone, kept}) {
        // Both files get one row in each of the three dependent tables, so after the deletion the
        // counts must be 0 for one and 1 for the other.
        t.addRow(f, {});
        addReoccur(t, ann, f);
        addDue(t, ann, f);
    }
    store.deleteFile(gone);
    EXPECT_FALSE(store.file(gone));
    for (const char* table : {"register", "reoccur", "due"}) {
        EXPECT_EQ(countWhere(t, QString::fromLatin1(table), QStringLiteral("FileID"), gone), 0);
        EXPECT_EQ(countWhere(t, QString::fromLatin1(table), QStringLiteral("FileID"), kept), 1);
    }
}

TEST_F(FileStoreTest, CancelNeverLeavesTheUserWithoutAnOpenFile) {
    // Nothing deleted: the open file stays.
    const QString first = t.addFile(ann, QStringLiteral("First"));
    const QString second = t.addFile(ann, QStringLiteral("Second"));
    const QString third = t.addFile(ann, QStringLiteral("Third"));
    // No value means that the open file need not change.
    EXPECT_EQ(FileList(t.db(), ann, third).cancel(), std::nullopt);

    // The open file deleted: the first remaining one takes its place.
    FileList list(t.db(), ann, second);
    list.remove(second);
    EXPECT_EQ(list.cancel(), first);
    // The second file is already gone, so removing the first leaves the third as the one to open.
    FileList again(t.db(), ann, first);
    again.remove(first);
    EXPECT_EQ(again.cancel(), third);

    // Every file deleted: "Untitled" dated today with beginning balance 0.
    again.remove(third);
    EXPECT_TRUE(again.isEmpty());
    const std::optional<QString> untitled = again.cancel();
    ASSERT_TRUE(untitled);
    const auto f = store.file(*untitled);
    EXPECT_EQ(f->fileName, QStringLiteral("Untitled"));
    EXPECT_EQ(f->fileDate, QDate::currentDate());
    EXPECT_EQ(f->beginBal, Money());
    EXPECT_EQ(f->userId, ann);
    // The replacement belongs to the list's user; Bob, who has no files either, gets none.
    EXPECT_EQ(store.files(bob).size(), 0u);
}

TEST_F(FileStoreTest, OkOnAnEmptyListStoresTheDialogEntryOrUntitled) {
    // An empty id stands for no open file, which is the case for a user who has none yet.
    FileList list(t.db(), ann, QString());
    const QString named = list.addFromDialog(FileEntry{QStringLiteral("Mine"), {}, money("9")});
    EXPECT_EQ(list.indexOf(named), 0);
    EXPECT_EQ(list.totals().beginBal, money("9"));

    FileList other(t.db(), bob, QString());
    // No entry means that the file dialog was cancelled; a file is added all the same.
    const QString untitled = other.addFromDialog(std::nullopt);
    EXPECT_EQ(store.file(untitled)->fileName, QStringLiteral("Untitled"));
}

} // namespace
