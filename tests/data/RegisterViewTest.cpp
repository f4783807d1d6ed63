#include "TestDatabase.h"
#include "data/RegisterView.h"

#include <gtest/gtest.h>
#include <map>

namespace {

Money m(double v) { return Money::fromDouble(v); }

class RegisterViewTest : public ::testing::Test {
protected:
    TestDatabase t;
    QString user = t.addUser(QStringLiteral("Ann"));
    QString file = t.addFile(user, QStringLiteral("Checking"), m(100));
    RegisterView view{t.db(), Regional::defaults()};

    void SetUp() override { view.setFileId(file); }

    QString add(int day, double amount, bool expense, const QString& payType, const QString& payee,
                bool cleared = false) {
        TestDatabase::Row r;
        r.date = QDate(2024, 1, day);
        r.amount = m(amount);
        r.expense = expense;
        r.payType = payType;
        r.payee = payee;
        if (cleared)
            r.cleared = QDate(2024, 2, 1);
        return t.addRow(file, r);
    }

    std::vector<double> balances() const {
        std::vector<double> out;
        for (const RegisterRow& r : view.rows())
            out.push_back(r.balance.toDouble());
        return out;
    }
};

const QString kCheck = QStringLiteral("Check");
const QString kVoid = QStringLiteral("Void");

} // namespace

TEST_F(RegisterViewTest, EmptyFileShowsBeginningInAllThreeSections) {
    view.RefreshRegister();
    EXPECT_TRUE(view.rows().empty());
    EXPECT_EQ(view.footerText(0), QStringLiteral("Beginning $100.00"));
    EXPECT_EQ(view.footerText(1), QStringLiteral("Actual $100.00"));
    EXPECT_EQ(view.footerText(2), QStringLiteral("Bank $100.00"));
}

TEST_F(RegisterViewTest, VoidUnclearedIncomeAndMissingPayType) {
    add(1, 30, true, kCheck, QStringLiteral("Grocer"), true); // 70
    add(2, 20, true, kVoid, QStringLiteral("Voided"), true);  // 70: void counts nothing
    add(3, 50, false, QString(), QStringLiteral("Salary"));   // 120: uncleared income
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    add(4, 5, true, QStringLiteral("Gone"), QStringLiteral("Kiosk"), true);
    t.db().prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, gone).exec();

    view.RefreshRegister();
    // The missing pay type lowers the running balance only.
    EXPECT_EQ(balances(), (std::vector<double>{70, 70, 120, 115}));
    EXPECT_EQ(view.actualTotal(), m(120));
    EXPECT_EQ(view.bankTotal(), m(70));
    EXPECT_EQ(view.indexOf(QStringLiteral("nothere")), -1);
}

TEST_F(RegisterViewTest, BalanceFollowsTheSortOrder) {
    add(1, 30, true, kCheck, QStringLiteral("B"));
    add(2, 10, true, kCheck, QStringLiteral("A"));
    add(3, 50, false, QString(), QStringLiteral("C"));
    view.RefreshRegister();
    EXPECT_EQ(balances(), (std::vector<double>{70, 60, 110}));

    view.ApplySortOrder(QStringLiteral("\"Register.Amount= ASC\""));
    EXPECT_EQ(view.query().orderByLine(), QStringLiteral("ORDER BY Register.Amount ASC"));
    EXPECT_EQ(balances(), (std::vector<double>{90, 60, 110}));
    EXPECT_EQ(view.rows().back().balance, view.actualTotal());

    view.ApplySortOrder(QStringLiteral("Register.TransDate= ASC"));
    EXPECT_EQ(balances(), (std::vector<double>{70, 60, 110}));
}

TEST_F(RegisterViewTest, SortSettingBecomesTheOrderByLine) {
    struct Case {
        QString setting;
        QString line;
    };
    const Case cases[] = {
        {QString(), RegisterQuery::defaultOrderBy()}, // empty keeps the current line
        {QStringLiteral("\"Register.TransDate= ASC\";\"Payee.Payee= DESC\""),
         QStringLiteral("ORDER BY Register.TransDate ASC, Payee.Payee DESC")},
        {QStringLiteral("Register.RegisterID= ASC"),
         QStringLiteral("ORDER BY Register.RegisterID ASC")},
        // Anything but the view's columns and directions never reaches the query.
        {QStringLiteral("Register.Amount= ASC;(SELECT 1)= DESC;Memo.Memo= DROP"),
         QStringLiteral("ORDER BY Register.Amount ASC")},
    };
    for (const Case& c : cases) {
        RegisterView v{t.db(), Regional::defaults()};
        v.setFileId(file);
        v.ApplySortOrder(c.setting);
        EXPECT_EQ(v.query().orderByLine(), c.line) << c.setting.toStdString();
    }
}

