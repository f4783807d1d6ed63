/*
 * Posts staging rows into a register and reads them back with their names resolved. A row is seven
 * text cells, which the poster turns into a date, pay type, check number, payee, memo and amount,
 * looking up names and making missing ones. The tests cover how cells are interpreted, how names
 * are matched, and what stays in the database when a row or a write fails. Regional settings
 * decide how dates and amounts are read, so files must be read and posted with the same ones.
 */
#include "transfer/ImportPoster.h"
#include "ImportTestSupport.h"
#include "TestDatabase.h"
#include "data/RecordId.h"
#include "engine/Database.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// One posted register row with its names resolved.
struct Posted {
    QDate date;
    QString payType; // empty: none
    std::optional<qint64> checkNo;
    QString payee;
    // Empty when the transaction has no payee, which is different from an income payee, where it
    // is false.
    std::optional<bool> payeeExpense;
    QString memo;
    bool expense = false;
    Money amount;
    QDate cleared;
    bool tag = false;
    // Starts as the opposite of what a posted row has, like the tag above, so a row that was not
    // found cannot pass for a posted one.
    bool print = true;
};

// The left joins let a transaction without pay type, payee or memo still give its row. An unknown
// identifier gives the default values.
Posted posted(const Database& db, const QString& registerId) {
    Statement s = db.prepare(QStringLiteral(
        "SELECT r.TransDate, t.PayType, r.CheckNo, p.Payee, p.Expense, m.Memo, r.Expense, "
        "r.Amount, r.ClearDate, r.Tag, r.Print FROM register r "
        "LEFT JOIN paytype t ON t.PayTypeID = r.PayTypeID "
        "LEFT JOIN payee p ON p.PayeeID = r.PayeeID "
        "LEFT JOIN memo m ON m.MemoID = r.MemoID WHERE r.RegisterID = ?1"));
    s.bind(1, registerId);
    Posted p;
    if (!s.step())
        return p;
    p.date = s.date(0);
    p.payType = s.text(1);
    p.checkNo = s.optInteger(2);
    p.payee = s.text(3);
    // Null here means that no payee was joined. Reading it as a boolean would hide that.
    if (!s.isNull(4))
        p.payeeExpense = s.boolean(4);
    p.memo = s.text(5);
    p.expense = s.boolean(6);
    p.amount = moneyAt(s, 7);
    p.cleared = s.date(8);
    p.tag = s.boolean(9);
    p.print = s.boolean(10);
    return p;
}

// A staging row in the posting columns.
QStringList row(const char* date, const char* pay, const char* payee, const char* memo,
                const char* deposit, const char* withdraw, const char* cleared = "") {
    // The order is that of the posting columns, and the poster goes by position, so it must not
    // change.
    return {s(date), s(pay), s(payee), s(memo), s(deposit), s(withdraw), s(cleared)};
}

class ImportPosterTest : public ::testing::Test {
protected:
    TestDatabase t;
    QString fileId = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"));
    Regional r = regional("m/d/yyyy");

    // Makes a new poster for each call. Tests about what a poster remembers between postings keep
    // one of their own.
    ImportPostResult post(const QList<QStringList>& rows) {
        return ImportPoster(t.db(), r).post(fileId, rows);
    }
};

} // namespace

