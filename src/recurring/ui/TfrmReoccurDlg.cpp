#include "recurring/ui/TfrmReoccurDlg.h"

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/UiContext.h"
#include "recurring/ReoccurEditor.h"
#include "recurring/Schedule.h"
#include "transactions/ui/TransactionWindows.h"
#include "users/ui/DateBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kGeneral = QStringLiteral("General");

} // namespace

TfrmReoccurDlg::TfrmReoccurDlg(UiContext& ui, const Database& db, ReoccurEditor& editor,
                               const ListGridLook& look, QWidget* parent)
    : EnterFocusDialog(parent), ui_(ui), db_(db), editor_(editor), look_(look) {
    setObjectName(QStringLiteral("frmReoccurDlg"));
    buildControls();
    noDefaultButtons();
    setWindowTitle(editor_.mode() == ReoccurEditor::Mode::Add
                       ? QStringLiteral("Add Reoccurring Transaction")
                       : QStringLiteral("Edit Reoccurring Transaction"));
    filling_ = true;
    (editor_.expenseChosen() ? rbExpense : rbIncome)->setChecked(true);
    filling_ = false;
    fillPayTypes();
    fillFiles();
    fillPayees();
    fillMemos();
    showFields();
    updateEnabled();
    readSettings();
    edtNextDate->setFocus();
    setFixedSize(sizeHint());
}

void TfrmReoccurDlg::buildControls() {
    edtNextDate = new DateBox(ui_.regional, this);
    cboPayType = new QComboBox(this);
    cboRepeat = new QComboBox(this);
    edtDaysBefore = new QSpinBox(this);
    cboFile = new QComboBox(this);
    cboPayee = new QComboBox(this);
    cboMemo = new QComboBox(this);
    edtAmount = new QLineEdit(this);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    rbExpense = new QRadioButton(QStringLiteral("Expense"), this);
    rbIncome = new QRadioButton(QStringLiteral("Income"), this);
    btnPayType = new QPushButton(QStringLiteral("Edit (F5)"), this);
    btnPayee = new QPushButton(QStringLiteral("Edit (F6)"), this);
    btnMemo = new QPushButton(QStringLiteral("Edit (F7)"), this);

    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    lblNextDate = label(QStringLiteral("&Next Date"), edtNextDate);
    lblPayType = label(QStringLiteral("Pay &Type"), cboPayType);
    lblRepeat = label(QStringLiteral("&Repeat"), cboRepeat);
    lblDaysBefore = label(QStringLiteral("&Days Before"), edtDaysBefore);
    lblFile = label(QStringLiteral("&File"), cboFile);
    lblPayee = label(QStringLiteral("&Payee"), cboPayee);
    lblMemo = label(QStringLiteral("&Memo"), cboMemo);
    lblAmount = label(QStringLiteral("&Amount"), edtAmount);

    const std::pair<QObject*, const char*> names[] = {
        {edtNextDate, "edtNextDate"},
        {cboPayType, "cboPayType"},
        {cboRepeat, "cboRepeat"},
        {edtDaysBefore, "edtDaysBefore"},
        {cboFile, "cboFile"},
        {cboPayee, "cboPayee"},
        {cboMemo, "cboMemo"},
        {edtAmount, "edtAmount"},
        {btnOk, "btnOk"},
        {btnCancel, "btnCancel"},
        {rbExpense, "rbExpense"},
        {rbIncome, "rbIncome"},
        {btnPayType, "btnPayType"},
        {btnPayee, "btnPayee"},
        {btnMemo, "btnMemo"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));

    cboRepeat->addItems(Schedule::repeatKinds());
    edtDaysBefore->setRange(0, ReoccurEditor::MaxDaysBefore);
    edtDaysBefore->setSingleStep(1);
    for (QComboBox* box : {cboPayee, cboMemo}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(220);
        box->lineEdit()->setMaxLength(100);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    }

    auto* grid = new QGridLayout;
    const std::tuple<QLabel*, QWidget*, QPushButton*> rows[] = {
        {lblNextDate, edtNextDate, nullptr}, {lblPayType, cboPayType, btnPayType},
        {lblRepeat, cboRepeat, nullptr},     {lblDaysBefore, edtDaysBefore, nullptr},
        {lblFile, cboFile, nullptr},         {lblPayee, cboPayee, btnPayee},
        {lblMemo, cboMemo, btnMemo},         {lblAmount, edtAmount, nullptr},
    };
    int r = 0;
    for (const auto& [l, w, b] : rows) {
        grid->addWidget(l, r, 0);
        grid->addWidget(w, r, 1);
        if (b)
            grid->addWidget(b, r, 2);
        ++r;
    }
    auto* sides = new QHBoxLayout;
    sides->addWidget(rbExpense);
    sides->addWidget(rbIncome);
    sides->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(sides);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    QWidget* order[] = {edtNextDate, cboPayType, cboRepeat,  edtDaysBefore, cboFile,
                        cboPayee,    cboMemo,    edtAmount,  btnOk,         btnCancel,
                        rbExpense,   rbIncome,   btnPayType, btnPayee,      btnMemo};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QRadioButton* rb : {rbExpense, rbIncome})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !filling_)
                rbIncomeClick();
        });
    connect(cboPayType, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            editor_.fields().payTypeId = cboPayType->currentData().toString();
    });
    connect(cboRepeat, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_ && cboRepeat->currentIndex() >= 0)
            editor_.fields().repeat = cboRepeat->currentText();
    });
    connect(edtDaysBefore, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_)
            editor_.fields().daysBefore = value;
    });
    connect(cboFile, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            editor_.chooseFile(cboFile->currentData().toString());
    });
    connect(edtAmount, &QLineEdit::editingFinished, this, &TfrmReoccurDlg::readAmount);
    connect(edtNextDate->edit(), &QLineEdit::editingFinished, this, &TfrmReoccurDlg::readNextDate);
    connect(btnOk, &QPushButton::clicked, this, &TfrmReoccurDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPayType, &QPushButton::clicked, this, &TfrmReoccurDlg::btnPayTypeClick);
    connect(btnPayee, &QPushButton::clicked, this, &TfrmReoccurDlg::btnPayeeClick);
    connect(btnMemo, &QPushButton::clicked, this, &TfrmReoccurDlg::btnMemoClick);
    const std::pair<Qt::Key, void (TfrmReoccurDlg::*)()> keys[] = {
        {Qt::Key_F5, &TfrmReoccurDlg::btnPayTypeClick},
        {Qt::Key_F6, &TfrmReoccurDlg::btnPayeeClick},
        {Qt::Key_F7, &TfrmReoccurDlg::btnMemoClick},
    };
    for (const auto& [key, handler] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    cboPayee->installEventFilter(this);
    cboMemo->installEventFilter(this);
}