TEST_F(RegisterViewTest, FilteredViewKeepsWholeRegisterBalances) {
    add(1, 30, true, kCheck, QStringLiteral("Grocer"), true);
    add(2, 10, true, kCheck, QStringLiteral("Gas"));
    add(3, 50, false, QString(), QStringLiteral("Groceries refund"));
    add(4, 5, true, kCheck, QStringLiteral("Grove Cafe"), true);
    // The balances of the whole register depend on its order, and the orders by
    // payee and memo need the joins that the date order can leave out.
    for (const QString& order : {QStringLiteral("Register.TransDate= ASC"),
                                 QStringLiteral("\"Payee.Payee= DESC\""),
                                 QStringLiteral("Memo.Memo= ASC;Register.Amount= DESC")}) {
        view.query().setFilter({});
        view.ApplySortOrder(order);
        view.RefreshRegister();
        const std::vector<RegisterRow> whole = view.rows();
        const Money actual = view.actualTotal();

        view.query().setFilter({{QStringLiteral("AND (Payee.Payee LIKE :f1)"),
                                 {{QStringLiteral(":f1"), QStringLiteral("Gro%")}}}});
        view.RefreshRegister();
        ASSERT_EQ(view.rows().size(), 3u) << order.toStdString();
        for (const RegisterRow& r : view.rows()) {
            const auto it = std::find_if(whole.begin(), whole.end(), [&](const RegisterRow& w) {
                return w.registerId == r.registerId;
            });
            ASSERT_NE(it, whole.end());
            EXPECT_EQ(r.balance, it->balance) << order.toStdString() << ' ' << r.payee.toStdString();
        }
        EXPECT_EQ(view.actualTotal(), actual);
        // Filtering leaves the order line alone.
        EXPECT_EQ(view.query().lines().last(), RegisterQuery::orderByFromSetting(order));
    }
}

// The whole-register pass of a filtered view finds Void rows by their pay
// type's identifier; a missing pay type lowers the balance as in the full view.
TEST_F(RegisterViewTest, FilteredBalancesOfVoidAndMissingPayTypesInEveryOrder) {
    add(1, 30, true, kCheck, QStringLiteral("Grocer"), true);
    add(2, 20, true, kVoid, QStringLiteral("Voided"), true);
    add(3, 50, false, QString(), QStringLiteral("Salary"));
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    add(4, 5, true, QStringLiteral("Gone"), QStringLiteral("Kiosk"), true);
    add(5, 7, true, kCheck, QStringLiteral("Deli"));
    t.db().prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, gone).exec();
    for (const QString& order :
         {QStringLiteral("Register.TransDate= ASC"), QStringLiteral("Paytype.PayType= DESC"),
          QStringLiteral("Register.Amount= ASC"), QStringLiteral("Payee.Payee= ASC")}) {
        view.query().setFilter({});
        view.ApplySortOrder(order);
        std::map<QString, Money> whole;
        for (const RegisterRow& r : view.rows())
            whole[r.registerId] = r.balance;
        view.query().setFilter({{QStringLiteral("AND (Register.ClearDate IS NOT NULL)"), {}}});
        view.open();
        ASSERT_EQ(view.rows().size(), 3u) << order.toStdString();
        for (const RegisterRow& r : view.rows())
            EXPECT_EQ(r.balance, whole.at(r.registerId)) << order.toStdString();
    }
}