TEST_F(ImportPosterTest, PayCellDecidesSidePayTypeAndCheckNumber) {
    struct Case {
        QStringList cells;
        const char* payType;
        std::optional<qint64> checkNo;
        bool expense;
        // In ten-thousandths: 1234.50 is 12345000.
        qint64 amountRaw;
    };
    // A bare number in the pay cell of a withdrawal means a check with that number, and a number
    // after "Void" is the number of the voided check. Other texts are pay type names. Spaces
    // before an amount are ignored, and a negative deposit keeps its sign, so -5.00 is stored as
    // -50000 and not turned into an expense.
    const Case cases[] = {
        {row("1/31/2024", "", "Employer", "", "1234.50", ""), "", std::nullopt, false, 12345000},
        {row("1/31/2024", "1042", "Landlord", "", "", " 800.00"), "Check", 1042, true, 8000000},
        {row("1/31/2024", "Void 1043", "Landlord", "", "", "0.00"), "Void", 1043, true, 0},
        {row("1/31/2024", "Void", "Landlord", "", "", "1"), "Void", std::nullopt, true, 10000},
        {row("1/31/2024", "Import", "Shop", "", "", "  25.00"), "Import", std::nullopt, true,
         250000},
        {row("1/31/2024", "DEBIT CARD", "Shop", "", "", "5"), "Debit Card", std::nullopt, true,
         50000},
        // A name outside the usual list is found or made like the others.
        {row("1/31/2024", "Gift Card", "Shop", "", "", "5"), "Gift Card", std::nullopt, true,
         50000},
        // A withdrawal without a pay cell has no pay type and is not an expense.
        {row("1/31/2024", "", "Shop", "", "", "5"), "", std::nullopt, false, 50000},
        {row("1/31/2024", "", "Shop", "", "-5.00", ""), "", std::nullopt, false, -50000},
        // A deposit is income even with a number in its pay cell.
        {row("1/31/2024", "555", "Refund Desk", "", "100.00", ""), "", std::nullopt, false,
         1000000},
    };
    // All cases post into one database, so later ones also meet the pay types that earlier ones
    // used or made.
    for (const Case& c : cases) {
        const ImportPostResult result = post({c.cells});
        ASSERT_TRUE(result.ok()) << c.cells.join(u'|').toStdString() << result.error.toStdString();
        // Stops here if nothing was posted, since the next line takes the first identifier.
        ASSERT_EQ(result.registerIds.size(), 1);
        const Posted p = posted(t.db(), result.registerIds[0]);
        const std::string label = c.cells.join(u'|').toStdString();
        EXPECT_EQ(p.payType, s(c.payType)) << label;
        EXPECT_EQ(p.checkNo, c.checkNo) << label;
        EXPECT_EQ(p.expense, c.expense) << label;
        EXPECT_EQ(p.amount.raw(), c.amountRaw) << label;
        EXPECT_EQ(p.date, QDate(2024, 1, 31)) << label;
        // Every imported row is tagged and not marked for printing, whatever its pay cell says.
        EXPECT_TRUE(p.tag) << label;
        EXPECT_FALSE(p.print) << label;
    }
    // A maximum of 0 shows that none of the three pay types has the flag set. "Default" is quoted
    // because it is an SQL keyword.
    Statement debit = t.db().prepare(
        QStringLiteral("SELECT count(*), max(\"Default\"), max(Cleared) FROM paytype "
                       "WHERE PayType IN ('Debit Card', 'Import', 'Gift Card')"));
    ASSERT_TRUE(debit.step());
    EXPECT_EQ(debit.integer(0), 3); // "DEBIT CARD" found the existing one
    EXPECT_EQ(debit.integer(1), 0);
    EXPECT_EQ(debit.integer(2), 0);
}

// With an amount in the deposit cell the new payee is made on the income side. The last cell is
// the cleared date, so 2/3/2024 is 3 February under m/d/yyyy.
TEST_F(ImportPosterTest, DepositRowMakesAnIncomePayeeAndMemo) {
    const ImportPostResult result =
        post({row("2/1/2024", "", "Employer", "Salary", "   0.50", "", "2/3/2024")});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const Posted p = posted(t.db(), result.registerIds[0]);
    EXPECT_EQ(p.payType, QString());
    EXPECT_EQ(p.checkNo, std::nullopt);
    EXPECT_EQ(p.payee, QStringLiteral("Employer"));
    EXPECT_EQ(p.payeeExpense, false);
    EXPECT_EQ(p.memo, QStringLiteral("Salary"));
    EXPECT_EQ(p.amount, Money::fromRaw(5000));
    EXPECT_EQ(p.cleared, QDate(2024, 2, 3));
}

