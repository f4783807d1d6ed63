/*
 * Checks how a transaction is entered, validated and stored, first through the editor alone and
 * then through the add and edit commands that work with a register view. The usual path is
 * startAdd() or startEdit(), changes to fields(), then ok(), which may refuse with a prompt, and
 * finish(), which writes the row and the payee memory and returns the identifier. Typed names go
 * through enterPayee() and enterMemo(), which may add them to their lists. The commands get a
 * callback in place of the dialog, and its result says whether to save.
 */
#include "TransactionsFixture.h"

#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "transactions/NextCheckNo.h"
#include "transactions/PayeeMemory.h"
#include "transactions/TransactionCommands.h"
#include "transactions/TransactionEditor.h"

namespace {

using Button = Prompts::Button;

// Handed to editors and commands as their clock, so that expectations do not depend on the day of
// the run.
const QDate kToday(2024, 6, 15);

class TransactionEditorTest : public TransactionsFixture {
protected:
    // Bound to the fixture's user and file; tests about another user or file construct their
    // editor directly and do without this clock.
    TransactionEditor editor() {
        TransactionEditor e(db(), prompts, userId, fileId);
        e.setClock([] { return kToday; });
        return e;
    }
    // Fills a new transaction the way the dialog does and saves it.
    QString save(TransactionEditor& e) {
        // finish() is reached only after ok() agrees, so an empty result means the entry was
        // refused.
        if (!e.ok())
            return {};
        return e.finish();
    }
};

// A row without a number leaves the answer at 1. Then 100, 105 and 101 give 106: the highest
// counts rather than the latest, Void numbers are included, and 500 in the other file is ignored.
TEST_F(TransactionEditorTest, NextCheckNoIsOneMoreThanTheHighestOfTheFile) {
    EXPECT_EQ(NextCheckNo(db(), fileId), 1);
    addRow([](TestDatabase::Row& r) { r.payType = QStringLiteral("Debit Card"); }); // no number
    EXPECT_EQ(NextCheckNo(db(), fileId), 1);
    addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Check");
        r.checkNo = 100;
    });
    addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Void");
        r.checkNo = 105;
    });
    addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Check");
        r.checkNo = 101;
    });
    const QString other = t.addFile(userId, QStringLiteral("Savings"));
    addRow(
        [](TestDatabase::Row& r) {
            r.payType = QStringLiteral("Check");
            r.checkNo = 500;
        },
        other);
    EXPECT_EQ(NextCheckNo(db(), fileId), 106);
}

TEST_F(TransactionEditorTest, NextCheckNoStopsAtTheLargestInsteadOfWrapping) {
    const QString highest = addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Check");
        r.checkNo = 2147483646;
    });
    // One below the largest 32-bit int there is still a number to give. With the largest itself
    // stored, adding one would overflow, so the result is empty.
    EXPECT_EQ(NextCheckNo(db(), fileId), 2147483647);
    db().prepare(QStringLiteral("UPDATE register SET CheckNo = 2147483647 WHERE RegisterID = ?1"))
        .bind(1, highest)
        .exec();
    EXPECT_EQ(NextCheckNo(db(), fileId), std::nullopt);

    // The editor proposes no number and says why when a check is saved without one.
    TransactionEditor e = editor();
    e.startAdd(kToday);
    EXPECT_EQ(e.fields().checkNo, std::nullopt);
    e.enterPayee(QStringLiteral("Grocer"));
    // The default pay type is Check and its number is empty, so ok() refuses, but with the message
    // about exhausted numbers instead of the usual request for one. A number typed by hand is
    // still accepted.
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(prompts.shown, QStringList{CheckNoExhausted});
    e.fields().checkNo = 7;
    EXPECT_TRUE(e.ok());
}