// A row's names come from joined tables or are looked up by identifier, as
// the view judges cheaper; either way each row's names and part of the
// balance are what the view's query, run as written, gives, also for stored
// values the program never writes itself.
TEST_F(RegisterViewTest, RowsAgreeWithTheQueryAsWrittenOnOddStoredValues) {
    const QString unnamed = t.addPayType(QStringLiteral("Unnamed"));
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    const struct {
        QString payType;
        QVariant expense;
    } rows[] = {
        {kCheck, 1},        {kVoid, 1},    {kVoid, 0},   {QStringLiteral("Unnamed"), 1},
        {QStringLiteral("Gone"), 1},      {QString(), 1}, {kCheck, 2},  {kVoid, 0.0},
        {kCheck, 0.5},      {kCheck, QStringLiteral("x")},
    };
    int day = 1;
    for (const auto& r : rows) {
        const QString id = add(day, day * 1.25, true, r.payType, QStringLiteral("P%1").arg(day % 3));
        t.db().prepare(QStringLiteral("UPDATE register SET Expense = ?2 WHERE RegisterID = ?1"))
            .bind(1, id)
            .bindVariant(2, r.expense)
            .exec();
        ++day;
    }
    t.db().exec(QStringLiteral("UPDATE paytype SET PayType = NULL WHERE PayTypeID = '%1'").arg(unnamed));
    t.db().exec(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = '%1'").arg(gone));
    t.db().exec(QStringLiteral("DELETE FROM payee WHERE Payee = 'P1'"));

    auto agree = [&](const QString& order) {
        view.ApplySortOrder(order);
        view.open(); // judged on the rows of this order
        Statement written = t.db().prepare(view.query().lines().join(u'\n'));
        written.bind(":FileID", file);
        const int balance = written.columnIndex(QStringLiteral("Balance"));
        Money running = m(100);
        size_t i = 0;
        for (; written.step(); ++i) {
            ASSERT_LT(i, view.rows().size());
            const RegisterRow& row = view.rows()[i];
            const std::string where = order.toStdString() + " row " + std::to_string(i);
            EXPECT_EQ(row.registerId, written.text(0)) << where;
            EXPECT_EQ(row.payType, written.text(4)) << where;
            EXPECT_EQ(row.payee, written.text(8)) << where;
            EXPECT_EQ(row.memo, written.text(9)) << where;
            running += moneyAt(written, balance);
            EXPECT_EQ(row.balance, running) << where;
        }
        EXPECT_EQ(i, view.rows().size());
    };
    const QString byDate = QStringLiteral("Register.TransDate= ASC");
    const QString byPayee = QStringLiteral("Payee.Payee= ASC");
    // Few rows for their names: the names are joined.
    agree(byDate);
    agree(byPayee);
    // Many rows for the same names: looked up, but for the payee order's own.
    for (int i = 0; i < 40; ++i)
        add(20, 1, i % 2, kCheck, QStringLiteral("P0"));
    agree(byDate);
    agree(byPayee);
}

// The totals alone (as the totals command reads them, without the rows) are
// those of a full refresh: filtered or not, and also where the stored values
// make the balance column differ from the totals.
TEST_F(RegisterViewTest, TotalsAloneEqualThoseOfAFullRefresh) {
    add(1, 30, true, kCheck, QStringLiteral("Grocer"), true);
    add(2, 20, true, kVoid, QStringLiteral("Voided"), true);
    add(3, 50, false, QString(), QStringLiteral("Salary"));
    add(4, 7, true, kCheck, QStringLiteral("Deli"));
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    const QString odd = add(5, 5, true, QStringLiteral("Gone"), QStringLiteral("Kiosk"), true);
    t.db().prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, gone).exec();
    const QVector<RegisterQuery::Condition> payeeFilter{
        {QStringLiteral("AND (Payee.Payee LIKE :f1)"), {{QStringLiteral(":f1"), QStringLiteral("G%")}}}};
    const struct {
        QVariant expense; // of the row whose pay type is gone
        bool filtered;
        double actual, bank;
    } cases[] = {
        {1, false, 113, 70},  {1, true, 113, 70},  {0, false, 118, 75},
        {2, false, 118, 75},  {2, true, 118, 75},  {QStringLiteral("x"), false, 118, 75},
        {0.5, false, 118, 75}, {1.0, false, 113, 70},
    };
    for (const auto& c : cases) {
        t.db().prepare(QStringLiteral("UPDATE register SET Expense = ?2 WHERE RegisterID = ?1"))
            .bind(1, odd)
            .bindVariant(2, c.expense)
            .exec();
        const std::string where = c.expense.toString().toStdString() + (c.filtered ? " filtered" : "");
        view.query().setFilter(c.filtered ? payeeFilter : QVector<RegisterQuery::Condition>{});
        view.RefreshRegister();
        EXPECT_EQ(view.actualTotal(), m(c.actual)) << where;
        EXPECT_EQ(view.bankTotal(), m(c.bank)) << where;

        RegisterView alone{t.db(), Regional::defaults()};
        alone.setFileId(file);
        alone.query().setFilter(view.query().filter());
        alone.UpdateTotals();
        EXPECT_FALSE(alone.isOpen()) << where;
        EXPECT_TRUE(alone.rows().empty()) << where;
        for (int section = 0; section < 3; ++section)
            EXPECT_EQ(alone.footerText(section), view.footerText(section)) << where;
    }
    RegisterView none{t.db(), Regional::defaults()};
    none.setFileId(QStringLiteral("nofile"));
    none.UpdateTotals();
    EXPECT_EQ(none.footerText(1), QStringLiteral("Actual $0.00"));
    EXPECT_EQ(none.footerText(2), QStringLiteral("Bank $0.00"));
}