TEST_F(ImportPosterTest, PayeesAndMemosAreFoundByWholeNameIgnoringCase) {
    // The bytes C3 89 and C3 A9 are the upper and lower case accented E in UTF-8. SQLite's own
    // NOCASE folds only ASCII letters, so a match here needs more than that. In such literals the
    // letter after the escape must not be a hex digit, or it would become part of the escape.
    const QString shop = t.addPayee(s("\xc3\x89picerie Fine"));
    const QString groceries = t.addMemo(QStringLiteral("Groceries"));
    const ImportPostResult result = post({
        row("1/2/2024", "Import", "\xc3\xa9PICERIE FINE", "groceries", "", "1"),
        row("1/3/2024", "Import", "\xc3\x89picerie", "Grocer", "", "1"),
        row("1/4/2024", "Import", "New Place", "", "", "1"),
        row("1/5/2024", "", "NEW PLACE", "", "2", ""),
    });
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Identifiers come back in the order of the rows, so the index of a row finds its transaction.
    const auto payeeOf = [&](int i) { return posted(t.db(), result.registerIds[i]).payee; };
    EXPECT_EQ(payeeOf(0), s("\xc3\x89picerie Fine"));
    EXPECT_EQ(posted(t.db(), result.registerIds[0]).memo, QStringLiteral("Groceries"));
    // Only the beginning of a name is another payee.
    EXPECT_EQ(payeeOf(1), s("\xc3\x89picerie"));
    EXPECT_EQ(posted(t.db(), result.registerIds[1]).memo, QStringLiteral("Grocer"));
    // Made once, by the first row, on its side; the second row finds it.
    EXPECT_EQ(payeeOf(2), QStringLiteral("New Place"));
    EXPECT_EQ(payeeOf(3), QStringLiteral("New Place"));
    // The last row is a deposit, yet the payee stays on the expense side where the withdrawal
    // before it put it. Finding a payee does not change it.
    EXPECT_EQ(posted(t.db(), result.registerIds[3]).payeeExpense, true);
    // The one added beforehand, the shorter name and "New Place". The memos are "Groceries" and
    // "Grocer".
    EXPECT_EQ(t.count(QStringLiteral("payee")), 3);
    EXPECT_EQ(t.count(QStringLiteral("memo")), 2);
    // An empty memo cell leaves the transaction without a memo.
    EXPECT_EQ(posted(t.db(), result.registerIds[2]).memo, QString());
    Q_UNUSED(shop);
    Q_UNUSED(groceries);
}

// Posting does not look for transactions that are already there: two rows posted twice give four.
// Only the names are shared, so there are still two payees.
TEST_F(ImportPosterTest, ImportingTwicePostsTwice) {
    const QList<QStringList> rows{row("1/2/2024", "Import", "Shop", "", "", "1"),
                                  row("1/3/2024", "", "Employer", "", "2", "")};
    ASSERT_TRUE(post(rows).ok());
    ASSERT_TRUE(post(rows).ok());
    EXPECT_EQ(t.count(QStringLiteral("register")), 4);
    EXPECT_EQ(t.count(QStringLiteral("payee")), 2);
}

