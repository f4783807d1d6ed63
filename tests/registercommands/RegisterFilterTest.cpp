/*
 * Checks how typed filter entries become query conditions and which rows the view then shows.
 * Entries go through RegisterFilter::build, which gives either conditions or an error with its
 * column, and RegisterFilter::apply then re-queries the view with those conditions. The tests
 * share one set of rows, stored before each test, and cover matching rules, typed SQL, balances
 * under a filter and refused values. The helper shown() runs the whole path from criteria to payee
 * names.
 */
#include "RegisterFixture.h"

#include "app/RegisterFilter.h"

using RegisterFilter::Field;
using RegisterFilter::Match;

namespace {

class RegisterFilterTest : public RegisterFixture {
protected:
    // Stores one row a day for January 1 to 8, 2024, each with something the cases below tell
    // apart. Coffee_1 and Coffeex1 differ only where an underscore could act as a wildcard, and
    // other payees hold a percent sign, quotes, letters beyond ASCII or a piece of SQL. A new row
    // here can change the expected lists of many cases.
    void SetUp() override {
        RegisterFixture::SetUp();
        add({.day = 1,
             .amount = 30,
             .payee = QStringLiteral("Grocer"),
             .checkNo = 101,
             .cleared = QDate(2024, 1, 9),
             .memo = QStringLiteral("Food")});
        add({.day = 2,
             .amount = 10.5,
             .payType = QStringLiteral("Transfer"),
             .payee = QStringLiteral("Gas & Go"),
             .memo = QStringLiteral("Car")});
        add({.day = 3,
             .amount = 50,
             .expense = false,
             .payType = QStringLiteral("Transfer"),
             .payee = QStringLiteral("Groceries refund")});
        add({.day = 4,
             .amount = 5.25,
             .payType = QStringLiteral("Debit Card"),
             .payee = QStringLiteral("grove Cafe"),
             .memo = QStringLiteral("Coffee_1")});
        add({.day = 5,
             .amount = 8,
             .payType = QStringLiteral("Void"),
             .payee = QStringLiteral("O'Brien \"Bob\""),
             .checkNo = 102,
             .memo = QStringLiteral("Coffeex1")});
        // The null pay type is what the "null or void" case looks for.
        add({.day = 6, .amount = 1, .payType = QString(), .payee = QStringLiteral("ÅNGSTRÖM Ltd")});
        const QString printed = add({.day = 7, .amount = 2, .payee = QStringLiteral("50% Off")});
        // Print is set by a direct update after the row is stored, which makes this the only row
        // that matches Print = yes.
        t.db().exec(u"UPDATE register SET Print = 1 WHERE RegisterID = '" + printed + u"'");
        add({.day = 8, .amount = 3, .payee = QStringLiteral("Robert'); DROP TABLE register;--")});
        view.RefreshRegister();
    }

    // The payees the view shows under the filter, in date order.
    QStringList shown(const QList<RegisterFilter::Criterion>& criteria,
                      Match match = Match::Start) {
        RegisterFilter::Entries entries{criteria, match};
        const RegisterFilter::Result r = RegisterFilter::build(entries, Regional::defaults());
        // A refused entry fails the test here; otherwise its empty conditions would show up only
        // as a puzzling list of all payees.
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        RegisterFilter::apply(t.db(), view, r.conditions, {});
        return payees();
    }
    // A criterion for one typed value, with both ends of the range left empty.
    static RegisterFilter::Criterion is(Field f, const QString& value) {
        return {f, value, {}, {}};
    }
    // A criterion for a range, with no single value. An empty end leaves that side open, so 102 to
    // nothing means 102 and up.
    static RegisterFilter::Criterion range(Field f, const QString& from, const QString& to) {
        return {f, {}, from, to};
    }
};

// The same texts as in SetUp, so the expected lists can name rows by payee. A change there has to
// be made here too.
const QString kGrocer = QStringLiteral("Grocer");
const QString kGas = QStringLiteral("Gas & Go");
const QString kRefund = QStringLiteral("Groceries refund");
const QString kGrove = QStringLiteral("grove Cafe");
const QString kBob = QStringLiteral("O'Brien \"Bob\"");
const QString kAngstrom = QStringLiteral("ÅNGSTRÖM Ltd");
const QString kOff = QStringLiteral("50% Off");
const QString kRobert = QStringLiteral("Robert'); DROP TABLE register;--");

} // namespace

