#pragma once

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/AmountValidator.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "transactions/ui/ListGridLook.h"
#include "transactions/ui/TransactionWindows.h"
#include "users/ui/EnterFocusDialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

class Database;

// What the transaction editor and the recurring dialog share: the
// Expense/Income switch, pay type, payee, memo and amount boxes with their
// labels, the list buttons (F5, F6, F7), what leaving the payee and memo boxes
// does ("not in your list"), OK and Cancel, and the settings written on close.
// Each window lays the controls out and adds what only it has; Editor is the
// logic class behind it (TransactionEditor, ReoccurEditor), which holds every
// rule.
template <typename Editor> class EntryDialog : public EnterFocusDialog {
public:
    QRadioButton* rbExpense;
    QRadioButton* rbIncome;
    QLabel* lblPayType;
    QComboBox* cboPayType;
    QLabel* lblPayee;
    QComboBox* cboPayee;
    QLabel* lblMemo;
    QComboBox* cboMemo;
    QLabel* lblAmount;
    QLineEdit* edtAmount;
    QPushButton* btnPayType;
    QPushButton* btnPayee;
    QPushButton* btnMemo;

    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Handlers.
    // The Expense/Income switch: the payee and memo lists follow the side.
    void rbIncomeClick() {
        editor_.chooseExpense(rbExpense->isChecked());
        fillPayees();
        fillMemos();
        updateEnabled();
    }
    // Leaving the payee or memo box: a text not in the list is added (after the
    // prompt when it is on); false when the user refused it.
    bool cboPayeeExit();
    bool cboMemoExit();
    void btnOkClick();
    // The list windows; the boxes show what they left behind.
    void btnPayTypeClick() {
        TransactionWindows::showPayTypes(ui_, db_, look_, this);
        afterListWindow();
    }
    void btnPayeeClick() {
        TransactionWindows::showPayees(ui_, db_, look_, editor_.expenseChosen(), this);
        afterListWindow();
    }
    void btnMemoClick() {
        TransactionWindows::showMemos(ui_, db_, look_, editor_.expenseChosen(), this);
        afterListWindow();
    }

    void done(int result) override {
        try {
            writeSettings();
        } catch (const IniError& e) {
            ui_.prompts.error(e.message());
        }
        EnterFocusDialog::done(result);
    }

protected:
    UiContext& ui_;
    const Database& db_;
    Editor& editor_;
    // The look the list windows opened from here take.
    ListGridLook look_;
    // True while the window fills its controls: their change handlers keep still.
    bool filling_ = false;

    // memoDescriptions: the memo box's list shows each memo's descriptions.
    EntryDialog(UiContext& ui, const Database& db, Editor& editor, ListGridLook look,
                bool memoDescriptions, QWidget* parent)
        : EnterFocusDialog(parent), ui_(ui), db_(db), editor_(editor), look_(std::move(look)) {
        build(memoDescriptions);
    }

    // What only the window has: its enabled states beyond the pay type, its own
    // lists, its settings, the texts OK takes first, what OK shows after the
    // checks, and leaving the pay type box.
    virtual void updateEnabled() = 0;
    virtual void reloadOwnLists() {}
    virtual void writeSettings() = 0;
    virtual bool takePendingTexts() = 0;
    virtual void afterOk() {}
    virtual void cboPayTypeExit() {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (focusMovesWithin(event) && !filling_) {
            if (watched == cboPayType)
                cboPayTypeExit();
            else if (watched == cboPayee)
                cboPayeeExit();
            else if (watched == cboMemo && cboMemo->currentText() != editor_.memoText())
                cboMemoExit();
        }
        return EnterFocusDialog::eventFilter(watched, event);
    }

    QLabel* label(const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    }

    // The Expense and Income buttons side by side.
    QHBoxLayout* sidesRow() {
        auto* sides = new QHBoxLayout;
        sides->addWidget(rbExpense);
        sides->addWidget(rbIncome);
        sides->addStretch();
        return sides;
    }

    // The window's layout: the fields' grid over the buttons row, which ends in
    // OK and Cancel after what the window put first; tabOrder lists every
    // control in the order Tab visits them.
    void layOut(QGridLayout* grid, QHBoxLayout* buttons, const QList<QWidget*>& tabOrder) {
        buttons->addStretch();
        buttons->addWidget(btnOk);
        buttons->addWidget(btnCancel);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(grid);
        layout->addLayout(buttons);
        for (qsizetype i = 1; i < tabOrder.size(); ++i)
            setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    void showEvent(QShowEvent* event) override {
        EnterFocusDialog::showEvent(event);
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }

    // Fills every box from the editor and marks the editor's side.
    void fillAll() {
        filling_ = true;
        (editor_.expenseChosen() ? rbExpense : rbIncome)->setChecked(true);
        filling_ = false;
        fillPayTypes();
        fillPayees();
        fillMemos();
    }

    void fillPayTypes() {
        filling_ = true;
        cboPayType->clear();
        for (const auto& p : editor_.payTypes())
            cboPayType->addItem(p.name, p.id);
        cboPayType->setCurrentIndex(cboPayType->findData(editor_.fields().payTypeId));
        filling_ = false;
    }

    void fillPayees() {
        filling_ = true;
        cboPayee->clear();
        for (const auto& p : editor_.payees())
            cboPayee->addItem(p.name, p.id);
        cboPayee->setCurrentIndex(cboPayee->findData(editor_.fields().payeeId));
        cboPayee->setEditText(editor_.payeeName());
        filling_ = false;
    }

    void fillMemos() {
        filling_ = true;
        cboMemo->clear();
        if (memoModel_) {
            memoModel_->setRowCount(0);
            for (const auto& m : editor_.memos()) {
                auto* memo = new QStandardItem(m.memo);
                memo->setData(m.id, Qt::UserRole);
                memoModel_->appendRow({memo, new QStandardItem(m.description1),
                                       new QStandardItem(m.description2),
                                       new QStandardItem(m.description3)});
            }
        } else {
            for (const auto& m : editor_.memos())
                cboMemo->addItem(m.memo, m.id);
        }
        cboMemo->setCurrentIndex(cboMemo->findData(editor_.fields().memoId));
        cboMemo->setEditText(editor_.memoText());
        filling_ = false;
    }

    void showAmount() {
        const auto& amount = editor_.fields().amount;
        edtAmount->setText(amount ? RegionalText::formatNumber(*amount, ui_.regional) : QString());
    }

    // Takes the amount box's text; false, with the text left as typed, when
    // it is no amount.
    bool readAmount() {
        const QString text = edtAmount->text().trimmed();
        if (text.isEmpty()) {
            editor_.fields().amount.reset();
            return true;
        }
        const auto amount = RegionalText::parseAmount(text, ui_.regional);
        if (!amount)
            return false;
        editor_.fields().amount = *amount;
        return true;
    }

    // The amount box at OK: a text that is no amount is refused, and the box
    // gets the focus back, rather than some other amount being saved.
    bool takeAmount() {
        if (readAmount())
            return true;
        ui_.prompts.error(
            QStringLiteral("'%1' is not a valid amount.").arg(edtAmount->text().trimmed()));
        edtAmount->setFocus();
        edtAmount->selectAll();
        return false;
    }

    // Runs the leave handler of a payee or memo box whose text was typed but
    // not yet taken; false when one was refused.
    bool takePayeeAndMemo() {
        if (cboPayee->currentText() != editor_.payeeName() && !cboPayeeExit())
            return false;
        if (cboMemo->currentText() != editor_.memoText() && !cboMemoExit())
            return false;
        return true;
    }

private:
    void build(bool memoDescriptions) {
        rbExpense = new QRadioButton(QStringLiteral("Expense"), this);
        rbIncome = new QRadioButton(QStringLiteral("Income"), this);
        cboPayType = new QComboBox(this);
        cboPayee = new QComboBox(this);
        cboMemo = new QComboBox(this);
        edtAmount = new QLineEdit(this);
        edtAmount->setValidator(new AmountValidator(ui_.regional, edtAmount));
        btnPayType = new QPushButton(QStringLiteral("Edit (F5)"), this);
        btnPayee = new QPushButton(QStringLiteral("Edit (F6)"), this);
        btnMemo = new QPushButton(QStringLiteral("Edit (F7)"), this);
        btnOk = new QPushButton(QStringLiteral("&Ok"), this);
        btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
        lblPayType = label(QStringLiteral("Pay &Type"), cboPayType);
        lblPayee = label(QStringLiteral("&Payee"), cboPayee);
        lblMemo = label(QStringLiteral("&Memo"), cboMemo);
        lblAmount = label(QStringLiteral("&Amount"), edtAmount);

        const std::pair<QObject*, const char*> names[] = {
            {rbExpense, "rbExpense"}, {rbIncome, "rbIncome"},     {cboPayType, "cboPayType"},
            {cboPayee, "cboPayee"},   {cboMemo, "cboMemo"},       {edtAmount, "edtAmount"},
            {btnPayee, "btnPayee"},   {btnPayType, "btnPayType"}, {btnMemo, "btnMemo"},
            {btnOk, "btnOk"},         {btnCancel, "btnCancel"},
        };
        for (const auto& [object, name] : names)
            object->setObjectName(QLatin1String(name));
        Hint::set(btnPayType, QStringLiteral("Edit Pay Type List"));
        Hint::set(btnPayee, QStringLiteral("Edit Payee List"));
        Hint::set(btnMemo, QStringLiteral("Edit Memo List"));

        cboPayType->setEditable(false);
        for (QComboBox* box : {cboPayee, cboMemo}) {
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setMinimumWidth(220);
            box->lineEdit()->setMaxLength(100);
        }
        if (memoDescriptions)
            showMemoDescriptions();
        for (QComboBox* box : {cboPayee, cboMemo}) {
            box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        }

        for (QRadioButton* rb : {rbExpense, rbIncome})
            connect(rb, &QRadioButton::toggled, this, [this](bool on) {
                if (on && !filling_)
                    rbIncomeClick();
            });
        connect(edtAmount, &QLineEdit::editingFinished, this, [this] { readAmount(); });
        connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
        connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
        const std::pair<Qt::Key, void (EntryDialog::*)()> lists[] = {
            {Qt::Key_F5, &EntryDialog::btnPayTypeClick},
            {Qt::Key_F6, &EntryDialog::btnPayeeClick},
            {Qt::Key_F7, &EntryDialog::btnMemoClick},
        };
        QPushButton* buttons[] = {btnPayType, btnPayee, btnMemo};
        for (int i = 0; i < 3; ++i) {
            const auto handler = lists[i].second;
            connect(buttons[i], &QPushButton::clicked, this,
                    [this, handler] { (this->*handler)(); });
            auto* shortcut = new QShortcut(QKeySequence(lists[i].first), this);
            connect(shortcut, &QShortcut::activated, this, [this, handler] { (this->*handler)(); });
        }
        for (QWidget* w : {static_cast<QWidget*>(cboPayType), static_cast<QWidget*>(cboPayee),
                           static_cast<QWidget*>(cboMemo)})
            w->installEventFilter(this);
    }

    // The memo list shows its descriptions beside each memo.
    void showMemoDescriptions() {
        memoModel_ = new QStandardItemModel(0, 4, this);
        memoModel_->setHorizontalHeaderLabels(
            {QStringLiteral("Memo"), QStringLiteral("Description 1"),
             QStringLiteral("Description 2"), QStringLiteral("Description 3")});
        auto* memoView = new QTableView(cboMemo);
        memoView->setSelectionBehavior(QAbstractItemView::SelectRows);
        memoView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        memoView->verticalHeader()->hide();
        memoView->setShowGrid(true);
        memoView->setMinimumWidth(520);
        cboMemo->setModel(memoModel_);
        cboMemo->setView(memoView);
        cboMemo->setModelColumn(0);
    }

    void afterListWindow() {
        try {
            editor_.reloadLists();
        } catch (const EngineError& e) {
            ui_.prompts.error(e.message());
        }
        fillPayTypes();
        reloadOwnLists();
        fillPayees();
        fillMemos();
        updateEnabled();
    }

    QStandardItemModel* memoModel_ = nullptr;
};

template <typename Editor> bool EntryDialog<Editor>::cboPayeeExit() {
    const QString text = cboPayee->currentText();
    const size_t before = editor_.payees().size();
    // The payee's remembered amount never replaces what the amount box holds
    // unread: a text that is no amount stays for OK to refuse.
    const bool amountRead = readAmount();
    bool taken = false;
    try {
        taken = editor_.enterPayee(text);
        if (taken && amountRead)
            editor_.leavePayee();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    if (editor_.payees().size() != before || !taken)
        fillPayees();
    else
        cboPayee->setEditText(editor_.payeeName());
    if (!taken) {
        QTimer::singleShot(0, cboPayee, [this] { cboPayee->setFocus(); });
        return false;
    }
    fillMemos();
    if (amountRead)
        showAmount();
    return true;
}

template <typename Editor> bool EntryDialog<Editor>::cboMemoExit() {
    const QString text = cboMemo->currentText();
    bool taken = false;
    try {
        taken = editor_.enterMemo(text);
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    fillMemos();
    if (!taken) {
        QTimer::singleShot(0, cboMemo, [this] { cboMemo->setFocus(); });
        return false;
    }
    return true;
}

template <typename Editor> void EntryDialog<Editor>::btnOkClick() {
    if (!takePendingTexts())
        return;
    bool passed = false;
    try {
        passed = editor_.ok();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    showAmount();
    afterOk();
    if (passed)
        accept();
}
