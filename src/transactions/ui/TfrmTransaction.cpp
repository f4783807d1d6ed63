/*
 * Runs the dialog over one transaction held by a TransactionEditor. The constructor builds the
 * controls and the menu, fills them from the editor and then applies the stored settings;
 * afterwards signals and takePendingTexts() carry typed values back to the editor. While the code
 * itself sets a control, filling_ is true, which keeps the change handlers from treating that as
 * user input. The context menu holds the choice of first field and the two prompt switches, which
 * readSettings() and writeSettings() keep in the settings.
 */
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
#include <QFocusEvent>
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

const QString kTransactionGroup = QStringLiteral("General");

// A check number box that may be empty: 0 stands for no number.
class CheckNoBox : public QSpinBox {
public:
    explicit CheckNoBox(QWidget* parent) : QSpinBox(parent) {
        // The range starts at 0 because an empty box still needs a value; its top is the largest
        // number that fits the six characters allowed below.
        setRange(0, 999999);
        setSingleStep(1);
        lineEdit()->setMaxLength(6);
    }

protected:
    QString textFromValue(int value) const override {
        return value > 0 ? QString::number(value) : QString();
    }
    // For empty text toInt() fails and gives 0, which is the value for no number.
    int valueFromText(const QString& text) const override { return text.trimmed().toInt(); }
    // QSpinBox takes empty text as unfinished input and would bring the old number back when the
    // box is left, so without the first case a check number could not be cleared.
    QValidator::State validate(QString& text, int& pos) const override {
        if (text.trimmed().isEmpty())
            return QValidator::Acceptable;
        return QSpinBox::validate(text, pos);
    }
};

// The order must match the controls array in controlFor(), which pairs captions and controls by
// index. The caption itself is what the settings store, so after a caption is changed here, a
// stored choice of the old one falls back to Date.
const char* const kFirstFields[] = {"Date", "Pay Type", "Payee",
                                    "Memo", "Amount",   "Expense/Income"};

} // namespace

TfrmTransaction::TfrmTransaction(UiContext& ui, const Database& db, TransactionEditor& editor,
                                 QWidget* parent)
    : EntryDialog(ui, db, editor, ListGridLook::fromSettings(ui.settings), true, parent) {
    setObjectName(QStringLiteral("frmTransaction"));
    buildControls();
    buildMenu();
    noDefaultButtons();

    const bool add = editor_.mode() == TransactionEditor::Mode::Add;
    setWindowTitle(add ? QStringLiteral("Add Transaction") : QStringLiteral("Edit Transaction"));
    // In Edit the box is hidden but keeps the state given to setRepeat(), so repeat() hands the
    // same value back.
    chkRepeat->setVisible(add);

    fillAll();
    showFields();
    updateEnabled();
    readSettings();
    // Comes after the Repeat box is shown or hidden, since a layout leaves hidden controls out of
    // its size hint.
    setFixedSize(sizeHint());
}

// Makes the controls that only this dialog has and lays them out among the inherited ones, such as
// cboPayType and edtAmount. Captions go in grid column 0, inputs in column 1 and the buttons
// beside them in column 2.
void TfrmTransaction::buildControls() {
    edtDate = new DateBox(ui_.regional, this);
    edtCheckNo = new CheckNoBox(this);
    edtCleared = new DateBox(ui_.regional, this);
    chkRepeat = new QCheckBox(QStringLiteral("Repeat"), this);

    lblDate = label(QStringLiteral("&Date"), edtDate);
    lblCheckNo = label(QStringLiteral("Check &No."), edtCheckNo);
    lblCleared = label(QStringLiteral("&Cleared"), edtCleared);

    const std::pair<QObject*, const char*> names[] = {
        {edtDate, "edtDate"},
        {edtCheckNo, "edtCheckNo"},
        {edtCleared, "edtCleared"},
        {chkRepeat, "chkRepeat"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));

    // Layout in tab order.
    auto* grid = new QGridLayout;
    grid->addLayout(sidesRow(), 0, 1);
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
    layOut(grid, buttons,
           {rbExpense, rbIncome, edtDate, cboPayType, edtCheckNo, cboPayee, cboMemo, edtAmount,
            edtCleared, btnOk, btnCancel, btnPayType, btnPayee, btnMemo, chkRepeat});

    connect(cboPayType, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            cboPayTypeChange();
    });
    // The box's 0 becomes an empty optional, so this handler never stores 0 as a check number:
    // typing 1204 stores 1204, and clearing the box removes it.
    connect(edtCheckNo, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_)
            editor_.fields().checkNo = value > 0 ? std::optional<int>(value) : std::optional<int>();
    });
    // Dates are read when editing ends and not at each key, because readDates() writes the old
    // date over a text that is not yet a date.
    connect(edtDate->edit(), &QLineEdit::editingFinished, this, [this] { readDates(); });
    connect(edtCleared->edit(), &QLineEdit::editingFinished, this, [this] { readDates(); });
}