// Each case gives the criteria, how text is matched, and the payees expected in date order. "g%
// and %e% or 50" reads as (g% and %e%) or 50: Grocer, Groceries refund and grove Cafe start with g
// and contain an e, Gas & Go has no e, and 50% Off comes in through the last term. For amounts,
// 10.50009 is 0.00009 away from 10.5 and matches, while 10.5002 is 0.0002 away and doesn't.
TEST_F(RegisterFilterTest, ValuesMatchByTheirColumnsRules) {
    struct Case {
        QList<RegisterFilter::Criterion> criteria;
        Match match;
        QStringList payees;
    };
    const Case cases[] = {
        // Text: start of the value, letter case ignored, also beyond ASCII.
        {{is(Field::Payee, QStringLiteral("gro"))}, Match::Start, {kGrocer, kRefund, kGrove}},
        {{is(Field::Payee, QStringLiteral("ångström"))}, Match::Start, {kAngstrom}},
        {{is(Field::Payee, QStringLiteral("grocer"))}, Match::Exact, {kGrocer}},
        {{is(Field::Payee, QStringLiteral("CAFE"))}, Match::Anywhere, {kGrove}},
        // "or" and "and" join terms, "and" first.
        {{is(Field::Payee, QStringLiteral("Grocer OR gas"))},
         Match::Start,
         {kGrocer, kGas, kRefund}},
        {{is(Field::Payee, QStringLiteral("g% and %e% or 50"))},
         Match::Start,
         {kGrocer, kRefund, kGrove, kOff}},
        // "%" is the wildcard of a pattern that covers the whole value; "_" is a character.
        {{is(Field::Payee, QStringLiteral("%o"))}, Match::Start, {kGas}},
        {{is(Field::Memo, QStringLiteral("coffee_"))}, Match::Start, {kGrove}},
        {{is(Field::Payee, QStringLiteral("50%"))}, Match::Start, {kOff}},
        // "null" is an empty value.
        {{is(Field::Memo, QStringLiteral("null"))},
         Match::Start,
         {kRefund, kAngstrom, kOff, kRobert}},
        {{is(Field::PayType, QStringLiteral("null or void"))}, Match::Start, {kBob, kAngstrom}},
        {{is(Field::ClearDate, QStringLiteral("NULL"))},
         Match::Start,
         {kGas, kRefund, kGrove, kBob, kAngstrom, kOff, kRobert}},
        // Numbers within 0.0001.
        {{is(Field::Amount, QStringLiteral("10.5"))}, Match::Start, {kGas}},
        {{is(Field::Amount, QStringLiteral("10.50009"))}, Match::Start, {kGas}},
        {{is(Field::Amount, QStringLiteral("$10.50"))}, Match::Start, {kGas}},
        {{is(Field::Amount, QStringLiteral("10.5002"))}, Match::Start, {}},
        {{is(Field::CheckNo, QStringLiteral("101 or 102"))}, Match::Start, {kGrocer, kBob}},
        // Dates in the user's format or as yyyy-mm-dd.
        {{is(Field::TransDate, QStringLiteral("1/3/2024"))}, Match::Start, {kRefund}},
        {{is(Field::TransDate, QStringLiteral("2024-01-04 or 1/5/24"))},
         Match::Start,
         {kGrove, kBob}},
        {{is(Field::ClearDate, QStringLiteral("01/09/2024"))}, Match::Start, {kGrocer}},
        // Booleans.
        {{is(Field::Expense, QStringLiteral("False"))}, Match::Start, {kRefund}},
        {{is(Field::Print, QStringLiteral("yes"))}, Match::Start, {kOff}},
        // Ranges, both ends included.
        {{range(Field::TransDate, QStringLiteral("1/2/2024"), QStringLiteral("1/4/2024"))},
         Match::Start,
         {kGas, kRefund, kGrove}},
        {{range(Field::Amount, QStringLiteral("5.25"), QStringLiteral("10.50"))},
         Match::Start,
         {kGas, kGrove, kBob}},
        {{range(Field::CheckNo, QStringLiteral("102"), QString())}, Match::Start, {kBob}},
        // Conditions on several columns must all hold.
        {{is(Field::Payee, QStringLiteral("Gro")), is(Field::Expense, QStringLiteral("True"))},
         Match::Start,
         {kGrocer, kGrove}},
        // Typed quotes and SQL are plain text.
        {{is(Field::Payee, kBob)}, Match::Exact, {kBob}},
        {{is(Field::Payee, QStringLiteral("o'brien \"b"))}, Match::Start, {kBob}},
        {{is(Field::Payee, kRobert)}, Match::Exact, {kRobert}},
    };
    for (const Case& c : cases) {
        QStringList expected = c.payees;
        // A range has no value, so its lower end is printed as well to tell which case failed.
        EXPECT_EQ(shown(c.criteria, c.match), expected)
            << c.criteria.first().value.toStdString() << c.criteria.first().from.toStdString();
    }
}