// The identifier is already there when the editor opens, before anything is saved. The proposed
// number follows the 41 stored in the file.
TEST_F(TransactionEditorTest, AddStartsWithTheDefaultsOfAnExpense) {
    t.addPayee(QStringLiteral("Grocer"), true);
    t.addPayee(QStringLiteral("Employer"), false);
    addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Check");
        r.payee = QStringLiteral("Grocer");
        r.checkNo = 41;
    });
    TransactionEditor e = editor();
    e.startAdd(kToday);
    const TransactionFields& f = e.fields();
    EXPECT_EQ(f.registerId.size(), 8);
    EXPECT_EQ(f.fileId, fileId);
    EXPECT_EQ(f.transDate, kToday);
    EXPECT_EQ(e.payTypeName(), QStringLiteral("Check"));
    EXPECT_EQ(f.checkNo, 42);
    // The amount is optional, so this demands a zero that is present, not an empty field.
    EXPECT_EQ(f.amount, Money());
    EXPECT_TRUE(e.expenseChosen());
    EXPECT_TRUE(e.payTypeEnabled());
    EXPECT_TRUE(e.checkNoEnabled());
    ASSERT_EQ(e.payees().size(), 1u);
    EXPECT_EQ(e.payees()[0].name, QStringLiteral("Grocer"));

    // An income has neither pay type nor number, so both boxes are disabled and the payee list
    // changes sides. Back on the expense side, Debit Card keeps the number disabled.
    e.chooseExpense(false);
    EXPECT_FALSE(e.payTypeEnabled());
    EXPECT_FALSE(e.checkNoEnabled());
    EXPECT_EQ(e.payees()[0].name, QStringLiteral("Employer"));
    e.chooseExpense(true);
    e.setPayType(t.payTypeId(QStringLiteral("Debit Card")));
    EXPECT_FALSE(e.checkNoEnabled());
    EXPECT_EQ(e.fields().checkNo, 42); // kept until saved
}

// The number is checked before the payee: with Check and Void the missing payee goes unmentioned,
// and it comes up once Bank Fee, which needs no number, is chosen. A refusal writes neither a row
// nor a memory.
TEST_F(TransactionEditorTest, OkRefusesCheckWithoutNumberThenMissingPayee) {
    TransactionEditor e = editor();
    e.startAdd(kToday);
    e.fields().checkNo.reset();
    EXPECT_FALSE(e.ok());
    e.setPayType(t.payTypeId(QStringLiteral("Void")));
    EXPECT_FALSE(e.ok());
    e.setPayType(t.payTypeId(QStringLiteral("Bank Fee")));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(prompts.shown,
              (QStringList{QStringLiteral("'Check' and 'Void' Pay Types must have a Check No."),
                           QStringLiteral("'Check' and 'Void' Pay Types must have a Check No."),
                           QStringLiteral("A Payee is required.")}));
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
    EXPECT_EQ(t.count(QStringLiteral("lookup")), 0);
}

TEST_F(TransactionEditorTest, SavedRowKeepsOnlyWhatBelongsToItsSideAndPayType) {
    struct Case {
        const char* name;
        const char* payType;
        bool income;
        bool checkNoKept;
        bool payTypeKept;
    };
    // The last case shows that the side overrules the pay type: Check would keep its number on an
    // expense but loses it on an income.
    const Case cases[] = {
        {"check keeps its number", "Check", false, true, true},
        {"void keeps its number", "Void", false, true, true},
        {"other pay type loses the number", "Debit Card", false, false, true},
        {"income loses pay type and number", "Check", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionEditor e = editor();
        e.startAdd(kToday);
        e.setPayType(t.payTypeId(QString::fromLatin1(c.payType)));
        // Set whatever the pay type, so that an unwanted number has to be dropped on saving.
        e.fields().checkNo = 7;
        // The side is chosen before the payee is entered, because a change of side drops a payee
        // the new side does not list.
        if (c.income)
            e.chooseExpense(false);
        ASSERT_TRUE(e.enterPayee(QStringLiteral("Someone")));
        const QString id = save(e);
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(!isNull(QStringLiteral("register"), QStringLiteral("RegisterID"), id,
                          QStringLiteral("CheckNo")),
                  c.checkNoKept);
        EXPECT_EQ(!isNull(QStringLiteral("register"), QStringLiteral("RegisterID"), id,
                          QStringLiteral("PayTypeID")),
                  c.payTypeKept);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Expense FROM register WHERE RegisterID = ?1"), id),
                  c.income ? QStringLiteral("0") : QStringLiteral("1"));
    }
}

