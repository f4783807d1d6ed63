/*
 * Exercises the check printing window, with its template editor, alignment page, positive pay file
 * and reprint of spoiled checks, against a test database. The fixture stores three unprinted
 * checks and a target account, and opens the window with its preview hook replaced by one that
 * collects the report jobs. Clicks then act on real widgets, queued scripts play the user in modal
 * dialogs, and queued replies answer file, name and yes/no prompts. Results are read back from the
 * database, the settings or the written file, so a test sees what was stored as well as what is
 * displayed.
 */
#include "ScriptedPrompts.h"
#include "TestDatabase.h"

#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "printing/checks/CheckAlignment.h"
#include "printing/checks/CheckList.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/checks/StockCheckTemplates.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportTemplate.h"
#include "printing/ui/TReportDesignerForm.h"
#include "printing/ui/TfrmConfirmChecks.h"
#include "printing/ui/TfrmPositivePay.h"
#include "printing/ui/TfrmPrintChecks.h"
#include "users/BankDetails.h"
#include "users/ui/DateBox.h"
#include "printing/ui/TfrmTemplateName.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

// The stock templates every database starts with.
const int kStock = int(StockCheckTemplates::all().size());

class PrintChecksWindowTest : public ::testing::Test {
protected:
    using Script = std::function<bool(QDialog&)>;

    // Runs before each test body, so target is complete and the checks exist before any window is
    // opened.
    void SetUp() override {
        settings.writeString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                             QString::fromLatin1(TestDatabase::Password));
        const QString user = t.addUser(QStringLiteral("Ann"));
        target = {t.dir(), user, t.addFile(user, QStringLiteral("Checking")), t.dir()};
        // Number, payee and amount share one value, 101 to 103, so a mixed-up row or column shows
        // up at once in a failed check.
        for (int n : {101, 102, 103}) {
            TestDatabase::Row r;
            r.payType = QStringLiteral("Check");
            r.checkNo = n;
            r.payee = QStringLiteral("Payee %1").arg(n);
            r.amount = Money::fromUnits(n);
            t.addRow(target.fileId, r);
        }
    }

    // Can be called more than once in a test; a later window reads the same database and settings,
    // which is how remembered choices are checked.
    std::unique_ptr<TfrmPrintChecks> open() {
        auto w = std::make_unique<TfrmPrintChecks>(ui, t.db(), target, GridColors(), words);
        // No preview window appears: the job is just kept. Whatever should follow the closing of a
        // preview must therefore be called by the test itself.
        w->openPreview = [this](std::shared_ptr<ReportJob> job) { previews.push_back(job); };
        return w;
    }

    // Reads the payee column, index 2, in the order the grid shows it.
    static QStringList shownPayees(const TfrmPrintChecks& w) {
        QStringList payees;
        const auto* m = w.gridPrintChecks->model();
        for (int r = 0; r < m->rowCount(); ++r)
            payees << m->index(r, 2).data().toString();
        return payees;
    }

    // Adds the row to the selection without clearing it. The order of calls is the order of
    // choice, which the window is expected to keep.
    static void ctrlClick(TfrmPrintChecks& w, int row) {
        w.gridPrintChecks->selectionModel()->select(w.gridPrintChecks->model()->index(row, 0),
                                                    QItemSelectionModel::Select |
                                                        QItemSelectionModel::Rows);
    }

    // Declared before settings, whose path is taken from the database's folder.
    TestDatabase t;
    IniFile settings{t.dir() + QStringLiteral("/ledgerine.ini")};
    ScriptedPrompts prompts;
    std::deque<Script> scripts;
    ScriptedModalRunner runner{[this](QDialog& d) {
        if (scripts.empty())
            return false;
        // Taken off the queue before it runs, because a script may open another dialog, which then
        // gets the next entry. The new template test depends on this.
        Script s = std::move(scripts.front());
        scripts.pop_front();
        return s(d);
    }};
    UiContext ui{prompts, runner, settings, Regional::defaults()};
    TNumWords words{Regional::defaults()};
    // Empty until SetUp fills it, so open() must not be used while the fixture is being
    // constructed.
    TfrmPrintChecks::Target target;
    // Shared ownership keeps a job usable after the window has let go of it.
    std::vector<std::shared_ptr<ReportJob>> previews;
};

} // namespace

