/*
 * Tests the editor for recurring items without a window. A test sets the fields directly or
 * through calls such as enterPayee and chooseFile, then ok() checks and completes them and save()
 * writes the row, which stored() reads back. Several tests start from a valid item and change one
 * thing. The scripted prompts supply the answers and keep the messages shown, and the last test
 * follows saved items into the list and the due scan.
 */
#include "RecurringFixture.h"

#include "recurring/DueScan.h"
#include "recurring/ReoccurEditor.h"
#include "recurring/ReoccurList.h"
#include "transactions/PayeeMemory.h"
#include "users/FileStore.h"

namespace {

// The editor's clock returns this date, so the date checks give the same result on whatever day
// the tests run.
const QDate kToday(2024, 6, 12);

class ReoccurEditorTest : public RecurringFixture {
protected:
    // Built in a lambda so that the clock is set before a test body runs; startAdd() takes its
    // default date from it.
    ReoccurEditor editor = [this] {
        ReoccurEditor e(db(), prompts, userId);
        e.setClock([] { return kToday; });
        return e;
    }();

    // A new item that passes every check.
    void fillValid() {
        // Payee and file are all that the defaults lack. Each call begins another item with its
        // own id, so a test can save several. A failed ASSERT here leaves only this helper, not
        // the test that called it.
        editor.startAdd();
        ASSERT_TRUE(editor.enterPayee(QStringLiteral("Landlord")));
        ASSERT_TRUE(editor.chooseFile(fileId));
    }
    struct Stored {
        QString payTypeId;
        bool expense;
        Money amount;
        qint64 daysBefore;
        bool cleared;
        QString repeat;
    };
    Stored stored(const QString& id) const {
        Statement s = db().prepare(QStringLiteral(
            "SELECT PayTypeID, Expense, Amount, DaysBefore, Cleared, \"Repeat\" FROM reoccur "
            "WHERE ReoccurID = ?1"));
        s.bind(1, id);
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(s.step());
        // The struct is filled by position: its members, the columns of the SELECT and the indexes
        // here must keep the same order.
        return {s.text(0), s.boolean(1), moneyAt(s, 2), s.integer(3), s.boolean(4), s.text(5)};
    }
};

TEST_F(ReoccurEditorTest, NewItemDefaults) {
    editor.startAdd();
    const ReoccurFields& f = editor.fields();
    // The id is there from the start, before anything is saved.
    EXPECT_EQ(f.reoccurId.size(), 8);
    EXPECT_EQ(f.userId, userId);
    EXPECT_EQ(f.nextDate, kToday);
    EXPECT_EQ(f.repeat, QStringLiteral("Monthly"));
    // daysBefore and amount are optionals, and an empty optional is not equal to a value, so these
    // two checks also show that both are set.
    EXPECT_EQ(f.daysBefore, 0);
    EXPECT_EQ(f.amount, Money());
    EXPECT_EQ(f.payTypeId, t.payTypeId(QStringLiteral("Check")));
    EXPECT_TRUE(f.fileId.isEmpty());
    EXPECT_TRUE(editor.expenseChosen());
    EXPECT_TRUE(editor.newPayeePrompt());
    EXPECT_TRUE(editor.newMemoPrompt());
    // The file box lists the user's files by name.
    ASSERT_EQ(editor.files().size(), 2u);
    EXPECT_EQ(editor.files()[0].fileName, QStringLiteral("Checking"));
}

// ok() stops at the first check that fails and shows one message for it. The date comes first, and
// a date equal to today is still accepted.
TEST_F(ReoccurEditorTest, OkChecksInOrder) {
    struct Case {
        const char* what;
        std::function<void(ReoccurEditor&)> change;
        QString message; // empty: accepted
    };
    const QString file = fileId;
    const std::vector<Case> cases = {
        {"today", [](ReoccurEditor& e) { e.fields().nextDate = kToday; }, {}},
        {"yesterday", [](ReoccurEditor& e) { e.fields().nextDate = kToday.addDays(-1); },
         ReoccurEditor::PastDate},
        {"no date", [](ReoccurEditor& e) { e.fields().nextDate = QDate(); },
         ReoccurEditor::DateRequired},
        {"no payee", [](ReoccurEditor& e) { e.enterPayee(QString()); },
         ReoccurEditor::PayeeRequired},
        {"no file", [](ReoccurEditor& e) { e.chooseFile(QString()); }, ReoccurEditor::FileRequired},
        {"past date before missing payee",
         [](ReoccurEditor& e) {
             // Two faults at once, but only the message about the date is expected.
             e.fields().nextDate = kToday.addDays(-30);
             e.enterPayee(QString());
         },
         ReoccurEditor::PastDate},
    };
    for (const Case& c : cases) {
        // Starting again undoes the change made by the case before.
        fillValid();
        prompts.shown.clear();
        c.change(editor);
        EXPECT_EQ(editor.ok(), c.message.isEmpty()) << c.what;
        EXPECT_EQ(prompts.shown, c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.what;
    }
    // An unknown id is turned down as soon as it is chosen, before ok() is called.
    EXPECT_FALSE(editor.chooseFile(QStringLiteral("notafile")));
}

// Values below zero are corrected, not refused: with -12 and -3 ok() still returns true, and the
// row holds 0 for both.
TEST_F(ReoccurEditorTest, NegativeAmountAndDaysBeforeAreStoredAsZero) {
    fillValid();
    editor.fields().amount = Money::fromUnits(-12);
    editor.fields().daysBefore = -3;
    ASSERT_TRUE(editor.ok());
    editor.save();
    const Stored s = stored(editor.fields().reoccurId);
    EXPECT_EQ(s.amount, Money());
    EXPECT_EQ(s.daysBefore, 0);

    // The same for fields left empty. Nothing is saved this time, which shows that ok() itself
    // puts the zeros into the fields.
    fillValid();
    editor.fields().amount.reset();
    editor.fields().daysBefore.reset();
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(editor.fields().amount, Money());
    EXPECT_EQ(editor.fields().daysBefore, 0);
}

// The row of an income has no pay type, yet editing it fills in Check. Once the item is switched
// to an expense it therefore has a valid pay type, although the test never picks one.
TEST_F(ReoccurEditorTest, IncomeIsStoredWithoutPayTypeAndEditOffersTheDefault) {
    t.addPayee(QStringLiteral("Employer"), false);
    editor.startAdd();
    // The kind is chosen before the payee, here and in the edit below, where the payee is entered
    // again after the switch to expense.
    editor.chooseExpense(false);
    ASSERT_TRUE(editor.enterPayee(QStringLiteral("Employer")));
    editor.chooseFile(fileId);
    ASSERT_TRUE(editor.ok());
    editor.save();
    const QString id = editor.fields().reoccurId;
    EXPECT_TRUE(stored(id).payTypeId.isEmpty());
    EXPECT_FALSE(stored(id).expense);

    // A second editor shares no state with the first, so what it shows was read from the row. It
    // needs the fixed clock too: ok() would otherwise compare the stored date with the real one
    // and refuse it.
    ReoccurEditor edit(db(), prompts, userId);
    edit.setClock([] { return kToday; });
    ASSERT_TRUE(edit.startEdit(id));
    EXPECT_FALSE(edit.expenseChosen());
    EXPECT_FALSE(edit.payTypeEnabled());
    EXPECT_EQ(edit.fields().payTypeId, t.payTypeId(QStringLiteral("Check")));
    edit.chooseExpense(true);
    ASSERT_TRUE(edit.enterPayee(QStringLiteral("Landlord")));
    ASSERT_TRUE(edit.ok());
    edit.save();
    EXPECT_EQ(stored(id).payTypeId, t.payTypeId(QStringLiteral("Check")));
    EXPECT_TRUE(stored(id).expense);
}

TEST_F(ReoccurEditorTest, ClearedComesFromThePayType) {
    t.addPayType(QStringLiteral("Autopay"), true);
    // The editor was built before Autopay was added, so its lists have to be read again.
    editor.reloadLists();
    fillValid();
    editor.fields().payTypeId = t.payTypeId(QStringLiteral("Autopay"));
    ASSERT_TRUE(editor.ok());
    editor.save();
    EXPECT_TRUE(stored(editor.fields().reoccurId).cleared);

    // The new item is back on Check, so cleared must not carry over from the Autopay item.
    fillValid();
    ASSERT_TRUE(editor.ok());
    EXPECT_FALSE(editor.fields().cleared);
}

// The remembered values win over what was typed: 5 is entered, and leaving the payee turns it into
// 950.
TEST_F(ReoccurEditorTest, LeavingThePayeeAlwaysTakesTheRememberedMemoAndAmount) {
    const QString memo = t.addMemo(QStringLiteral("Rent"));
    PayeeMemory(db(), userId).remember(payeeId, memo, Money::fromUnits(950));
    fillValid();
    editor.fields().amount = Money::fromUnits(5);
    editor.leavePayee();
    EXPECT_EQ(editor.fields().memoId, memo);
    EXPECT_EQ(editor.fields().amount, Money::fromUnits(950));

    // OK remembers what the item was saved with.
    editor.fields().amount = Money::fromUnits(975);
    ASSERT_TRUE(editor.enterMemo(QString()));
    ASSERT_TRUE(editor.ok());
    // Read without a call to save(), so it is ok() that updates the memory. The empty memo
    // replaces Rent rather than being skipped.
    const auto remembered = PayeeMemory(db(), userId).find(payeeId);
    ASSERT_TRUE(remembered);
    EXPECT_TRUE(remembered->memoId.isEmpty());
    EXPECT_EQ(remembered->amount, Money::fromUnits(975));

    // Another user's memory is not used.
    const QString bob = t.addUser(QStringLiteral("bob"));
    // The same payee, for which alice now has 975 remembered, leaves bob's amount at zero.
    ReoccurEditor bobs(db(), prompts, bob);
    bobs.startAdd();
    ASSERT_TRUE(bobs.enterPayee(QStringLiteral("Landlord")));
    bobs.leavePayee();
    EXPECT_EQ(bobs.fields().amount, Money());
}

TEST_F(ReoccurEditorTest, NewPayeeAndMemoPrompts) {
    editor.startAdd();
    // Answering No refuses the name and leaves the payee field empty.
    prompts.answers = {Prompts::Button::No};
    EXPECT_FALSE(editor.enterPayee(QStringLiteral("Gym")));
    EXPECT_EQ(prompts.shown,
              QStringList{QStringLiteral("Gym: Is not in your Payee List,\nClick Yes if you want "
                                         "to use it.")});
    EXPECT_TRUE(editor.fields().payeeId.isEmpty());

    // With the question turned off, an unknown name is added at once; the count below stays at the
    // one prompt from before.
    editor.setNewPayeePrompt(false);
    editor.chooseExpense(false);
    EXPECT_TRUE(editor.enterPayee(QStringLiteral("Gym")));
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(editor.payeeName(), QStringLiteral("Gym"));
    ASSERT_TRUE(PayeeList(db()).findByName(QStringLiteral("Gym"), false));

    // The memo question has its own setting and is still asked, although the payee question is
    // off.
    prompts.answers = {Prompts::Button::Yes};
    EXPECT_TRUE(editor.enterMemo(QStringLiteral("Membership")));
    EXPECT_EQ(prompts.shown.last(),
              QStringLiteral("Membership: Is not in your Memo List,\nClick Yes if you want to use "
                             "it."));
    EXPECT_EQ(editor.memoText(), QStringLiteral("Membership"));
}

// kept is due on 12 June in Checking, gone on 17 June in Savings, so the two can be told apart by
// date, file and repeat.
TEST_F(ReoccurEditorTest, ListShowsItemsOfExistingFilesAndDeleteKeepsDueRows) {
    fillValid();
    ASSERT_TRUE(editor.ok());
    editor.save();
    const QString kept = editor.fields().reoccurId;
    fillValid();
    editor.chooseFile(otherFileId);
    editor.fields().nextDate = kToday.addDays(5);
    editor.fields().repeat = QStringLiteral("Weekly");
    ASSERT_TRUE(editor.ok());
    editor.save();
    const QString gone = editor.fields().reoccurId;

    ReoccurList list(db(), userId);
    auto rows = list.load();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].reoccurId, kept);
    EXPECT_EQ(rows[1].fileName, QStringLiteral("Savings"));
    EXPECT_EQ(rows[1].repeat, QStringLiteral("Weekly"));
    EXPECT_EQ(rows[1].payType, QStringLiteral("Check"));
    // The first click on a title sorts ascending, the second descending, which puts Savings before
    // Checking.
    list.query().titleClick(QStringLiteral("FileName"));
    list.query().titleClick(QStringLiteral("FileName"));
    EXPECT_EQ(list.load()[0].reoccurId, gone);
    // Runs the query once for each column, so a field name the query cannot sort by would show up
    // as an error.
    for (const QString& field : ReoccurList::columnFields()) {
        ASSERT_TRUE(list.query().titleClick(field)) << field.toStdString();
        EXPECT_NO_THROW(list.load()) << field.toStdString();
    }

    // The scan covers Checking only, so it stores a single due row, made from kept. That row must
    // outlive the item deleted below.
    DueScan(db()).run(userId, fileId, kToday);
    prompts.answers = {Prompts::Button::Yes};
    EXPECT_TRUE(list.remove(kept, prompts));
    EXPECT_EQ(prompts.shown.last(), ReoccurList::DeleteQuestion);
    EXPECT_EQ(t.count(QStringLiteral("due")), 1);

    // An item whose file is gone is not listed.
    FileStore(db()).deleteFile(otherFileId);
    // kept was removed above, so gone is the one item that could still have been listed.
    EXPECT_TRUE(list.load().empty());
}

} // namespace
