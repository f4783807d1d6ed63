#include "transactions/ui/TfrmTransaction.h"

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "transactions/TransactionEditor.h"
#include "transactions/ui/TransactionWindows.h"
#include "users/ui/DateBox.h"

#include <algorithm>

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kGeneral = QStringLiteral("General");

// A check number box that may be empty: 0 stands for no number.
class CheckNoBox : public QSpinBox {
public:
    explicit CheckNoBox(QWidget* parent) : QSpinBox(parent) {
        setRange(0, 999999);
        setSingleStep(1);
        lineEdit()->setMaxLength(6);
    }

protected:
    QString textFromValue(int value) const override {
        return value > 0 ? QString::number(value) : QString();
    }
    int valueFromText(const QString& text) const override { return text.trimmed().toInt(); }
    QValidator::State validate(QString& text, int& pos) const override {
        if (text.trimmed().isEmpty())
            return QValidator::Acceptable;
        return QSpinBox::validate(text, pos);
    }
};

const char* const kFirstFields[] = {"Date", "Pay Type", "Payee",
                                    "Memo", "Amount",   "Expense/Income"};

} // namespace

TfrmTransaction::TfrmTransaction(UiContext& ui, const Database& db, TransactionEditor& editor,
                                 QWidget* parent)
    : EnterFocusDialog(parent), ui_(ui), db_(db), editor_(editor),
      look_(ListGridLook::fromSettings(ui.settings)) {
    setObjectName(QStringLiteral("frmTransaction"));
    buildControls();
    buildMenu();
    noDefaultButtons();

    const bool add = editor_.mode() == TransactionEditor::Mode::Add;
    setWindowTitle(add ? QStringLiteral("Add Transaction") : QStringLiteral("Edit Transaction"));
    chkRepeat->setVisible(add);

    filling_ = true;
    (editor_.expenseChosen() ? rbExpense : rbIncome)->setChecked(true);
    filling_ = false;
    fillPayTypes();
    fillPayees();
    fillMemos();
    showFields();
    updateEnabled();
    readSettings();
    setFixedSize(sizeHint());
}

