/*
 * Builds one radio button per Choice value and turns the checked button back into that value. The
 * enum value doubles as the index into the caption table and into buttons, so the constructor,
 * choose() and chosen() agree only while all of them keep the same order. Ok and Cancel just end
 * the dialog; the selection lives in the buttons themselves, so chosen() can still be read after
 * it closes.
 */
#include "printing/ui/TfrmReportList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmReportList::TfrmReportList(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Report List"));
    // Row i becomes buttons[i], so the rows must follow the order of Choice. The last memo pair
    // runs All before Open: row 7 is rbMemoIncomeAll because MemoIncomeAll is 7.
    const char* const names[ChoiceCount][2] = {
        {"rbCheckbookRegister", "Checkbook Register Report"},
        {"rbPayeeExpenseOpen", "Payee Expense Report Open File"},
        {"rbPayeeExpenseAll", "Payee Expense Report All Files"},
        {"rbPayeeIncomeOpen", "Payee Income Report Open File"},
        {"rbPayeeIncomeAll", "Payee Income Report All Files"},
        {"rbMemoExpenseOpen", "Memo Expense Report Open File"},
        {"rbMemoExpenseAll", "Memo Expense Report All Files"},
        {"rbMemoIncomeAll", "Memo Income Report All Files"},
        {"rbMemoIncomeOpen", "Memo Income Report Open File"},
        {"rbCheckNumberAudit", "Check Number Audit"},
        {"rbPrintChecks", "Print Checks / Design Checks"},
    };
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < ChoiceCount; ++i) {
        // The buttons share the dialog as parent, which makes Qt treat them as one exclusive
        // group: checking one unchecks the previous one.
        buttons[i] = new QRadioButton(QString::fromLatin1(names[i][1]), this);
        buttons[i]->setObjectName(QString::fromLatin1(names[i][0]));
        layout->addWidget(buttons[i]);
    }
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TfrmReportList::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmReportList::btnCancelClick);
    choose(CheckbookRegister);
}

TfrmReportList::Choice TfrmReportList::chosen() const {
    for (int i = 0; i < ChoiceCount; ++i)
        if (buttons[i]->isChecked())
            return Choice(i);
    return CheckbookRegister;
}

// The choice indexes the array unchecked, so it must be below ChoiceCount.
void TfrmReportList::choose(Choice choice) {
    buttons[choice]->setChecked(true);
}