// Raw amounts hold 10,000 per unit: -125000 is -12.50 and is stored as 0, as is an empty amount,
// while 12.50 is stored unchanged. The replacement by zero happens without a prompt.
TEST_F(TransactionEditorTest, EmptyOrNegativeAmountIsStoredAsZero) {
    const std::optional<Money> amounts[] = {Money::fromRaw(-125000), std::nullopt,
                                            Money::fromRaw(125000)};
    const qint64 stored[] = {0, 0, 125000};
    for (int i = 0; i < 3; ++i) {
        TransactionEditor e = editor();
        e.startAdd(kToday);
        ASSERT_TRUE(e.enterPayee(QStringLiteral("Grocer")));
        e.fields().amount = amounts[i];
        const QString id = save(e);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Amount FROM register WHERE RegisterID = ?1"), id),
                  QString::number(stored[i]));
    }
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// Saving remembers the memo and amount for the user and payee, and leavePayee() brings them back
// in a later transaction.
TEST_F(TransactionEditorTest, PayeeMemoryIsPerUserAndFillsOnlyEmptyFields) {
    const QString bob = t.addUser(QStringLiteral("bob"));
    {
        TransactionEditor e = editor();
        e.startAdd(kToday);
        ASSERT_TRUE(e.enterPayee(QStringLiteral("Grocer")));
        e.leavePayee(); // nothing remembered yet
        EXPECT_TRUE(e.fields().memoId.isEmpty());
        ASSERT_TRUE(e.enterMemo(QStringLiteral("Food")));
        e.fields().amount = Money::fromUnits(25);
        ASSERT_FALSE(save(e).isEmpty());
    }
    TransactionEditor next = editor();
    next.startAdd(kToday);
    ASSERT_TRUE(next.enterPayee(QStringLiteral("grocer"))); // case ignored
    next.leavePayee();
    EXPECT_EQ(next.memoText(), QStringLiteral("Food"));
    EXPECT_EQ(next.fields().amount, Money::fromUnits(25));

    // The amount already holds 3, and that keeps the memory from being applied at all: the memo
    // stays empty too, although Food is remembered for this payee.
    TransactionEditor typed = editor();
    typed.startAdd(kToday);
    typed.fields().amount = Money::fromUnits(3);
    ASSERT_TRUE(typed.enterPayee(QStringLiteral("Grocer")));
    typed.leavePayee();
    EXPECT_TRUE(typed.fields().memoId.isEmpty());
    EXPECT_EQ(typed.fields().amount, Money::fromUnits(3));

    // Bob works on the same file and enters the same payee, but the memory belongs to the other
    // user, so nothing is filled in.
    TransactionEditor other(db(), prompts, bob, fileId);
    other.startAdd(kToday);
    ASSERT_TRUE(other.enterPayee(QStringLiteral("Grocer")));
    other.leavePayee();
    EXPECT_TRUE(other.fields().memoId.isEmpty());
    EXPECT_EQ(other.fields().amount, Money());

    // A second save updates the user's one row.
    next.fields().amount = Money::fromUnits(30);
    // The editors named typed and other were not saved, so the row counted here is the one from
    // the first save, with its amount changed from 25 to 30.
    ASSERT_FALSE(save(next).isEmpty());
    EXPECT_EQ(t.count(QStringLiteral("lookup")), 1);
    EXPECT_EQ(PayeeMemory(db(), userId).find(next.fields().payeeId)->amount, Money::fromUnits(30));
}

// The trigger fires on the insert, so ok() still passes and finish() is what fails. The memory
// must then hold 25 and not the new 40: the row and the memory are written together or not at all.
TEST_F(TransactionEditorTest, FailedPostLeavesThePayeeMemoryAsItWas) {
    const QString grocer = t.addPayee(QStringLiteral("Grocer"));
    PayeeMemory(db(), userId).remember(grocer, QString(), Money::fromUnits(25));
    db().exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON register "
                             "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    TransactionEditor e = editor();
    e.startAdd(kToday);
    ASSERT_TRUE(e.enterPayee(QStringLiteral("Grocer")));
    e.fields().amount = Money::fromUnits(40);
    ASSERT_TRUE(e.ok());
    EXPECT_THROW(e.finish(), EngineError);
    EXPECT_EQ(PayeeMemory(db(), userId).find(grocer)->amount, Money::fromUnits(25));
}

