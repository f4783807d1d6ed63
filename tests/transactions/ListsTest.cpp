/*
 * Runs the pay type, payee and memo lists against a test database and checks what they refuse,
 * what they delete and how they match names. A test sets up rows through the fixture, calls a
 * list, then reads the result back through the list or by counting table rows. Questions and
 * refusals go through the fixture's prompts: answers are queued beforehand, and messages pile up
 * in prompts.shown in the order they appeared. The last tests compare the bulk paths, a hash of
 * name keys and a many-row insert, with the single-entry calls they must agree with.
 */
#include "TransactionsFixture.h"

#include "transactions/ListCommon.h"
#include "transactions/MemoList.h"
#include "transactions/PayTypeList.h"
#include "transactions/PayeeList.h"
#include "transactions/PayeeMemory.h"

namespace {

using Button = Prompts::Button;

class ListsTest : public TransactionsFixture {
protected:
    // Built in the member initialisers, so db() has to be usable before SetUp runs. The three
    // lists share that one database, and entries added through the fixture show up in them without
    // a reload.
    PayTypeList payTypes{db()};
    PayeeList payees{db()};
    MemoList memos{db()};

    // Collects names instead of stopping at the first hit, so that a second pay type left marked
    // as default shows up as a longer list. defaultId() alone could not reveal that.
    QStringList defaults() const {
        QStringList names;
        for (const PayType& p : payTypes.all())
            if (p.isDefault)
                names << p.name;
        return names;
    }
};

// An in-use pay type must be refused with the message of the table that holds it. Check and Void
// are refused though nothing here refers to them.
TEST_F(ListsTest, PayTypeDeleteRefusalsComeInOrder) {
    const QString used = t.addPayType(QStringLiteral("Wire"));
    addRow([](TestDatabase::Row& r) { r.payType = QStringLiteral("Wire"); });
    addUse(QStringLiteral("due"), QStringLiteral("PayTypeID"), used); // register wins
    const QString dueOnly = t.addPayType(QStringLiteral("Standing Order"));
    addUse(QStringLiteral("due"), QStringLiteral("PayTypeID"), dueOnly);
    // Held by reoccur alone, as the one before is held by due alone, so a check that mixed up the
    // two tables would give the wrong wording.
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
        // prompts.shown accumulates, so it is emptied for the next case. Comparing the whole list
        // then also proves that no confirmation was asked before the refusal.
        prompts.shown.clear();
        EXPECT_FALSE(payTypes.remove(c.id, prompts));
        EXPECT_EQ(prompts.shown, QStringList{c.message});
    }
    EXPECT_EQ(t.count(QStringLiteral("paytype")), before);
}

// The messages are not cleared between the two refusals, so one comparison at the end covers both
// texts and their order. The payee is held by a recurring row and the memo by a register row,
// hence the different wording.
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

// Answers are used up in order: the first remove() takes No and must leave the entry in place, the
// second takes Yes and deletes it.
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

// Creating "wire" as the default takes the mark from its previous holder. Once it is deleted the
// mark goes to ATM Withdraw, and the size check rules out a second holder.
TEST_F(ListsTest, DeletingTheDefaultPassesItToTheFirstByName) {
    const QString atm = t.payTypeId(QStringLiteral("ATM Withdraw"));
    const QString wire = payTypes.create(QStringLiteral("wire"), /*isDefault=*/true);
    EXPECT_EQ(defaults(), QStringList{QStringLiteral("wire")});
    EXPECT_TRUE(payTypes.remove(wire, prompts));
    EXPECT_EQ(payTypes.defaultId(), atm);
    EXPECT_EQ(defaults().size(), 1);
}

// The mark can be moved but not dropped. Marking Debit Card or creating Cash takes it from the
// current holder, while clearing the flag on Check leaves it there and still stores the cleared
// flag passed in the same call.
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

