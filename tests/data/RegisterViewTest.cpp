#include "TestDatabase.h"
#include "data/RegisterView.h"

#include <gtest/gtest.h>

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