TEST_F(ImportPosterTest, FailingRowStopsAndRowsBeforeItStay) {
    struct Case {
        QStringList bad;
        const char* message;
    };
    // Each bad row fails in one cell, and the message quotes the text that could not be read.
    // Under m/d/yyyy 31/1/2024 has no such month, "1,5" uses a comma that is not the decimal
    // separator here, and for "Void #7" only the part after the word is quoted. The first row also
    // carries a memo, to show that it is not made.
    const Case cases[] = {
        {row("", "Import", "Bad", "Bad memo", "", "1"), "'' is not a valid date"},
        {row("31/1/2024", "Import", "Bad", "", "", "1"), "'31/1/2024' is not a valid date"},
        {row("1/2/2024", "Import", "Bad", "", "", "1,5"),
         "'1,5' is not a valid floating point value"},
        {row("1/2/2024", "", "Bad", "", "x", ""), "'x' is not a valid floating point value"},
        {row("1/2/2024", "Import", "Bad", "", "", "1", "soon"), "'soon' is not a valid date"},
        {row("1/2/2024", "Void #7", "Bad", "", "", "1"), "'#7' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        // A new database for each case keeps the counts below at what this posting alone left
        // behind.
        TestDatabase fresh;
        const QString file =
            fresh.addFile(fresh.addUser(QStringLiteral("Bo")), QStringLiteral("F"));
        std::vector<int> seen;
        const ImportPostResult result =
            ImportPoster(fresh.db(), r)
                .post(file,
                      {row("1/1/2024", "Import", "Kept", "", "", "1"), c.bad,
                       row("1/3/2024", "Import", "Never", "", "", "1")},
                      [&seen](int percent) { seen.push_back(percent); });
        EXPECT_EQ(result.error, s(c.message));
        // Only the row before the bad one has an identifier. The row after it is not tried, though
        // it is valid.
        ASSERT_EQ(result.registerIds.size(), 1) << c.message;
        EXPECT_EQ(fresh.count(QStringLiteral("register")), 1) << c.message;
        // The failing row leaves no payee or memo behind.
        EXPECT_EQ(fresh.count(QStringLiteral("payee")), 1) << c.message;
        EXPECT_EQ(fresh.count(QStringLiteral("memo")), 0) << c.message;
        // Progress is the row number over the row count, rounded down: 1 of 3 is 33 and 2 of 3 is
        // 66. The failing row still reports, and 100 is not reached.
        EXPECT_EQ(seen, (std::vector<int>{33, 66})) << c.message;
    }
}

TEST_F(ImportPosterTest, ReadFilesPostAsRead) {
    // Replaces the fixture's settings before reading, because post() uses the same member. The
    // cells are written in this format and must be parsed in it.
    r = regional("mm/dd/yyyy");
    const ImportReadResult read =
        readImportFile(fixture("ofx-line-form-several-statements.ofx"), options(r));
    ASSERT_TRUE(read.ok());
    const ImportPostResult result = post(read.table.rows());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Both statements' rows arrive as one list, and the check looked at below is the second of the
    // four.
    ASSERT_EQ(result.registerIds.size(), 4);
    const Posted check = posted(t.db(), result.registerIds[1]);
    EXPECT_EQ(check.payType, QStringLiteral("Check"));
    EXPECT_EQ(check.checkNo, 1042);
    EXPECT_EQ(check.date, QDate(2024, 1, 20));
    EXPECT_EQ(check.amount, Money::fromUnits(80));
    EXPECT_EQ(ImportPoster::progressText(42), QStringLiteral("Importing 42%"));
}

TEST_F(ImportPosterTest, StatementPostsTheSameDatesUnderEveryDateFormat) {
    struct Case {
        const char* format;
        char16_t separator;
    };
    // Covers month first, day first and year first, other separators and a two-digit year. Dates
    // such as 15 January show a mix-up of day and month as an error, since there is no month 15.
    const Case cases[] = {
        {"m/d/yyyy", u'/'},   {"mm/dd/yyyy", u'/'}, {"dd/mm/yyyy", u'/'},
        {"yyyy-mm-dd", u'-'}, {"d.m.yy", u'.'},
    };
    for (const Case& c : cases) {
        TestDatabase fresh;
        const QString file =
            fresh.addFile(fresh.addUser(QStringLiteral("Bo")), QStringLiteral("F"));
        // Serves both the reading and the posting. Date cells are text in the user's format, so
        // different settings for the two steps would misread them.
        const Regional each = regional(c.format, c.separator);
        const ImportReadResult read =
            readImportFile(fixture("ofx-line-form-several-statements.ofx"), options(each));
        ASSERT_TRUE(read.ok()) << c.format << ": " << read.error.toStdString();
        const ImportPostResult result =
            ImportPoster(fresh.db(), each).post(file, read.table.rows());
        ASSERT_TRUE(result.ok()) << c.format << ": " << result.error.toStdString();
        QList<QDate> dates;
        for (const QString& id : result.registerIds)
            dates << posted(fresh.db(), id).date;
        EXPECT_EQ(dates, (QList<QDate>{QDate(2024, 1, 15), QDate(2024, 1, 20), QDate(2024, 1, 21),
                                       QDate(2024, 1, 31)}))
            << c.format;
    }
}

TEST_F(ImportPosterTest, RepeatedIdentifierIsReplaced) {
    // No payee, memo or pay type: the insert takes the first identifier.
    ImportPostResult result;
    // Copied out of the block because the helper that holds it ends there, while the comparison
    // comes after.
    QString taken;
    {
        // Lives only for this one posting, so the reads and counts below run without it.
        const RepeatedRecordId repeated(t.db(), fileId, 0);
        taken = repeated.taken;
        result = post({row("1/2/2024", "", "", "", "1", "")});
    }
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.registerIds.size(), 1);
    EXPECT_NE(result.registerIds[0], taken);
    // The row that already had the identifier and the posted one: the clash neither overwrote the
    // first nor lost the second.
    EXPECT_EQ(t.count(QStringLiteral("register")), 2);
}