TEST_F(PrintChecksWindowTest, OpensOnTheUnprintedChecksAndTheTemplateChosenLastTime) {
    // Written before open(), since the window picks its template while it is being built.
    settings.writeString(QStringLiteral("General"), QStringLiteral("Template"),
                         QStringLiteral("Personal Wallet Single"));
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Print Checks"));
    EXPECT_TRUE(w->rbUnprinted->isChecked());
    EXPECT_EQ(shownPayees(*w),
              QStringList({QStringLiteral("Payee 101"), QStringLiteral("Payee 102"),
                           QStringLiteral("Payee 103")}));
    EXPECT_EQ(w->cboCheck->currentText(), QStringLiteral("Personal Wallet Single"));
    EXPECT_EQ(w->cboCheck->count(), kStock);
    EXPECT_EQ(w->edtStartLabel->minimum(), 1);
    EXPECT_EQ(w->edtStartLabel->maximum(), 100);
    EXPECT_EQ(w->edtStartLabel->value(), 1);
    EXPECT_EQ(w->gridPrintChecks->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Chk #"));

    // Without EditDesign New is hidden and the rest of the bar closes the gap.
    EXPECT_TRUE(w->btnNew->isHidden());
    // Kept for comparison with the second window, in which the New button takes up its 27 pixels
    // and pushes the rest to the right.
    const int printX = w->btnPrint->x();
    settings.writeBool(QStringLiteral("Designer"), QStringLiteral("EditDesign"), true);
    auto designer = open();
    EXPECT_FALSE(designer->btnNew->isHidden());
    EXPECT_EQ(designer->btnPrint->x() - printX, 27);
    EXPECT_EQ(designer->edtStartLabel->x() - w->edtStartLabel->x(), 27);

    // Closing keeps the choice; a name that matches nothing chooses the first.
    w->cboCheck->setCurrentIndex(0);
    // Accepting the window is what writes the choice to the settings; the name read back is that
    // of the first template.
    w->accept();
    EXPECT_EQ(settings.readString(QStringLiteral("General"), QStringLiteral("Template"), {}),
              u"Business 3 Per Pg Laser");
    settings.writeString(QStringLiteral("General"), QStringLiteral("Template"),
                         QStringLiteral("Gone"));
    EXPECT_EQ(open()->cboCheck->currentIndex(), 0);
}

TEST_F(PrintChecksWindowTest, PrintsTheChosenChecksInChoiceOrderAndRefreshesAfterThePreview) {
    auto w = open();
    // Nothing is selected yet, so the click must end in the message and create no job.
    w->btnPrintClick();
    EXPECT_EQ(prompts.shown,
              QStringList(QStringLiteral(
                  "No checks selected.  Use Ctrl + Click to select multiple checks.")));
    EXPECT_TRUE(previews.empty());

    // Row 2 before row 0, against the order of the list, so that the next check can tell the order
    // of choice from the order of the grid.
    ctrlClick(*w, 2);
    ctrlClick(*w, 0);
    const auto rows = CheckList::load(t.db(), target.fileId);
    EXPECT_EQ(w->selectedIds(), QStringList({rows[2].registerId, rows[0].registerId}));
    w->edtStartLabel->setValue(2);
    w->btnPrintClick();
    ASSERT_EQ(previews.size(), 1u) << prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(previews[0]->rows().size(), 2u);
    // The value of the start box must arrive in the report, so that the first check goes to
    // position 2 of the sheet.
    EXPECT_EQ(previews[0]->description().labels.firstLabel, 2);
    // Marked once the job stood; the list follows once the preview closes.
    EXPECT_EQ(CheckList::load(t.db(), target.fileId, CheckList::View::Printed).size(), 2u);
    EXPECT_EQ(shownPayees(*w).size(), 3);
    // Stands in for closing the preview. Until now the grid still showed three checks although two
    // were already marked in the database.
    w->ReportPrinterDialog1AfterPreview();
    EXPECT_EQ(shownPayees(*w), QStringList(QStringLiteral("Payee 102")));
    w->rbPrinted->setChecked(true);
    // The printed list comes back in number order, 101 before 103, although 103 was chosen first.
    EXPECT_EQ(shownPayees(*w),
              QStringList({QStringLiteral("Payee 101"), QStringLiteral("Payee 103")}));
}

// A template that cannot print the chosen checks says why, shows no preview
// and leaves the checks in the unprinted list.
TEST_F(PrintChecksWindowTest, TemplateThatFailsShowsItsErrorAndLeavesTheChecksUnprinted) {
    const auto stock = CheckTemplates::find(t.db(), CheckTemplates::DefaultName);
    ReportDescription d = ReportTemplate::fromJson(CheckTemplates::document(t.db(), stock->id));
    // Renames the field of the payee elements to one the data does not have, so the template still
    // loads but cannot be filled.
    for (ReportBand& b : d.bands)
        for (ReportElement& e : b.elements)
            if (e.text == u"Payee")
                e.text = QStringLiteral("PayeeName");
    // Stored under the same id before the window opens, so the window meets the broken template as
    // its preselected one.
    CheckTemplates::update(t.db(), stock->id, ReportTemplate::toJson(d));
    auto w = open();
    ctrlClick(*w, 0);
    ctrlClick(*w, 1);
    w->btnPrintClick();
    EXPECT_TRUE(previews.empty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("\"PayeeName\"")))
        << prompts.shown[0].toStdString();
    EXPECT_TRUE(CheckList::load(t.db(), target.fileId, CheckList::View::Printed).empty());
    // Forces a reload, so the three payees come from the database and not from a list that was
    // never refreshed.
    w->ReportPrinterDialog1AfterPreview();
    EXPECT_EQ(shownPayees(*w).size(), 3);
}