void TfrmTransaction::buildControls() {
    rbExpense = new QRadioButton(QStringLiteral("Expense"), this);
    rbIncome = new QRadioButton(QStringLiteral("Income"), this);
    edtDate = new DateBox(ui_.regional, this);
    cboPayType = new QComboBox(this);
    edtCheckNo = new CheckNoBox(this);
    cboPayee = new QComboBox(this);
    cboMemo = new QComboBox(this);
    edtAmount = new QLineEdit(this);
    edtCleared = new DateBox(ui_.regional, this);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnPayType = new QPushButton(QStringLiteral("Edit (F5)"), this);
    btnPayee = new QPushButton(QStringLiteral("Edit (F6)"), this);
    btnMemo = new QPushButton(QStringLiteral("Edit (F7)"), this);
    chkRepeat = new QCheckBox(QStringLiteral("Repeat"), this);

    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    lblDate = label(QStringLiteral("&Date"), edtDate);
    lblPayType = label(QStringLiteral("Pay &Type"), cboPayType);
    lblCheckNo = label(QStringLiteral("Check &No."), edtCheckNo);
    lblPayee = label(QStringLiteral("&Payee"), cboPayee);
    lblMemo = label(QStringLiteral("&Memo"), cboMemo);
    lblAmount = label(QStringLiteral("&Amount"), edtAmount);
    lblCleared = label(QStringLiteral("&Cleared"), edtCleared);

    const std::pair<QObject*, const char*> names[] = {
        {rbExpense, "rbExpense"},   {rbIncome, "rbIncome"},     {edtDate, "edtDate"},
        {cboPayType, "cboPayType"}, {edtCheckNo, "edtCheckNo"}, {cboPayee, "cboPayee"},
        {cboMemo, "cboMemo"},       {edtAmount, "edtAmount"},   {edtCleared, "edtCleared"},
        {btnOk, "btnOk"},           {btnCancel, "btnCancel"},   {btnPayType, "btnPayType"},
        {btnPayee, "btnPayee"},     {btnMemo, "btnMemo"},       {chkRepeat, "chkRepeat"},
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
    }
    cboPayee->lineEdit()->setMaxLength(100);
    cboMemo->lineEdit()->setMaxLength(100);

    // The memo list shows its descriptions beside each memo.
    memoModel_ = new QStandardItemModel(0, 4, this);
    memoModel_->setHorizontalHeaderLabels({QStringLiteral("Memo"), QStringLiteral("Description 1"),
                                           QStringLiteral("Description 2"),
                                           QStringLiteral("Description 3")});
    auto* memoView = new QTableView(cboMemo);
    memoView->setSelectionBehavior(QAbstractItemView::SelectRows);
    memoView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memoView->verticalHeader()->hide();
    memoView->setShowGrid(true);
    memoView->setMinimumWidth(520);
    cboMemo->setModel(memoModel_);
    cboMemo->setView(memoView);
    cboMemo->setModelColumn(0);
    for (QComboBox* box : {cboPayee, cboMemo}) {
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    }

    // Layout in tab order.
    auto* grid = new QGridLayout;
    auto* sides = new QHBoxLayout;
    sides->addWidget(rbExpense);
    sides->addWidget(rbIncome);
    sides->addStretch();
    grid->addLayout(sides, 0, 1);
    grid->addWidget(lblDate, 1, 0);
    grid->addWidget(edtDate, 1, 1);
    grid->addWidget(lblPayType, 2, 0);
    grid->addWidget(cboPayType, 2, 1);
    grid->addWidget(btnPayType, 2, 2);
    grid->addWidget(lblCheckNo, 3, 0);
    grid->addWidget(edtCheckNo, 3, 1);
    grid->addWidget(lblPayee, 4, 0);
    grid->addWidget(cboPayee, 4, 1);
    grid->addWidget(btnPayee, 4, 2);
    grid->addWidget(lblMemo, 5, 0);
    grid->addWidget(cboMemo, 5, 1);
    grid->addWidget(btnMemo, 5, 2);
    grid->addWidget(lblAmount, 6, 0);
    grid->addWidget(edtAmount, 6, 1);
    grid->addWidget(lblCleared, 7, 0);
    grid->addWidget(edtCleared, 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkRepeat);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    QWidget* order[] = {rbExpense, rbIncome,   edtDate,   cboPayType, edtCheckNo,
                        cboPayee,  cboMemo,    edtAmount, edtCleared, btnOk,
                        btnCancel, btnPayType, btnPayee,  btnMemo,    chkRepeat};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QRadioButton* rb : {rbExpense, rbIncome})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !filling_)
                rbIncomeClick();
        });
    connect(cboPayType, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            cboPayTypeChange();
    });
    connect(edtCheckNo, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_)
            editor_.fields().checkNo = value > 0 ? std::optional<int>(value) : std::optional<int>();
    });
    connect(edtAmount, &QLineEdit::editingFinished, this, &TfrmTransaction::readAmount);
    connect(edtDate->edit(), &QLineEdit::editingFinished, this, [this] { readDates(); });
    connect(edtCleared->edit(), &QLineEdit::editingFinished, this, [this] { readDates(); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmTransaction::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPayType, &QPushButton::clicked, this, &TfrmTransaction::btnPayTypeClick);
    connect(btnPayee, &QPushButton::clicked, this, &TfrmTransaction::btnPayeeClick);
    connect(btnMemo, &QPushButton::clicked, this, &TfrmTransaction::btnMemoClick);
    const std::pair<Qt::Key, void (TfrmTransaction::*)()> keys[] = {
        {Qt::Key_F5, &TfrmTransaction::btnPayTypeClick},
        {Qt::Key_F6, &TfrmTransaction::btnPayeeClick},
        {Qt::Key_F7, &TfrmTransaction::btnMemoClick},
    };
    for (const auto& [key, handler] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    for (QWidget* w : {static_cast<QWidget*>(cboPayType), static_cast<QWidget*>(cboPayee),
                       static_cast<QWidget*>(cboMemo)})
        w->installEventFilter(this);
}

void TfrmTransaction::buildMenu() {
    popMenu = new QMenu(this);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const char* caption : kFirstFields) {
        const QString text = QString::fromLatin1(caption);
        QAction* a = popMenu->addAction(text);
        a->setCheckable(true);
        Hint::set(a, u"Set " + text + u" as First Field");
        group->addAction(a);
        miFirstField << a;
    }
    popMenu->addSeparator();
    miNewPayee = popMenu->addAction(QStringLiteral("New Payee Prompt"));
    miNewPayee->setCheckable(true);
    Hint::set(miNewPayee, QStringLiteral("Enable or Disable New Payee Prompt"));
    miNewMemo = popMenu->addAction(QStringLiteral("New Memo Prompt"));
    miNewMemo->setCheckable(true);
    Hint::set(miNewMemo, QStringLiteral("Enable or Disable New Memo Prompt"));
    connect(miNewPayee, &QAction::toggled, this,
            [this](bool on) { editor_.setNewPayeePrompt(on); });
    connect(miNewMemo, &QAction::toggled, this, [this](bool on) { editor_.setNewMemoPrompt(on); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popMenu->popup(mapToGlobal(pos)); });
}

