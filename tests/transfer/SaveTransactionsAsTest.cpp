/*
 * Saves the rows of a register view under a new file and reads the register table back to see what
 * was copied. The fixture fills one file with four transactions and refreshes a view over it; the
 * tests then hand all, some or none of the view's rows to SaveTransactionsAs::save. The saved
 * result carries either the new file's identifier or an error text, and the tests compare rows by
 * file identifier or count whole tables to see what a save left behind.
 */
#include "ImportTestSupport.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include "app/RegisterFilter.h"
#include "data/RegisterView.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "transfer/SaveTransactionsAs.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// The copied columns of a file's rows in entry order.
QStringList copied(const Database& db, const QString& fileId) {
    // RegisterID and FileID are not among the columns, since a copy differs from its source in
    // both. RegisterID still sets the order, so a row's place in the list tells when it was
    // written.
    Statement s = db.prepare(QStringLiteral(
        "SELECT PayTypeID, PayeeID, MemoID, TransDate, Amount, Expense, Tag, Print, CheckNo, "
        "ClearDate FROM register WHERE FileID = ?1 ORDER BY RegisterID"));
    s.bind(1, fileId);
    QStringList rows;
    while (s.step()) {
        QStringList cells;
        // A null column is spelled out, which keeps it apart from an empty text when rows are
        // compared.
        for (int c = 0; c < 10; ++c)
            cells << (s.isNull(c) ? QStringLiteral("null") : s.text(c));
        rows << cells.join(u'|');
    }
    return rows;
}

class SaveTransactionsAsTest : public ::testing::Test {
protected:
    // Declaration order matters here: fileId needs t and userId, and view needs t and r, so each
    // must stay below what it is built from.
    TestDatabase t;
    QString userId = t.addUser(QStringLiteral("Ann"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"), money("10"));
    Regional r = regional("m/d/yyyy");
    RegisterView view{t.db(), r};
    const FileEntry entry{QStringLiteral("Copy"), QDate(2024, 6, 1), money("5")};

    // In copied() these rows have the indexes 0 (500), 1 (900, the only Employer row), 2 (25.5,
    // tagged) and 3 (7, void). They go straight into the database, so the view is refreshed after
    // the last one.
    void SetUp() override {
        t.addRow(fileId, row(QDate(2024, 1, 1), "Check", "Landlord", "Rent", "500", 101,
                             QDate(2024, 1, 3)));
        t.addRow(fileId, row(QDate(2024, 1, 2), "", "Employer", "", "900"));
        TestDatabase::Row tagged = row(QDate(2024, 1, 3), "Debit Card", "Landlord", "Fee", "25.5");
        tagged.tag = true;
        t.addRow(fileId, tagged);
        t.addRow(fileId, row(QDate(2024, 1, 4), "Void", "Landlord", "", "7", 102));
        view.setFileId(fileId);
        view.RefreshRegister();
    }

    // Only the Landlord rows, largest amount first.
    void filterLandlordByAmount() {
        RegisterFilter::Entries entries;
        entries.criteria.append({RegisterFilter::Field::Payee, QStringLiteral("Landlord"), {}, {}});
        const RegisterFilter::Result f = RegisterFilter::build(entries, r);
        // A failed ASSERT leaves only this helper, not the calling test. The caller's check for
        // three rows then catches a view that still shows all four.
        ASSERT_TRUE(f.ok());
        RegisterFilter::apply(t.db(), view, f.conditions,
                              QStringLiteral("\"Register.Amount= DESC\""));
    }
};

} // namespace

TEST_F(SaveTransactionsAsTest, AFilteredViewCopiesExactlyTheShownRowsInTheirOrder) {
    filterLandlordByAmount();
    ASSERT_EQ(view.rows().size(), 3u);
    const QStringList before = copied(t.db(), fileId);
    QList<int> percents;
    const SaveAsResult saved = SaveTransactionsAs(t.db()).save(
        userId, entry, view.rows(), [&](int p) { percents << p; }, QDate(2024, 6, 2));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();

    // Copies in the view's order (identifiers grow with each row), sharing the
    // pay type, payee and memo identifiers; the old file is unchanged.
    const QStringList rows = copied(t.db(), saved.fileId);
    ASSERT_EQ(rows.size(), 3);
    // Index 1 of before is missing from the copy because it is the Employer row, which the filter
    // hides.
    EXPECT_EQ(rows[0], before[0]); // 500
    EXPECT_EQ(rows[1], before[2]); // 25.5
    EXPECT_EQ(rows[2], before[3]); // 7
    EXPECT_EQ(copied(t.db(), fileId), before);
    // One call follows each of the three rows, with 1/3 rounded to 33 and 2/3 to 67, and one more
    // reports 100 at the end.
    EXPECT_EQ(percents, (QList<int>{33, 67, 100, 100}));

    const std::optional<FileRecord> file = FileStore(t.db()).file(saved.fileId);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->userId, userId);
    EXPECT_EQ(file->fileName, QStringLiteral("Copy"));
    EXPECT_EQ(file->fileDate, QDate(2024, 6, 1));
    EXPECT_EQ(file->beginBal, money("5"));
    EXPECT_EQ(SaveTransactionsAs::progressText(67), QStringLiteral("Saving 67%"));
}

TEST_F(SaveTransactionsAsTest, AFailureHalfWayLeavesTheDatabaseAsItWas) {
    const qint64 files = t.count(QStringLiteral("file"));
    const qint64 rows = t.count(QStringLiteral("register"));
    int calls = 0;
    // The unfiltered view holds four rows, so an exception from the third progress call stops the
    // save partway. The EngineError must come back as the error text instead of leaving save(),
    // and neither the new file nor the rows copied so far may remain.
    const SaveAsResult saved =
        SaveTransactionsAs(t.db()).save(userId, entry, view.rows(), [&](int) {
            if (++calls == 3)
                throw EngineError(QStringLiteral("disk I/O error"));
        });
    EXPECT_EQ(saved.error, QStringLiteral("disk I/O error"));
    EXPECT_TRUE(saved.fileId.isEmpty());
    EXPECT_EQ(t.count(QStringLiteral("file")), files);
    EXPECT_EQ(t.count(QStringLiteral("register")), rows);
}

TEST_F(SaveTransactionsAsTest, AnEmptyViewStillMakesTheNewFile) {
    const SaveAsResult saved = SaveTransactionsAs(t.db()).save(userId, entry, {});
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(FileStore(t.db()).file(saved.fileId));
    EXPECT_TRUE(copied(t.db(), saved.fileId).isEmpty());
}

// The identifier of the copied row was taken by another run of the program
// meanwhile: the copy takes a fresh one instead of failing. The first
// identifier names the new file, the second the copied row.
TEST_F(SaveTransactionsAsTest, ARepeatedRowIdentifierIsReplaced) {
    // One row is enough, as the identifier to be repeated is that of the first copy.
    const std::vector<RegisterRow> one(view.rows().begin(), view.rows().begin() + 1);
    SaveAsResult saved;
    {
        // The block limits the repeated identifier to the save; it is over before the checks below
        // run.
        const RepeatedRecordId repeated(t.db(), fileId, 1);
        saved = SaveTransactionsAs(t.db()).save(userId, entry, one);
    }
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(copied(t.db(), saved.fileId).size(), 1);
    EXPECT_EQ(t.count(QStringLiteral("register")), 6); // four, the taken one and the copy
}