TEST_F(PrintChecksWindowTest, RenamesImportsExportsAndDeletesTemplates) {
    auto w = open();
    // A blank name is refused and the dialog stays open.
    scripts.push_back([this](QDialog& d) {
        // The cast relies on the queue: the rename is the first dialog to come up, so this script
        // meets the template name window.
        auto& dialog = static_cast<TfrmTemplateName&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Template Name"));
        EXPECT_EQ(dialog.edtTemplateName->text(), QStringLiteral("Business 3 Per Pg Laser"));
        // Spaces alone count as blank, so clicking OK shows the message and leaves the dialog
        // without an accepted result.
        dialog.edtTemplateName->setText(QStringLiteral("   "));
        dialog.btnOk->click();
        EXPECT_NE(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(prompts.shown.last(), QStringLiteral("'Template' Name cannot be blank."));
        // The leading space is deliberate: the name must be stored as typed, and it is looked up
        // with its space further down.
        dialog.edtTemplateName->setText(QStringLiteral(" Office"));
        dialog.btnOk->click();
        return true;
    });
    w->miEditTemplateDescriptionClick();
    EXPECT_EQ(w->cboCheck->currentText(), QStringLiteral(" Office"));

    const QString ctf = t.dir() + QStringLiteral("/office.ctf");
    prompts.files.push_back(t.dir() + QStringLiteral("/office")); // no extension typed
    w->miExportClick();
    // The typed name had no extension, so finding office.ctf proves that it was added. The rest of
    // the test imports this file and cannot go on without it.
    ASSERT_TRUE(QFile::exists(ctf));
    // Again: the question names the file that would be replaced.
    prompts.files.push_back(t.dir() + QStringLiteral("/office"));
    prompts.answers.push_back(Prompts::Button::No);
    w->miExportClick();
    EXPECT_EQ(prompts.shown.last(), Prompts::replaceQuestion(ctf));

    // A file that is not a template: a message, no name asked, nothing added.
    const QString bad = t.dir() + QStringLiteral("/bad.ctf");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Valid JSON, so the refusal must come from the missing template content and not from a
        // parse error.
        f.write("{}");
    }
    prompts.files.push_back(bad);
    w->miImportClick();
    EXPECT_TRUE(
        prompts.shown.last().startsWith(u'"' + bad + QStringLiteral("\" is not a check template")))
        << prompts.shown.last().toStdString();
    // No script was queued for a name dialog, and the unchanged count shows that nothing was
    // stored.
    EXPECT_EQ(w->cboCheck->count(), kStock);

    prompts.files.push_back(ctf);
    scripts.push_back([](QDialog& d) {
        static_cast<TfrmTemplateName&>(d).edtTemplateName->setText(QStringLiteral("Imported"));
        static_cast<TfrmTemplateName&>(d).btnOk->click();
        return true;
    });
    w->miImportClick();
    ASSERT_EQ(w->cboCheck->count(), kStock + 1);
    EXPECT_EQ(w->cboCheck->currentText(), QStringLiteral("Imported"));
    // Exporting and importing must give back the document byte for byte, compared with the renamed
    // template it came from.
    EXPECT_EQ(CheckTemplates::document(t.db(), w->currentTemplate()->id),
              CheckTemplates::document(
                  t.db(), CheckTemplates::find(t.db(), QStringLiteral(" Office"))->id));

    // Deletes act on the current template, which is the imported one. After No it must still be
    // there; after Yes it must be gone from both the chooser and the database.
    prompts.answers.push_back(Prompts::Button::No);
    w->btnDeleteClick();
    EXPECT_EQ(w->cboCheck->count(), kStock + 1);
    prompts.answers.push_back(Prompts::Button::Yes);
    w->btnDeleteClick();
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Delete Check Template?"));
    EXPECT_EQ(w->cboCheck->count(), kStock);
    EXPECT_FALSE(CheckTemplates::find(t.db(), QStringLiteral("Imported")).has_value());
}

