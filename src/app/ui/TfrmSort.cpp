/*
 * Runs the sort dialog, in which fields move between a list of available ones and an ordered list
 * of sort levels. The lists are only a picture of state_: a button, double click or drop reads the
 * selected row, asks state_ to make the change, and on a result of zero or more has showState
 * refill both lists. A negative result leaves the screen as it is. Nothing outside the dialog
 * changes until OK, which takes the setting text from state_, stores it and sorts the register
 * view by it.
 */
#include "app/ui/TfrmSort.h"

#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

SortOrderList::SortOrderList(QWidget* parent) : QListWidget(parent) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // InternalMove accepts drags from this list alone, so a field can't be dragged over from the
    // available list.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void SortOrderList::dropEvent(QDropEvent* event) {
    // The dialog's state moves the level; the list is refilled from it.
    const int row = currentRow();
    // A drop below the last level hits no item and gives count(), meaning the end: with three
    // levels, a drop on the second gives 1 and one in the empty space gives 3.
    const QModelIndex target = indexAt(event->position().toPoint());
    const int beforeRow = target.isValid() ? target.row() : count();
    // After a drag that ends as a move, Qt's item view deletes the dragged row itself. Reporting
    // IgnoreAction prevents that, as the list has by then been refilled from the state and a
    // second removal would lose a level.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (row >= 0)
        emit levelDropped(row, beforeRow);
}

namespace {

QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow,
                         const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    b->setFixedSize(28, 24);
    Hint::set(b, hint + u'|' + hint);
    return b;
}

} // namespace

// sortSetting is kept by reference and written on OK, so the caller's string must outlive the
// dialog. state_ is built from its present text and is what gets edited meanwhile.
TfrmSort::TfrmSort(UiContext& ui, RegisterView& view, QString& sortSetting, QWidget* parent)
    : QDialog(parent), ui_(ui), view_(view), sortSetting_(sortSetting), state_(sortSetting) {
    setObjectName(QStringLiteral("frmSort"));
    setWindowTitle(QStringLiteral("Sort"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lstAvailable_ = new QListWidget(this);
    lstAvailable_->setObjectName(QStringLiteral("lstAvailable"));
    lstSortOrder_ = new SortOrderList(this);
    lstSortOrder_->setObjectName(QStringLiteral("lstSortOrder"));
    // The casts give the braced list a single element type; with two different pointer types the
    // loop would not compile.
    for (QListWidget* list :
         {static_cast<QListWidget*>(lstAvailable_), static_cast<QListWidget*>(lstSortOrder_)})
        list->setFixedSize(150, 150);

    rbAscending_ = new QRadioButton(QStringLiteral("Ascending"), this);
    rbAscending_->setObjectName(QStringLiteral("rbAscending"));
    // Radio buttons with the same parent exclude each other, so checking one is enough. The choice
    // is read when a field is added; changing it later does not touch levels already in the list.
    rbAscending_->setChecked(true);
    rbDescending_ = new QRadioButton(QStringLiteral("Descending"), this);
    rbDescending_->setObjectName(QStringLiteral("rbDescending"));

    ForwardBtn_ =
        arrowButton(this, "ForwardBtn", Qt::RightArrow, QStringLiteral("Add Field to Sort Order"));
    BackBtn_ =
        arrowButton(this, "BackBtn", Qt::LeftArrow, QStringLiteral("Remove Field from Sort Order"));
    UpBtn_ =
        arrowButton(this, "UpBtn", Qt::UpArrow, QStringLiteral("Move Field Up in Sort Order List"));
    DownBtn_ = arrowButton(this, "DownBtn", Qt::DownArrow,
                           QStringLiteral("Move Field Down in Sort Order List"));

    btnOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));

    connect(ForwardBtn_, &QToolButton::clicked, this, &TfrmSort::ForwardBtnClick);
    connect(BackBtn_, &QToolButton::clicked, this, &TfrmSort::BackBtnClick);
    connect(UpBtn_, &QToolButton::clicked, this, &TfrmSort::UpBtnClick);
    connect(DownBtn_, &QToolButton::clicked, this, &TfrmSort::DownBtnClick);
    // A double click selects the item first, so it can share the arrow button's handler, which
    // works from the selection.
    connect(lstAvailable_, &QListWidget::itemDoubleClicked, this, &TfrmSort::ForwardBtnClick);
    connect(lstSortOrder_, &QListWidget::itemDoubleClicked, this, &TfrmSort::BackBtnClick);
    connect(lstSortOrder_, &SortOrderList::levelDropped, this, &TfrmSort::dropLevel);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmSort::btnOkClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(ForwardBtn_);
    middle->addWidget(BackBtn_);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(UpBtn_);
    right->addWidget(DownBtn_);
    right->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Available Fields"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Sort Order"), this), 0, 2);
    grid->addWidget(lstAvailable_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lstSortOrder_, 1, 2);
    grid->addLayout(right, 1, 3);

    auto* direction = new QHBoxLayout;
    direction->addWidget(rbAscending_);
    direction->addWidget(rbDescending_);
    direction->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);

    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(direction);
    all->addSpacing(6);
    all->addLayout(buttons);

    // Fills the lists for the first time with nothing selected, so the arrow buttons do nothing
    // until a row is picked.
    showState(-1, -1);

    // Fixed size, centred over the main window.
    adjustSize();
    // The size has to be settled before the move, which subtracts half of it: a 400 by 260 dialog
    // over a parent centred at (500, 400) goes to (301, 271).
    setFixedSize(sizeHint());
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void TfrmSort::showState(int availableRow, int levelRow) {
    // Clearing also drops the selection, so callers work out the rows to select before calling.
    lstAvailable_->clear();
    lstAvailable_->addItems(state_.available());
    lstSortOrder_->clear();
    lstSortOrder_->addItems(state_.levelTexts());
    // A row out of range, such as -1, leaves the list without a selection.
    if (availableRow >= 0 && availableRow < lstAvailable_->count())
        lstAvailable_->setCurrentRow(availableRow);
    if (levelRow >= 0 && levelRow < lstSortOrder_->count())
        lstSortOrder_->setCurrentRow(levelRow);
}

