#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "app/RegisterFilter.h"
#include "data/RegisterView.h"
#include "printing/reports/TrptCheckbookRegister.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Checking starts at 100.00 with four transactions, one cleared.
class RegisterReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ann = t.addUser(QStringLiteral("Ann"));
        file = t.addFile(ann, QStringLiteral("Checking"), Money::fromUnits(100));
        add(1, "Check", "Zed", 1000, true, 101, {});
        add(2, "Transfer", "Acme", 5000, false, {}, QDate(2024, 3, 5));
        add(3, "Void", "Mid", 3000, true, 102, {});
        add(4, "Transfer", "Bolt", 2000, false, {}, {});
    }

    void add(int d, const char* payType, const char* payee, int cents, bool expense,
             std::optional<int> checkNo, QDate cleared) {
        TestDatabase::Row r;
        r.date = QDate(2024, 3, d);
        r.payType = QString::fromLatin1(payType);
        r.payee = QString::fromLatin1(payee);
        r.memo = QStringLiteral("m") + QString::number(d);
        r.amount = Money::fromRaw(cents * 100);
        r.expense = expense;
        r.checkNo = checkNo;
        r.cleared = cleared;
        t.addRow(file, r);
    }

    // The view as the main window holds it after the filter dialog.
    std::unique_ptr<RegisterView> view(const QString& filterValue, const QString& sort) {
        auto v = std::make_unique<RegisterView>(t.db(), Regional::defaults());
        v->setFileId(file);
        RegisterFilter::Entries entries;
        if (!filterValue.isEmpty())
            entries.criteria.append(
                {RegisterFilter::Field::ClearDate, filterValue, {}, {}});
        const auto filter = RegisterFilter::build(entries, Regional::defaults());
        EXPECT_TRUE(filter.ok()) << filter.error.toStdString();
        RegisterFilter::apply(t.db(), *v, filter.conditions, sort);
        return v;
    }

    TestDatabase t;
    QString file;
};

} // namespace

TEST_F(RegisterReportTest, PayTypeColumnShowsCheckNumbersVoidAndNames) {
    const struct {
        const char* payType;
        std::optional<int> checkNo;
        const char* shown;
    } cases[] = {{"Check", 101, "101"},      {"Void", 102, "Void 102"}, {"Void", {}, "Void"},
                 {"Transfer", 7, "Transfer"}, {"", {}, ""},               {"Check", {}, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TrptCheckbookRegister::payTypeText(QString::fromLatin1(c.payType), c.checkNo),
                  QString::fromLatin1(c.shown))
            << c.payType;
}

TEST_F(RegisterReportTest, FilteredPayeeSortedRegisterPrintsWholeRegisterBalances) {
    const QString byPayee = QStringLiteral("\"Payee.Payee= ASC\"");
    const auto filtered = view(QStringLiteral("null"), byPayee); // uncleared rows only
    const auto job = TrptCheckbookRegister::run(*filtered, QStringLiteral("Ann"),
                                                QStringLiteral("Checking"), Regional::defaults());
    ASSERT_NE(job, nullptr);
    job->renderAll();
    const RenderedReport& r = job->report();
    EXPECT_EQ(r.title, QStringLiteral("Checkbook Register Report"));

    // In payee order over the whole file: Acme +50 -> 150, Bolt +20 -> 170,
    // Mid void -> 170, Zed -10 -> 160; Acme is cleared and filtered out.
    EXPECT_EQ(texts(r, BandKind::Detail),
              (strings({"3/4/2024", "Transfer", "Bolt", "m4", "$20.00", "$170.00", "",
                           "3/3/2024", "Void 102", "Mid", "m3", "$30.00", "$170.00", "",
                           "3/1/2024", "101", "Zed", "m1", "$10.00", "$160.00", ""})));
    // The totals are the whole file's whatever the filter.
    EXPECT_EQ(texts(r, BandKind::Summary),
              (strings({"Beginning $100.00", "Actual $160.00", "Bank $150.00"})));

    const QStringList title = texts(r, BandKind::Title);
    EXPECT_EQ(title.mid(0, 3), (strings({"Checkbook Register Report", "User: Ann",
                                             "File: Checking"})));
    // Column titles at their left edges (the page's left margin is 12.7 mm).
    const std::pair<const char*, double> edges[] = {{"Date", 0},    {"Pay Type", 20},
                                                    {"Payee", 45},  {"Memo", 92},
                                                    {"Amount", 134}, {"Balance", 160},
                                                    {"Cleared", 178}};
    for (const auto& [name, left] : edges) {
        bool found = false;
        for (const PageItem& item : r.pages[0].items)
            if (item.band == BandKind::Title && item.text == QLatin1String(name)) {
                EXPECT_NEAR(item.rect.left(), 12.7 + left, 0.01) << name;
                found = true;
            }
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(RegisterReportTest, UnfilteredDateOrderAndAnEmptyView) {
    const auto all = view({}, {});
    const auto job = TrptCheckbookRegister::run(*all, QStringLiteral("Ann"),
                                                QStringLiteral("Checking"), Regional::defaults());
    ASSERT_NE(job, nullptr);
    job->renderAll();
    const QStringList detail = texts(job->report(), BandKind::Detail);
    ASSERT_EQ(detail.size(), 4 * 7);
    EXPECT_EQ(detail.mid(7, 7), (strings({"3/2/2024", "Transfer", "Acme", "m2", "$50.00",
                                            "$140.00", "3/5/2024"})));
    EXPECT_EQ(detail.last(2).first(), QStringLiteral("$160.00"));

    // A filter that matches nothing: no report.
    const auto none = view(QStringLiteral("01/01/1999"), {});
    EXPECT_TRUE(none->rows().empty());
    EXPECT_EQ(TrptCheckbookRegister::run(*none, {}, {}, Regional::defaults()), nullptr);
}
