/*
 * Checks how payee rules recognise a bank's text, what they change in imported rows and how they
 * are kept for each user. Rules reach the rows in two ways here: through the import options while
 * a file is read, or by applying them directly to a table. Either way the row keeps the bank's
 * original text next to the new payee. The last test adds, changes and removes rules in a test
 * database, where a rule can be changed only through its owner.
 */
#include "ImportTestSupport.h"
#include "TestDatabase.h"

#include "transfer/CsvReader.h"
#include "transfer/PayeeRule.h"
#include "transfer/PayeeRuleStore.h"
#include "transfer/StagingTable.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Leaves the memo, pay type and id of the rule unset; tests that need them fill them in
// afterwards.
PayeeRule rule(PayeeRule::Match match, const char* text, const char* payee) {
    PayeeRule r;
    r.match = match;
    r.text = s(text);
    r.payee = s(payee);
    return r;
}

} // namespace

TEST(PayeeRule, MatchesContainsStartsWithAndPatternIgnoringCase) {
    using M = PayeeRule::Match;
    const QString bank = s("POS 1234 SQ *BLUE BOTTLE COFFEE");
    struct Case {
        PayeeRule rule;
        bool matches;
    } cases[] = {
        {rule(M::Contains, "blue bottle", "x"), true},
        {rule(M::Contains, "green bottle", "x"), false},
        {rule(M::StartsWith, "pos 1234", "x"), true},
        {rule(M::StartsWith, "SQ", "x"), false},
        {rule(M::Pattern, "POS ???? SQ *BLUE*", "x"), true},
        {rule(M::Pattern, "SQ *BLUE*", "x"), false}, // the whole text must match
        {rule(M::Pattern, "pos*(coffee", "x"), false}, // other characters stand for themselves
        {rule(M::Contains, "", "x"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule.matches(bank), c.matches) << c.rule.describe().toStdString();
    // The "*" covers " 12 ", while the slash and the brackets are ordinary characters.
    EXPECT_TRUE(rule(M::Pattern, "a/b*(c)", "x").matches(s("A/B 12 (c)")));
}

// The same rule names the payee in a bank's CSV file, an OFX file and a QIF
// file; the bank's text stays with the row.
TEST(PayeeRule, AppliesToEveryKindOfImport) {
    ImportOptions o = options();
    PayeeRule blue = rule(PayeeRule::Match::Contains, "SQ *BLUE BOTTLE", "Blue Bottle Coffee");
    blue.memo = s("Coffee");
    blue.payType = s("Debit Card");
    // The first rule doesn't match, so the search has to go on to the second.
    o.payeeRules = {rule(PayeeRule::Match::Contains, "AIRLINE", "Airline"), blue};
    // The card file lists charges as positive numbers, so the sign is turned to make them
    // withdrawals. If the heading can't be mapped, the empty result is passed on as it is.
    o.csvMap = [](const CsvLayout& layout) {
        auto map = CsvColumnMap::fromHeader(layout.header);
        if (map)
            map->negate = true;
        return map;
    };
    for (const char* name :
         {"csv-card-positive-charges.csv", "ofx-blue-bottle.ofx", "qif-blue-bottle.qif"}) {
        SCOPED_TRACE(name);
        const ImportReadResult read = readImportFile(fixture(name), o);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        ASSERT_GE(read.table.rowCount(), 1);
        QStringList cells = read.table.row(0);
        // OFX keeps the amount as the file writes it, the others as "%7.2f".
        cells[StagingTable::PostWithdraw] = cells[StagingTable::PostWithdraw].trimmed();
        EXPECT_EQ(cells, (QStringList{s("3/1/2024"), s("Debit Card"), s("Blue Bottle Coffee"),
                                      s("Coffee"), s(""), s("5.75"), s("")}));
        EXPECT_EQ(read.table.bankText(0), s("POS 1234 SQ *BLUE BOTTLE COFFEE"));
    }
}

// The rule sets a pay type, but neither the empty cell of a deposit nor a check number may be
// replaced by it. The rule has no memo, so "Jan" stays as well. Both rows still count as changed,
// because their payee is new.
TEST(PayeeRule, DepositsAndChecksKeepTheirPayCell) {
    StagingTable table;
    table.appendRow({s("1/1/2024"), s(""), s("ACME PAYROLL"), s(""), s("10.00"), s(""), s(""),
                     s("")});
    table.appendRow({s("1/2/2024"), s("1042"), s("ACME RENT"), s("Jan"), s(""), s("5.00"), s(""),
                     s("")});
    PayeeRule acme = rule(PayeeRule::Match::StartsWith, "acme", "Acme");
    acme.payType = s("Transfer");
    EXPECT_EQ(PayeeRules::apply({acme}, table), 2);
    EXPECT_EQ(table.cell(0, StagingTable::PayCell), s(""));
    EXPECT_EQ(table.cell(1, StagingTable::PayCell), s("1042"));
    EXPECT_EQ(table.cell(1, StagingTable::Memo), s("Jan"));
    // The bank's text moves with its row.
    table.sortByColumn(StagingTable::Date, Qt::DescendingOrder, regional("m/d/yyyy"));
    // Sorted with the latest date first, the rent of 1/2/2024 moves from row 1 to row 0 and must
    // bring its text along.
    EXPECT_EQ(table.bankText(0), s("ACME RENT"));
}

TEST(PayeeRuleStore, RulesArePerUserInTheirOrder) {
    TestDatabase t;
    const QString ann = t.addUser(s("Ann"));
    const QString bob = t.addUser(s("Bob"));
    PayeeRuleStore store(t.db());
    const QString first = store.add(ann, rule(PayeeRule::Match::Contains, "BLUE", "Blue"));
    PayeeRule second = rule(PayeeRule::Match::Pattern, "POS*", "Shop");
    second.memo = s("Card");
    // The id from the store is kept in the rule, since the update below finds the stored rule by
    // it.
    second.id = store.add(ann, second);
    store.add(bob, rule(PayeeRule::Match::StartsWith, "X", "Y"));

    QList<PayeeRule> rules = store.list(ann);
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].id, first);
    EXPECT_EQ(rules[1].describe(), s("pattern \"POS*\" -> Shop, memo \"Card\""));
    second.payee = s("Store");
    EXPECT_TRUE(store.update(ann, second));
    // Bob names a rule that exists but belongs to Ann, so the store reports failure and changes
    // nothing. The removal below follows the same rule.
    EXPECT_FALSE(store.update(bob, second));
    EXPECT_EQ(store.list(ann)[1].payee, s("Store"));
    EXPECT_FALSE(store.remove(bob, first));
    EXPECT_TRUE(store.remove(ann, first));
    EXPECT_EQ(store.list(ann).size(), 1);
    EXPECT_EQ(store.list(bob).size(), 1);
}