QWidget* TfrmTransaction::controlFor(const QString& caption) const {
    const QWidget* controls[] = {edtDate, cboPayType, cboPayee, cboMemo, edtAmount, nullptr};
    for (int i = 0; i < miFirstField.size(); ++i) {
        if (miFirstField[i]->text() != caption)
            continue;
        if (controls[i])
            return const_cast<QWidget*>(controls[i]);
        return rbExpense->isChecked() ? static_cast<QWidget*>(rbExpense) : rbIncome;
    }
    return nullptr;
}

void TfrmTransaction::readSettings() {
    const QString active =
        ui_.settings.readString(kGeneral, QStringLiteral("Active Control"), QStringLiteral("Date"));
    firstField_ = controlFor(active);
    int item = static_cast<int>(std::find_if(miFirstField.begin(), miFirstField.end(),
                                             [&](QAction* a) { return a->text() == active; }) -
                                miFirstField.begin());
    if (!firstField_) {
        firstField_ = edtDate;
        item = 0;
    }
    miFirstField[item]->setChecked(true);
    firstField_->setFocus();
    miNewPayee->setChecked(ui_.settings.readBool(kGeneral, QStringLiteral("New Payee"), false));
    miNewMemo->setChecked(ui_.settings.readBool(kGeneral, QStringLiteral("New Memo"), false));
    editor_.setNewPayeePrompt(miNewPayee->isChecked());
    editor_.setNewMemoPrompt(miNewMemo->isChecked());
}

void TfrmTransaction::writeSettings() {
    QString active;
    for (QAction* a : miFirstField)
        if (a->isChecked())
            active = a->text();
    ui_.settings.writeString(kGeneral, QStringLiteral("Active Control"), active);
    ui_.settings.writeBool(kGeneral, QStringLiteral("New Payee"), miNewPayee->isChecked());
    ui_.settings.writeBool(kGeneral, QStringLiteral("New Memo"), miNewMemo->isChecked());
}