// leavePayType() acts on the cleared mark of the chosen pay type. Check leaves the date empty,
// while Online sets it to the clock's today, replacing 3 January and paying no heed to the
// transaction date of 1 January.
TEST_F(TransactionEditorTest, ClearedPayTypeMarksTodayOverAnyDate) {
    const QString online = t.addPayType(QStringLiteral("Online"), /*cleared=*/true);
    TransactionEditor e = editor();
    e.startAdd(QDate(2020, 1, 1));
    e.leavePayType(); // "Check" is not a cleared pay type
    EXPECT_FALSE(e.fields().clearDate.isValid());
    e.fields().clearDate = QDate(2020, 1, 3);
    e.setPayType(online);
    e.leavePayType();
    EXPECT_EQ(e.fields().clearDate, kToday);
}

// Grocer and Food are expense entries, so moving to the income side empties both fields. ok() then
// asks for a payee instead of saving one from the wrong side.
TEST_F(TransactionEditorTest, SwitchingSidesDropsChoicesTheNewSideDoesNotList) {
    const QString grocer = t.addPayee(QStringLiteral("Grocer"), true);
    const QString food = t.addMemo(QStringLiteral("Food"), true);
    const QString employer = t.addPayee(QStringLiteral("Employer"), false);
    TransactionEditor e = editor();
    e.startAdd(kToday);
    ASSERT_TRUE(e.enterPayee(QStringLiteral("Grocer")));
    ASSERT_TRUE(e.enterMemo(QStringLiteral("Food")));
    e.chooseExpense(true); // the same side again keeps both
    EXPECT_EQ(e.fields().payeeId, grocer);
    EXPECT_EQ(e.fields().memoId, food);
    e.chooseExpense(false);
    EXPECT_EQ(e.fields().payeeId, QString());
    EXPECT_EQ(e.fields().memoId, QString());
    EXPECT_FALSE(e.ok()); // no expense payee is saved with the income
    EXPECT_EQ(prompts.shown, QStringList{TransactionEditor::PayeeRequired});

    // A stored income with an expense payee (an imported refund) keeps it.
    const QString refund = addRow([&](TestDatabase::Row& r) {
        r.payee = QStringLiteral("Grocer");
        r.expense = false;
    });
    // Puts the editor on the expense side, so that loading the income has to change sides. That
    // change must keep the stored payee, unlike a switch through chooseExpense().
    e.chooseExpense(true);
    ASSERT_TRUE(e.startEdit(refund));
    EXPECT_EQ(e.fields().payeeId, grocer);
    Q_UNUSED(employer);
}

TEST_F(TransactionEditorTest, NewPayeeOrMemoPromptDecidesWhetherTheTextIsAdded) {
    TransactionEditor e = editor();
    e.startAdd(kToday);
    // Names added from here on go to the income side, which the look-ups below confirm for both
    // the payee and the memo.
    e.chooseExpense(false);
    ASSERT_TRUE(e.enterPayee(QStringLiteral("Tenant"))); // prompt off: silently added
    EXPECT_FALSE(PayeeList(db()).findByName(QStringLiteral("Tenant"), false)->expense);
    EXPECT_TRUE(prompts.shown.isEmpty());

    e.setNewPayeePrompt(true);
    e.setNewMemoPrompt(true);
    // No goes to the payee and Yes to the memo. The refused name is not added and the payee
    // entered earlier stays; the accepted memo is created.
    prompts.answers = {Button::No, Button::Yes};
    EXPECT_FALSE(e.enterPayee(QStringLiteral("Stranger")));
    EXPECT_EQ(e.payeeName(), QStringLiteral("Tenant"));
    EXPECT_FALSE(PayeeList(db()).findByName(QStringLiteral("Stranger")));
    EXPECT_TRUE(e.enterMemo(QStringLiteral("June rent")));
    EXPECT_FALSE(MemoList(db()).findByName(QStringLiteral("June rent"))->expense);
    EXPECT_EQ(prompts.shown, (QStringList{QStringLiteral("Stranger: Is not in your Payee List,\n"
                                                         "Click Yes if you want to use it."),
                                          QStringLiteral("June rent: Is not in your Memo List,\n"
                                                         "Click Yes if you want to use it.")}));
    // A payee of the list is taken without asking.
    EXPECT_TRUE(e.enterPayee(QStringLiteral("TENANT")));
    // Still just the two questions from above, so TENANT was matched to Tenant regardless of case.
    EXPECT_EQ(prompts.shown.size(), 2);
}

