/*
 * Shows a file's due entries in a grid and, on closing, marks entries reviewed and posts the
 * selected ones. list_.load() fills all_, and showRows() filters it by the radio buttons into
 * shown_ and the model, which keep the same row order so that a grid row number indexes shown_.
 * Selection has a meaning here: a selected row is one to be posted or deleted, so code that
 * refills the grid must not select rows by accident. openQuery() has to run once after
 * construction, since the constructor reads no entries. Closing goes through done(), which can
 * refuse to close when posting fails.
 */
#include "recurring/ui/TfrmDue.h"

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "recurring/DuePosting.h"
#include "recurring/ui/RecurringGrid.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kDuePlacement = QStringLiteral("Due");
const QString kDueGridSection = QStringLiteral("Due Grid");

// The position in this list is the column number used elsewhere: showRows() must build its texts
// in the same order, and the 4 passed to the model and to fitColumns() is the Amount column. A
// column inserted before Amount means changing those places too.
QList<GridColumn> dueColumns() {
    const QStringList& f = DueList::columnFields();
    return {{f[0], 10, QStringLiteral("Date")},
            {f[1], 9, QStringLiteral("Pay Type")},
            {f[2], 15, QStringLiteral("Payee")},
            {f[3], 16, QStringLiteral("Memo")},
            {f[4], 6, QStringLiteral("Amount")}};
}

} // namespace

TfrmDue::TfrmDue(UiContext& ui, const Database& db, const QString& userId, const QString& fileId,
                 const ListGridLook& look, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), fileId_(fileId), list_(db, userId, fileId), look_(look),
      model_(new RecurringGridModel(dueColumns(), {4}, this)) {
    setObjectName(QStringLiteral("frmDue"));
    setWindowTitle(QStringLiteral("Due Transactions"));
    resize(560, 320);

    gridDue = new QTableView(this);
    gridDue->setObjectName(QStringLiteral("gridDue"));
    RecurringGrid::setUp(*gridDue, *model_, look_, true);
    // The widths are fitted to sample texts only when the section has no Column1 entry. Fitting
    // after a stored layout was restored would override the widths the user chose.
    const bool storedLayout = ui_.settings.valueExists(kDueGridSection, QStringLiteral("Column1"));
    Appearance::restoreGridLayout(*gridDue, ui_.settings, kDueGridSection, dueColumns());
    if (!storedLayout)
        RecurringGrid::fitColumns(
            *gridDue, {{0, RegionalText::formatDate(QDate(2024, 12, 28), ui_.regional)},
                       {4, RegionalText::formatCurrency(Money::fromUnits(8888), ui_.regional)}});

    RadioGroup1 = new QGroupBox(QStringLiteral("Show"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    rbUnreviewed = new QRadioButton(QStringLiteral("Unreviewed"), RadioGroup1);
    rbUnreviewed->setObjectName(QStringLiteral("rbUnreviewed"));
    rbReviewed = new QRadioButton(QStringLiteral("Reviewed"), RadioGroup1);
    rbReviewed->setObjectName(QStringLiteral("rbReviewed"));
    // Checked before the toggled signals are connected below, so the constructor does not run
    // RadioGroup1Click().
    rbUnreviewed->setChecked(true);
    auto* radios = new QHBoxLayout(RadioGroup1);
    radios->addWidget(rbUnreviewed);
    radios->addWidget(rbReviewed);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    Hint::set(btnClose, QStringLiteral("Close|Close"));
    btnClose->setDefault(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(RadioGroup1);
    bottom->addStretch();
    bottom->addWidget(btnClose, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridDue, 1);
    layout->addLayout(bottom);

    popMenu = new QMenu(this);
    miDelete = popMenu->addAction(QStringLiteral("Delete"));
    miDelete->setObjectName(QStringLiteral("Delete2"));
    miDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    miDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Hint::set(miDelete, QStringLiteral("Delete Selected Due Transactions|Delete Selected Due "
                                       "Transactions"));
    // The action also belongs to the dialog, not just to the popup menu, so that its shortcut
    // works while the grid or another child has the focus and the menu is closed.
    addAction(miDelete);
    gridDue->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridDue, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { popMenu->popup(gridDue->viewport()->mapToGlobal(pos)); });
    connect(miDelete, &QAction::triggered, this, &TfrmDue::Delete2Click);
    // One click on a radio button toggles both, one off and one on. Only the button going on
    // refills the grid, so the refill happens once per change.
    for (QRadioButton* rb : {rbUnreviewed, rbReviewed})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioGroup1Click();
        });
    connect(gridDue->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmDue::gridDueTitleButtonClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // Without a stored placement the window opens centred over its parent.
    if (ui_.settings.valueExists(kDuePlacement, QStringLiteral("Left")))
        Appearance::restorePlacement(*this, ui_.settings, kDuePlacement);
}

TfrmDue::~TfrmDue() = default;

// An EngineError from load() is not caught here and reaches the caller. all_ and the grid then
// keep what they held before, because the assignment has not taken place.
void TfrmDue::openQuery() {
    all_ = list_.load();
    showRows();
}

// Filters all_ without reading the database. shown_ and rows grow in the same pass, which keeps
// grid row n equal to shown_[n]; selectedIds(), done() and the title click depend on that. An
// empty or unknown selectId ends on row 0, and an empty grid gets no current row.
void TfrmDue::showRows(const QString& selectId) {
    const bool reviewed = rbReviewed->isChecked();
    shown_.clear();
    std::vector<RecurringGridModel::Row> rows;
    for (const DueEntry& e : all_) {
        if (e.reviewed != reviewed)
            continue;
        shown_.push_back(e);
        rows.push_back({e.dueId,
                        {RegionalText::formatDate(e.dueDate, ui_.regional), e.payType, e.payee,
                         e.memo, RegionalText::formatCurrency(e.amount, ui_.regional)},
                        e.expense});
    }
    model_->setRows(std::move(rows));
    RecurringGrid::showMarks(*gridDue, list_.query(), DueList::columnFields());
    // The current row comes back to the remembered item, else the first one;
    // nothing is selected for posting until the user selects it.
    int row = selectId.isEmpty() ? -1 : model_->indexOf(selectId);
    if (row < 0 && model_->rowCount() > 0)
        row = 0;
    if (row >= 0) {
        // NoUpdate moves the current row without selecting it; a selecting flag here would put the
        // row among those posted on closing.
        gridDue->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                   QItemSelectionModel::NoUpdate);
        gridDue->scrollTo(model_->index(row, 0));
    }
}

