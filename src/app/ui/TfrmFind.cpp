/*
 * Searches one column of the register for a typed value and moves the grid's selection to the
 * match. The dialog does not know the grid itself: it asks for the current row and sets a new one
 * through the two functions in Grid. The view and the prompts are held by reference and must
 * outlive the dialog, while the regional settings are copied.
 */
#include "app/ui/TfrmFind.h"

#include "app/RegisterFind.h"
#include "data/RegisterView.h"
#include "platform/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFind::TfrmFind(const RegisterView& view, const Regional& regional, Prompts& prompts, Grid grid,
                   QWidget* parent)
    : QDialog(parent), view_(view), regional_(regional), prompts_(prompts), grid_(std::move(grid)) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find Transaction"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cboColumn_ = new QComboBox(this);
    cboColumn_->setObjectName(QStringLiteral("cboColumn"));
    cboColumn_->addItems(RegisterFind::columnTitles());
    cboColumn_->setCurrentIndex(RegisterFind::Payee);
    edtValue_ = new QLineEdit(this);
    edtValue_->setObjectName(QStringLiteral("edtValue"));
    edtValue_->setMinimumWidth(200);

    btnFindNext_ = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext_->setObjectName(QStringLiteral("btnFindNext"));
    btnFindNext_->setDefault(true);
    // An empty box sends no textChanged at first, so the button has to start disabled. From then
    // on the signal keeps it in step, also when setText() fills the box.
    btnFindNext_->setEnabled(false);
    btnClose_ = new QPushButton(QStringLiteral("&Close"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    connect(edtValue_, &QLineEdit::textChanged, this,
            [this](const QString& t) { btnFindNext_->setEnabled(!t.isEmpty()); });
    connect(btnFindNext_, &QPushButton::clicked, this, &TfrmFind::btnFindNextClick);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Column:"), cboColumn_);
    form->addRow(QStringLiteral("&Value:"), edtValue_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnFindNext_);
    buttons->addWidget(btnClose_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    adjustSize();
    setFixedSize(sizeHint());
    if (parent)
        move(parent->geometry().center() - rect().center());
}

// The combo box index doubles as the RegisterFind column number, so the order of columnTitles()
// must match that enum.
int TfrmFind::column() const {
    return cboColumn_->currentIndex();
}
void TfrmFind::setColumn(int column) {
    cboColumn_->setCurrentIndex(column);
}
QString TfrmFind::text() const {
    return edtValue_->text();
}
void TfrmFind::setText(const QString& text) {
    edtValue_->setText(text);
}

// The grid's current row is the starting point, so selecting a match is what makes the next click
// go on from there. If row 4 is current and row 9 matches, row 9 is selected and the next search
// starts from 9. A negative result shows the message and leaves the selection alone.
void TfrmFind::btnFindNextClick() {
    const int row = RegisterFind::findNext(view_, column(), edtValue_->text(),
                                           grid_.currentRow(), regional_);
    if (row < 0) {
        prompts_.message(RegisterFind::notFoundMessage(), Prompts::Icon::Information,
                         windowTitle());
        return;
    }
    grid_.selectRow(row);
}
