#include "ScriptedPrompts.h"
#include "TestDatabase.h"

#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "printing/checks/CheckList.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/ReportJob.h"
#include "printing/ui/TfrmPrintChecks.h"
#include "printing/ui/TfrmTemplateName.h"

#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

class PrintChecksWindowTest : public ::testing::Test {
protected:
    using Script = std::function<bool(QDialog&)>;

    void SetUp() override {
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                             QString::fromLatin1(TestDatabase::Password));
        const QString user = t.addUser(QStringLiteral("Ann"));
        target = {t.dir(), user, t.addFile(user, QStringLiteral("Checking")), t.dir()};
        for (int n : {101, 102, 103}) {
            TestDatabase::Row r;
            r.payType = QStringLiteral("Check");
            r.checkNo = n;
            r.payee = QStringLiteral("Payee %1").arg(n);
            r.amount = Money::fromUnits(n);
            t.addRow(target.fileId, r);
        }
    }

    std::unique_ptr<TfrmPrintChecks> open() {
        auto w = std::make_unique<TfrmPrintChecks>(ui, t.db(), target, GridColors(), words);
        w->openPreview = [this](std::shared_ptr<ReportJob> job) { previews.push_back(job); };
        return w;
    }

    static QStringList shownPayees(const TfrmPrintChecks& w) {
        QStringList payees;
        const auto* m = w.gridPrintChecks->model();
        for (int r = 0; r < m->rowCount(); ++r)
            payees << m->index(r, 2).data().toString();
        return payees;
    }

    static void ctrlClick(TfrmPrintChecks& w, int row) {
        w.gridPrintChecks->selectionModel()->select(
            w.gridPrintChecks->model()->index(row, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TestDatabase t;
    IniFile settings{t.dir() + QStringLiteral("/ledgerine.ini")};
    ScriptedPrompts prompts;
    std::deque<Script> scripts;
    ScriptedModalRunner runner{[this](QDialog& d) {
        if (scripts.empty())
            return false;
        Script s = std::move(scripts.front());
        scripts.pop_front();
        return s(d);
    }};
    UiContext ui{prompts, runner, settings, Regional::defaults()};
    TNumWords words{Regional::defaults()};
    TfrmPrintChecks::Target target;
    std::vector<std::shared_ptr<ReportJob>> previews;
};

} // namespace

TEST_F(PrintChecksWindowTest, OpensOnTheUnprintedChecksAndTheTemplateChosenLastTime) {
    settings.writeString(QStringLiteral("General"), QStringLiteral("Template"),
                         QStringLiteral("Personal Wallet Single"));
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Print Checks"));
    EXPECT_TRUE(w->rbUnprinted->isChecked());
    EXPECT_EQ(shownPayees(*w), QStringList({QStringLiteral("Payee 101"), QStringLiteral("Payee 102"),
                                            QStringLiteral("Payee 103")}));
    EXPECT_EQ(w->cboCheck->currentText(), QStringLiteral("Personal Wallet Single"));
    EXPECT_EQ(w->cboCheck->count(), 2);
    EXPECT_EQ(w->edtStartLabel->minimum(), 1);
    EXPECT_EQ(w->edtStartLabel->maximum(), 100);
    EXPECT_EQ(w->edtStartLabel->value(), 1);
    EXPECT_EQ(w->gridPrintChecks->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Chk #"));

    // Without EditDesign New is hidden and the rest of the bar closes the gap.
    EXPECT_TRUE(w->btnNew->isHidden());
    const int printX = w->btnPrint->x();
    settings.writeBool(QStringLiteral("Designer"), QStringLiteral("EditDesign"), true);
    auto designer = open();
    EXPECT_FALSE(designer->btnNew->isHidden());
    EXPECT_EQ(designer->btnPrint->x() - printX, 27);
    EXPECT_EQ(designer->edtStartLabel->x() - w->edtStartLabel->x(), 27);

    // Closing keeps the choice; a name that matches nothing chooses the first.
    w->cboCheck->setCurrentIndex(0);
    w->accept();
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("Template"), {}),
              u"Business 3 Per Pg Laser");
    settings.writeString(QStringLiteral("General"), QStringLiteral("Template"), QStringLiteral("Gone"));
    EXPECT_EQ(open()->cboCheck->currentIndex(), 0);
}

