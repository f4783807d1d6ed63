/*
 * Lists a user's recurring entries in a single-selection grid and lets him add, edit, delete and
 * sort them. The handlers share one pattern: remember an identifier, do the work, then call
 * reopen(), which reads the list again and returns to that identifier. Identifiers are used
 * because row numbers do not survive a reload. Adding and editing pass a ReoccurEditor to a modal
 * dialog through runDialog(), which saves only after OK. The constructor reads no entries, so
 * openQuery() has to follow it.
 */
#include "recurring/ui/TfrmReoccur.h"

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "recurring/ReoccurEditor.h"
#include "recurring/ui/RecurringGrid.h"
#include "recurring/ui/TfrmReoccurDlg.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kReoccurPlacement = QStringLiteral("Reoccur");
const QString kReoccurGridSection = QStringLiteral("Reoccur Grid");

// The order fixes the column numbers: reopen() must supply its texts in this order, and the
// model's right-aligned columns 2 and 7 are Days Before and Amount. The sample amount in the
// constructor uses column 7 as well.
QList<GridColumn> reoccurColumns() {
    const QStringList& f = ReoccurList::columnFields();
    return {{f[0], 9, QStringLiteral("Next Date")},    {f[1], 10, QStringLiteral("Repeat")},
            {f[2], 10, QStringLiteral("Days Before")}, {f[3], 30, QStringLiteral("File Name")},
            {f[4], 9, QStringLiteral("Pay Type")},     {f[5], 15, QStringLiteral("Payee")},
            {f[6], 16, QStringLiteral("Memo")},        {f[7], 6, QStringLiteral("Amount")}};
}

} // namespace

TfrmReoccur::TfrmReoccur(UiContext& ui, const Database& db, const QString& userId,
                         const ListGridLook& look, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), userId_(userId), list_(db, userId), look_(look),
      model_(new RecurringGridModel(reoccurColumns(), {2, 7}, this)) {
    setObjectName(QStringLiteral("frmReoccur"));
    setWindowTitle(QStringLiteral("Reoccurring Transactions"));
    resize(760, 340);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Builds a toolbar action and ties it to a handler of this window. No shortcut is set here;
    // the keys belong to the popup menu's actions, and giving the same key to two actions would
    // make it ambiguous in Qt, so that neither is triggered.
    const auto makeAction = [&](const char* name, const QString& caption, const QString& hint,
                                void (TfrmReoccur::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        Hint::set(a, hint);
        connect(a, &QAction::triggered, this, handler);
        bar->addAction(a);
        return a;
    };
    btnAdd = makeAction("btnAdd", QStringLiteral("Add"),
                        QStringLiteral("Add Reoccurring Transaction|Add New Reoccurring "
                                       "Transaction"),
                        &TfrmReoccur::btnAddClick);
    btnEdit = makeAction("btnEdit", QStringLiteral("Edit"),
                         QStringLiteral("Edit Selected Reoccurring Transaction|Edit Selected "
                                        "Reoccurring Transaction"),
                         &TfrmReoccur::btnEditClick);
    btnDelete = makeAction("btnDelete", QStringLiteral("Delete"),
                           QStringLiteral("Delete Selected Reoccurring Transaction|Delete "
                                          "Selected Reoccurring Transaction"),
                           &TfrmReoccur::btnDeleteClick);
    btnClose = new QAction(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    Hint::set(btnClose, QStringLiteral("Close Reoccurring Transactions|Close Reoccurring "
                                       "Transactions"));
    connect(btnClose, &QAction::triggered, this, &QDialog::accept);
    bar->addAction(btnClose);

    gridReoccur = new QTableView(this);
    gridReoccur->setObjectName(QStringLiteral("gridReoccur"));
    RecurringGrid::setUp(*gridReoccur, *model_, look_, false);
    // Asked so that the fitting to sample texts happens only for a user with no stored column
    // widths.
    const bool storedLayout = ui_.settings.valueExists(kReoccurGridSection, QStringLiteral("Column1"));
    Appearance::restoreGridLayout(*gridReoccur, ui_.settings, kReoccurGridSection, reoccurColumns());
    if (!storedLayout)
        RecurringGrid::fitColumns(
            *gridReoccur,
            {{0, RegionalText::formatDate(QDate(2024, 12, 28), ui_.regional)},
             {7, RegionalText::formatCurrency(Money::fromUnits(8888), ui_.regional)}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(gridReoccur, 1);

    popMenu = new QMenu(this);
    // An item with a key is also added to the dialog, which makes the key work while the menu is
    // closed. An empty key, as for Edit, leaves the action in the menu only.
    const auto menuItem = [&](const QString& caption, const QKeySequence& key,
                              void (TfrmReoccur::*handler)()) {
        QAction* a = popMenu->addAction(caption);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, handler);
    };
    menuItem(QStringLiteral("Add"), QKeySequence(Qt::Key_Insert), &TfrmReoccur::btnAddClick);
    menuItem(QStringLiteral("Edit"), QKeySequence(), &TfrmReoccur::btnEditClick);
    menuItem(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), &TfrmReoccur::btnDeleteClick);
    gridReoccur->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridReoccur, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        popMenu->popup(gridReoccur->viewport()->mapToGlobal(pos));
    });
    // A double click makes the row current first, so btnEditClick() finds the clicked entry
    // through currentId().
    connect(gridReoccur, &QTableView::doubleClicked, this, [this] { btnEditClick(); });
    connect(gridReoccur->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmReoccur::gridReoccurTitleButtonClick);

    // Wide enough for every column until a placement is stored.
    int columns = 0;
    // Has to follow the restoring or fitting of the columns, as it adds up their final widths.
    // Columns totalling 900 widen the window to 948, while a total of 600 gives 648 and the window
    // keeps its 760. A stored placement is applied afterwards and takes precedence.
    for (int i = 0; i < model_->columnCount(); ++i)
        columns += gridReoccur->columnWidth(i);
    resize(qMax(width(), columns + 48), height());
    if (ui_.settings.valueExists(kReoccurPlacement, QStringLiteral("Left")))
        Appearance::restorePlacement(*this, ui_.settings, kReoccurPlacement);
}

