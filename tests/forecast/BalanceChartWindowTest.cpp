/*
 * Drives the balance chart window against a test database and reads back its series, labels, hover
 * text and axis ticks. The rows and recurring items go in first, then open() builds the window for
 * a fixed day and loads it; after that the tests change the two combo boxes and look at the same
 * window again. Closing the window through reject() writes its choices to a settings file in a
 * temporary directory, where the first test reads them.
 */
#include "ForecastFixture.h"
// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// this file's inlining reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop

#include "forecast/ui/TfrmBalanceChart.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// A fixed day keeps the expected dates and labels constant: 90 days from here end on 10 April
// 2026, 30 days on 9 February.
const QDate kToday(2026, 1, 10);

class BalanceChartWindowTest : public ForecastFixture {
protected:
    // The order of these members matters, because they are built from top to bottom: settings
    // needs the path of settingsDir, and ui is built from prompts, modal and settings.
    ScriptedPrompts prompts;
    QTemporaryDir settingsDir;
    IniFile settings{settingsDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedModalRunner modal{[](QDialog&) { return false; }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};

    // Call this after the test has added its rows and items. The day is set before openQuery() so
    // that the load already works with kToday and not with the date of the machine.
    std::unique_ptr<TfrmBalanceChart> open() {
        auto w = std::make_unique<TfrmBalanceChart>(ui, t.db(), userId, fileId);
        w->setToday(kToday);
        w->openQuery();
        return w;
    }
    static QStringList seriesNames(const TfrmBalanceChart& w) { return w.seriesNames(); }
};

} // namespace

TEST_F(BalanceChartWindowTest, MarksTheFirstDayBelowZeroAndListsItsCauses) {
    // Begin 250.00; 200.00 spent in December, 100.00 of it cleared.
    addRow({2025, 12, 1}, 100, true, QStringLiteral("Check"), {2025, 12, 5});
    // This row has no cleared date, so it lowers Balance but not Bank: 250 - 200 = 50 against 250
    // - 100 = 150.
    addRow({2025, 12, 20}, 100, true, QStringLiteral("Check"));
    addItem(QStringLiteral("Rent"), {2026, 1, 15}, QStringLiteral("Monthly"), 80, true);
    auto w = open();
    EXPECT_EQ(w->cboRange->currentText(), QStringLiteral("1 Year"));
    EXPECT_EQ(w->cboForecast->currentText(), QStringLiteral("90 Days"));
    // 50.00 today; Rent takes 80.00 on 15 January.
    EXPECT_EQ(seriesNames(*w), (QStringList{QStringLiteral("Balance"), QStringLiteral("Bank"),
                                            QStringLiteral("Forecast"), QStringLiteral("Zero"),
                                            QStringLiteral("Below zero")}));
    EXPECT_EQ(w->lblBelowZero->text(),
              QStringLiteral("The forecast drops below zero on 1/15/2026, to ($30.00). The "
                             "expenses up to that day:"));
    ASSERT_EQ(w->lstCauses->count(), 1);
    EXPECT_EQ(w->lstCauses->item(0)->text(), QStringLiteral("Rent: $80.00 (1 payment)"));
    // On 3 December the first 100.00 is spent but clears on the 5th, so Bank still shows 250.00.
    // By the 24th it has cleared, while the row of the 20th has not.
    EXPECT_EQ(w->hoverText({2025, 12, 3}),
              QStringLiteral("12/3/2025  Balance $150.00  Bank $250.00"));
    EXPECT_EQ(w->hoverText({2025, 12, 24}),
              QStringLiteral("12/24/2025  Balance $50.00  Bank $150.00"));
    EXPECT_EQ(w->hoverText({2026, 2, 1}), QStringLiteral("2/1/2026  Forecast ($30.00)"));

    // The last day of the forecast follows the choice.
    w->cboForecast->setCurrentIndex(0);
    // Index 0 is the 30 day choice. The change must rebuild the forecast at once, without another
    // openQuery().
    ASSERT_TRUE(w->forecast());
    EXPECT_EQ(w->forecast()->end(), QDate(2026, 2, 9));
    const auto forecast = w->seriesPoints(QStringLiteral("Forecast"));
    ASSERT_FALSE(forecast.empty());
    EXPECT_EQ(forecast.back().first, QDate(2026, 2, 9));
    EXPECT_EQ(forecast.front(), std::make_pair(kToday, 50.0));
    w->cboRange->setCurrentIndex(2);
    w->reject();
    // The combo boxes are stored by index. The default of -1 tells a missing key from a stored 0,
    // which is the value expected for Forecast.
    EXPECT_EQ(settings.readInteger(QStringLiteral("Balance Chart"), QStringLiteral("Range"), -1),
              2);
    EXPECT_EQ(settings.readInteger(QStringLiteral("Balance Chart"), QStringLiteral("Forecast"), -1),
              0);
    EXPECT_TRUE(settings.valueExists(QStringLiteral("Balance Chart"), QStringLiteral("Left")));
}

TEST_F(BalanceChartWindowTest, AFileWithoutTransactionsOrItemsStaysFlat) {
    auto w = open();
    // With nothing below zero, the series Zero and Below zero are left out.
    EXPECT_EQ(seriesNames(*w), (QStringList{QStringLiteral("Balance"), QStringLiteral("Bank"),
                                            QStringLiteral("Forecast")}));
    EXPECT_EQ(w->lblBelowZero->text(),
              QStringLiteral("The forecast stays at zero or above until 4/10/2026."));
    EXPECT_EQ(w->lstCauses->count(), 0);
    // With no rows or items to move it, the begin balance of 250.00 must hold at each point of the
    // three series.
    for (const QString& name : w->seriesNames())
        for (const auto& [date, value] : w->seriesPoints(name))
            EXPECT_EQ(value, 250.0) << name.toStdString();
}

TEST_F(BalanceChartWindowTest, DatesTickOnMonthStartsAndAmountsShowAsMoney) {
    // 250.00 - 1,234,567.00 = -1,234,317.00, so the amount axis has to reach down to the round
    // mark at -1,250,000.
    addRow({2025, 12, 10}, 1234567, true, QStringLiteral("Check"));
    auto w = open();
    w->cboRange->setCurrentIndex(0); // from 10 October 2025
    w->cboForecast->setCurrentIndex(1); // to 10 April 2026
    QStringList dates;
    for (const auto& [label, at] : w->axisTicks(Qt::Horizontal)) {
        dates << label;
        // The drop on 10 December lies right of the December mark.
        if (label == QStringLiteral("Dec 2025")) {
            // A tick position is a time in milliseconds since the epoch, read back here as a local
            // date.
            EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(at)).date(), QDate(2025, 12, 1));
        }
    }
    // October has no mark because its first day lies before the start of the range on the 10th.
    EXPECT_EQ(dates, (QStringList{QStringLiteral("Nov 2025"), QStringLiteral("Dec 2025"),
                                  QStringLiteral("Jan 2026"), QStringLiteral("Feb 2026"),
                                  QStringLiteral("Mar 2026"), QStringLiteral("Apr 2026")}));
    QStringList money;
    for (const auto& tick : w->axisTicks(Qt::Vertical))
        money << tick.first;
    ASSERT_GE(money.size(), 3);
    EXPECT_TRUE(money.contains(QStringLiteral("$0.00"))) << money.join(u' ').toStdString();
    EXPECT_TRUE(money.contains(QStringLiteral("($1,250,000.00)"))) << money.join(u' ').toStdString();
}