void TfrmReoccurDlg::readSettings() {
    editor_.setNewPayeePrompt(ui_.settings.readBool(kGeneral, QStringLiteral("New Payee"), true));
    editor_.setNewMemoPrompt(ui_.settings.readBool(kGeneral, QStringLiteral("New Memo"), true));
}

void TfrmReoccurDlg::writeSettings() {
    ui_.settings.writeBool(kGeneral, QStringLiteral("New Payee"), editor_.newPayeePrompt());
    ui_.settings.writeBool(kGeneral, QStringLiteral("New Memo"), editor_.newMemoPrompt());
}

void TfrmReoccurDlg::done(int result) {
    try {
        writeSettings();
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
    EnterFocusDialog::done(result);
}

void TfrmReoccurDlg::showEvent(QShowEvent* event) {
    EnterFocusDialog::showEvent(event);
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmReoccurDlg::fillPayTypes() {
    filling_ = true;
    cboPayType->clear();
    for (const PayType& p : editor_.payTypes())
        cboPayType->addItem(p.name, p.id);
    cboPayType->setCurrentIndex(cboPayType->findData(editor_.fields().payTypeId));
    filling_ = false;
}

void TfrmReoccurDlg::fillFiles() {
    filling_ = true;
    cboFile->clear();
    for (const FileRecord& f : editor_.files())
        cboFile->addItem(f.fileName, f.fileId);
    cboFile->setCurrentIndex(cboFile->findData(editor_.fields().fileId));
    filling_ = false;
}

void TfrmReoccurDlg::fillPayees() {
    filling_ = true;
    cboPayee->clear();
    for (const Payee& p : editor_.payees())
        cboPayee->addItem(p.name, p.id);
    cboPayee->setCurrentIndex(cboPayee->findData(editor_.fields().payeeId));
    cboPayee->setEditText(editor_.payeeName());
    filling_ = false;
}

void TfrmReoccurDlg::fillMemos() {
    filling_ = true;
    cboMemo->clear();
    for (const Memo& m : editor_.memos())
        cboMemo->addItem(m.memo, m.id);
    cboMemo->setCurrentIndex(cboMemo->findData(editor_.fields().memoId));
    cboMemo->setEditText(editor_.memoText());
    filling_ = false;
}

void TfrmReoccurDlg::showAmount() {
    const auto& amount = editor_.fields().amount;
    edtAmount->setText(amount ? RegionalText::formatNumber(*amount, ui_.regional) : QString());
}

void TfrmReoccurDlg::showFields() {
    const ReoccurFields& f = editor_.fields();
    filling_ = true;
    edtNextDate->setDate(f.nextDate);
    // A repeat text that is no kind shows an empty box and stays unless one
    // is chosen.
    cboRepeat->setCurrentIndex(
        cboRepeat->findText(f.repeat, Qt::MatchExactly | Qt::MatchCaseSensitive));
    edtDaysBefore->setValue(f.daysBefore.value_or(0));
    filling_ = false;
    showAmount();
}

void TfrmReoccurDlg::updateEnabled() {
    lblPayType->setEnabled(editor_.payTypeEnabled());
    cboPayType->setEnabled(editor_.payTypeEnabled());
}

void TfrmReoccurDlg::readAmount() {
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

void TfrmReoccurDlg::readNextDate() {
    const auto date = edtNextDate->date();
    if (date)
        editor_.fields().nextDate = *date; // invalid when the box was emptied
    else
        edtNextDate->setDate(editor_.fields().nextDate);
}

void TfrmReoccurDlg::rbIncomeClick() {
    editor_.chooseExpense(rbExpense->isChecked());
    fillPayees();
    fillMemos();
    updateEnabled();
}

bool TfrmReoccurDlg::cboPayeeExit() {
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

bool TfrmReoccurDlg::cboMemoExit() {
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

bool TfrmReoccurDlg::eventFilter(QObject* watched, QEvent* event) {
    if (focusMovesWithin(event) && !filling_) {
        if (watched == cboPayee)
            cboPayeeExit();
        else if (watched == cboMemo && cboMemo->currentText() != editor_.memoText())
            cboMemoExit();
    }
    return EnterFocusDialog::eventFilter(watched, event);
}

bool TfrmReoccurDlg::takePendingTexts() {
    if (cboPayee->currentText() != editor_.payeeName() && !cboPayeeExit())
        return false;
    if (cboMemo->currentText() != editor_.memoText() && !cboMemoExit())
        return false;
    readAmount();
    readNextDate();
    return true;
}

void TfrmReoccurDlg::btnOkClick() {
    if (!takePendingTexts())
        return;
    bool passed = false;
    try {
        passed = editor_.ok();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    showAmount();
    filling_ = true;
    edtDaysBefore->setValue(editor_.fields().daysBefore.value_or(0));
    filling_ = false;
    if (passed)
        accept();
}

void TfrmReoccurDlg::afterListWindow() {
    try {
        editor_.reloadLists();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
    fillPayTypes();
    fillFiles();
    fillPayees();
    fillMemos();
    updateEnabled();
}

void TfrmReoccurDlg::btnPayTypeClick() {
    TransactionWindows::showPayTypes(ui_, db_, look_, this);
    afterListWindow();
}

void TfrmReoccurDlg::btnPayeeClick() {
    TransactionWindows::showPayees(ui_, db_, look_, editor_.expenseChosen(), this);
    afterListWindow();
}

void TfrmReoccurDlg::btnMemoClick() {
    TransactionWindows::showMemos(ui_, db_, look_, editor_.expenseChosen(), this);
    afterListWindow();
}
