/*
 * Shows the unprinted or printed checks of one file in a grid, prints the selected ones with a
 * chosen template and manages those templates. selected_ holds the chosen ids in the order they
 * were picked; btnPrintClick builds a job from them, copies them to printedIds_ and hands the job
 * to openPreview. When the preview closes the grid is reloaded and, after a delivery,
 * confirmPrinted asks for spoiled checks and may start the print again. The chooser's entries
 * match templates_ index by index, so reloadTemplates changes both together. attempt shows the
 * message of a failed step and tells the caller whether to go on.
 */
#include "printing/ui/TfrmPrintChecks.h"

#include "platform/ui/AppIcons.h"
#include "data/DataStore.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/RowTableModel.h"
#include "platform/ui/UiContext.h"
#include "printing/checks/CheckAlignment.h"
#include "printing/checks/CheckBankFields.h"
#include "printing/checks/CheckPrinting.h"
#include "printing/checks/PrintFailure.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportTemplate.h"
#include "printing/ui/PrinterOffsetGroup.h"
#include "printing/ui/TQRStandardPreview.h"
#include "printing/ui/TReportDesignerForm.h"
#include "printing/ui/TfrmConfirmChecks.h"
#include "printing/ui/TfrmPositivePay.h"
#include "printing/ui/TfrmTemplateName.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The constructor restores the grid's layout from this settings section and done() saves it there,
// so both have to use the same name.
const QString kGridSection = QStringLiteral("Print Checks Grid");
// How far the top bar's controls move left when the New button is hidden.
constexpr int kNewButtonWidth = 27;

// One line of the grid. The id repeats check.registerId, so the selection can be handled as plain
// ids that stay meaningful after the rows are replaced.
struct GridRow {
    QString id;
    CheckListRow check;
};

// In the order of the model's columns, 0 for the date to 3 for the amount. A further column needs
// an entry here, a heading in Model and a case in Model::data.
const QList<GridColumn> kColumns = {
    {QStringLiteral("TransDate"), 10, QStringLiteral("Date")},
    {QStringLiteral("CheckNo"), 9, QStringLiteral("Chk #")},
    {QStringLiteral("Payee"), 26, QStringLiteral("Payee")},
    {QStringLiteral("Amount"), 10, QStringLiteral("Amount")},
};

} // namespace

// Turns the checks into cell texts; the rows themselves sit in the base class and are replaced as
// a whole by reloadChecks.
class TfrmPrintChecks::Model : public RowTableModel<GridRow> {
public:
    Model(const Regional& regional, QObject* parent)
        : RowTableModel<GridRow>({QStringLiteral("Date"), QStringLiteral("Chk #"),
                                  QStringLiteral("Payee"), QStringLiteral("Amount")},
                                 parent),
          regional_(regional) {}

    QVariant data(const QModelIndex& index, int role) const override {
        const GridRow* r = rowAt(index);
        if (!r)
            return {};
        const CheckListRow& c = r->check;
        // Answered before the role test below, which turns away everything but the display text.
        // Check number and amount go to the right so that their digits line up.
        if (role == Qt::TextAlignmentRole)
            return index.column() == 3 || index.column() == 1
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return RegionalText::formatDate(c.transDate, regional_);
        case 1:
            // A check may have no number yet; its cell is then blank and does not show 0.
            return c.checkNo ? QString::number(*c.checkNo) : QString();
        case 2:
            return c.payee;
        case 3:
            return RegionalText::formatCurrency(c.amount, regional_);
        default:
            return {};
        }
    }

private:
    // A copy, so the model keeps the formats it was created with.
    Regional regional_;
};

