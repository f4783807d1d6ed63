#pragma once

#include <QDialog>

class QRadioButton;

// "Report List": the nine reports, the check number audit and the check
// printing window, the checkbook register chosen at every opening.
class TfrmReportList : public QDialog {
    Q_OBJECT
public:
    enum Choice {
        CheckbookRegister,
        PayeeExpenseOpen,
        PayeeExpenseAll,
        PayeeIncomeOpen,
        PayeeIncomeAll,
        MemoExpenseOpen,
        MemoExpenseAll,
        MemoIncomeAll,
        MemoIncomeOpen,
        CheckNumberAudit,
        PrintChecks,
        ChoiceCount
    };

    explicit TfrmReportList(QWidget* parent = nullptr);

    Choice chosen() const;
    void choose(Choice choice);

    QRadioButton* buttons[ChoiceCount];

    void btnOkClick() { accept(); }
    void btnCancelClick() { reject(); }
};