// The stored income has no pay type or number, but the editor fills in Check and 13, one more than
// the 12 in the file. Saving it as an income again must not write these proposals to the row.
TEST_F(TransactionEditorTest, EditOfAnIncomePrefillsHiddenBoxesAndSavesThemEmpty) {
    addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Check");
        r.checkNo = 12;
    });
    const QString income = addRow([](TestDatabase::Row& r) {
        r.date = QDate(2024, 2, 2);
        r.payee = QStringLiteral("Employer");
        r.amount = Money::fromUnits(900);
        r.expense = false;
    });
    TransactionEditor e = editor();
    ASSERT_TRUE(e.startEdit(income));
    EXPECT_EQ(e.mode(), TransactionEditor::Mode::Edit);
    EXPECT_FALSE(e.expenseChosen());
    EXPECT_EQ(e.payTypeName(), QStringLiteral("Check"));
    EXPECT_EQ(e.fields().checkNo, 13);
    EXPECT_EQ(e.payeeName(), QStringLiteral("Employer"));
    e.fields().amount = Money::fromUnits(950);
    ASSERT_FALSE(save(e).isEmpty());
    EXPECT_TRUE(isNull(QStringLiteral("register"), QStringLiteral("RegisterID"), income,
                       QStringLiteral("PayTypeID")));
    EXPECT_TRUE(isNull(QStringLiteral("register"), QStringLiteral("RegisterID"), income,
                       QStringLiteral("CheckNo")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Amount FROM register WHERE RegisterID = ?1"), income),
              QStringLiteral("9500000"));
    // Still the two rows from the start: editing changes the stored row instead of adding another.
    EXPECT_EQ(t.count(QStringLiteral("register")), 2);

    const QString otherFile = t.addFile(userId, QStringLiteral("Savings"));
    // An editor is bound to its file, so startEdit() refuses a row that belongs to a different
    // one.
    TransactionEditor elsewhere(db(), prompts, userId, otherFile);
    EXPECT_FALSE(elsewhere.startEdit(income));
}

// Adds a register view and the session that the commands work with. The session takes the view, so
// the view has to be declared first.
class TransactionCommandsTest : public TransactionEditorTest {
protected:
    RegisterView view{db(), Regional::defaults()};
    TransactionCommands::Session session{db(),   prompts, view,
                                         userId, fileId,  [] { return kToday; }};

    void SetUp() override {
        // The file is set before the refresh so that the view loads its rows. Tests that add rows
        // directly afterwards have to refresh again.
        view.setFileId(fileId);
        view.RefreshRegister();
    }
};

