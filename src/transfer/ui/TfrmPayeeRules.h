#pragma once

#include "transfer/PayeeRule.h"

#include <QDialog>
#include <QList>

class Database;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct UiContext;

// Tools "Payee Rules...": the user's rules that give imported payments the
// payee they are known by, tried top to bottom. A rule is added from the
// fields below the list, changed by selecting it and pressing Change, or
// deleted.
class TfrmPayeeRules : public QDialog {
    Q_OBJECT
public:
    TfrmPayeeRules(UiContext& ui, const Database& db, const QString& userId,
                   QWidget* parent = nullptr);

    const QList<PayeeRule>& rules() const { return rules_; }

    void gridRulesSelectionChanged();
    void btnAddClick();
    void btnChangeClick();
    void btnDeleteClick();

    QTableWidget* gridRules = nullptr;
    QComboBox* cboMatch = nullptr;
    QLineEdit* edtText = nullptr;
    QLineEdit* edtPayee = nullptr;
    QLineEdit* edtMemo = nullptr;
    QComboBox* cboPayType = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnChange = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void reload();
    // The rule the fields describe; empty (after saying why) when incomplete.
    std::optional<PayeeRule> enteredRule();
    int selectedRow() const;

    UiContext& ui_;
    const Database& db_;
    QString userId_;
    QList<PayeeRule> rules_;
};