TEST_F(PrintChecksWindowTest, PrintsTheChosenChecksInChoiceOrderAndRefreshesAfterThePreview) {
    auto w = open();
    w->btnPrintClick();
    EXPECT_EQ(prompts.shown,
              QStringList(QStringLiteral("No checks selected.  Use Ctrl + Click to select multiple checks.")));
    EXPECT_TRUE(previews.empty());

    ctrlClick(*w, 2);
    ctrlClick(*w, 0);
    const auto rows = CheckList::load(t.db(), target.fileId);
    EXPECT_EQ(w->selectedIds(), QStringList({rows[2].registerId, rows[0].registerId}));
    w->edtStartLabel->setValue(2);
    w->btnPrintClick();
    ASSERT_EQ(previews.size(), 1u) << prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(previews[0]->rows().size(), 2u);
    EXPECT_EQ(previews[0]->description().labels.firstLabel, 2);
    // Marked as soon as the data was fetched; the list follows once the preview closes.
    EXPECT_EQ(CheckList::load(t.db(), target.fileId, CheckList::View::Printed).size(), 2u);
    EXPECT_EQ(shownPayees(*w).size(), 3);
    w->ReportPrinterDialog1AfterPreview();
    EXPECT_EQ(shownPayees(*w), QStringList(QStringLiteral("Payee 102")));
    w->rbPrinted->setChecked(true);
    EXPECT_EQ(shownPayees(*w),
              QStringList({QStringLiteral("Payee 101"), QStringLiteral("Payee 103")}));
}

TEST_F(PrintChecksWindowTest, RenamesImportsExportsAndDeletesTemplates) {
    auto w = open();
    // A blank name is refused and the dialog stays open.
    scripts.push_back([this](QDialog& d) {
        auto& dialog = static_cast<TfrmTemplateName&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Template Name"));
        EXPECT_EQ(dialog.edtTemplateName->text(), QStringLiteral("Business 3 Per Pg Laser"));
        dialog.edtTemplateName->setText(QStringLiteral("   "));
        dialog.btnOk->click();
        EXPECT_NE(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(prompts.shown.last(), QStringLiteral("'Template' Name cannot be blank."));
        dialog.edtTemplateName->setText(QStringLiteral(" Office"));
        dialog.btnOk->click();
        return true;
    });
    w->miEditTemplateDescriptionClick();
    EXPECT_EQ(w->cboCheck->currentText(), QStringLiteral(" Office"));

    const QString ctf = t.dir() + QStringLiteral("/office.ctf");
    prompts.files.push_back(t.dir() + QStringLiteral("/office")); // no extension typed
    w->miExportClick();
    ASSERT_TRUE(QFile::exists(ctf));

    // A file that is not a template: a message, no name asked, nothing added.
    const QString bad = t.dir() + QStringLiteral("/bad.ctf");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
    }
    prompts.files.push_back(bad);
    w->miImportClick();
    EXPECT_TRUE(prompts.shown.last().startsWith(u'"' + bad + QStringLiteral("\" is not a check template")))
        << prompts.shown.last().toStdString();
    EXPECT_EQ(w->cboCheck->count(), 2);

    prompts.files.push_back(ctf);
    scripts.push_back([](QDialog& d) {
        static_cast<TfrmTemplateName&>(d).edtTemplateName->setText(QStringLiteral("Imported"));
        static_cast<TfrmTemplateName&>(d).btnOk->click();
        return true;
    });
    w->miImportClick();
    ASSERT_EQ(w->cboCheck->count(), 3);
    EXPECT_EQ(w->cboCheck->currentText(), QStringLiteral("Imported"));
    EXPECT_EQ(CheckTemplates::document(t.db(), w->currentTemplate()->id),
              CheckTemplates::document(t.db(), CheckTemplates::find(t.db(), QStringLiteral(" Office"))->id));

    prompts.answers.push_back(Prompts::Button::No);
    w->btnDeleteClick();
    EXPECT_EQ(w->cboCheck->count(), 3);
    prompts.answers.push_back(Prompts::Button::Yes);
    w->btnDeleteClick();
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Delete Check Template?"));
    EXPECT_EQ(w->cboCheck->count(), 2);
    EXPECT_FALSE(CheckTemplates::find(t.db(), QStringLiteral("Imported")).has_value());
}
