#pragma once

#include "printing/checks/CheckConfirmation.h"
#include "printing/checks/CheckList.h"

#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;
struct Regional;

// Asked once after checks were printed or exported: "Did all checks print
// correctly?", one ticked line per check. Unticked checks are the spoiled
// ones, and the user chooses what becomes of them.
class TfrmConfirmChecks : public QDialog {
    Q_OBJECT
public:
    TfrmConfirmChecks(const std::vector<CheckListRow>& checks, const Regional& regional,
                      QWidget* parent = nullptr);

    QListWidget* lstChecks;
    QRadioButton* rbSame;
    QRadioButton* rbNext;
    QRadioButton* rbUnprinted;
    QPushButton* btnOk;

    // The register rows of the unticked checks.
    QStringList spoiled() const;
    CheckConfirmation::Reprint reprint() const;

private:
    std::vector<CheckListRow> checks_;
};