// A poster reads the table's names afresh for each posting: entries another
// program added in between are found, not made twice.
TEST_F(ImportPosterTest, EachPostingSeesEntriesAddedSinceTheLast) {
    // One poster for both postings, since a new one would have no earlier names to rely on.
    ImportPoster poster(t.db(), r);
    ASSERT_TRUE(poster.post(fileId, {row("1/2/2024", "Import", "Shop", "Bread", "", "1")}).ok());
    // A second connection to the same data directory stands for the other program, so the poster
    // has no part in this insert.
    auto other = Database::open(t.dir(), QString::fromLatin1(TestDatabase::Password), false);
    other->prepare(QStringLiteral("INSERT INTO memo (MemoID, Memo, Expense) VALUES ('OTHER001', "
                                  "'Milk', 1)"))
        .exec();
    // "MILK" must find the memo the other connection added, and "bread" the one the first posting
    // made. Both keep their stored spelling, and the count stays at two.
    const ImportPostResult result =
        poster.post(fileId, {row("1/3/2024", "Import", "shop", "MILK", "", "1"),
                             row("1/4/2024", "Import", "Shop", "bread", "", "1")});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(posted(t.db(), result.registerIds[0]).memo, QStringLiteral("Milk"));
    EXPECT_EQ(posted(t.db(), result.registerIds[1]).memo, QStringLiteral("Bread"));
    EXPECT_EQ(t.count(QStringLiteral("memo")), 2);
    EXPECT_EQ(t.count(QStringLiteral("payee")), 1);
}

// Payees and memos a posting makes are written with it; when writing them
// fails, the posting writes nothing, and the same poster makes them again.
TEST_F(ImportPosterTest, NamesOfAPostingThatWroteNothingAreMadeAgain) {
    // The trigger refuses a single memo text, so the first row's names are acceptable and only the
    // second row's make the writing fail. As a temporary trigger it belongs to this connection,
    // and its text becomes the posting's error.
    t.db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.memo "
                               "WHEN NEW.Memo = 'Refused' BEGIN "
                               "SELECT RAISE(ABORT, 'memo refused'); END"));
    ImportPoster poster(t.db(), r);
    const ImportPostResult failed =
        poster.post(fileId, {row("1/2/2024", "Import", "New Shop", "Kept", "", "1"),
                             row("1/3/2024", "Import", "New Shop", "Refused", "", "1")});
    EXPECT_EQ(failed.error, QStringLiteral("memo refused"));
    // Unlike a cell that cannot be read, which leaves the rows before it in place, a failed write
    // of names takes back the whole posting, including the valid first row.
    EXPECT_TRUE(failed.registerIds.isEmpty());
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
    EXPECT_EQ(t.count(QStringLiteral("memo")), 0);
    EXPECT_EQ(t.count(QStringLiteral("payee")), 0);

    t.db().exec(QStringLiteral("DROP TRIGGER temp.refuse"));
    // Lower case on purpose: a poster still holding "New Shop" from the failed posting would match
    // it and refer to a payee that was never stored. The new spelling in the result shows that the
    // names were made afresh.
    const ImportPostResult result =
        poster.post(fileId, {row("1/4/2024", "Import", "new shop", "kept", "", "1")});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const Posted p = posted(t.db(), result.registerIds[0]);
    EXPECT_EQ(p.payee, QStringLiteral("new shop"));
    EXPECT_EQ(p.memo, QStringLiteral("kept"));
}