TEST_F(PrintChecksWindowTest, EditorChangesAreStoredOnlyWhenTheUserSaysSo) {
    auto w = open();
    ASSERT_TRUE(w->btnEdit->isEnabled());
    const QString id = w->currentTemplate()->id;
    // Kept as raw bytes, so that even a rewrite with the same meaning would be noticed after the
    // refused change.
    const QByteArray stock = CheckTemplates::document(t.db(), id);

    // Unchanged: no question, nothing written.
    scripts.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Check Template Editor"));
        return true;
    });
    w->btnEditClick();
    EXPECT_TRUE(prompts.shown.isEmpty());

    // Restricted editing: only the format bar, moved into the chooser's place.
    auto moveBy = [this](double dx) {
        // Queues a session in which the user moves one element by dx millimetres and closes the
        // window. The reply to the save question must be queued before the editor is opened.
        scripts.push_back([dx](QDialog& d) {
            auto& editor = static_cast<TReportDesignerForm&>(d);
            EXPECT_TRUE(editor.mainToolBar->isHidden());
            EXPECT_TRUE(editor.elementToolBar->isHidden());
            EXPECT_TRUE(editor.cboElementKind->isHidden());
            EXPECT_TRUE(editor.statusBar->isHidden());
            EXPECT_EQ(editor.cboFontName->x(), 4);
            // Band 0, element 1 is the payee, the same element whose position is checked after
            // saving.
            editor.model().select(TemplateEditModel::ElementRef{0, 1});
            editor.model().moveBy(dx, 0);
            editor.reject(); // the window's close box
            // The result is false in both sessions, yet the second one is saved: the answer to the
            // question decides, not the dialog's result.
            return false;
        });
    };
    moveBy(5);
    prompts.answers.push_back(Prompts::Button::No);
    w->btnEditClick();
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Save Changes?"));
    EXPECT_EQ(CheckTemplates::document(t.db(), id), stock);

    moveBy(5);
    prompts.answers.push_back(Prompts::Button::Yes);
    w->btnEditClick();
    const ReportDescription saved = ReportTemplate::fromJson(CheckTemplates::document(t.db(), id));
    // The element starts at 32 and one move of 5 gives 37. If the refused first move had been
    // stored, this would be 42.
    EXPECT_EQ(saved.bands[0].elements[1].rect.x(), 37);
    EXPECT_EQ(w->currentTemplate()->id, id);
    // The editor's place is kept for next time.
    EXPECT_TRUE(settings.readSectionKeys(QStringLiteral("Check Template Editor"))
                    .contains(QStringLiteral("Right")));
}