// Tries each text in three text columns. The condition's SQL may hold neither the typed text nor a
// semicolon, and running it must leave the rows, the list of tables and the payees as they were.
TEST_F(RegisterFilterTest, TypedTextNeverReachesTheSqlAndChangesNothing) {
    const QStringList before = table();
    const QStringList tables = t.db().tables();
    const qint64 payeeRows = t.count(QStringLiteral("payee"));
    const QString nasty[] = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("'; DELETE FROM payee; --"),
        QStringLiteral("\"); DROP TABLE register; --"),
        QStringLiteral("%' ; UPDATE register SET Amount = 0; --"),
        QStringLiteral("\\' ESCAPE '"),
    };
    for (const QString& value : nasty) {
        for (Field f : {Field::Payee, Field::Memo, Field::PayType}) {
            const RegisterFilter::Result r =
                RegisterFilter::build({{is(f, value)}, Match::Start}, Regional::defaults());
            // Such text is a valid search, not an error, so build has to accept it.
            ASSERT_TRUE(r.ok());
            for (const RegisterQuery::Condition& c : r.conditions) {
                EXPECT_FALSE(c.line.contains(value)) << c.line.toStdString();
                EXPECT_FALSE(c.line.contains(u';')) << c.line.toStdString();
            }
            // The conditions are also run, since looking at their text alone wouldn't show whether
            // the query still opens.
            RegisterFilter::apply(t.db(), view, r.conditions, {});
            EXPECT_TRUE(view.isOpen());
        }
    }
    EXPECT_EQ(table(), before);
    EXPECT_EQ(t.db().tables(), tables);
    EXPECT_EQ(t.count(QStringLiteral("payee")), payeeRows);
    // The only match of such text is a payee actually called that.
    EXPECT_EQ(shown({is(Field::Payee, QStringLiteral("robert'); drop"))}), QStringList{kRobert});
}

// A filter hides rows but must not recompute anything: a visible row keeps the balance it has
// among all rows, and the footers still cover the whole register. Both are recorded unfiltered
// first and compared under the filter, starting from the default order and from a sort by amount.
TEST_F(RegisterFilterTest, FilteredRowsKeepTheirWholeRegisterBalancesAndTheTotalsStay) {
    for (const QString& sort : {QString(), QStringLiteral("\"Register.Amount= DESC\"")}) {
        RegisterFilter::apply(t.db(), view, {}, sort);
        // Keyed by identifier, because a row's position changes once others are hidden.
        QHash<QString, Money> whole;
        for (const RegisterRow& r : view.rows())
            whole.insert(r.registerId, r.balance);
        const QString footers[3] = {view.footerText(0), view.footerText(1), view.footerText(2)};
        const QString unfilteredSql = view.query().sql();

        shown({is(Field::Payee, QStringLiteral("Gro"))});
        // Grocer, Groceries refund and grove Cafe.
        ASSERT_EQ(view.rows().size(), 3u);
        for (const RegisterRow& r : view.rows()) {
            EXPECT_TRUE(r.payee.startsWith(QStringLiteral("Gro"), Qt::CaseInsensitive));
            EXPECT_EQ(r.balance, whole.value(r.registerId)) << r.payee.toStdString();
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view.footerText(i), footers[i]);
        // SQL wants its conditions ahead of ORDER BY, so the filter has to go in before the
        // existing clause and must not bring a second one.
        EXPECT_EQ(view.query().sql().count(QStringLiteral("ORDER BY")), 1);
        EXPECT_LT(view.query().sql().indexOf(QStringLiteral("ledgerine_fold")),
                  view.query().sql().indexOf(QStringLiteral("ORDER BY")));

        // Clearing the conditions gives back the view's text as it was.
        RegisterFilter::apply(t.db(), view, {}, sort);
        // Comparing the whole text shows that repeated filtering leaves nothing behind in the
        // query.
        EXPECT_EQ(view.query().sql(), unfilteredSql);
        EXPECT_FALSE(view.query().isFiltered());
    }
}

// One unreadable term refuses the whole filter. The message names the column and only the term at
// fault, so "ten or 5" complains about "ten".
TEST_F(RegisterFilterTest, UnreadableValuesAreRefusedWithTheirColumn) {
    struct Case {
        RegisterFilter::Criterion criterion;
        const char* message;
    };
    const Case cases[] = {
        {is(Field::TransDate, QStringLiteral("2/30/2024")),
         "Date: \"2/30/2024\" is not a valid date."},
        {is(Field::Amount, QStringLiteral("ten or 5")), "Amount: \"ten\" is not a valid amount."},
        {range(Field::CheckNo, QString(), QStringLiteral("x")),
         "Chk #: \"x\" is not a valid number."},
        {is(Field::Expense, QStringLiteral("maybe")), "Expense: \"maybe\" is not True or False."},
    };
    for (const Case& c : cases) {
        // A valid payee comes before the bad criterion, so the checks below prove that its
        // condition is dropped too and no half filter can be applied.
        const RegisterFilter::Result r = RegisterFilter::build(
            {{is(Field::Payee, QStringLiteral("G")), c.criterion}, Match::Start},
            Regional::defaults());
        EXPECT_EQ(r.error, QString::fromUtf8(c.message));
        EXPECT_EQ(r.errorField, c.criterion.field);
        EXPECT_TRUE(r.conditions.isEmpty());
    }
    // Blank entries give no condition at all.
    EXPECT_TRUE(
        RegisterFilter::build(
            {{is(Field::Payee, QStringLiteral("  ")), range(Field::Amount, {}, {})}, Match::Start},
            Regional::defaults())
            .conditions.isEmpty());
}
