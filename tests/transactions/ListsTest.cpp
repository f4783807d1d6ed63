#include "TransactionsFixture.h"

#include "transactions/MemoList.h"
#include "transactions/PayTypeList.h"
#include "transactions/PayeeList.h"
#include "transactions/PayeeMemory.h"

namespace {

using Button = Prompts::Button;

class ListsTest : public TransactionsFixture {
protected:
    PayTypeList payTypes{db()};
    PayeeList payees{db()};
    MemoList memos{db()};

    QStringList defaults() const {
        QStringList names;
        for (const PayType& p : payTypes.all())
            if (p.isDefault)
                names << p.name;
        return names;
    }
};

TEST_F(ListsTest, PayTypeDeleteRefusalsComeInOrder) {
    const QString used = t.addPayType(QStringLiteral("Wire"));
    addRow([](TestDatabase::Row& r) { r.payType = QStringLiteral("Wire"); });
    addUse(QStringLiteral("due"), QStringLiteral("PayTypeID"), used); // register wins
    const QString dueOnly = t.addPayType(QStringLiteral("Standing Order"));
    addUse(QStringLiteral("due"), QStringLiteral("PayTypeID"), dueOnly);
    const QString recurring = t.addPayType(QStringLiteral("Direct Debit"));
    addUse(QStringLiteral("reoccur"), QStringLiteral("PayTypeID"), recurring);

    const struct {
        QString id;
        QString message;
    } cases[] = {
        {t.payTypeId(QStringLiteral("Check")),
         QStringLiteral("'Check' Pay Type cannot be deleted.")},
        {t.payTypeId(QStringLiteral("Void")), QStringLiteral("'Void' Pay Type cannot be deleted.")},
        {used,
         QStringLiteral("Cannot delete Pay Type.  Pay Type is already assigned to a Transaction.")},
        {recurring, QStringLiteral("Cannot delete Pay Type.  Pay Type is already assigned to a "
                                   "Reoccurring Transaction.")},
        {dueOnly, QStringLiteral("Cannot delete Pay Type.  Pay Type is already assigned to a Due "
                                 "Transaction.")},
    };
    const qint64 before = t.count(QStringLiteral("paytype"));
    for (const auto& c : cases) {
        prompts.shown.clear();
        EXPECT_FALSE(payTypes.remove(c.id, prompts));
        EXPECT_EQ(prompts.shown, QStringList{c.message});
    }
    EXPECT_EQ(t.count(QStringLiteral("paytype")), before);
}

TEST_F(ListsTest, PayeeAndMemoInUseRefusals) {
    const QString payee = t.addPayee(QStringLiteral("Landlord"));
    addUse(QStringLiteral("reoccur"), QStringLiteral("PayeeID"), payee);
    EXPECT_FALSE(payees.remove(payee, prompts));
    const QString memo = t.addMemo(QStringLiteral("Rent"));
    addRow([](TestDatabase::Row& r) { r.memo = QStringLiteral("Rent"); });
    EXPECT_FALSE(memos.remove(memo, prompts));
    EXPECT_EQ(prompts.shown,
              (QStringList{QStringLiteral("Cannot delete Payee.  Payee is already assigned to a "
                                          "Reoccurring Transaction."),
                           QStringLiteral("Cannot delete Memo.  Memo is already assigned to a "
                                          "Transaction.")}));
}

TEST_F(ListsTest, DeleteAsksAndNoKeepsTheEntry) {
    const QString id = payTypes.create(QStringLiteral("Wire"));
    prompts.answers = {Button::No, Button::Yes};
    EXPECT_FALSE(payTypes.remove(id, prompts));
    EXPECT_TRUE(payTypes.find(id));
    EXPECT_TRUE(payTypes.remove(id, prompts));
    EXPECT_FALSE(payTypes.find(id));
    EXPECT_EQ(prompts.shown.first(),
              QStringLiteral("Are you sure you want to Delete the selected Pay Type?"));
}

TEST_F(ListsTest, DeletingTheDefaultPassesItToTheFirstByName) {
    const QString atm = t.payTypeId(QStringLiteral("ATM Withdraw"));
    const QString wire = payTypes.create(QStringLiteral("wire"), /*isDefault=*/true);
    EXPECT_EQ(defaults(), QStringList{QStringLiteral("wire")});
    EXPECT_TRUE(payTypes.remove(wire, prompts));
    EXPECT_EQ(payTypes.defaultId(), atm);
    EXPECT_EQ(defaults().size(), 1);
}

TEST_F(ListsTest, DefaultStaysOnExactlyOnePayType) {
    const QString check = t.payTypeId(QStringLiteral("Check"));
    ASSERT_EQ(payTypes.defaultId(), check);
    // Unchecking Default on the default pay type has no effect.
    payTypes.edit(check, false, true);
    EXPECT_EQ(payTypes.defaultId(), check);
    EXPECT_TRUE(payTypes.find(check)->cleared);
    const QString card = t.payTypeId(QStringLiteral("Debit Card"));
    payTypes.edit(card, true, false);
    EXPECT_EQ(defaults(), QStringList{QStringLiteral("Debit Card")});
    payTypes.create(QStringLiteral("Cash"), true);
    EXPECT_EQ(defaults(), QStringList{QStringLiteral("Cash")});
}

TEST_F(ListsTest, NewNamesAreUniqueIgnoringCasePerSide) {
    t.addPayee(QStringLiteral("Épicerie Müller"), /*expense=*/false);
    t.addMemo(QStringLiteral("Straße"), true);
    const QString dup = QStringLiteral("Payee already exists.  Try again.");
    EXPECT_EQ(payTypes.refuseNewName(QStringLiteral("debit CARD")),
              QStringLiteral("Pay Type already exists.  Try again."));
    EXPECT_EQ(payTypes.refuseNewName(QStringLiteral("Debit Cards")), QString());
    EXPECT_EQ(payees.refuseNewName(QStringLiteral("ÉPICERIE MÜLLER"), false), dup);
    EXPECT_EQ(payees.refuseNewName(QStringLiteral("épicerie müller"), true), QString());
    EXPECT_EQ(memos.refuseNewName(QStringLiteral("STRAßE"), true),
              QStringLiteral("Memo already exists.  Try again."));
    EXPECT_EQ(payees.refuseNewName(QString(), false), QString());
}

TEST_F(ListsTest, FindOrCreateReusesNamesIgnoringCase) {
    const QString id = payees.findOrCreate(QStringLiteral("Σίσυφος"), true);
    EXPECT_EQ(payees.findOrCreate(QStringLiteral("ΣΊΣΥΦΟΣ"), true), id);
    EXPECT_NE(payees.findOrCreate(QStringLiteral("ΣΊΣΥΦΟΣ"), false), id);
    EXPECT_EQ(payees.findByName(QStringLiteral("σίσυφος"))->id, id);
    EXPECT_EQ(payTypes.findOrCreate(QStringLiteral("CHECK")), t.payTypeId(QStringLiteral("Check")));
    const QString memo = memos.findOrCreate(QStringLiteral("Groceries"), true);
    EXPECT_EQ(memos.findOrCreate(QStringLiteral("groceries"), true), memo);
}

TEST_F(ListsTest, DeleteAllUnusedPayTypesKeepsFixedAndUsedOnesAndPassesTheDefault) {
    const QString card = t.payTypeId(QStringLiteral("Debit Card"));
    payTypes.edit(card, true, false);
    addRow([](TestDatabase::Row& r) { r.payType = QStringLiteral("Transfer"); });
    addUse(QStringLiteral("reoccur"), QStringLiteral("PayTypeID"),
           t.payTypeId(QStringLiteral("Bank Fee")));
    prompts.answers = {Button::Yes};
    EXPECT_EQ(payTypes.deleteAllUnused(prompts), 5);
    QStringList left;
    for (const PayType& p : payTypes.all())
        left << p.name;
    EXPECT_EQ(left, (QStringList{QStringLiteral("Bank Fee"), QStringLiteral("Check"),
                                 QStringLiteral("Transfer"), QStringLiteral("Void")}));
    // The first remaining one in creation order.
    EXPECT_EQ(defaults(), QStringList{QStringLiteral("Check")});
    EXPECT_EQ(prompts.shown,
              QStringList{QStringLiteral("Are you sure you want to Delete All Unused Pay Types?")});
}

TEST_F(ListsTest, DeleteAllUnusedPayeesAndMemosCoversBothSidesAndTheirMemory) {
    addRow([](TestDatabase::Row& r) {
        r.payee = QStringLiteral("Employer");
        r.memo = QStringLiteral("Salary");
        r.expense = false;
    });
    const QString unusedIncome = t.addPayee(QStringLiteral("Lottery"), false);
    const QString unusedExpense = t.addPayee(QStringLiteral("Bakery"), true);
    const QString unusedMemo = t.addMemo(QStringLiteral("Bread"), true);
    PayeeMemory memory(db(), userId);
    memory.remember(unusedExpense, unusedMemo, Money::fromUnits(3));
    memory.remember(t.addPayee(QStringLiteral("Employer")), unusedMemo, Money::fromUnits(9));

    prompts.answers = {Button::No};
    EXPECT_EQ(payees.deleteAllUnused(prompts), 0);
    prompts.answers = {Button::Yes, Button::Yes};
    EXPECT_EQ(payees.deleteAllUnused(prompts), 2);
    EXPECT_FALSE(payees.find(unusedIncome));
    EXPECT_EQ(payees.all().size(), 1u);
    EXPECT_EQ(memos.deleteAllUnused(prompts), 1);
    EXPECT_EQ(memos.all().size(), 1u);
    EXPECT_EQ(t.count(QStringLiteral("lookup")), 0);
}

TEST_F(ListsTest, DeletingAPayeeOrMemoForgetsItsMemoryForEveryUser) {
    const QString bob = t.addUser(QStringLiteral("bob"));
    const QString payee = t.addPayee(QStringLiteral("Grocer"));
    const QString otherPayee = t.addPayee(QStringLiteral("Florist"));
    const QString memo = t.addMemo(QStringLiteral("Food"));
    PayeeMemory(db(), userId).remember(payee, memo, Money::fromUnits(20));
    PayeeMemory(db(), bob).remember(payee, memo, Money::fromUnits(30));
    PayeeMemory(db(), bob).remember(otherPayee, memo, Money::fromUnits(5));

    prompts.answers = {Button::Yes, Button::Yes};
    ASSERT_TRUE(memos.remove(memo, prompts));
    EXPECT_FALSE(PayeeMemory(db(), bob).find(otherPayee));
    EXPECT_FALSE(PayeeMemory(db(), userId).find(payee));
    EXPECT_EQ(t.count(QStringLiteral("lookup")), 0);

    PayeeMemory(db(), userId).remember(payee, QString(), Money::fromUnits(1));
    PayeeMemory(db(), bob).remember(payee, QString(), Money::fromUnits(2));
    ASSERT_TRUE(payees.remove(payee, prompts));
    EXPECT_EQ(t.count(QStringLiteral("lookup")), 0);
}

TEST_F(ListsTest, MemoEditChangesOnlyDescriptions) {
    const QString id = memos.create(QStringLiteral("Rent"), true, QStringLiteral("flat"));
    memos.editDescriptions(id, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    const Memo m = *memos.find(id);
    EXPECT_EQ(m.memo, QStringLiteral("Rent"));
    EXPECT_EQ((QStringList{m.description1, m.description2, m.description3}),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(ListsTest, ListsAreInNameOrderIgnoringCaseAndFilteredBySide) {
    t.addPayee(QStringLiteral("zebra"), true);
    t.addPayee(QStringLiteral("Banana"), true);
    t.addPayee(QStringLiteral("apple"), true);
    t.addPayee(QStringLiteral("Boss"), false);
    QStringList names;
    for (const Payee& p : payees.all(true))
        names << p.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("apple"), QStringLiteral("Banana"),
                                  QStringLiteral("zebra")}));
    EXPECT_EQ(payees.all(false).size(), 1u);
}

} // namespace