TEST_F(RegisterViewTest, RowsOfAFileWithoutItsFileRowAreNotShown) {
    add(1, 30, true, kCheck, QStringLiteral("Grocer"));
    view.RefreshRegister();
    ASSERT_EQ(view.rows().size(), 1u);
    t.db().prepare(QStringLiteral("DELETE FROM file WHERE FileID = ?1")).bind(1, file).exec();
    view.RefreshRegister();
    EXPECT_TRUE(view.rows().empty());
    EXPECT_EQ(view.footerText(0), QStringLiteral("Beginning $0.00"));
}

// A refresh writes over the rows it had: rows that moved, came or went are
// all shown as the table now holds them.
TEST_F(RegisterViewTest, RefreshAfterRowsMoveCameAndWent) {
    TestDatabase::Row numbered;
    numbered.date = QDate(2024, 1, 2);
    numbered.payType = kCheck;
    numbered.amount = m(10);
    numbered.checkNo = 101;
    numbered.memo = QStringLiteral("Rent");
    numbered.cleared = QDate(2024, 1, 9);
    numbered.payee = QStringLiteral("A");
    const QString a = t.addRow(file, numbered);
    const QString b = add(3, 20, true, kCheck, QStringLiteral("B"));
    const QString c = add(4, 30, true, kCheck, QStringLiteral("C"));
    view.RefreshRegister();
    ASSERT_EQ(view.rows()[0].checkNo, 101);
    const QString first = add(1, 5, false, QString(), QStringLiteral("First"));
    t.db().prepare(QStringLiteral("DELETE FROM register WHERE RegisterID = ?1")).bind(1, c).exec();
    view.RefreshRegister();
    std::vector<QString> ids;
    for (const RegisterRow& r : view.rows())
        ids.push_back(r.registerId);
    EXPECT_EQ(ids, (std::vector<QString>{first, a, b}));
    EXPECT_EQ(balances(), (std::vector<double>{105, 95, 75}));
    // The first place held the numbered, cleared check with a memo before.
    const RegisterRow& top = view.rows()[0];
    EXPECT_EQ(top.payee, QStringLiteral("First"));
    EXPECT_FALSE(top.expense);
    EXPECT_FALSE(top.checkNo.has_value());
    EXPECT_TRUE(top.memo.isEmpty());
    EXPECT_TRUE(top.memoId.isEmpty());
    EXPECT_TRUE(top.payType.isEmpty());
    EXPECT_FALSE(top.clearDate.isValid());
    EXPECT_EQ(view.rows()[1].checkNo, 101);
    EXPECT_EQ(view.rows()[1].memo, QStringLiteral("Rent"));
    EXPECT_EQ(view.rows()[2].payee, QStringLiteral("B"));
}

