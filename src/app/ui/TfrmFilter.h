#pragma once

#include "app/RegisterFilter.h"

#include <QDialog>
#include <array>

class Prompts;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Filter Register": a value (and for dates and numbers a range) per column of
// the register view. OK turns the entries into the view's filter conditions;
// entries that cannot be read keep the dialog open with a message.
class TfrmFilter : public QDialog {
    Q_OBJECT
public:
    TfrmFilter(const RegisterFilter::Entries& entries, const Regional& regional, Prompts& prompts,
               QWidget* parent = nullptr);

    // What the user entered, and after OK the conditions it gives.
    RegisterFilter::Entries entries() const;
    const QVector<RegisterQuery::Condition>& conditions() const { return conditions_; }

    // The value box of a column ("edtPayee"; a combo box "cboExpense" for
    // Booleans) and its range boxes ("edtAmountFrom", "edtAmountTo").
    QWidget* valueBox(RegisterFilter::Field field) const;
    QLineEdit* fromBox(RegisterFilter::Field field) const;
    QLineEdit* toBox(RegisterFilter::Field field) const;

    void btnClearAllClick();
    void btnOkClick();

private:
    void showEntries(const RegisterFilter::Entries& entries);

    Regional regional_;
    Prompts& prompts_;
    QVector<RegisterQuery::Condition> conditions_;

    struct Row {
        QLineEdit* value = nullptr;
        QComboBox* choice = nullptr; // Booleans
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
    };
    std::array<Row, RegisterFilter::FieldCount> rows_;
    QRadioButton* rbStart_;
    QRadioButton* rbExact_;
    QRadioButton* rbAnywhere_;
    QPushButton* btnClearAll_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};