TfrmReoccur::~TfrmReoccur() = default;

void TfrmReoccur::openQuery() {
    reopen({});
}

// load() is called before the first row is added, so when it fails the error is reported and the
// grid ends up empty instead of keeping old rows. The error is handled here, which lets the
// handlers call this outside their own try blocks.
void TfrmReoccur::reopen(const QString& id) {
    std::vector<RecurringGridModel::Row> rows;
    try {
        for (const ReoccurEntry& e : list_.load())
            rows.push_back({e.reoccurId,
                            {RegionalText::formatDate(e.nextDate, ui_.regional), e.repeat,
                             QString::number(e.daysBefore), e.fileName, e.payType, e.payee, e.memo,
                             RegionalText::formatCurrency(e.amount, ui_.regional)},
                            e.expense});
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    model_->setRows(std::move(rows));
    RecurringGrid::showMarks(*gridReoccur, list_.query(), ReoccurList::columnFields());
    // selectId() returns false for an empty identifier or one no longer in the list, and the first
    // row is then taken. An empty grid is left without a current row.
    if (!selectId(id) && model_->rowCount() > 0)
        selectId(model_->rows().front().id);
}

// Returns an empty string when there is no current row; the edit and delete handlers take that as
// nothing to do. The check against rowCount() keeps the lookup within the model's rows.
QString TfrmReoccur::currentId() const {
    const QModelIndex current = gridReoccur->currentIndex();
    if (!current.isValid() || current.row() >= model_->rowCount())
        return {};
    return model_->rows()[static_cast<size_t>(current.row())].id;
}

// Sets the current index as well as the selection, because currentId() reads the current index.
// When the identifier is not found, the selection is left as it was.
bool TfrmReoccur::selectId(const QString& id) {
    const int row = id.isEmpty() ? -1 : model_->indexOf(id);
    if (row < 0)
        return false;
    gridReoccur->selectRow(row);
    gridReoccur->setCurrentIndex(model_->index(row, 0));
    gridReoccur->scrollTo(model_->index(row, 0));
    return true;
}

// The editor must already have been started by startAdd() or startEdit(). save() runs only after
// OK, and an EngineError from it passes through to the try block of the calling handler.
bool TfrmReoccur::runDialog(ReoccurEditor& editor) {
    TfrmReoccurDlg dialog(ui_, db_, editor, look_, this);
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return false;
    editor.save();
    return true;
}

void TfrmReoccur::btnAddClick() {
    // Declared outside the try because reopen() needs it after a failure too. It is still empty if
    // startAdd() throws; in that case, or when the entry is not in the list after Cancel, reopen()
    // goes to the first row.
    QString id;
    try {
        ReoccurEditor editor(db_, ui_.prompts, userId_);
        editor.startAdd();
        id = editor.fields().reoccurId;
        runDialog(editor);
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    reopen(id);
}

void TfrmReoccur::btnEditClick() {
    const QString id = currentId();
    if (id.isEmpty())
        return;
    try {
        ReoccurEditor editor(db_, ui_.prompts, userId_);
        // When startEdit() returns false no dialog appears, but the list is still read again
        // below.
        if (editor.startEdit(id))
            runDialog(editor);
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    reopen(id);
}

void TfrmReoccur::btnDeleteClick() {
    const QString id = currentId();
    if (id.isEmpty())
        return;
    // Taken before the deletion, since reopen() changes the current row.
    const int row = gridReoccur->currentIndex().row();
    try {
        list_.remove(id, ui_.prompts);
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    // If the entry still exists, reopen() finds it and the step below does nothing. Otherwise
    // reopen() has gone to the first row and the old position is restored: deleting row 1 of 5
    // selects the new row 1, and deleting the last row, 4, selects qMin(4, 3) = 3.
    reopen(id);
    // After a deletion the row that took its place is current.
    if (currentId() != id && model_->rowCount() > 0)
        selectId(model_->rows()[static_cast<size_t>(qMin(row, model_->rowCount() - 1))].id);
}

void TfrmReoccur::gridReoccurTitleButtonClick(int column) {
    if (model_->rowCount() == 0 || column < 0 || column >= ReoccurList::columnFields().size())
        return;
    const QString id = currentId();
    gridReoccur->setUpdatesEnabled(false);
    // The list is read again whatever titleClick() returns. A failed read is reported inside
    // reopen(), so painting is still turned back on afterwards.
    list_.query().titleClick(ReoccurList::columnFields()[column]);
    reopen(id);
    gridReoccur->setUpdatesEnabled(true);
}

// Stores placement, columns and fonts for any result, then closes. An IniError skips the writes
// after it and is reported, but does not keep the window open.
void TfrmReoccur::done(int result) {
    try {
        Appearance::savePlacement(*this, ui_.settings, kReoccurPlacement);
        Appearance::saveGridLayout(*gridReoccur, ui_.settings, kReoccurGridSection, reoccurColumns());
        Appearance::toFontSpec(gridReoccur->font(), look_.font.color)
            .write(ui_.settings, QStringLiteral("Reoccur Grid Font"));
        Appearance::toFontSpec(gridReoccur->horizontalHeader()->font(), look_.titleFont.color)
            .write(ui_.settings, QStringLiteral("Reoccur Grid Title Font"));
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
    QDialog::done(result);
}