// Builds the widgets first, then connects the signals, and only then loads checks and templates.
// The order matters because the loading steps write to the grid, the offset group and the blank
// stock label, which must exist by then.
TfrmPrintChecks::TfrmPrintChecks(UiContext& ui, const Database& db, Target target,
                                 const GridColors& colors, TNumWords& words, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), target_(std::move(target)), words_(words) {
    setObjectName(QStringLiteral("TfrmPrintChecks"));
    setWindowTitle(QStringLiteral("Print Checks"));
    // Printing and alignment both hand their job to this function object, so replacing it
    // redirects both away from the built-in preview.
    openPreview = [this](std::shared_ptr<ReportJob> job) { showPreview(std::move(job)); };

    // Top bar: controls at fixed places, so that hiding New moves the rest by
    // exactly its width.
    topBar = new QWidget(this);
    topBar->setFixedHeight(32);
    // Creates one button of the bar and stores it in the member passed by reference. The x values
    // 4, 31, 58 and 85 are 27 apart, the distance the controls move when New is hidden.
    auto toolButton = [&](QToolButton*& b, const char* name, const char* icon, const QString& hint,
                          int x) {
        b = new QToolButton(topBar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(AppIcons::toolbar(QLatin1String(icon)));
        b->setAutoRaise(true);
        Hint::set(b, hint);
        b->setGeometry(x, 3, 25, 25);
    };
    toolButton(btnNew, "btnNew", "new", QStringLiteral("New Template"), 4);
    toolButton(btnPrint, "btnPrint", "print", QStringLiteral("Print Selected Checks"), 31);
    toolButton(btnEdit, "btnEdit", "edit", QStringLiteral("Edit Selected Template"), 58);
    toolButton(btnDelete, "btnDelete", "delete", QStringLiteral("Delete Selected Template"), 85);
    lblTemplates = new QLabel(QStringLiteral("&Templates"), topBar);
    lblTemplates->setGeometry(118, 8, 62, 17);
    cboCheck = new QComboBox(topBar);
    cboCheck->setObjectName(QStringLiteral("cboCheck"));
    cboCheck->setEditable(false);
    cboCheck->setGeometry(182, 4, 200, 24);
    lblTemplates->setBuddy(cboCheck);
    lblStartLabel = new QLabel(QStringLiteral("Start Label"), topBar);
    lblStartLabel->setGeometry(392, 8, 64, 17);
    edtStartLabel = new QSpinBox(topBar);
    edtStartLabel->setObjectName(QStringLiteral("edtStartLabel"));
    // The box itself keeps the value within 1 to 100, so btnPrintClick passes it on without a test
    // of its own.
    edtStartLabel->setRange(1, 100);
    edtStartLabel->setSingleStep(1);
    edtStartLabel->setValue(1);
    Hint::set(edtStartLabel, QStringLiteral("Start Label Number"));
    edtStartLabel->setGeometry(458, 4, 56, 24);
    // At the right end of the bar, where hiding New leaves it in place.
    btnPositivePay = new QPushButton(QStringLiteral("Positive &Pay..."), topBar);
    btnPositivePay->setObjectName(QStringLiteral("btnPositivePay"));
    btnPositivePay->setGeometry(528, 4, 106, 24);
    Hint::set(btnPositivePay, QStringLiteral("Positive Pay|Writes the file of issued checks that "
                                             "the bank checks presented checks against"));
    connect(btnPositivePay, &QPushButton::clicked, this, &TfrmPrintChecks::btnPositivePayClick);

    model_ = new Model(ui.regional, this);
    gridPrintChecks = new QTableView(this);
    gridPrintChecks->setObjectName(QStringLiteral("gridPrintChecks"));
    gridPrintChecks->setModel(model_);
    // selectionChanged asks for selectedRows(), which counts a row only when it is selected in all
    // its columns.
    gridPrintChecks->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridPrintChecks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridPrintChecks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPrintChecks->setAlternatingRowColors(true);
    gridPrintChecks->verticalHeader()->hide();
    // Dragging a column changes only where it appears; Model::data still gets the same column
    // numbers.
    gridPrintChecks->horizontalHeader()->setSectionsMovable(true);
    gridPrintChecks->horizontalHeader()->setHighlightSections(false);
    gridPrintChecks->setStyleSheet(
        QStringLiteral("QTableView { background-color: %1; alternate-background-color: %2; "
                       "selection-background-color: %3; selection-color: black; }")
            .arg(Appearance::toQColor(colors.color).name(),
                 Appearance::toQColor(colors.alternate).name(),
                 Appearance::toQColor(colors.highlight).name()));
    // Connected after setModel(), because setting a model gives the view a new selection model and
    // a connection to an earlier one would no longer report anything.
    connect(gridPrintChecks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmPrintChecks::selectionChanged);

    gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("gridMenu"));
    QAction* miImport = gridMenu->addAction(QStringLiteral("Import Check Template"));
    miImport->setObjectName(QStringLiteral("miImport"));
    QAction* miExport = gridMenu->addAction(QStringLiteral("Export Check Template"));
    miExport->setObjectName(QStringLiteral("miExport"));
    gridPrintChecks->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the point arrives in viewport coordinates, so the viewport maps it;
    // mapping through the grid would shift the menu by the height of the header.
    connect(gridPrintChecks, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        gridMenu->popup(gridPrintChecks->viewport()->mapToGlobal(p));
    });
    connect(miImport, &QAction::triggered, this, &TfrmPrintChecks::miImportClick);
    connect(miExport, &QAction::triggered, this, &TfrmPrintChecks::miExportClick);

    cboMenu = new QMenu(this);
    cboMenu->setObjectName(QStringLiteral("cboMenu"));
    QAction* miRename = cboMenu->addAction(QStringLiteral("Edit Template Description"));
    miRename->setObjectName(QStringLiteral("miEditTemplateDescription"));
    cboCheck->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cboCheck, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { cboMenu->popup(cboCheck->mapToGlobal(p)); });
    connect(miRename, &QAction::triggered, this, &TfrmPrintChecks::miEditTemplateDescriptionClick);

    btnOk = new QPushButton(QStringLiteral("&Close"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* show = new QGroupBox(QStringLiteral("Show"), this);
    show->setObjectName(QStringLiteral("RadioGroup1"));
    rbUnprinted = new QRadioButton(QStringLiteral("Unprinted"), show);
    rbPrinted = new QRadioButton(QStringLiteral("Printed"), show);
    auto* showLayout = new QHBoxLayout(show);
    showLayout->addWidget(rbUnprinted);
    showLayout->addWidget(rbPrinted);
    auto* group = new QButtonGroup(this);
    group->addButton(rbUnprinted);
    group->addButton(rbPrinted);

    // Printer alignment: the chosen template's offset and the page to
    // measure it with.
    offsetGroup = new PrinterOffsetGroup(ui.prompts, db_, this);
    // These three widgets belong to the offset group; the dialog only keeps pointers to them.
    edtOffsetX = offsetGroup->edtOffsetX;
    edtOffsetY = offsetGroup->edtOffsetY;
    btnAlign = offsetGroup->btnAlign;

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(show);
    bottom->addWidget(offsetGroup);
    bottom->addStretch();
    bottom->addWidget(btnOk, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 8);
    layout->addWidget(topBar);
    layout->addWidget(gridPrintChecks, 1);
    lblBlankStock = new QLabel(BankNumbers::BlankStockNotice, this);
    lblBlankStock->setObjectName(QStringLiteral("lblBlankStock"));
    lblBlankStock->setWordWrap(true);
    lblBlankStock->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    // Hidden until showBlankStockNote finds a template that prints the bank line.
    lblBlankStock->hide();
    layout->addWidget(lblBlankStock);
    layout->addLayout(bottom);
    setFixedSize(640, 420);

    connect(btnPrint, &QToolButton::clicked, this, &TfrmPrintChecks::btnPrintClick);
    connect(btnDelete, &QToolButton::clicked, this, &TfrmPrintChecks::btnDeleteClick);
    connect(btnNew, &QToolButton::clicked, this, &TfrmPrintChecks::btnNewClick);
    connect(btnEdit, &QToolButton::clicked, this, &TfrmPrintChecks::btnEditClick);
    connect(btnAlign, &QPushButton::clicked, this, &TfrmPrintChecks::btnAlignClick);
    // A new choice by the user updates the offset and the blank stock note. reloadTemplates blocks
    // this signal, so code that calls it cannot count on either slot being run by it.
    connect(cboCheck, &QComboBox::currentIndexChanged, this, &TfrmPrintChecks::showOffset);
    connect(cboCheck, &QComboBox::currentIndexChanged, this,
            &TfrmPrintChecks::showBlankStockNote);

    // Opening: the unprinted checks, the grid's stored layout, the template
    // chosen last time, New only for template designers.
    rbUnprinted->setChecked(true);
    // Connected after the button was set, so setting it loads nothing and the call below does the
    // first load. One button is enough to watch: the two exclude each other, so it toggles on a
    // switch in either direction.
    connect(rbUnprinted, &QRadioButton::toggled, this, &TfrmPrintChecks::RadioGroup1Click);
    reloadChecks();
    Appearance::restoreGridLayout(*gridPrintChecks, ui.settings, kGridSection, kColumns);
    // The settings hold the template's name, while reloadTemplates wants an id. The loop below
    // takes the first entry of that name; if there is none, lastId stays empty and the first
    // template is chosen.
    const QString last = ui.settings.readString(
        QStringLiteral("General"), QStringLiteral("Template"), CheckTemplates::DefaultName);
    QString lastId;
    for (const CheckTemplates::Entry& e : CheckTemplates::list(db_))
        if (e.name == last && lastId.isEmpty())
            lastId = e.id;
    reloadTemplates(lastId);
    // Needed here because reloadTemplates filled the chooser with its signals blocked.
    showBlankStockNote();
    editDesign_ =
        ui.settings.readBool(QStringLiteral("Designer"), QStringLiteral("EditDesign"), false);
    // Without New, the controls to its right close the gap: Print moves from x = 31 to 4, where
    // New stood, and Edit from 58 to 31.
    btnNew->setVisible(editDesign_);
    if (!editDesign_)
        for (QWidget* w :
             {static_cast<QWidget*>(btnEdit), static_cast<QWidget*>(btnDelete),
              static_cast<QWidget*>(btnPrint), static_cast<QWidget*>(cboCheck),
              static_cast<QWidget*>(lblTemplates), static_cast<QWidget*>(lblStartLabel),
              static_cast<QWidget*>(edtStartLabel)})
            w->move(w->x() - kNewButtonWidth, w->y());
}

TfrmPrintChecks::~TfrmPrintChecks() = default;

// The chooser's index is also the index in templates_. Null when nothing is chosen. The pointer
// goes into templates_, so it is valid only until reloadTemplates replaces the list; callers that
// need the id afterwards copy it first.
const CheckTemplates::Entry* TfrmPrintChecks::currentTemplate() const {
    const int i = cboCheck->currentIndex();
    return i >= 0 && size_t(i) < templates_.size() ? &templates_[size_t(i)] : nullptr;
}

// Accepting, rejecting and closing the window all end here, so the template and the grid layout
// are saved whichever way the dialog ends. The constructor reads both back.
void TfrmPrintChecks::done(int result) {
    ui_.settings.writeString(QStringLiteral("General"), QStringLiteral("Template"),
                             cboCheck->currentText());
    Appearance::saveGridLayout(*gridPrintChecks, ui_.settings, kGridSection, kColumns);
    QDialog::done(result);
}

// Loads the view picked by the radio buttons. If loading fails the message is shown and rows stays
// empty, so the grid is cleared and does not keep checks of the other view.
void TfrmPrintChecks::reloadChecks() {
    std::vector<GridRow> rows;
    attempt([&] {
        // In the braces below the id is copied before the check is moved, since a braced list is
        // evaluated from left to right.
        for (CheckListRow& r : CheckList::load(db_, target_.fileId,
                                               rbPrinted->isChecked() ? CheckList::View::Printed
                                                                      : CheckList::View::Unprinted))
            rows.push_back({r.registerId, std::move(r)});
    });
    // Ids picked in the former list must not be printed from the new one. Callers that want a
    // selection after a reload have to set it afterwards, as confirmPrinted does.
    selected_.clear();
    model_->setRows(std::move(rows));
}

// Reads the templates again and chooses the one with the given id. An id that is not found, such
// as that of a deleted template, falls back to the first entry.
void TfrmPrintChecks::reloadTemplates(const QString& chooseId) {
    templates_ = CheckTemplates::list(db_);
    // Clearing and filling the chooser changes its index several times; without the block the
    // connected slots would run for these passing states. The one update of the offset is made at
    // the end.
    QSignalBlocker block(cboCheck);
    cboCheck->clear();
    int chosen = 0;
    for (size_t i = 0; i < templates_.size(); ++i) {
        cboCheck->addItem(templates_[i].name);
        if (templates_[i].id == chooseId)
            chosen = int(i);
    }
    // An empty list needs -1, which currentTemplate() answers with null.
    cboCheck->setCurrentIndex(templates_.empty() ? -1 : chosen);
    showOffset();
}

// Without a template the group gets an empty id.
void TfrmPrintChecks::showOffset() {
    const CheckTemplates::Entry* chosen = currentTemplate();
    offsetGroup->showTemplate(chosen ? chosen->id : QString());
}

// Asks about the checks just delivered and deals with the spoiled ones. If some are to be printed
// again it calls btnPrintClick, whose preview can lead back here, so the round goes on until no
// spoiled check is left to print or the user stops.
void TfrmPrintChecks::confirmPrinted(const QStringList& ids) {
    std::vector<CheckListRow> checks;
    // Only ids now found among the printed checks are asked about; if none is, no question
    // appears.
    for (CheckListRow& r : CheckList::load(db_, target_.fileId, CheckList::View::Printed))
        if (ids.contains(r.registerId))
            checks.push_back(std::move(r));
    if (checks.empty())
        return;
    TfrmConfirmChecks dialog(checks, ui_.regional, this);
    // Closing the dialog without OK counts like a list with no spoiled check: nothing is applied.
    if (ui_.modal.run(dialog) != QDialog::Accepted || dialog.spoiled().isEmpty())
        return;
    QStringList again;
    if (!attempt([&] {
            again =
                CheckConfirmation::apply(db_, target_.fileId, dialog.spoiled(), dialog.reprint());
        }))
        return;
    // If Unprinted was already set this raises no signal, so the list is reloaded explicitly below
    // to show what apply() changed.
    rbUnprinted->setChecked(true);
    reloadChecks();
    if (again.isEmpty())
        return;
    // Must come after reloadChecks, which empties selected_. btnPrintClick reads the ids from
    // here, so no row needs to be selected in the grid.
    selected_ = again;
    btnPrintClick();
}

void TfrmPrintChecks::btnPositivePayClick() {
    TfrmPositivePay::run(ui_, db_, target_.fileId, this);
}

// Reads the whole chosen template to see whether it prints the bank line. With no template, or one
// that raises a ReportError, the note stays hidden and no message is shown.
void TfrmPrintChecks::showBlankStockNote() {
    bool blank = false;
    if (const CheckTemplates::Entry* chosen = currentTemplate()) {
        try {
            blank = CheckBankFields::printsBankLine(
                ReportTemplate::fromJson(CheckTemplates::document(db_, chosen->id)));
        } catch (const ReportError&) {
        }
    }
    lblBlankStock->setVisible(blank);
}

void TfrmPrintChecks::btnAlignClick() {
    const CheckTemplates::Entry* chosen = currentTemplate();
    if (!chosen)
        return;
    std::shared_ptr<ReportJob> job;
    attempt([&] {
        job = CheckAlignment::run(CheckTemplates::document(db_, chosen->id), chosen->name,
                                  ui_.regional, words_);
    });
    if (job)
        printedIds_ = selected_;
    openPreview(std::move(job));
}

// A new template starts empty in the editor; when the editor closes it is
// stored under the name asked for (empty when the user cancels the name).
void TfrmPrintChecks::btnNewClick() {
    TReportDesignerForm editor(ui_, editDesign_, words_, this);
    ui_.modal.run(editor);
    const QString name =
        ui_.prompts
            .input(QStringLiteral("Check Template Editor"), QStringLiteral("Enter Template Name"))
            .value_or(QString());
    // The editor is a local object that outlives its modal run, so its document can still be read
    // after it has closed.
    addTemplate(name, editor.model().document());
}

// The chosen template in the editor; its changes are stored only when the
// user says so on closing.
void TfrmPrintChecks::btnEditClick() {
    const CheckTemplates::Entry* chosen = currentTemplate();
    if (!chosen)
        return;
    // Copied because chosen points into templates_. reloadTemplates takes its id by reference and
    // replaces that list before comparing, so it must not be given the entry's own string.
    const QString id = chosen->id;
    TReportDesignerForm editor(ui_, editDesign_, words_, this);
    // A template that cannot be loaded is reported and the editor is never opened, so an empty
    // document cannot be saved over it.
    if (!attempt([&] { editor.model().load(CheckTemplates::document(db_, id)); }))
        return;
    editor.refresh();
    ui_.modal.run(editor);
    // The question is asked only when the model has changed; an unchanged template is not written
    // again.
    if (!editor.model().isModified() || !ui_.prompts.confirm(QStringLiteral("Save Changes?")))
        return;
    // If the update fails its message is shown, and the list is still reloaded with the same
    // template chosen.
    attempt([&] { CheckTemplates::update(db_, id, editor.model().document()); });
    reloadTemplates(id);
}

// Rows join the list in the order they are selected (Ctrl+click one by one,
// Shift+click from top to bottom) and leave it when deselected.
void TfrmPrintChecks::selectionChanged() {
    QStringList now;
    // The grid shows the model directly, without a sorting layer between, so a view row is also an
    // index into rows().
    for (const QModelIndex& index : gridPrintChecks->selectionModel()->selectedRows())
        now << model_->rows()[size_t(index.row())].id;
    // Earlier picks that are still selected keep their places. With rows A, B, C, D in the grid
    // and selected_ holding D, A, a selection of A, B, D first keeps D, A and then adds B, giving
    // D, A, B.
    QStringList kept;
    for (const QString& id : selected_)
        if (now.contains(id))
            kept << id;
    // The selection model does not promise grid order, so the ids are sorted by row; several rows
    // added at once then join from top to bottom.
    std::sort(now.begin(), now.end(), [this](const QString& a, const QString& b) {
        return model_->indexOf(a) < model_->indexOf(b);
    });
    for (const QString& id : now)
        if (!kept.contains(id))
            kept << id;
    selected_ = kept;
}

// Runs once per switch of the view, whichever button was clicked.
void TfrmPrintChecks::RadioGroup1Click() {
    reloadChecks();
}

// Started by the Print button and by confirmPrinted for spoiled checks. An empty grid ends it
// silently, while a missing selection or template gets a message.
void TfrmPrintChecks::btnPrintClick() {
    if (model_->rows().empty())
        return;
    if (selected_.isEmpty()) {
        ui_.prompts.message(CheckPrinting::NoSelectionMessage, Prompts::Icon::Information);
        return;
    }
    const CheckTemplates::Entry* chosen = currentTemplate();
    if (!chosen) {
        ui_.prompts.error(QStringLiteral("There is no check template to print with."));
        return;
    }
    std::shared_ptr<ReportJob> job;
    std::optional<QString> failure;
    {
        // A template's query may take a few seconds before its budget stops it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor at the end of this block on every way out, so the wait cursor is
        // gone before an error message or the preview appears.
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        failure = PrintFailure::messageOf([&] {
            CheckPrinting::Request request;
            request.templateDocument = CheckTemplates::document(db_, chosen->id);
            // The ids go over in the order they were picked, not in grid order.
            request.registerIds = selected_;
            request.startLabel = edtStartLabel->value();
            request.parameters.insert(QStringLiteral("UserID"), target_.userId);
            request.parameters.insert(QStringLiteral("FileID"), target_.fileId);
            // Opened anew for each print. A failure here ends the work before the job is made,
            // like one in reading the template.
            const auto source = ReportDataSource::open(target_.dataDirectory,
                                                       DataStore::tablePassword(ui_.settings));
            job = CheckPrinting::run(db_, *source, request, ui_.regional, words_);
        });
    }
    if (!job) {
        ui_.prompts.error(failure.value_or(QString())); // nothing was marked
        return;
    }
    // Kept apart from selected_, because the reload after the preview empties that list before
    // confirmPrinted needs the ids.
    printedIds_ = selected_;
    openPreview(std::move(job));
}

// Shows the job and notes whether it was delivered. Both signals are connected before the preview
// is shown, so neither can be missed, and the dialog is the preview's parent.
void TfrmPrintChecks::showPreview(std::shared_ptr<ReportJob> job) {
    auto* preview = new TQRStandardPreview(ui_, std::move(job), nullptr, this);
    connect(preview, &TQRStandardPreview::previewClosed, this,
            &TfrmPrintChecks::ReportPrinterDialog1AfterPreview);
    // Starts from false for each preview, so a delivery from an earlier one is not counted again.
    delivered_ = false;
    connect(preview, &TQRStandardPreview::delivered, this, [this] { delivered_ = true; });
    preview->showPreview(false);
}

void TfrmPrintChecks::ReportPrinterDialog1AfterPreview() {
    // Done after each preview, delivered or not, so the grid shows the present state of the checks
    // before any question is asked.
    reloadChecks();
    if (delivered_) {
        // Cleared before the call, since confirmPrinted may print again and open another preview
        // that sets the flag itself.
        delivered_ = false;
        confirmPrinted(printedIds_);
    }
}

void TfrmPrintChecks::btnDeleteClick() {
    const CheckTemplates::Entry* chosen = currentTemplate();
    if (!chosen || !ui_.prompts.confirm(QStringLiteral("Delete Check Template?")))
        return;
    // The entry is still valid here, as the list is not replaced until the reload below.
    attempt([&] { CheckTemplates::remove(db_, chosen->id); });
    // The empty id matches no stored template, so the first one left is chosen, or none if the
    // list is now empty.
    reloadTemplates({});
}

void TfrmPrintChecks::miEditTemplateDescriptionClick() {
    const CheckTemplates::Entry* chosen = currentTemplate();
    if (!chosen)
        return;
    // Copied for the same reason as in btnEditClick: the list is replaced while the id is still
    // needed.
    const QString id = chosen->id;
    TfrmTemplateName dialog(ui_.prompts, chosen->name, this);
    if (ui_.modal.run(dialog) == QDialog::Accepted)
        attempt([&] { CheckTemplates::rename(db_, id, dialog.name()); });
    // Reached after a cancel or a failed rename too; the same template stays chosen, as its id
    // does not depend on the name.
    reloadTemplates(id);
}

// The file is read before the name is asked for, so an unreadable file is reported at once.
// Cancelling either prompt stores nothing.
void TfrmPrintChecks::miImportClick() {
    const QString path = ui_.prompts.openFileName(QStringLiteral("Import Check Template"),
                                                  CheckTemplates::FileFilter, target_.programDir);
    if (path.isEmpty())
        return;
    QByteArray document;
    if (!attempt([&] { document = CheckTemplates::readFile(path); }))
        return;
    TfrmTemplateName dialog(ui_.prompts, QString(), this);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    addTemplate(dialog.name(), document);
}

// Stores a new template and chooses it; on failure the chooser keeps its choice.
void TfrmPrintChecks::addTemplate(const QString& name, const QByteArray& document) {
    QString id;
    // The id stays empty when adding fails, which is how the next line tells failure from success.
    attempt([&] { id = CheckTemplates::add(db_, name, document); });
    reloadTemplates(id.isEmpty() && currentTemplate() ? currentTemplate()->id : id);
}

// An empty stored document ends the export before the file prompt and without a message. The
// return statements inside only leave the work function, so they do not count as failures.
void TfrmPrintChecks::miExportClick() {
    const CheckTemplates::Entry* chosen = currentTemplate();
    if (!chosen)
        return;
    attempt([&] {
        if (CheckTemplates::document(db_, chosen->id).isEmpty())
            return;
        const auto path = ui_.prompts.saveFileAs(QStringLiteral("Export Check Template"),
                                                 {CheckTemplates::FileFilter}, target_.programDir);
        if (path)
            CheckTemplates::exportFile(db_, chosen->id, path->fileName);
    });
}

// Runs the work before returning, so callers may capture locals by reference and read the results
// straight after. True means that no failure was reported; on false the user has already seen the
// message, and the caller only has to stop.
bool TfrmPrintChecks::attempt(const std::function<void()>& work) {
    const auto failure = PrintFailure::messageOf(work);
    if (failure)
        ui_.prompts.error(*failure);
    return !failure;
}
