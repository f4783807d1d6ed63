/*
 * Connects the main window's menus, buttons and column titles to the register operations and keeps
 * the grid in step with them. A typical command checks that the view has rows, pauses the window's
 * timer, notes the id of the selected transaction, runs the operation on database and view, and
 * then selects a row by id, because row numbers may have changed. An EngineError from these
 * operations is caught and shown as a message. Filter entries and the last search are remembered
 * here between dialogs, while the sort lives in the window's main settings.
 */
#include "app/ui/RegisterCommandsUi.h"

#include "app/RegisterFind.h"
#include "app/SortSetting.h"
#include "app/ui/RegisterModel.h"
#include "app/ui/SortHeaderView.h"
#include "app/ui/TfrmFilter.h"
#include "app/ui/TfrmFind.h"
#include "app/ui/TfrmMain.h"
#include "app/ui/TfrmSort.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/ui/UiContext.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>

namespace {

// Busy cursor and a grid that does not repaint until the command is done.
class BusyGrid {
public:
    // Both changes are undone in the destructor, so an exception cannot leave the grid frozen or
    // the wait cursor on.
    explicit BusyGrid(QWidget* grid) : grid_(grid) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        grid_->setUpdatesEnabled(false);
    }
    ~BusyGrid() {
        grid_->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // A copy would switch the updates on too early and restore the cursor a second time; Qt stacks
    // override cursors, so each one set needs exactly one restore.
    BusyGrid(const BusyGrid&) = delete;
    BusyGrid& operator=(const BusyGrid&) = delete;

private:
    QWidget* grid_;
};

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list)
        out << QString::fromLatin1(n);
    return out;
}

} // namespace

RegisterCommandsUi* installRegisterCommands(TfrmMain& window) {
    auto* commands = new RegisterCommandsUi(window);
    commands->setObjectName(QStringLiteral("RegisterCommands"));
    return commands;
}

RegisterCommandsUi::RegisterCommandsUi(TfrmMain& window) : QObject(&window), window_(window) {
    installHeader();
    install();
}

// One call binds all the items of a command by object name, so btnDelete, miDelete and gmDelete
// run the same method with the same checks.
void RegisterCommandsUi::install() {
    using RegisterCommands::Direction;
    TfrmMain& w = window_;
    w.bindCommand(names({"btnDelete", "miDelete", "gmDelete"}), [this] { btnDeleteClick(); });
    w.bindCommand(names({"btnCopy", "miCopy"}), [this] { btnCopyClick(); });
    w.bindCommand(names({"miCleared", "gmClear"}), [this] { miClearedClick(); });
    w.bindCommand(names({"miTag", "gmTag"}), [this] { miTagClick(); });
    w.bindCommand(names({"miTagAll"}), [this] { setAllTags(true); });
    w.bindCommand(names({"miUntagAll"}), [this] { setAllTags(false); });
    w.bindCommand(names({"btnFind", "miFind"}), [this] { btnFindClick(); });
    w.bindCommand(names({"btnSort", "miSort"}), [this] { btnSortClick(); });
    w.bindCommand(names({"btnFilter"}), [this] { btnFilterClick(); });
    w.bindCommand(names({"gmMoveUp"}), [this] { moveClick(Direction::Up); });
    w.bindCommand(names({"gmMoveDown"}), [this] { moveClick(Direction::Down); });
    // The move items stay disabled until the grid's menu first opens.
    for (const char* name : {"gmMoveUp", "gmMoveDown"})
        if (QAction* a = w.action(QString::fromLatin1(name)))
            a->setEnabled(false);

    // Captions and the state of the move items depend on the selection and sort of the moment, so
    // they are worked out at each opening.
    connect(w.gridMenu(), &QMenu::aboutToShow, this, &RegisterCommandsUi::gridMenuAboutToShow);
    connect(w.toolsMenu(), &QMenu::aboutToShow, this, &RegisterCommandsUi::toolsMenuAboutToShow);
}