void TfrmDue::RadioGroup1Click() {
    showRows();
}

void TfrmDue::gridDueTitleButtonClick(int column) {
    if (shown_.empty() || column < 0 || column >= DueList::columnFields().size())
        return;
    // The current and selected rows are remembered by identifier before the reload, because the
    // same row numbers stand for other entries once shown_ has been rebuilt in the new order.
    const QModelIndex current = gridDue->currentIndex();
    const QString currentId =
        current.isValid() ? shown_[static_cast<size_t>(current.row())].dueId : QString();
    const QStringList selected = selectedIds();
    // Painting is held back until the rows are refilled and selected again. The load error is
    // caught inside, so a failed read still reaches the line that turns painting on.
    gridDue->setUpdatesEnabled(false);
    try {
        if (list_.query().titleClick(DueList::columnFields()[column]))
            all_ = list_.load();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    showRows(currentId);
    // The rows selected for posting stay selected in their new places.
    for (const QString& id : selected)
        if (const int row = model_->indexOf(id); row >= 0)
            gridDue->selectionModel()->select(model_->index(row, 0), QItemSelectionModel::Select |
                                                                         QItemSelectionModel::Rows);
    gridDue->setUpdatesEnabled(true);
}

QStringList TfrmDue::selectedIds() const {
    QStringList ids;
    for (const QModelIndex& index : gridDue->selectionModel()->selectedRows())
        ids << shown_[static_cast<size_t>(index.row())].dueId;
    return ids;
}

// The entries are read again even when remove() failed, in a try of its own, so the grid follows
// what the database now holds. If that read fails as well, all_ is unchanged and the old rows are
// shown again.
void TfrmDue::Delete2Click() {
    const QStringList ids = selectedIds();
    if (ids.isEmpty() || shown_.empty())
        return;
    try {
        list_.remove(ids, ui_.prompts);
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    try {
        all_ = list_.load();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    showRows();
}

// Both accept() and reject() arrive here, so every return before QDialog::done() leaves the window
// open. The order is: mark reviewed, post, run afterPost_, then save settings and close.
void TfrmDue::done(int result) {
    DuePosting posting(db_, fileId_);
    // Only the rows this window read are marked: a row another program added
    // meanwhile has not been seen yet.
    QStringList unreviewed;
    // Goes through all_ and not shown_, so unreviewed entries are marked even while the grid is
    // showing the reviewed ones.
    for (const DueEntry& e : all_)
        if (!e.reviewed)
            unreviewed << e.dueId;
    // A failure to mark is reported but does not stop the selected rows from being posted.
    try {
        posting.markReviewed(unreviewed);
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }

    std::vector<DueEntry> selected;
    // selectedRows[i] is the grid row of selected[i]. The deselection after an error relies on
    // post() taking the entries in the order given: with rows 5, 2 and 7 selected and two posted
    // before the error, rows 5 and 2 are deselected and 7 stays selected for the next attempt.
    QList<int> selectedRows;
    for (const QModelIndex& index : gridDue->selectionModel()->selectedRows()) {
        selected.push_back(shown_[static_cast<size_t>(index.row())]);
        selectedRows << index.row();
    }
    if (!selected.empty()) {
        const DuePosting::Result posted = posting.post(selected, today());
        // Comes before the check of posted.error, so that rows posted ahead of a failure are
        // passed on to the callback too. The callback is optional.
        if (!posted.registerIds.isEmpty() && afterPost_) {
            // The rows are posted; a register that cannot show them is reported
            // and the window still closes with its settings saved.
            try {
                afterPost_(posted.lastRegisterId());
            } catch (const EngineError& e) {
                ui_.prompts.error(e.message());
            }
        }
        if (posted.error) {
            // The rows posted are no longer selected, so that closing again
            // does not post them twice.
            for (int i = 0; i < posted.postedDueIds.size(); ++i)
                gridDue->selectionModel()->select(model_->index(selectedRows[i], 0),
                                                  QItemSelectionModel::Deselect |
                                                      QItemSelectionModel::Rows);
            ui_.prompts.error(*posted.error);
            return;
        }
    }
    saveSettings();
    QDialog::done(result);
}

// The four writes share one try, so the first IniError skips the remaining ones; it is reported
// and the window still closes. The fonts come from the widgets but the colours from look_, since a
// QFont carries no colour.
void TfrmDue::saveSettings() {
    try {
        Appearance::savePlacement(*this, ui_.settings, kDuePlacement);
        Appearance::saveGridLayout(*gridDue, ui_.settings, kDueGridSection, dueColumns());
        Appearance::toFontSpec(gridDue->font(), look_.font.color)
            .write(ui_.settings, QStringLiteral("Due Grid Font"));
        Appearance::toFontSpec(gridDue->horizontalHeader()->font(), look_.titleFont.color)
            .write(ui_.settings, QStringLiteral("Due Grid Title Font"));
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
}
