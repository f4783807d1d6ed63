/*
 * Runs a list window whose entries come from a subclass. The constructor builds tool bar, menu,
 * side buttons and grid from the Shape; the commands then call the subclass's virtual functions
 * and, after a change, reload the grid and select a row again. The constructor loads no rows,
 * because load cannot be dispatched to the subclass yet: the subclass calls reload once it is
 * built. Closing the window writes its placement and grid layout back to the settings.
 */
#include "transactions/ui/ListWindow.h"

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QList<ListTableModel::Column> modelColumns(const ListWindow::Shape& shape) {
    QList<ListTableModel::Column> columns;
    // checkColumns holds zero-based positions: with {1}, the second column becomes the check-box
    // column.
    for (int i = 0; i < shape.columns.size(); ++i)
        columns.append({shape.columns[i].title, shape.checkColumns.contains(i)});
    return columns;
}

} // namespace

// An EngineError abandons the rest of f, so a delete that throws does not go on to reload. Other
// exception types pass through. Calls may nest: reload has its own guard, so an error from load is
// shown there and the outer command carries on.
template <typename F> void ListWindow::guarded(F&& f) {
    try {
        f();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
}

// shape_ is declared before model_, so it is already filled when modelColumns reads it. The shape
// parameter has been moved from by then, which is why the body uses shape_.
ListWindow::ListWindow(UiContext& ui, const Database& db, Shape shape, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), shape_(std::move(shape)), grid_(new QTableView(this)),
      model_(new ListTableModel(modelColumns(shape_), this)), menu_(new QMenu(this)) {
    setWindowTitle(shape_.caption);
    resize(420, 360);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    const auto makeAction = [&](const char* name, const QString& caption, int hint,
                                void (ListWindow::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        Hint::set(a, shape_.hints.value(hint));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QAction* add = makeAction("AddBtn", QStringLiteral("Add"), 0, &ListWindow::AddBtnClick);
    QAction* del = makeAction("DelBtn", QStringLiteral("Delete"), 1, &ListWindow::DelBtnClick);
    QAction* edit = makeAction("EditBtn", QStringLiteral("Edit"), 2, &ListWindow::EditBtnClick);
    auto* close = new QAction(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    Hint::set(close, shape_.hints.value(3));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    QAction* unused = makeAction("btnDeleteAll", QStringLiteral("Delete Unused"), 4,
                                 &ListWindow::btnDeleteAllClick);
    bar->addActions({add, del, edit, close, unused});

    // The context menu's items, with the keys that work anywhere in the window.
    const auto menuItem = [&](const QString& caption, const QKeySequence& key,
                              void (ListWindow::*handler)()) {
        QAction* a = menu_->addAction(caption);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // This context fires while the focus is in the widget the action was added to, or in
            // one of its children. The menu is a separate popup, so the action is added to the
            // window as well; otherwise Insert and Delete would not work from the grid.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, handler);
    };
    menuItem(hasSide() ? QStringLiteral("Add") : QStringLiteral("Add..."),
             QKeySequence(Qt::Key_Insert), &ListWindow::AddBtnClick);
    menuItem(hasSide() ? QStringLiteral("Edit") : QStringLiteral("Edit..."), QKeySequence(),
             &ListWindow::EditBtnClick);
    menuItem(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), &ListWindow::DelBtnClick);
    menuItem(shape_.deleteUnusedCaption, QKeySequence(), &ListWindow::btnDeleteAllClick);

    if (hasSide()) {
        auto* sides = new QHBoxLayout;
        rbIncome_ = new QRadioButton(QStringLiteral("Income"), this);
        rbIncome_->setObjectName(QStringLiteral("rbIncome"));
        rbExpense_ = new QRadioButton(QStringLiteral("Expense"), this);
        rbExpense_->setObjectName(QStringLiteral("rbExpense"));
        // Checked before toggled is connected below; the other way round this would call reload,
        // and so the pure virtual load, during construction.
        rbExpense_->setChecked(true);
        sides->addWidget(rbIncome_);
        sides->addWidget(rbExpense_);
        sides->addStretch();
        layout->addLayout(sides);
        for (QRadioButton* rb : {rbIncome_, rbExpense_})
            connect(rb, &QRadioButton::toggled, this, [this](bool on) {
                // A change of side emits toggled twice, once for the button going off and once for
                // the one going on. Reacting to the latter loads the list once.
                if (on)
                    rbIncomeClick();
            });
    }

    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { menu_->popup(grid_->viewport()->mapToGlobal(pos)); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { EditBtnClick(); });
    layout->addWidget(grid_);

    setLook(ListGridLook::fromSettings(ui_.settings));
    // Without a stored placement the window opens centred over its parent.
    if (ui_.settings.valueExists(shape_.placementKey, QStringLiteral("Left")))
        Appearance::restorePlacement(*this, ui_.settings, shape_.placementKey);
}

ListWindow::~ListWindow() = default;

void ListWindow::setLook(const ListGridLook& look) {
    look.applyTo(*grid_);
    Appearance::restoreGridLayout(*grid_, ui_.settings, shape_.gridSection, shape_.columns);
}

void ListWindow::setExpense(bool expense) {
    if (!hasSide())
        return;
    QRadioButton* rb = expense ? rbExpense_ : rbIncome_;
    // setChecked on a button that is already checked emits no signal, so the reload is called
    // directly; either way the list is loaded once.
    if (rb->isChecked())
        rbIncomeClick();
    else
        rb->setChecked(true); // runs rbIncomeClick
}

bool ListWindow::expenseChosen() const {
    // A window without sides counts as expense. hasSide is tested first because rbExpense_ is null
    // in that case.
    return !hasSide() || rbExpense_->isChecked();
}

void ListWindow::rbIncomeClick() {
    reload();
}

QString ListWindow::selectedId() const {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || current.row() >= model_->rowCount())
        return {};
    return model_->rows()[static_cast<size_t>(current.row())].id;
}

bool ListWindow::selectId(const QString& id) {
    const int row = model_->indexOf(id);
    if (row < 0)
        return false;
    grid_->selectRow(row);
    // selectedId reads the current index, not the selection, so the current index has to be moved
    // to the row too.
    grid_->setCurrentIndex(model_->index(row, 0));
    return true;
}

void ListWindow::reload(const QString& id) {
    guarded([&] {
        // load runs before setRows, so if it throws the model keeps its old rows.
        model_->setRows(load());
        // An id that is not among the loaded rows falls through to the first row, as an empty one
        // does.
        if (!id.isEmpty() && selectId(id))
            return;
        if (model_->rowCount() > 0)
            selectId(model_->rows().front().id);
    });
}

void ListWindow::AddBtnClick() {
    guarded([&] {
        // An empty identifier means nothing was added, and the grid and its selection stay
        // untouched.
        const QString id = addEntry();
        if (!id.isEmpty())
            reload(id);
    });
}

void ListWindow::EditBtnClick() {
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    guarded([&] {
        if (editEntry(id))
            reload(id);
    });
}

void ListWindow::DelBtnClick() {
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    guarded([&] {
        // The row is noted before the reload, which moves the selection to the first row. The
        // clamp then picks the neighbour: deleting row 4 of rows 0 to 4 leaves four rows, and
        // qBound(0, 4, 3) selects row 3; deleting row 1 selects the entry that moved up into row
        // 1.
        const int row = grid_->currentIndex().row();
        if (!deleteEntry(id))
            return;
        reload();
        if (rowCount() > 0)
            selectId(model_->rows()[static_cast<size_t>(qBound(0, row, rowCount() - 1))].id);
    });
}

void ListWindow::btnDeleteAllClick() {
    if (rowCount() == 0)
        return;
    guarded([&] {
        deleteUnused();
        reload();
    });
}

// QDialog's accept and reject both end here, so the Close action and Esc store the layout too. A
// settings error is shown but does not keep the window open, since QDialog::done runs after the
// catch. If saving the placement throws, the grid layout is not saved.
void ListWindow::done(int result) {
    try {
        Appearance::savePlacement(*this, ui_.settings, shape_.placementKey);
        Appearance::saveGridLayout(*grid_, ui_.settings, shape_.gridSection, shape_.columns);
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
    QDialog::done(result);
}