// Builds the context menu. The exclusive group keeps one first field checked at a time, and
// miFirstField keeps the actions in the order of kFirstFields, on which controlFor() depends.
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
    // The signal gives a position within the dialog, but popup() wants screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popMenu->popup(mapToGlobal(pos)); });
}

// Finds the menu item with this caption and returns the control at the same index.
// "Expense/Income" has nullptr in the array because it stands for two radio buttons, of which the
// checked one is returned. A caption that no item has gives nullptr.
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
        ui_.settings.readString(kTransactionGroup, QStringLiteral("Active Control"), QStringLiteral("Date"));
    firstField_ = controlFor(active);
    // For an unknown caption this is 6, one past the last item, so the fallback below must set
    // item to 0 before it is used as an index.
    int item = static_cast<int>(std::find_if(miFirstField.begin(), miFirstField.end(),
                                             [&](QAction* a) { return a->text() == active; }) -
                                miFirstField.begin());
    if (!firstField_) {
        firstField_ = edtDate;
        item = 0;
    }
    miFirstField[item]->setChecked(true);
    firstField_->setFocus();
    miNewPayee->setChecked(ui_.settings.readBool(kTransactionGroup, QStringLiteral("New Payee"), false));
    miNewMemo->setChecked(ui_.settings.readBool(kTransactionGroup, QStringLiteral("New Memo"), false));
    // Passed on directly as well, because toggled is not emitted when setChecked() leaves the
    // state as it was: a stored false would otherwise not reach the editor.
    editor_.setNewPayeePrompt(miNewPayee->isChecked());
    editor_.setNewMemoPrompt(miNewMemo->isChecked());
}

// Saves the menu's state. A newly chosen first field counts from the next dialog on, since
// firstField_ is set only in readSettings().
void TfrmTransaction::writeSettings() {
    QString active;
    for (QAction* a : miFirstField)
        if (a->isChecked())
            active = a->text();
    ui_.settings.writeString(kTransactionGroup, QStringLiteral("Active Control"), active);
    ui_.settings.writeBool(kTransactionGroup, QStringLiteral("New Payee"), miNewPayee->isChecked());
    ui_.settings.writeBool(kTransactionGroup, QStringLiteral("New Memo"), miNewMemo->isChecked());
}

void TfrmTransaction::setRepeat(bool on) {
    chkRepeat->setChecked(on);
}

bool TfrmTransaction::repeat() const {
    return chkRepeat->isChecked();
}

void TfrmTransaction::showFields() {
    const TransactionFields& f = editor_.fields();
    // setValue() emits valueChanged, whose handler must not write to the editor while its fields
    // are being shown.
    filling_ = true;
    edtDate->setDate(f.transDate);
    edtCheckNo->setValue(f.checkNo.value_or(0));
    edtCleared->setDate(f.clearDate);
    filling_ = false;
    showAmount();
}

// The editor decides whether the pay type and the check number can be entered. cboPayTypeChange()
// calls this again, since the answer may depend on the pay type.
void TfrmTransaction::updateEnabled() {
    lblPayType->setEnabled(editor_.payTypeEnabled());
    cboPayType->setEnabled(editor_.payTypeEnabled());
    lblCheckNo->setEnabled(editor_.checkNoEnabled());
    edtCheckNo->setEnabled(editor_.checkNoEnabled());
}

// Takes both dates into the editor's fields. A text that gives no date is not reported but
// replaced by the date the editor holds, so the result is always true. Only the transaction date
// must also pass isValid(); the clear date is taken as the box returns it.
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

void TfrmTransaction::cboPayTypeChange() {
    editor_.setPayType(cboPayType->currentData().toString());
    updateEnabled();
}

void TfrmTransaction::cboPayTypeExit() {
    editor_.leavePayType();
    filling_ = true;
    // leavePayType() works on the editor and not on the box, so the clear date is shown again from
    // the fields.
    edtCleared->setDate(editor_.fields().clearDate);
    filling_ = false;
}

// Passes on what was typed but may not have been taken by a signal yet. A refused amount ends it
// at once, before the dates, payee and memo are read.
bool TfrmTransaction::takePendingTexts() {
    // The boxes' texts first: leaving the payee box must see a typed amount.
    if (!takeAmount())
        return false;
    readDates();
    return takePayeeAndMemo();
}