// An empty result from refuseNewName means the name may be used. Payees and memos are compared
// within their own side, so "épicerie müller" is refused among incomes, where it exists, and
// accepted among expenses.
TEST_F(ListsTest, NewNamesAreUniqueIgnoringCasePerSide) {
    t.addPayee(QStringLiteral("Épicerie Müller"), /*expense=*/false);
    t.addMemo(QStringLiteral("Straße"), true);
    const QString dup = QStringLiteral("Payee already exists.  Try again.");
    EXPECT_EQ(payTypes.refuseNewName(QStringLiteral("debit CARD")),
              QStringLiteral("Pay Type already exists.  Try again."));
    // One letter more makes a different name: the whole text is compared, not a prefix.
    EXPECT_EQ(payTypes.refuseNewName(QStringLiteral("Debit Cards")), QString());
    EXPECT_EQ(payees.refuseNewName(QStringLiteral("ÉPICERIE MÜLLER"), false), dup);
    EXPECT_EQ(payees.refuseNewName(QStringLiteral("épicerie müller"), true), QString());
    EXPECT_EQ(memos.refuseNewName(QStringLiteral("STRAßE"), true),
              QStringLiteral("Memo already exists.  Try again."));
    // An empty name is not a duplicate, so this check raises no objection to it.
    EXPECT_EQ(payees.refuseNewName(QString(), false), QString());
}

// The capital Σ ending the second spelling has to match the final ς of the first, which plain
// lower-casing to σ would miss. The income side gets an entry of its own under the same name.
TEST_F(ListsTest, FindOrCreateReusesNamesIgnoringCase) {
    const QString id = payees.findOrCreate(QStringLiteral("Σίσυφος"), true);
    EXPECT_EQ(payees.findOrCreate(QStringLiteral("ΣΊΣΥΦΟΣ"), true), id);
    EXPECT_NE(payees.findOrCreate(QStringLiteral("ΣΊΣΥΦΟΣ"), false), id);
    // Asked without a side, findByName must give the expense entry, although the income side now
    // holds the same name.
    EXPECT_EQ(payees.findByName(QStringLiteral("σίσυφος"))->id, id);
    EXPECT_EQ(payTypes.findOrCreate(QStringLiteral("CHECK")), t.payTypeId(QStringLiteral("Check")));
    const QString memo = memos.findOrCreate(QStringLiteral("Groceries"), true);
    EXPECT_EQ(memos.findOrCreate(QStringLiteral("groceries"), true), memo);
}

// Check and Void stay because they are fixed, Transfer because a register row uses it, and Bank
// Fee because a recurring one does. Debit Card is made the default first, so the bulk delete
// removes the holder of the mark and has to pass it on.
TEST_F(ListsTest, DeleteAllUnusedPayTypesKeepsFixedAndUsedOnesAndPassesTheDefault) {
    const QString card = t.payTypeId(QStringLiteral("Debit Card"));
    payTypes.edit(card, true, false);
    addRow([](TestDatabase::Row& r) { r.payType = QStringLiteral("Transfer"); });
    addUse(QStringLiteral("reoccur"), QStringLiteral("PayTypeID"),
           t.payTypeId(QStringLiteral("Bank Fee")));
    prompts.answers = {Button::Yes};
    // Nine pay types exist at this point; four are kept, so five go.
    EXPECT_EQ(payTypes.deleteAllUnused(prompts), 5);
    QStringList left;
    for (const PayType& p : payTypes.all())
        left << p.name;
    // Bank Fee leads by name, yet the mark is expected on Check below: the name order that decides
    // after a single delete does not apply here.
    EXPECT_EQ(left, (QStringList{QStringLiteral("Bank Fee"), QStringLiteral("Check"),
                                 QStringLiteral("Transfer"), QStringLiteral("Void")}));
    // The first remaining one in creation order.
    EXPECT_EQ(defaults(), QStringList{QStringLiteral("Check")});
    EXPECT_EQ(prompts.shown,
              QStringList{QStringLiteral("Are you sure you want to Delete All Unused Pay Types?")});
}