TEST_F(PrintChecksWindowTest, NewTemplateIsStoredUnderTheNameAskedForWhenTheEditorCloses) {
    settings.writeBool(QStringLiteral("Designer"), QStringLiteral("EditDesign"), true);
    auto w = open();
    ASSERT_TRUE(w->btnNew->isEnabled());
    // The whole editing session happens in this script. The template is stored after it returns,
    // when the name is asked for.
    scripts.push_back([this](QDialog& d) {
        auto& editor = static_cast<TReportDesignerForm&>(d);
        EXPECT_FALSE(editor.mainToolBar->isHidden());
        EXPECT_EQ(editor.cboFontName->x(), 264);
        EXPECT_TRUE(editor.model().description().bands[0].elements.empty());
        // Text and kind are set first, because the new element takes both when it is added.
        editor.edtElementText->setText(QStringLiteral("Payee"));
        editor.cboElementKind->setCurrentText(QStringLiteral("Field"));
        editor.btnAddElementClick();
        // The query, in its own dialog; a copy in a template file.
        editor.btnQueryClick();
        prompts.files.push_back(t.dir() + QStringLiteral("/side"));
        editor.btnSaveAsClick();
        EXPECT_TRUE(QFile::exists(t.dir() + QStringLiteral("/side.ctf")));
        // The same name once more, so now the file exists and the question must show it with the
        // extension that was added.
        prompts.files.push_back(t.dir() + QStringLiteral("/side"));
        prompts.answers.push_back(Prompts::Button::Yes);
        editor.btnSaveAsClick();
        EXPECT_EQ(prompts.shown.last(), Prompts::replaceQuestion(t.dir() + QStringLiteral("/side.ctf")));
        return true;
    });
    // Queued after the editor's script but run from within it, when the query button is clicked.
    scripts.push_back([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Query"));
        auto* sql = d.findChild<QPlainTextEdit*>(QStringLiteral("edtSql"));
        EXPECT_EQ(sql->toPlainText().split(u'\n').size(), 7);
        // Changes the sort order and adds two blank lines at the end. The stored query must have 7
        // lines again, so the trailing blanks are dropped on the way.
        sql->setPlainText(sql->toPlainText().replace(QStringLiteral("ORDER BY Register.CheckNo"),
                                                     QStringLiteral("ORDER BY Payee.Payee")) +
                          QStringLiteral("\n\n"));
        return true;
    });
    prompts.inputs.push_back(QStringLiteral("Side Job"));
    w->btnNewClick();
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Enter Template Name"));
    ASSERT_EQ(w->cboCheck->count(), kStock + 1);
    EXPECT_EQ(w->cboCheck->currentText(), QStringLiteral("Side Job"));
    const ReportDescription made =
        ReportTemplate::fromJson(CheckTemplates::document(t.db(), w->currentTemplate()->id));
    // The element added in the editor must be the only one, since a new template starts with an
    // empty first band.
    ASSERT_EQ(made.bands[0].elements.size(), 1u);
    EXPECT_EQ(made.bands[0].elements[0].text, QStringLiteral("Payee"));
    EXPECT_EQ(made.datasets[0].sql.size(), 7);
    EXPECT_EQ(made.datasets[0].sql.last(), QStringLiteral("ORDER BY Payee.Payee"));

    // The new template prints the chosen checks.
    ctrlClick(*w, 0);
    w->btnPrintClick();
    ASSERT_EQ(previews.size(), 1u) << prompts.shown.join(u'|').toStdString();
    // Pages are otherwise rendered step by step, so everything is rendered here before the first
    // page is read.
    previews[0]->renderAll();
    EXPECT_EQ(previews[0]->report().pages[0].items[0].text, QStringLiteral("Payee 101"));
}

TEST_F(PrintChecksWindowTest, OffsetBoxesStoreTheTemplatesOffsetAndTheAlignmentPagePreviews) {
    auto w = open();
    const QString id = w->currentTemplate()->id;
    EXPECT_EQ(w->edtOffsetX->value(), 0);
    // Changing the box stores the offset in the template at once; there is no separate save, and
    // the next check reads the stored document.
    w->edtOffsetX->setValue(1.5);
    w->edtOffsetY->setValue(-2);
    EXPECT_EQ(CheckAlignment::offset(CheckTemplates::document(t.db(), id)),
              (CheckAlignment::Offset{1.5, -2}));
    // Another template shows its own offset; coming back shows this one's.
    w->cboCheck->setCurrentIndex(1);
    EXPECT_EQ(w->edtOffsetX->value(), 0);
    w->cboCheck->setCurrentIndex(0);
    EXPECT_EQ(w->edtOffsetY->value(), -2);

    // The alignment page goes through the same preview hook as a check run, so it can be told
    // apart by its title.
    w->btnAlignClick();
    ASSERT_EQ(previews.size(), 1u) << prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(previews[0]->description().title,
              QStringLiteral("Alignment Page: Business 3 Per Pg Laser"));
    // Nothing is marked by an alignment page.
    EXPECT_TRUE(CheckList::load(t.db(), target.fileId, CheckList::View::Printed).empty());
}