void RegisterCommandsUi::installHeader() {
    // The titles draw the sort indicators: the grid gets a header of ours with
    // the state of the one it had.
    QTableView* grid = window_.gridRegister();
    QHeaderView* old = grid->horizontalHeader();
    header_ = new SortHeaderView(grid);
    header_->setObjectName(QStringLiteral("gridRegisterTitles"));
    header_->setSectionsMovable(old->sectionsMovable());
    header_->setSectionsClickable(true);
    header_->setHighlightSections(old->highlightSections());
    header_->setDefaultAlignment(old->defaultAlignment());
    header_->setStretchLastSection(old->stretchLastSection());
    header_->setMinimumSectionSize(old->minimumSectionSize());
    // WA_SetFont tells that a font was set on the old header itself. An inherited font is not
    // copied, so the new header goes on following its parent.
    if (old->testAttribute(Qt::WA_SetFont))
        header_->setFont(old->font());
    // Saved before the swap, because setHorizontalHeader() deletes the old header when it is a
    // child of the grid. Restored after it, because the new header has sections only once the grid
    // has given it the model.
    const QByteArray state = old->saveState();
    grid->setHorizontalHeader(header_);
    header_->restoreState(state);

    // Asked at each paint instead of stored, so a changed sort shows as soon as the titles are
    // redrawn. The logical index is the model's column, so the lookup still fits after the user
    // has moved columns. -1 means no picture.
    header_->setIndicator([this](int logicalIndex) {
        const RegisterView* v = view();
        if (!v || logicalIndex < 0 || logicalIndex >= RegisterModel::ColumnCount)
            return -1;
        const QString field = RegisterModel::defaultColumns()[logicalIndex].field;
        return SortSetting::indicator(window_.mainSettings().sort, v->query().orderByLine(), field);
    });
    connect(header_, &QHeaderView::sectionClicked, this, &RegisterCommandsUi::gridTitleClick);
}

RegisterView* RegisterCommandsUi::view() const {
    return window_.registerModel()->view();
}

bool RegisterCommandsUi::viewHasRows() const {
    const RegisterView* v = view();
    return v && v->rowCount() > 0;
}

// Null when there is no view or the view does not hold the selected id. The pointer leads into the
// view's own rows, so use it at once and do not keep it across a command that changes the view.
const RegisterRow* RegisterCommandsUi::selectedRow() const {
    const RegisterView* v = view();
    if (!v)
        return nullptr;
    const int i = v->indexOf(window_.selectedRegisterId());
    return i >= 0 ? &v->row(i) : nullptr;
}

void RegisterCommandsUi::showError(const QString& message) {
    window_.ui().prompts.error(message);
}

// A header paints on its viewport, so update() on the header itself would not redraw the titles.
void RegisterCommandsUi::repaintTitles() {
    header_->viewport()->update();
}

// ---- commands on the selected row ----

void RegisterCommandsUi::btnDeleteClick() {
    if (!viewHasRows())
        return;
    // The timer is stopped before the question: its window runs a message loop.
    TimerPause pause(window_.timer());
    if (!window_.ui().prompts.confirm(RegisterCommands::deleteQuestion()))
        return;
    const QString id = window_.selectedRegisterId();
    // Created after the question, so that the user answers with the normal cursor and a grid that
    // still repaints.
    BusyGrid busy(window_.gridRegister());
    try {
        RegisterCommands::deleteTransaction(window_.database(), *view(), id);
    } catch (const EngineError& err) {
        showError(err.message());
    }
}

void RegisterCommandsUi::btnCopyClick() {
    if (!viewHasRows())
        return;
    TimerPause pause(window_.timer());
    const QString id = window_.selectedRegisterId();
    try {
        const QString copy = RegisterCommands::copyTransaction(window_.database(), *view(), id,
                                                               QDate::currentDate());
        // The operation answers with the id of the new transaction, and the selection moves there.
        // An exception skips this line and leaves the selection alone.
        window_.selectRegisterRow(copy);
    } catch (const EngineError& err) {
        showError(err.message());
    }
}

