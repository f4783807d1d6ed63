/*
 * Edits one recurring entry by writing control changes straight into the fields of the
 * ReoccurEditor it is given; it does not save them itself. The shared payee, memo, amount and
 * button parts come from EntryDialog, and this class adds next date, repeat, days before and file.
 * While code fills the controls, filling_ is true and the change handlers ignore their signals, so
 * that showing a value is not taken for user input. The next date is typed text and is read when
 * editing finishes, and again in takePendingTexts().
 */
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
#include <QFocusEvent>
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

const QString kReoccurDlgGroup = QStringLiteral("General");

} // namespace

// The controls must exist before the lists and fields are put into them, and the size is fixed
// last, when sizeHint() can take the filled controls into account. The title depends on the
// editor's mode, so the editor has to be started before the dialog is built.
TfrmReoccurDlg::TfrmReoccurDlg(UiContext& ui, const Database& db, ReoccurEditor& editor,
                               const ListGridLook& look, QWidget* parent)
    : EntryDialog(ui, db, editor, look, false, parent) {
    setObjectName(QStringLiteral("frmReoccurDlg"));
    buildControls();
    noDefaultButtons();
    setWindowTitle(editor_.mode() == ReoccurEditor::Mode::Add
                       ? QStringLiteral("Add Reoccurring Transaction")
                       : QStringLiteral("Edit Reoccurring Transaction"));
    fillAll();
    reloadOwnLists();
    showFields();
    updateEnabled();
    readSettings();
    edtNextDate->setFocus();
    setFixedSize(sizeHint());
}

void TfrmReoccurDlg::buildControls() {
    edtNextDate = new DateBox(ui_.regional, this);
    cboRepeat = new QComboBox(this);
    edtDaysBefore = new QSpinBox(this);
    cboFile = new QComboBox(this);

    lblNextDate = label(QStringLiteral("&Next Date"), edtNextDate);
    lblRepeat = label(QStringLiteral("&Repeat"), cboRepeat);
    lblDaysBefore = label(QStringLiteral("&Days Before"), edtDaysBefore);
    lblFile = label(QStringLiteral("&File"), cboFile);

    const std::pair<QObject*, const char*> names[] = {
        {edtNextDate, "edtNextDate"},
        {cboRepeat, "cboRepeat"},
        {edtDaysBefore, "edtDaysBefore"},
        {cboFile, "cboFile"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));

    // Filled before the signals are connected: adding items to an empty combo box makes the first
    // one current, and a connected handler would write that kind into the entry.
    cboRepeat->addItems(Schedule::repeatKinds());
    edtDaysBefore->setRange(0, ReoccurEditor::MaxDaysBefore);
    edtDaysBefore->setSingleStep(1);

    auto* grid = new QGridLayout;
    // Places this dialog's own controls between the inherited ones. A nullptr in the third place
    // means the row has no button, and column 2 stays empty there.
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
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(sidesRow());
    layOut(grid, buttons,
           {edtNextDate, cboPayType, cboRepeat, edtDaysBefore, cboFile, cboPayee, cboMemo,
            edtAmount, btnOk, btnCancel, rbExpense, rbIncome, btnPayType, btnPayee, btnMemo});

    connect(cboPayType, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            editor_.fields().payTypeId = cboPayType->currentData().toString();
    });
    connect(cboRepeat, &QComboBox::currentIndexChanged, this, [this] {
        // Index -1 is the empty box shown for a repeat text that is no known kind. Without this
        // check the stored text would be replaced by an empty one.
        if (!filling_ && cboRepeat->currentIndex() >= 0)
            editor_.fields().repeat = cboRepeat->currentText();
    });
    connect(edtDaysBefore, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_)
            editor_.fields().daysBefore = value;
    });
    connect(cboFile, &QComboBox::currentIndexChanged, this, [this] {
        // Goes through chooseFile() and not a plain field assignment, so the editor itself handles
        // the change of file. The item's data is the file's identifier; its text is only the name.
        if (!filling_)
            editor_.chooseFile(cboFile->currentData().toString());
    });
    connect(edtNextDate->edit(), &QLineEdit::editingFinished, this, &TfrmReoccurDlg::readNextDate);
}

// Uses the same group and keys as writeSettings(); a key changed in one must be changed in the
// other, or the user's choice is lost between dialogs.
void TfrmReoccurDlg::readSettings() {
    editor_.setNewPayeePrompt(ui_.settings.readBool(kReoccurDlgGroup, QStringLiteral("New Payee"), true));
    editor_.setNewMemoPrompt(ui_.settings.readBool(kReoccurDlgGroup, QStringLiteral("New Memo"), true));
}

void TfrmReoccurDlg::writeSettings() {
    ui_.settings.writeBool(kReoccurDlgGroup, QStringLiteral("New Payee"), editor_.newPayeePrompt());
    ui_.settings.writeBool(kReoccurDlgGroup, QStringLiteral("New Memo"), editor_.newMemoPrompt());
}

// clear() and addItem() change the current index, and without filling_ the first file added would
// be chosen for the entry. A fileId that is not in the list gives index -1 and an empty box, with
// the field unchanged.
void TfrmReoccurDlg::reloadOwnLists() {
    filling_ = true;
    cboFile->clear();
    for (const FileRecord& f : editor_.files())
        cboFile->addItem(f.fileName, f.fileId);
    cboFile->setCurrentIndex(cboFile->findData(editor_.fields().fileId));
    filling_ = false;
}

void TfrmReoccurDlg::showFields() {
    const ReoccurFields& f = editor_.fields();
    filling_ = true;
    edtNextDate->setDate(f.nextDate);
    // A repeat text that is no kind shows an empty box and stays unless one
    // is chosen.
    cboRepeat->setCurrentIndex(
        cboRepeat->findText(f.repeat, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Unset days are displayed as 0, but the field stays unset until the user changes the number,
    // because filling_ blocks the handler.
    edtDaysBefore->setValue(f.daysBefore.value_or(0));
    filling_ = false;
    showAmount();
}

void TfrmReoccurDlg::updateEnabled() {
    lblPayType->setEnabled(editor_.payTypeEnabled());
    cboPayType->setEnabled(editor_.payTypeEnabled());
}

// An unreadable text gives no value, and the box then goes back to the date the editor holds, so
// the last accepted date is kept.
void TfrmReoccurDlg::readNextDate() {
    const auto date = edtNextDate->date();
    if (date)
        editor_.fields().nextDate = *date; // invalid when the box was emptied
    else
        edtNextDate->setDate(editor_.fields().nextDate);
}

// Collects typed text that may not have reached the editor yet, as editingFinished needs Enter or
// a loss of focus. If payee, memo or amount is refused, it stops before the date is read.
bool TfrmReoccurDlg::takePendingTexts() {
    if (!takePayeeAndMemo() || !takeAmount())
        return false;
    readNextDate();
    return true;
}

// Shows the editor's days again, with 0 for unset; filling_ keeps this from being written back as
// user input.
void TfrmReoccurDlg::afterOk() {
    filling_ = true;
    edtDaysBefore->setValue(editor_.fields().daysBefore.value_or(0));
    filling_ = false;
}