TEST_F(PrintChecksWindowTest, EditorMovesAndResizesWithMouseAndKeys) {
    TReportDesignerForm editor(ui, false, words);
    editor.model().load(CheckTemplates::document(
        t.db(), CheckTemplates::find(t.db(), CheckTemplates::DefaultName)->id));
    // The document was loaded straight into the model, so the window has to be told to show it.
    editor.refresh();
    // The conversion from millimetres to pixels below has no zoom factor, so it holds at 100
    // percent only.
    editor.edtZoom->setValue(100);
    // A reference into the model, so the later checks see the edits as they happen, and its
    // address can be compared with the selected element.
    const ReportElement& payee = editor.model().description().bands[0].elements[1];
    const double pxPerMm = editor.canvas->logicalDpiX() / 25.4;
    // Paper starts 12 pixels in from the canvas corner. At 96 dots per inch a millimetre is about
    // 3.78 pixels, so x = 40 mm lands near pixel 163.
    auto px = [&](double x, double y) { return QPointF(12 + x * pxPerMm, 12 + y * pxPerMm); };
    // On release no button is reported as held any more; on press and move the left one is. This
    // is how Qt itself describes a drag.
    auto mouse = [&](QEvent::Type type, QPointF at) {
        QMouseEvent e(type, at, editor.canvas->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(editor.canvas, &e);
    };
    // Drag the payee 10 mm right and 2 mm down.
    mouse(QEvent::MouseButtonPress, px(40, 29));
    ASSERT_EQ(editor.model().selected(), &payee);
    mouse(QEvent::MouseMove, px(50, 31));
    mouse(QEvent::MouseButtonRelease, px(50, 31));
    // The payee started at 32, 26, so the drag ends at 42, 28. The tolerance of 0.11 allows for a
    // position off by a tenth of a millimetre.
    EXPECT_NEAR(payee.rect.x(), 42, 0.11);
    EXPECT_NEAR(payee.rect.y(), 28, 0.11);
    EXPECT_TRUE(editor.model().isModified());

    // A copy, unlike payee, so it keeps the rectangle from before the key presses.
    const QRectF before = payee.rect;
    auto key = [&](int k, Qt::KeyboardModifiers m) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QCoreApplication::sendEvent(editor.canvas, &e);
    };
    key(Qt::Key_Left, Qt::NoModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    // A plain arrow key moves by 1 mm and one with Ctrl by 0.1 mm, hence -1 across and 0.1 down.
    EXPECT_EQ(payee.rect, before.translated(-1, 0.1));
    key(Qt::Key_Right, Qt::ShiftModifier);
    // With Shift the arrow resizes instead of moving: 1 mm wider, with the height unchanged.
    EXPECT_EQ(payee.rect.size(), before.size() + QSizeF(1, 0));
    // Restyling from the format bar.
    editor.btnBold->click();
    EXPECT_TRUE(payee.font.bold);
    editor.edtFontSize->setValue(14);
    EXPECT_EQ(payee.font.pointSize, 14);
    editor.btnAlignRight->click();
    EXPECT_TRUE(payee.alignment & Qt::AlignRight);
    // Clicking empty paper chooses nothing; the format bar then has nothing to change.
    mouse(QEvent::MouseButtonPress, px(100, 60));
    EXPECT_EQ(editor.model().selected(), nullptr);
    EXPECT_FALSE(editor.btnBold->isEnabled());
}

TEST_F(PrintChecksWindowTest, BlankStockTemplatesSayWhatThePrinterNeeds) {
    auto w = open();
    EXPECT_TRUE(w->lblBlankStock->isHidden());
    // Chosen through the combo box as a user would, so the label must follow the change of
    // template, in both directions.
    w->cboCheck->setCurrentText(QStringLiteral("Blank Business Check"));
    EXPECT_FALSE(w->lblBlankStock->isHidden());
    EXPECT_TRUE(w->lblBlankStock->text().contains(QStringLiteral("MICR toner")));
    w->cboCheck->setCurrentText(QStringLiteral("Voucher - Check on Top"));
    EXPECT_TRUE(w->lblBlankStock->isHidden());
}

TEST_F(PrintChecksWindowTest, PositivePayButtonWritesTheFileInTheChosenLayoutAndRemembersIt) {
    BankDetails bank;
    bank.accountNumber = QStringLiteral("555");
    // Saved before the window is used, because the account number in the file comes from the bank
    // details and not from the checks.
    BankDetailsStore(t.db()).save(target.fileId, bank);
    const QString path = t.dir() + QStringLiteral("/pp.csv");
    prompts.files.push_back(path);
    scripts.push_back([](QDialog& d) {
        auto& pp = static_cast<TfrmPositivePay&>(d);
        pp.edtFrom->setDate(QDate(2024, 1, 1));
        pp.edtTo->setDate(QDate(2024, 1, 31));
        // Check Number is second in the default layout. Moving it up one place puts it before
        // Account Number, as the title line below shows.
        pp.lstColumns->setCurrentRow(1); // Check Number first
        pp.btnUpClick();
        pp.cboDateFormat->setCurrentText(QStringLiteral("yyyy-mm-dd"));
        // Does the writing itself, so the file exists even though the script then returns false.
        pp.btnOkClick();
        return false;
    });
    // The temporary window lives until the end of this statement, which covers the click and the
    // dialog it opens.
    open()->btnPositivePay->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in carriage return and line feed, so splitting at the line feed leaves the return
    // on each line and an empty piece at the end: 1 + 3 + 1 = 5.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5); // titles, three checks, the end of the last line
    EXPECT_EQ(lines[0], QByteArray("\"Check Number\",\"Account Number\",\"Issue Date\","
                                   "\"Amount\",\"Payee\",\"Void\"\r"));
    EXPECT_EQ(lines[1], QByteArray("\"101\",\"555\",\"2024-01-01\",\"101.00\",\"Payee 101\",\"\"\r"));
    // Read afresh from the settings, so the layout was remembered and not merely used for this one
    // file.
    EXPECT_EQ(PositivePay::Layout::read(settings).dateFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(PositivePay::Layout::read(settings).columns.first(), PositivePay::CheckColumn);
}

TEST_F(PrintChecksWindowTest, SpoiledCheckIsPrintedAgainUnderTheNextNumber) {
    auto w = open();
    for (int row : {0, 1, 2})
        ctrlClick(*w, row);
    // Marks all three checks as printed and collects the first job.
    w->btnPrintClick();
    ASSERT_EQ(previews.size(), 1u);
    scripts.push_back([](QDialog& d) {
        auto& confirm = static_cast<TfrmConfirmChecks&>(d);
        EXPECT_EQ(confirm.lstChecks->count(), 3);
        // The boxes start out checked, meaning printed well; unchecking one reports that check as
        // spoiled. Row 1 is check 102.
        confirm.lstChecks->item(1)->setCheckState(Qt::Unchecked); // 102 came out wrong
        confirm.rbNext->click();
        confirm.btnOk->click();
        return true;
    });
    // Called directly with the chosen checks, since no preview window closes here to bring up the
    // question.
    w->confirmPrinted(w->selectedIds());
    EXPECT_EQ(previews.size(), 2u); // printed again at once
    QStringList printed;
    for (const CheckListRow& r : CheckList::load(t.db(), target.fileId, CheckList::View::Printed))
        printed << QStringLiteral("%1 %2").arg(*r.checkNo).arg(r.payee);
    // 102 is spoiled and 103 is taken, so its payee moves to 104, the next number after the
    // highest one, while the other two keep theirs.
    EXPECT_EQ(printed, QStringList({QStringLiteral("101 Payee 101"),
                                    QStringLiteral("103 Payee 103"),
                                    QStringLiteral("104 Payee 102")}));
}