void TfrmTransaction::done(int result) {
    try {
        writeSettings();
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
    EnterFocusDialog::done(result);
}

void TfrmTransaction::showEvent(QShowEvent* event) {
    EnterFocusDialog::showEvent(event);
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmTransaction::setRepeat(bool on) {
    chkRepeat->setChecked(on);
}

bool TfrmTransaction::repeat() const {
    return chkRepeat->isChecked();
}

void TfrmTransaction::fillPayTypes() {
    filling_ = true;
    cboPayType->clear();
    for (const PayType& p : editor_.payTypes())
        cboPayType->addItem(p.name, p.id);
    cboPayType->setCurrentIndex(cboPayType->findData(editor_.fields().payTypeId));
    filling_ = false;
}

void TfrmTransaction::fillPayees() {
    filling_ = true;
    cboPayee->clear();
    for (const Payee& p : editor_.payees())
        cboPayee->addItem(p.name, p.id);
    cboPayee->setCurrentIndex(cboPayee->findData(editor_.fields().payeeId));
    cboPayee->setEditText(editor_.payeeName());
    filling_ = false;
}

void TfrmTransaction::fillMemos() {
    filling_ = true;
    cboMemo->clear();
    memoModel_->setRowCount(0);
    for (const Memo& m : editor_.memos()) {
        auto* memo = new QStandardItem(m.memo);
        memo->setData(m.id, Qt::UserRole);
        memoModel_->appendRow({memo, new QStandardItem(m.description1),
                               new QStandardItem(m.description2),
                               new QStandardItem(m.description3)});
    }
    cboMemo->setCurrentIndex(cboMemo->findData(editor_.fields().memoId));
    cboMemo->setEditText(editor_.memoText());
    filling_ = false;
}

void TfrmTransaction::showAmount() {
    const auto& amount = editor_.fields().amount;
    edtAmount->setText(amount ? RegionalText::formatNumber(*amount, ui_.regional) : QString());
}

void TfrmTransaction::showFields() {
    const TransactionFields& f = editor_.fields();
    filling_ = true;
    edtDate->setDate(f.transDate);
    edtCheckNo->setValue(f.checkNo.value_or(0));
    edtCleared->setDate(f.clearDate);
    filling_ = false;
    showAmount();
}

void TfrmTransaction::updateEnabled() {
    lblPayType->setEnabled(editor_.payTypeEnabled());
    cboPayType->setEnabled(editor_.payTypeEnabled());
    lblCheckNo->setEnabled(editor_.checkNoEnabled());
    edtCheckNo->setEnabled(editor_.checkNoEnabled());
}

void TfrmTransaction::readAmount() {
    const QString text = edtAmount->text().trimmed();
    if (text.isEmpty()) {
        editor_.fields().amount.reset();
        return;
    }
    if (const auto amount = RegionalText::parseAmount(text, ui_.regional))
        editor_.fields().amount = *amount;
    else
        showAmount(); // a text that is no amount goes back to the last one
}

bool TfrmTransaction::readDates() {
    TransactionFields& f = editor_.fields();
    const auto date = edtDate->date();
    if (date && date->isValid())
        f.transDate = *date;
    else
        edtDate->setDate(f.transDate);
    if (const auto cleared = edtCleared->date())
        f.clearDate = *cleared;
    else
        edtCleared->setDate(f.clearDate);
    return true;
}

void TfrmTransaction::rbIncomeClick() {
    editor_.chooseExpense(rbExpense->isChecked());
    fillPayees();
    fillMemos();
    updateEnabled();
}

void TfrmTransaction::cboPayTypeChange() {
    editor_.setPayType(cboPayType->currentData().toString());
    updateEnabled();
}

void TfrmTransaction::cboPayTypeExit() {
    editor_.leavePayType();
    filling_ = true;
    edtCleared->setDate(editor_.fields().clearDate);
    filling_ = false;
}

bool TfrmTransaction::cboPayeeExit() {
    const QString text = cboPayee->currentText();
    const size_t before = editor_.payees().size();
    bool taken = false;
    try {
        taken = editor_.enterPayee(text);
        if (taken)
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
    showAmount();
    return true;
}

bool TfrmTransaction::cboMemoExit() {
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

bool TfrmTransaction::eventFilter(QObject* watched, QEvent* event) {
    if (focusMovesWithin(event) && !filling_) {
        if (watched == cboPayType) {
            cboPayTypeExit();
        } else if (watched == cboPayee) {
            cboPayeeExit();
        } else if (watched == cboMemo && cboMemo->currentText() != editor_.memoText()) {
            cboMemoExit();
        }
    }
    return EnterFocusDialog::eventFilter(watched, event);
}

bool TfrmTransaction::takePendingTexts() {
    // The boxes' texts first: leaving the payee box must see a typed amount.
    readAmount();
    readDates();
    if (cboPayee->currentText() != editor_.payeeName() && !cboPayeeExit())
        return false;
    if (cboMemo->currentText() != editor_.memoText() && !cboMemoExit())
        return false;
    return true;
}

void TfrmTransaction::btnOkClick() {
    if (!takePendingTexts())
        return;
    bool passed = false;
    try {
        passed = editor_.ok();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    showAmount();
    if (passed)
        accept();
}

void TfrmTransaction::afterListWindow() {
    try {
        editor_.reloadLists();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    fillPayTypes();
    fillPayees();
    fillMemos();
    updateEnabled();
}

void TfrmTransaction::btnPayTypeClick() {
    TransactionWindows::showPayTypes(ui_, db_, look_, this);
    afterListWindow();
}

void TfrmTransaction::btnPayeeClick() {
    TransactionWindows::showPayees(ui_, db_, look_, editor_.expenseChosen(), this);
    afterListWindow();
}

void TfrmTransaction::btnMemoClick() {
    TransactionWindows::showMemos(ui_, db_, look_, editor_.expenseChosen(), this);
    afterListWindow();
}
