// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// the inlining of a test file reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "ImportTestSupport.h"
#include "TestDatabase.h"

#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "transfer/CsvMapStore.h"
#include "transfer/PayeeRuleStore.h"
#include "transfer/ui/StagingTableModel.h"
#include "transfer/ui/TfrmCsvMap.h"
#include "transfer/ui/TfrmImport.h"
#include "transfer/ui/TfrmPayeeRules.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include "TestValues.h"
#include "reconcile/StatementMemory.h"

#include <gtest/gtest.h>

using namespace importtest;
using Role = CsvColumnMap::Role;

namespace {

class CsvWizardTest : public ::testing::Test {
protected:
    TestDatabase t;
    QString userId = t.addUser(QStringLiteral("Ann"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"));
    QTemporaryDir programDir;
    IniFile settings{programDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    // The mapping page: what a test does on it, and how often it was shown.
    std::function<bool(TfrmCsvMap&)> onMapPage = [](TfrmCsvMap&) { return false; };
    int mapPages = 0;
    ScriptedModalRunner modal{[this](QDialog& d) {
        if (auto* page = qobject_cast<TfrmCsvMap*>(&d)) {
            ++mapPages;
            return onMapPage(*page);
        }
        return false;
    }};
    UiContext ui{prompts, modal, settings, regional("mm/dd/yyyy")};
    TfrmImport wizard{ui, t.db(), fileId, programDir.path(), QColor(Qt::yellow)};

    void SetUp() override { wizard.setUserId(userId); }
    void read(const char* fixtureName) {
        wizard.setPath(fixture(fixtureName));
        wizard.btnNext->click();
    }
    QStringList payees() const {
        QStringList out;
        for (int r = 0; r < wizard.model()->rowCount(); ++r)
            out << wizard.model()->table().cell(r, StagingTable::PostPayee);
        return out;
    }
};

void choose(TfrmCsvMap& page, const QList<Role>& roles) {
    for (int c = 0; c < roles.size(); ++c)
        page.roleBox(c)->setCurrentIndex(page.roleBox(c)->findData(int(roles[c])));
}

} // namespace

TEST_F(CsvWizardTest, OpenDialogOffersCommaSeparatedValues) {
    EXPECT_TRUE(TfrmImport::OpenFilter.endsWith(QStringLiteral(";;Comma Separated Values (*.csv)")));
}

// A file the header words do not map shows the mapping page; the map saved
// there reads the next file with the same header without asking.
TEST_F(CsvWizardTest, MappingPageMapsSavesAndTheSavedMapIsChosenAgain) {
    onMapPage = [this](TfrmCsvMap& page) {
        EXPECT_EQ(page.layout().header, (QStringList{s("Posted"), s("Text"), s("Value")}));
        EXPECT_FALSE(page.btnOk->isEnabled());
        EXPECT_EQ(page.lblProblem->text(), s("No column is mapped to Date."));
        choose(page, {Role::Date, Role::Payee, Role::Amount});
        // Both dates read either way round: the page is told the order.
        page.cboDateOrder->setCurrentIndex(page.cboDateOrder->findData(int(DateOrder::Dmy)));
        EXPECT_TRUE(page.btnOk->isEnabled());
        EXPECT_EQ(page.gridColumns->item(1, 2)->text(), s("-2,50"));
        EXPECT_EQ(page.gridColumns->item(1, 2)->toolTip(), QString());
        prompts.inputs.push_back(s("Sparkasse"));
        page.btnSaveMap->click();
        EXPECT_EQ(page.cboMaps->currentText(), s("Sparkasse"));
        return true;
    };
    read("csv-first-statement-unknown-header.csv");
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions) << prompts.shown.join(u'\n').toStdString();
    EXPECT_EQ(mapPages, 1);
    EXPECT_EQ(payees(), (QStringList{s("Shop"), s("Salary")}));
    EXPECT_EQ(wizard.model()->table().cell(0, StagingTable::PostDate), s("04/03/2024"));
    EXPECT_TRUE(wizard.btnColumnMap->isVisibleTo(&wizard));

    wizard.btnBack->click();
    read("csv-second-statement-same-header.csv");
    EXPECT_EQ(mapPages, 1);
    EXPECT_EQ(payees(), (QStringList{s("Shop"), s("Salary")}));
    EXPECT_EQ(wizard.model()->table().cell(0, StagingTable::PostDate), s("04/14/2024"));

    // The Column Map button shows the page over the map in use and reads again.
    onMapPage = [](TfrmCsvMap& page) {
        EXPECT_EQ(page.roleBox(0)->currentData().toInt(), int(Role::Date));
        page.chkNegate->setChecked(true);
        return true;
    };
    wizard.btnColumnMap->click();
    EXPECT_EQ(mapPages, 2);
    EXPECT_EQ(wizard.model()->table().cell(0, StagingTable::PostDeposit), s("   5.00"));

    // A cancelled mapping page reads nothing and says which columns it found.
    CsvMapStore(t.db()).remove(s("Sparkasse"));
    onMapPage = [](TfrmCsvMap&) { return false; };
    wizard.btnBack->click();
    read("csv-second-statement-same-header.csv");
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.Welcome);
    EXPECT_TRUE(prompts.shown.last().startsWith(s("The columns of"))) << prompts.shown.last().toStdString();
}

TEST_F(CsvWizardTest, PreviewShowsCellsThatDoNotReadInRedWithTheReason) {
    QFile f(fixture("csv-bad-rows-and-summary.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CsvColumnMap map;
    map.roles = {Role::Date, Role::Payee, Role::Amount};
    TfrmCsvMap page(ui, t.db(), f.readAll(), s("bank.csv"), map);
    EXPECT_EQ(page.gridColumns->item(2, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(page.gridColumns->item(2, 0)->toolTip(),
              s("the date \"03/33/2024\" does not read month first (mm/dd/yyyy)"));
    EXPECT_EQ(page.gridColumns->item(3, 2)->toolTip(), s("the amount \"abc\" does not read"));
    EXPECT_EQ(page.gridColumns->item(1, 2)->toolTip(), QString());
}

TEST_F(CsvWizardTest, RowsThatDoNotReadStayUnselectedAndTheWizardSaysHowMany) {
    read("csv-bad-rows-and-summary.csv");
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    ASSERT_EQ(wizard.model()->rowCount(), 4);
    int problems = 0;
    for (int r = 0; r < 4; ++r) {
        const bool bad = wizard.model()->hasProblem(r);
        problems += bad ? 1 : 0;
        EXPECT_EQ(wizard.selectedRows().contains(r), !bad) << r;
        if (bad) {
            EXPECT_EQ(wizard.model()->index(r, 2).data(Qt::ForegroundRole).value<QBrush>().color(),
                      QColor(Qt::red));
        }
    }
    EXPECT_EQ(problems, 2);
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_TRUE(prompts.shown.last().startsWith(
        s("2 rows could not be read and are not selected:\nLine 3: the date")))
        << prompts.shown.last().toStdString();
    EXPECT_TRUE(prompts.shown.last().contains(s("Left out after the last transaction:\nLine 6: "
                                                "(blank)\nLine 7: Total |  | 1.00")));
}

TEST_F(CsvWizardTest, BalanceBreakAndEndingBalanceAreShownBeforeAnythingIsPostedAndOfferedAfter) {
    read("csv-balance-broken-line.csv");
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_TRUE(prompts.shown.last().startsWith(
        s("The statement's balance does not follow at line 4:")))
        << prompts.shown.last().toStdString();
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
    read("csv-quoted-dollars-checks-balance-newest-first.csv");
    EXPECT_EQ(prompts.shown.last(), s("The statement ends with the balance 2345.67: it is offered "
                                      "as the ending balance when you next reconcile this file."));
    // Kept for the next reconciliation only once the rows are posted.
    EXPECT_FALSE(StatementMemory::readImported(settings, fileId));
    wizard.btnFinish->click();
    const auto offered = StatementMemory::readImported(settings, fileId);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->date, QDate(2024, 1, 31));
    EXPECT_EQ(offered->balance, money("2345.67"));
}

// A payee typed over the bank's text in the grid is offered as a rule; the
// rule names that payee in the next import.
TEST_F(CsvWizardTest, ChangingAPayeeInTheGridOffersARule) {
    read("csv-card-positive-charges.csv");
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    const QModelIndex payee = wizard.model()->index(0, StagingTable::PostPayee);
    EXPECT_TRUE(wizard.model()->flags(payee) & Qt::ItemIsEditable);
    prompts.answers.push_back(Prompts::Button::Yes);
    ASSERT_TRUE(wizard.model()->setData(payee, s("Blue Bottle Coffee")));
    EXPECT_EQ(prompts.shown.last(),
              s("Make this a payee rule? From now on, a payment whose bank text contains \"POS "
                "1234 SQ *BLUE BOTTLE COFFEE\" is imported with the payee \"Blue Bottle "
                "Coffee\"."));
    EXPECT_EQ(payee.data(Qt::ToolTipRole).toString(),
              s("Blue Bottle Coffee\nBank's text: POS 1234 SQ *BLUE BOTTLE COFFEE"));
    const QList<PayeeRule> rules = PayeeRuleStore(t.db()).list(userId);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].payee, s("Blue Bottle Coffee"));

    wizard.btnBack->click();
    read("ofx-blue-bottle.ofx");
    EXPECT_EQ(payees(), QStringList{s("Blue Bottle Coffee")});
    EXPECT_EQ(wizard.model()->index(0, StagingTable::PostPayee).data(Qt::ToolTipRole).toString(),
              s("Blue Bottle Coffee\nBank's text: POS 1234 SQ *BLUE BOTTLE COFFEE"));

    // Declined, no rule is made.
    prompts.answers.push_back(Prompts::Button::No);
    wizard.model()->setData(wizard.model()->index(0, StagingTable::PostPayee), s("Coffee"));
    EXPECT_EQ(PayeeRuleStore(t.db()).list(userId).size(), 1);
}

TEST_F(CsvWizardTest, PayeeRulesWindowAddsChangesAndDeletesRules) {
    TfrmPayeeRules window(ui, t.db(), userId);
    window.edtText->setText(s("SQ *BLUE"));
    window.btnAdd->click();
    EXPECT_EQ(prompts.shown.last(), s("A payee rule needs a text to look for and a payee."));
    window.edtPayee->setText(s("Blue Bottle"));
    window.cboPayType->setCurrentText(s("Debit Card"));
    window.btnAdd->click();
    ASSERT_EQ(window.gridRules->rowCount(), 1);
    EXPECT_EQ(window.gridRules->item(0, 4)->text(), s("Debit Card"));

    window.gridRules->selectRow(0);
    window.edtPayee->setText(s("Blue Bottle Coffee"));
    window.btnChange->click();
    EXPECT_EQ(PayeeRuleStore(t.db()).list(userId).value(0).payee, s("Blue Bottle Coffee"));

    window.gridRules->selectRow(0);
    prompts.answers.push_back(Prompts::Button::Yes);
    window.btnDelete->click();
    EXPECT_EQ(window.gridRules->rowCount(), 0);
    EXPECT_TRUE(PayeeRuleStore(t.db()).list(userId).isEmpty());
}