// A view that reads its rows when they are shown gives every row, balance and
// total that reading them all gives, in every order, with a filter (read in
// full) and across the blocks it reads rows in.
TEST_F(RegisterViewTest, RowsReadOnDemandEqualThoseReadAtOnce) {
    const QString gone = t.addPayType(QStringLiteral("Gone"));
    for (int i = 0; i < 150; ++i) {
        const QString payType = i % 7 == 0 ? kVoid : i % 11 == 0 ? QStringLiteral("Gone") : kCheck;
        add(1 + i % 28, 1.25 * (i % 13 + 1), i % 3 != 0, i % 5 == 0 ? QString() : payType,
            QStringLiteral("P%1").arg(i % 9), i % 4 == 0);
    }
    // Expense flags the program never writes itself.
    const QVariant odd[] = {2, 0.5, QStringLiteral("x"), 0.0, 1.0};
    for (const QVariant& expense : odd)
        t.db()
            .prepare(QStringLiteral("UPDATE register SET Expense = ?2 WHERE RegisterID = ?1"))
            .bind(1, add(9, 3.5, true, kVoid, QStringLiteral("Odd")))
            .bindVariant(2, expense)
            .exec();
    t.db().prepare(QStringLiteral("DELETE FROM paytype WHERE PayTypeID = ?1")).bind(1, gone).exec();
    const QVector<RegisterQuery::Condition> cleared{
        {QStringLiteral("AND (Register.ClearDate IS NOT NULL)"), {}}};
    const struct {
        QString order;
        QVector<RegisterQuery::Condition> filter;
    } cases[] = {
        {QStringLiteral("Register.TransDate= ASC"), {}},
        {QStringLiteral("\"Payee.Payee= DESC\""), {}},
        {QStringLiteral("Paytype.PayType= ASC;Register.Amount= DESC"), {}},
        {QStringLiteral("Register.ClearDate= DESC"), {}},
        {QStringLiteral("Register.TransDate= ASC"), cleared},
    };
    RegisterView lazy{t.db(), Regional::defaults()};
    lazy.setFileId(file);
    lazy.setRowsOnDemand(true);
    for (const auto& c : cases) {
        const std::string where = c.order.toStdString() + (c.filter.isEmpty() ? "" : " filtered");
        for (RegisterView* v : {&view, &lazy}) {
            v->query().setFilter(c.filter);
            v->query().setOrderByLine(RegisterQuery::orderByFromSetting(c.order));
            v->RefreshRegister();
        }
        const std::vector<RegisterRow>& whole = view.rows();
        ASSERT_EQ(lazy.rowCount(), static_cast<int>(whole.size())) << where;
        // From the end backwards, as a grid opened on its last row asks.
        for (int i = lazy.rowCount() - 1; i >= 0; --i) {
            const RegisterRow& a = lazy.row(i);
            const RegisterRow& b = whole[static_cast<size_t>(i)];
            const std::string at = where + " row " + std::to_string(i);
            ASSERT_EQ(a.registerId, b.registerId) << at;
            EXPECT_EQ(a.balance, b.balance) << at;
            EXPECT_EQ(a.payType, b.payType) << at;
            EXPECT_EQ(a.payee, b.payee) << at;
            EXPECT_EQ(a.amount, b.amount) << at;
            EXPECT_EQ(a.expense, b.expense) << at;
            EXPECT_EQ(a.clearDate, b.clearDate) << at;
            EXPECT_EQ(a.transDate, b.transDate) << at;
            EXPECT_EQ(lazy.indexOf(b.registerId), i) << at;
        }
        for (int section = 0; section < 3; ++section)
            EXPECT_EQ(lazy.footerText(section), view.footerText(section)) << where;
        // All rows at once, when a command asks for them, are the same rows.
        const std::vector<RegisterRow>& all = lazy.rows();
        ASSERT_EQ(all.size(), whole.size()) << where;
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].registerId, whole[i].registerId) << where;
            EXPECT_EQ(all[i].balance, whole[i].balance) << where;
        }
        EXPECT_EQ(lazy.indexOf(QStringLiteral("nothere")), -1) << where;
    }
}

// Rows another program took away, added or moved after the opening: until the
// next refresh the view keeps the rows it opened with, each in its place with
// its identifier and balance, also when all are read.
TEST_F(RegisterViewTest, RowsChangedSinceAnOpeningOnDemandKeepTheirPlace) {
    std::vector<QString> ids;
    for (int day = 2; day <= 4; ++day)
        ids.push_back(add(day, 10, true, kCheck, QStringLiteral("P")));
    view.setRowsOnDemand(true);
    view.RefreshRegister();
    t.db().prepare(QStringLiteral("DELETE FROM register WHERE RegisterID = ?1")).bind(1, ids[1]).exec();
    const QString added = add(1, 5, false, QString(), QStringLiteral("New"));
    // The table rebuilt: the engine's row numbers now point elsewhere.
    t.db().exec(QStringLiteral("UPDATE register SET rowid = -rowid"));
    t.db().exec(QStringLiteral("UPDATE register SET rowid = 5 + rowid"));
    ASSERT_EQ(view.rowCount(), 3);
    EXPECT_EQ(view.row(0).registerId, ids[0]);
    EXPECT_EQ(view.row(0).payee, QStringLiteral("P"));
    EXPECT_EQ(view.row(1).registerId, ids[1]);
    EXPECT_EQ(view.row(1).balance, m(80));
    EXPECT_EQ(view.row(2).payee, QStringLiteral("P"));
    const std::vector<RegisterRow>& all = view.rows();
    ASSERT_EQ(all.size(), 3u);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].registerId, ids[i]);
    EXPECT_EQ(all[0].payee, QStringLiteral("P"));
    EXPECT_TRUE(all[1].payee.isEmpty());
    EXPECT_EQ(all[2].balance, m(70));
    view.RefreshRegister();
    EXPECT_EQ(view.row(0).registerId, added);
    EXPECT_EQ(balances(), (std::vector<double>{105, 95, 85}));
}