void RegisterCommandsUi::miClearedClick() {
    if (!viewHasRows())
        return;
    TimerPause pause(window_.timer());
    window_.gridRegister()->setFocus();
    const QString id = window_.selectedRegisterId();
    // The text is kept until the inner block has ended, so the message comes up with the normal
    // cursor and a repainting grid. miTagClick(), moveClick() and gridTitleClick() keep the same
    // order.
    QString error;
    {
        BusyGrid busy(window_.gridRegister());
        try {
            RegisterCommands::toggleCleared(window_.database(), *view(), id, QDate::currentDate());
        } catch (const EngineError& err) {
            error = err.message();
        }
        // Runs after success and failure alike, and while repainting is still off, so a selection
        // change in between is not drawn.
        window_.selectRegisterRow(id);
    }
    if (!error.isEmpty())
        showError(error);
}

void RegisterCommandsUi::miTagClick() {
    if (!viewHasRows())
        return;
    TimerPause pause(window_.timer());
    const QString id = window_.selectedRegisterId();
    QString error;
    {
        BusyGrid busy(window_.gridRegister());
        try {
            RegisterCommands::toggleTag(window_.database(), *view(), id);
        } catch (const EngineError& err) {
            error = err.message();
        }
        window_.selectRegisterRow(id);
    }
    if (!error.isEmpty())
        showError(error);
}

void RegisterCommandsUi::setAllTags(bool tag) {
    if (!viewHasRows())
        return;
    TimerPause pause(window_.timer());
    // The id plays no part in the change itself; it only serves to put the selection back, also
    // after an error.
    const QString id = window_.selectedRegisterId();
    QString error;
    try {
        RegisterCommands::setAllTags(window_.database(), *view(), tag);
    } catch (const EngineError& err) {
        error = err.message();
    }
    window_.selectRegisterRow(id);
    if (!error.isEmpty())
        showError(error);
}

void RegisterCommandsUi::moveClick(RegisterCommands::Direction direction) {
    if (!viewHasRows())
        return;
    TimerPause pause(window_.timer());
    const QString a = window_.selectedRegisterId();
    QString error;
    {
        BusyGrid busy(window_.gridRegister());
        try {
            const QString moved = RegisterCommands::move(window_.database(), *view(), a, direction);
            // An empty answer means that the selection stays on the same transaction. With a =
            // "12", an answer of "11" selects "11", and an empty one selects "12" again.
            window_.selectRegisterRow(moved.isEmpty() ? a : moved);
        } catch (const EngineError& err) {
            error = err.message();
            window_.selectRegisterRow(a);
        }
    }
    if (!error.isEmpty())
        showError(error);
}

// ---- sorting ----

void RegisterCommandsUi::gridTitleClick(int logicalIndex) {
    if (!viewHasRows() || logicalIndex < 0 || logicalIndex >= RegisterModel::ColumnCount)
        return;
    const QString field = RegisterModel::defaultColumns()[logicalIndex].field;
    // A click on a title whose field the sort setting does not know is ignored.
    if (!SortSetting::fieldByGridField(field))
        return;
    const QString id = window_.selectedRegisterId();
    QString error;
    {
        BusyGrid busy(window_.gridRegister());
        try {
            // Assigned only when sortByTitle() returns; if it throws, the settings keep the old
            // sort.
            window_.mainSettings().sort = SortSetting::sortByTitle(*view(), field);
        } catch (const EngineError& err) {
            error = err.message();
        }
        window_.selectRegisterRow(id);
    }
    repaintTitles();
    if (!error.isEmpty())
        showError(error);
}