// Being remembered does not count as being in use. Bakery's memory goes with the payee; that of
// Employer, who stays, goes once its memo Bread is deleted, so lookup ends empty.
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
    // The counts below rely on addPayee giving back the Employer that addRow made: a new, unused
    // one would raise the number deleted from 2 to 3.
    memory.remember(t.addPayee(QStringLiteral("Employer")), unusedMemo, Money::fromUnits(9));

    prompts.answers = {Button::No};
    EXPECT_EQ(payees.deleteAllUnused(prompts), 0);
    prompts.answers = {Button::Yes, Button::Yes};
    // Lottery is an income payee and Bakery an expense payee, so a result of 2 shows that one call
    // covers both sides.
    EXPECT_EQ(payees.deleteAllUnused(prompts), 2);
    EXPECT_FALSE(payees.find(unusedIncome));
    EXPECT_EQ(payees.all().size(), 1u);
    EXPECT_EQ(memos.deleteAllUnused(prompts), 1);
    EXPECT_EQ(memos.all().size(), 1u);
    EXPECT_EQ(t.count(QStringLiteral("lookup")), 0);
}

// The lists are not tied to a user while the memory is, so a deletion has to clear rows of users
// other than the current one.
TEST_F(ListsTest, DeletingAPayeeOrMemoForgetsItsMemoryForEveryUser) {
    const QString bob = t.addUser(QStringLiteral("bob"));
    const QString payee = t.addPayee(QStringLiteral("Grocer"));
    const QString otherPayee = t.addPayee(QStringLiteral("Florist"));
    const QString memo = t.addMemo(QStringLiteral("Food"));
    PayeeMemory(db(), userId).remember(payee, memo, Money::fromUnits(20));
    PayeeMemory(db(), bob).remember(payee, memo, Money::fromUnits(30));
    PayeeMemory(db(), bob).remember(otherPayee, memo, Money::fromUnits(5));

    prompts.answers = {Button::Yes, Button::Yes};
    // Three rows point at Food: two for Grocer, one per user, and Bob's for Florist. They must be
    // removed, not just have their memo blanked.
    ASSERT_TRUE(memos.remove(memo, prompts));
    EXPECT_FALSE(PayeeMemory(db(), bob).find(otherPayee));
    EXPECT_FALSE(PayeeMemory(db(), userId).find(payee));
    EXPECT_EQ(t.count(QStringLiteral("lookup")), 0);

    // Remembered without a memo, so these rows can be reached through the payee alone.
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

// The mixed case makes the order telling: by character code "Banana" would come before "apple".
// Boss is an income payee and must be absent from the expense names.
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

// Bulk look-ups hash names by their key; a key that split or merged names
// differently from sameName would find the wrong entry or make a second one.
TEST_F(ListsTest, NameKeysAreEqualExactlyWhenNamesMatch) {
    // Characters are folded one to one, so ß does not match SS. The pair written as UTF-8 bytes
    // takes two QChars per character, so folding has to work on whole code points. A trailing
    // space makes another name.
    const struct {
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {QStringLiteral("Groceries"), QStringLiteral("gROCERIES"), true},
        {QStringLiteral("\u212Aelvin"), QStringLiteral("kelvin"), true}, // Kelvin sign
        {QStringLiteral("\u017Fun"), QStringLiteral("SUN"), true},       // long s
        {QStringLiteral("\u03A3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2"),
         QStringLiteral("\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C3"), true}, // final sigma
        {QString::fromUtf8("\xf0\x90\x90\x80"), QString::fromUtf8("\xf0\x90\x90\xa8"), true},
        {QStringLiteral("Stra\u00dfe"), QStringLiteral("STRASSE"), false},
        {QStringLiteral("\u0130stanbul"), QStringLiteral("istanbul"), false},
        {QStringLiteral("Rent"), QStringLiteral("Rent "), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListCommon::sameName(c.a, c.b), c.same) << c.a.toStdString();
        // Compared with the expected value, so that a key merging two different names fails just
        // like one splitting a match.
        EXPECT_EQ(ListCommon::nameKey(c.a) == ListCommon::nameKey(c.b), c.same)
            << c.a.toStdString();
    }
    // Every character matches its key, and the key is its own key.
    int strays = 0;
    // Covers 1,114,112 code points less 2,048 surrogates, which leaves 1,112,064. Misses are
    // counted instead of expected one by one, so a bad rule gives one failure and not a flood.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of a pair, not characters of their own, so they have no
        // one-character string to test.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // The length is given because c is a single value with no terminator behind it; zero also
        // becomes a one-character string this way.
        const QString one = QString::fromUcs4(&c, 1);
        const QString key = ListCommon::nameKey(one);
        if (!ListCommon::sameName(one, key) || ListCommon::nameKey(key) != key)
            ++strays;
    }
    EXPECT_EQ(strays, 0);
}