// The callback runs three times. It is offered 1 March from the current row and saves 2 March, is
// offered 2 March and saves 3 March, then is offered 3 March and cancels. Two rows are saved and
// selected, and the command returns the second, although the last opening was cancelled.
TEST_F(TransactionCommandsTest, RepeatOpensAgainWithTheDateOfTheRowJustSaved) {
    const QString earlier = addRow([](TestDatabase::Row& r) { r.date = QDate(2024, 3, 1); });
    addRow([](TestDatabase::Row& r) { r.date = QDate(2024, 5, 1); });
    view.RefreshRegister();

    QList<QDate> offered;
    int shown = 0;
    QStringList selected;
    // Passed by reference and kept by the caller: a saved entry stores the callback's choice in
    // it, a cancelled one leaves it alone.
    bool repeatFlag = false;
    const auto show = [&](TransactionEditor& e, bool& repeat) {
        offered << e.fields().transDate;
        ++shown;
        if (shown == 3) {
            repeat = false; // unchecked, then cancelled: the flag stays set
            return false;
        }
        repeat = true;
        // Moving the date by a day tells the date of the saved row apart from the date that was
        // offered.
        e.fields().transDate = e.fields().transDate.addDays(1);
        e.enterPayee(QStringLiteral("Grocer"));
        e.fields().amount = Money::fromUnits(10);
        return e.ok();
    };
    const QString last =
        TransactionCommands::add(session, TransactionCommands::AddDate::CurrentRow, earlier,
                                 repeatFlag, show, [&](const QString& id) { selected << id; });
    EXPECT_EQ(offered, (QList<QDate>{QDate(2024, 3, 1), QDate(2024, 3, 2), QDate(2024, 3, 3)}));
    EXPECT_TRUE(repeatFlag);
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(selected.last(), last);
    EXPECT_EQ(t.count(QStringLiteral("register")), 4);
    const int row = view.indexOf(last);
    // The row is converted to size_t below, where a negative value would become a huge index, so
    // the test has to stop here. The expected balance is 1,000 less 10 and 10, which is 980.
    ASSERT_GE(row, 0);
    // Two rows of the fixture (amount 0) and two of 10 before the Mar 3 one.
    EXPECT_EQ(view.rows()[static_cast<size_t>(row)].balance, Money::fromUnits(980));

    // Without Repeat the command ends after one save; "Add Transaction..." uses today.
    repeatFlag = false;
    shown = 0;
    offered.clear();
    // The current row is dated 3 March, and AddDate::Today has to ignore it.
    TransactionCommands::add(session, TransactionCommands::AddDate::Today, last, repeatFlag,
                             [&](TransactionEditor& e, bool& repeat) {
                                 offered << e.fields().transDate;
                                 ++shown;
                                 repeat = false;
                                 e.enterPayee(QStringLiteral("Grocer"));
                                 return e.ok();
                             });
    EXPECT_EQ(offered, QList<QDate>{kToday});
}

// With an empty identifier CurrentRow has no row to take a date from, so today is used instead.
// Cancelling leaves the register without a row.
TEST_F(TransactionCommandsTest, AddInAnEmptyFileProposesTodayAndCheckOne) {
    bool repeatFlag = false;
    QDate date;
    std::optional<int> checkNo;
    TransactionCommands::add(session, TransactionCommands::AddDate::CurrentRow, QString(),
                             repeatFlag, [&](TransactionEditor& e, bool&) {
                                 date = e.fields().transDate;
                                 checkNo = e.fields().checkNo;
                                 return false;
                             });
    EXPECT_EQ(date, kToday);
    EXPECT_EQ(checkNo, 1);
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
}

TEST_F(TransactionCommandsTest, EditSavesTheCurrentRowAndDoesNothingOnAnEmptyView) {
    int shown = 0;
    const auto show = [&](TransactionEditor& e, bool&) {
        ++shown;
        e.fields().amount = Money::fromUnits(75);
        return e.ok();
    };
    // An empty identifier means there is no current row. The callback must not run, so no dialog
    // would open, and the result is empty.
    EXPECT_TRUE(TransactionCommands::edit(session, QString(), show).isEmpty());
    EXPECT_EQ(shown, 0);

    const QString id = addRow([](TestDatabase::Row& r) {
        r.payType = QStringLiteral("Debit Card");
        r.payee = QStringLiteral("Grocer");
        r.amount = Money::fromUnits(50);
    });
    view.RefreshRegister();
    EXPECT_EQ(TransactionCommands::edit(session, id, show), id);
    // 1,000 less 75, not less 125: the new amount replaces the old 50. The view is not refreshed
    // by the test after the edit, so the command has to do it.
    EXPECT_EQ(view.actualTotal(), Money::fromUnits(925));
}

} // namespace