namespace {

// Goes by the selection and not the current row, because a list can have a current row that is not
// highlighted. Gives -1 when nothing is selected.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

} // namespace

void TfrmSort::ForwardBtnClick() {
    const int from = selectedRow(lstAvailable_);
    if (from < 0)
        return;
    const int level = state_.add(from, rbAscending_->isChecked());
    // Selects the new level and keeps the place in the available list, held to its last row: if
    // row 4 was added and four fields remain, row 3 is selected. An empty list gives -1, so no
    // selection.
    if (level >= 0)
        showState(std::min(from, static_cast<int>(state_.available().size()) - 1), level);
}

void TfrmSort::BackBtnClick() {
    const int from = selectedRow(lstSortOrder_);
    if (from < 0)
        return;
    // The mirror of adding: the field is selected where it landed among the available ones, and
    // the level that moved into its place is selected for the next click.
    const int available = state_.remove(from);
    if (available >= 0)
        showState(available, std::min(from, static_cast<int>(state_.levels().size()) - 1));
}

void TfrmSort::UpBtnClick() {
    // The row may be -1 here; the state is left to turn it down, as it does a move that isn't
    // possible, with a negative result.
    const int row = state_.moveUp(selectedRow(lstSortOrder_));
    if (row >= 0)
        showState(selectedRow(lstAvailable_), row);
}

void TfrmSort::DownBtnClick() {
    const int row = state_.moveDown(selectedRow(lstSortOrder_));
    if (row >= 0)
        showState(selectedRow(lstAvailable_), row);
}

void TfrmSort::dropLevel(int row, int beforeRow) {
    const int moved = state_.moveBefore(row, beforeRow);
    if (moved >= 0)
        showState(selectedRow(lstAvailable_), moved);
}

void TfrmSort::btnOkClick() {
    // The caller's setting is replaced first, so it holds the new order even if saving or sorting
    // fails below.
    sortSetting_ = state_.setting();
    try {
        ui_.settings.writeString(QStringLiteral("General"), QStringLiteral("Sort"), sortSetting_);
    } catch (const IniError& err) {
        ui_.prompts.error(err.message());
    }
    // Separate from the save above, so a settings file that can't be written still lets the view
    // be sorted. Either failure is shown and the dialog closes as accepted all the same.
    try {
        view_.ApplySortOrder(sortSetting_);
    } catch (const EngineError& err) {
        ui_.prompts.error(err.message());
    }
    accept();
}