TEST_F(ListsTest, BulkIndexFindsWhatFindByNameFinds) {
    // Writes rows directly because the test needs chosen identifiers, which create() does not
    // take, and two names that differ only in case.
    const auto insert = [this](const char* id, const QString& name) {
        db().prepare(QStringLiteral("INSERT INTO memo (MemoID, Memo, Expense) VALUES (?1, ?2, 1)"))
            .bind(1, QString::fromLatin1(id))
            .bind(2, name)
            .exec();
    };
    // The higher identifier goes in first, so a rule of "first inserted wins" would give a
    // different result.
    insert("ZZZZZZZZ", QStringLiteral("Groceries"));
    insert("AAAAAAAA", QStringLiteral("GROCERIES")); // the lower identifier wins
    insert("MMMMMMMM", QStringLiteral("\u212Aelvin"));
    // The size is passed to QString explicitly, so that the NUL and the letter after it stay in
    // the name.
    const QChar withNul[] = {u'a', u'b', QChar(0), u'c'};
    insert("NNNNNNNN", QString(withNul, 4)); // the engine's length stops at the NUL
    const QHash<QString, QString> ids = memos.idsByNameKey();
    const QStringList names{QStringLiteral("groceries"), QStringLiteral("KELVIN"),
                            QString(withNul, 4), QStringLiteral("absent")};
    for (const QString& name : names) {
        const std::optional<Memo> found = memos.findByName(name);
        // value() gives an empty string for a missing key, the same as the fallback for no entry,
        // so a name must be missing on both paths or on neither.
        EXPECT_EQ(ids.value(ListCommon::nameKey(name)), found ? found->id : QString())
            << name.toStdString();
    }
    EXPECT_EQ(ids.value(ListCommon::nameKey(QStringLiteral("GROCERIES"))),
              QStringLiteral("AAAAAAAA"));
    // Four rows give two keys: the spellings of Groceries share one, Kelvin has the other, and the
    // name with the NUL is left out.
    EXPECT_EQ(ids.size(), 2);
}

// Identifiers are made by the caller, so the entries can be looked up afterwards without
// createMany reporting anything. The three names cover a non-ASCII letter, a text over the length
// limit and an empty text.
TEST_F(ListsTest, EntriesWrittenTogetherAreWhatCreateWrites) {
    const std::vector<SidedList::Entry> made{
        {NewRecordId(), QStringLiteral("Caf\u00e9"), true, {}},
        {NewRecordId(), QString(150, u'm'), false, {}},
        {NewRecordId(), QString(), true, {}},
    };
    memos.createMany(made);
    memos.createMany({}); // nothing to write
    const QString single = memos.create(QString(150, u's'), false);
    for (const SidedList::Entry& e : made) {
        const std::optional<Memo> m = memos.find(e.id);
        ASSERT_TRUE(m) << e.name.toStdString();
        // The 150 letters are cut to 100, just as create() cuts them below; shorter names come
        // through unchanged.
        EXPECT_EQ(m->memo, e.name.left(100));
        EXPECT_EQ(m->expense, e.expense);
        EXPECT_TRUE(isNull(QStringLiteral("memo"), QStringLiteral("MemoID"), e.id,
                           QStringLiteral("Description1")));
    }
    EXPECT_EQ(memos.find(single)->memo, QString(100, u's'));
    // The staging table is the connection's own and is left empty.
    payees.createMany({{NewRecordId(), QStringLiteral("Landlord"), true, {}}});
    EXPECT_EQ(payees.findByName(QStringLiteral("landlord"))->expense, true);
    // Memos and then payees were written through this one table, so a row left behind by one call
    // could end up in the next list.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM temp.ledgerine_new_entries")),
              QStringLiteral("0"));
    EXPECT_FALSE(db().tables().contains(QStringLiteral("ledgerine_new_entries")));
    // Three entries from createMany and one from create(); the empty call added nothing.
    EXPECT_EQ(t.count(QStringLiteral("memo")), 4);
}

} // namespace
