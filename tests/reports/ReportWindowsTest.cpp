// g++ 12 sees an uninitialized optional in the shared fake's input() here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop

#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "printing/reports/ReportDates.h"
#include "printing/ui/TfrmDateRange.h"
#include "printing/ui/TfrmReportList.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ReportWindowsTest : ::testing::Test {
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    ScriptedModalRunner runner{[](QDialog&) { return false; }};
    UiContext ui{prompts, runner, settings, Regional::defaults()};
};

} // namespace

TEST(ReportDates, ReadsShortDatesWithTheCenturyWindowAndNamesTheBadOne) {
    const struct {
        const char* begin;
        const char* end;
        QDate from;
        QDate to;
        const char* error;
    } cases[] = {
        {"3/1/2024", "3/31/2024", QDate(2024, 3, 1), QDate(2024, 3, 31), ""},
        {"1/1/50", "12/31/49", QDate(1950, 1, 1), QDate(2049, 12, 31), ""},
        {"3/31/2024", "3/1/2024", QDate(2024, 3, 31), QDate(2024, 3, 1), ""}, // order not checked
        {"2/30/2024", "3/1/2024", {}, {}, "'2/30/2024' is not a valid date, try again!"},
        {"3/1/2024", "", {}, {}, "'' is not a valid date, try again!"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto range = ReportDates::read(QString::fromLatin1(c.begin),
                                             QString::fromLatin1(c.end), Regional::defaults(),
                                             &error);
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.begin;
        if (range) {
            EXPECT_EQ(range->begin, c.from) << c.begin;
            EXPECT_EQ(range->end, c.to) << c.begin;
        } else {
            EXPECT_TRUE(*c.error) << c.begin;
        }
    }
}

TEST_F(ReportWindowsTest, DateRangeStaysOpenOnABadDateAndClosesWithBothDates) {
    TfrmDateRange dialog(ui);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Date Range"));
    dialog.edtBeginDate->setText(QStringLiteral("x"));
    dialog.edtEndDate->setText(QStringLiteral("3/31/24"));
    dialog.XiButton1Click();
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("'x' is not a valid date, try again!")});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.edtBeginDate->text(), QStringLiteral("x")); // as typed

    dialog.edtBeginDate->setText(QStringLiteral("3/1/24"));
    dialog.XiButton1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.range().begin, QDate(2024, 3, 1));
    EXPECT_EQ(dialog.range().end, QDate(2024, 3, 31));
}

TEST_F(ReportWindowsTest, ReportListOffersElevenChoicesWithTheRegisterChosen) {
    TfrmReportList list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Report List"));
    EXPECT_EQ(list.buttons[TfrmReportList::CheckNumberAudit]->text(),
              QStringLiteral("Check Number Audit"));
    EXPECT_EQ(list.buttons[TfrmReportList::PrintChecks]->text(),
              QStringLiteral("Print Checks / Design Checks"));
    EXPECT_EQ(list.buttons[TfrmReportList::MemoIncomeAll]->objectName(),
              QStringLiteral("rbMemoIncomeAll"));
    EXPECT_EQ(list.chosen(), TfrmReportList::CheckbookRegister);
    list.choose(TfrmReportList::MemoIncomeOpen);
    EXPECT_EQ(list.chosen(), TfrmReportList::MemoIncomeOpen);
    // A fresh list (every opening) starts at the register again.
    EXPECT_EQ(TfrmReportList().chosen(), TfrmReportList::CheckbookRegister);
}