void RegisterCommandsUi::btnSortClick() {
    RegisterView* v = view();
    if (!v)
        return;
    // Noted before the dialog, because an accepted sort can put the transaction in another row.
    // After a cancel the selection is not touched, but the titles are redrawn in both cases.
    const QString id = window_.selectedRegisterId();
    TimerPause pause(window_.timer());
    TfrmSort dialog(window_.ui(), *v, window_.mainSettings().sort, &window_);
    if (window_.ui().modal.run(dialog) == QDialog::Accepted)
        window_.selectRegisterRow(id);
    repaintTitles();
}

// ---- filter and find ----

void RegisterCommandsUi::btnFilterClick() {
    RegisterView* v = view();
    // Unlike the row commands, this one lets an empty view through: a filter that matches nothing
    // leaves no rows, and the user must still be able to change it.
    if (!v)
        return;
    TimerPause pause(window_.timer());
    // A view opened afresh (a new start of the database) has no filter.
    if (!v->query().isFiltered())
        filterEntries_ = {};
    TfrmFilter dialog(filterEntries_, window_.ui().regional, window_.ui().prompts, &window_);
    if (window_.ui().modal.run(dialog) == QDialog::Accepted) {
        // Kept even when apply() throws. The next opening offers them again if the view is
        // filtered by then, and drops them otherwise.
        filterEntries_ = dialog.entries();
        try {
            RegisterFilter::apply(window_.database(), *v, dialog.conditions(),
                                  window_.mainSettings().sort);
        } catch (const EngineError& err) {
            showError(err.message());
        }
    }
    // Asks the view and not the dialog, so the indicator also fits after a cancel or a failed
    // filter.
    window_.setFilterIndicator(v->query().isFiltered());
    repaintTitles();
}

void RegisterCommandsUi::btnFindClick() {
    RegisterView* v = view();
    if (!v)
        return;
    TimerPause pause(window_.timer());
    QTableView* grid = window_.gridRegister();
    // The dialog reaches the grid through these two functions alone: one gives the current row, or
    // -1 without one, the other selects a row and scrolls it into sight.
    TfrmFind::Grid access{
        [grid] { return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1; },
        [grid](int row) {
            grid->selectRow(row);
            grid->scrollTo(grid->model()->index(row, 0));
        }};
    TfrmFind dialog(*v, window_.ui().regional, window_.ui().prompts, access, &window_);
    // -1 stands for no earlier search; the dialog then keeps its own starting column.
    if (findColumn_ >= 0)
        dialog.setColumn(findColumn_);
    dialog.setText(findText_);
    window_.ui().modal.run(dialog);
    // Stored however the dialog was closed, so the next search starts with this column and text.
    findColumn_ = dialog.column();
    findText_ = dialog.text();
}

// ---- menus ----

void RegisterCommandsUi::gridMenuAboutToShow() {
    // Moving depends on the sort alone, so these items are set before the check for rows and are
    // right for an empty register too.
    const bool entryOrder = RegisterCommands::moveEnabled(window_.mainSettings().sort);
    for (const char* name : {"gmMoveUp", "gmMoveDown"})
        if (QAction* a = window_.action(QString::fromLatin1(name)))
            a->setEnabled(entryOrder);
    if (!viewHasRows())
        return;
    const RegisterRow* row = selectedRow();
    window_.action(QStringLiteral("gmClear"))->setText(RegisterCommands::clearedCaption(row));
    window_.action(QStringLiteral("gmTag"))->setText(RegisterCommands::tagCaption(row));
}

void RegisterCommandsUi::toolsMenuAboutToShow() {
    // Without rows, tagCaption() is still called, with a null row, so miTag gets a caption at each
    // opening, while miCleared keeps the one it had.
    const RegisterRow* row = viewHasRows() ? selectedRow() : nullptr;
    if (viewHasRows())
        window_.action(QStringLiteral("miCleared"))->setText(RegisterCommands::clearedCaption(row));
    window_.action(QStringLiteral("miTag"))->setText(RegisterCommands::tagCaption(row));
}
