/*
 * Lists the checks just printed, each with a tick, and lets the user say which came out spoiled
 * and what to do with them. The constructor fills the list from its own copy of the checks. Once
 * the dialog is accepted the caller reads spoiled() for the unticked ones and reprint() for the
 * choice that covers them all.
 */
#include "printing/ui/TfrmConfirmChecks.h"

#include "platform/RegionalText.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmConfirmChecks::TfrmConfirmChecks(const std::vector<CheckListRow>& checks,
                                     const Regional& regional, QWidget* parent)
    : QDialog(parent), checks_(checks) {
    setObjectName(QStringLiteral("TfrmConfirmChecks"));
    setWindowTitle(QStringLiteral("Confirm Printed Checks"));
    auto* question = new QLabel(CheckConfirmation::Question, this);
    lstChecks = new QListWidget(this);
    lstChecks->setObjectName(QStringLiteral("lstChecks"));
    // One item is appended per check, in the order of checks_, so item i stands for checks_[i];
    // spoiled() relies on this, and sorting the list would break it.
    for (const CheckListRow& c : checks_) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1   %2   %3   %4")
                .arg(c.checkNo ? QString::number(*c.checkNo) : QString(),
                     RegionalText::formatDate(c.transDate, regional), c.payee,
                     RegionalText::formatCurrency(c.amount, regional)),
            lstChecks);
        // The flag lets the user change the tick; each check starts as printed correctly, so only
        // the spoiled ones need a click.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    auto* spoiledBox = new QGroupBox(QStringLiteral("Checks not ticked"), this);
    rbSame = new QRadioButton(QStringLiteral("Print them again with the &same numbers"), spoiledBox);
    rbSame->setObjectName(QStringLiteral("rbSame"));
    rbNext = new QRadioButton(QStringLiteral("Print them again with the &next check numbers, "
                                             "keeping the spoiled numbers as Void checks"),
                              spoiledBox);
    rbNext->setObjectName(QStringLiteral("rbNext"));
    rbUnprinted = new QRadioButton(QStringLiteral("Put them back among the &unprinted checks"),
                                   spoiledBox);
    rbUnprinted->setObjectName(QStringLiteral("rbUnprinted"));
    // One choice is set from the start, so reprint() has an answer even if the user touches none
    // of the buttons.
    rbNext->setChecked(true);
    auto* choices = new QVBoxLayout(spoiledBox);
    choices->addWidget(rbSame);
    choices->addWidget(rbNext);
    choices->addWidget(rbUnprinted);

    auto* buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(lstChecks);
    layout->addWidget(spoiledBox);
    layout->addWidget(buttons);
    resize(520, 360);
}

// Empty when each line is still ticked. With three checks and only the second unticked, i = 1
// gives checks_[1].registerId as the single entry.
QStringList TfrmConfirmChecks::spoiled() const {
    QStringList ids;
    for (int i = 0; i < lstChecks->count(); ++i)
        if (lstChecks->item(i)->checkState() != Qt::Checked)
            ids << checks_[size_t(i)].registerId;
    return ids;
}

// Unprinted is the remaining case, returned when neither of the other two buttons is set.
CheckConfirmation::Reprint TfrmConfirmChecks::reprint() const {
    return rbSame->isChecked()   ? CheckConfirmation::Reprint::Same
           : rbNext->isChecked() ? CheckConfirmation::Reprint::Next
                                 : CheckConfirmation::Reprint::Unprinted;
}
