/*
 * Edits a FileEntry in three boxes and hands back a completed copy without storing it. OK first
 * turns the date and amount texts into values, stopping at the first one that cannot be read, and
 * only then replaces entry_ and accepts. run() wraps this for callers and returns the entry only
 * after OK. The bank details button works through a callback, so this dialog needs no database.
 */
#include "users/ui/TfrmFile.h"

#include "platform/RegionalText.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "users/ui/DateBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFile::TfrmFile(UiContext& ui, const FileEntry& entry, QWidget* parent)
    : EnterFocusDialog(parent), ui_(ui), entry_(entry) {
    setObjectName(QStringLiteral("TfrmFile"));
    setWindowTitle(QStringLiteral("File"));

    edtFileName = new QLineEdit(entry.fileName, this);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    edtFileName->setMaxLength(30);
    Hint::set(edtFileName, QStringLiteral("File Name"));
    edtDate = new DateBox(ui.regional, this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->setDate(entry.fileDate);
    Hint::set(edtDate, QStringLiteral("File Date"));
    edtBeginBalance = new QLineEdit(this);
    edtBeginBalance->setObjectName(QStringLiteral("edtBeginBalance"));
    edtBeginBalance->setAlignment(Qt::AlignRight);
    // Without a balance the box stays empty rather than showing 0; OK then passes on the absence
    // and completed() fills it in.
    if (entry.beginBal)
        edtBeginBalance->setText(RegionalText::formatNumber(*entry.beginBal, ui.regional));
    Hint::set(edtBeginBalance, QStringLiteral("Beginning Balance"));

    auto* form = new QFormLayout;
    auto addRow = [&](const QString& label, QWidget* field) {
        auto* l = new QLabel(label, this);
        l->setBuddy(field);
        form->addRow(l, field);
    };
    addRow(QStringLiteral("&File Name"), edtFileName);
    addRow(QStringLiteral("&Date"), edtDate);
    addRow(QStringLiteral("&Begin Balance"), edtBeginBalance);

    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    CancelBtn = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &TfrmFile::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmFile::CancelBtnClick);
    btnBank = buttons->addButton(QStringLiteral("Bank &Details..."), QDialogButtonBox::ActionRole);
    btnBank->setObjectName(QStringLiteral("btnBank"));
    Hint::set(btnBank, QStringLiteral("Bank details for checks printed on blank stock"));
    // Stays hidden until setBankDetails receives a callable.
    btnBank->hide();
    connect(btnBank, &QPushButton::clicked, this, [this] {
        if (bankDetails_)
            bankDetails_(this);
    });
    // Runs after the bank button is made so that this button is covered too.
    noDefaultButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog follows its size hint, so it adapts when the bank button is shown and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edtFileName->setFocus();
}

void TfrmFile::OkBtnClick() {
    // A text that is no date or amount is refused as the boxes' own conversion
    // error; an empty box is filled in.
    const std::optional<QDate> date = edtDate->date();
    // An empty date box passes this test, since date() then holds an invalid date; only text that
    // does not parse stops here.
    if (!date) {
        ui_.prompts.error(QStringLiteral("'%1' is not a valid date.").arg(edtDate->text()));
        edtDate->setFocus();
        return;
    }
    // Stays empty for a box with nothing but spaces, which is different from a typed 0.
    std::optional<Money> beginBal;
    const QString amount = edtBeginBalance->text().trimmed();
    if (!amount.isEmpty()) {
        beginBal = RegionalText::parseAmount(amount, ui_.regional);
        if (!beginBal) {
            ui_.prompts.error(QStringLiteral("'%1' is not a valid amount.").arg(amount));
            edtBeginBalance->setFocus();
            return;
        }
    }
    // The date may still be invalid and beginBal empty here; completed() turns them into today and
    // 0. entry_ is touched only now, so a refused OK leaves it as it was.
    entry_ = FileEntry{edtFileName->text(), *date, beginBal}.completed(QDate::currentDate());
    accept();
}

void TfrmFile::setBankDetails(std::function<void(QWidget*)> open) {
    bankDetails_ = std::move(open);
    // An empty function converts to false, which hides the button again.
    btnBank->setVisible(bool(bankDetails_));
}

void TfrmFile::CancelBtnClick() {
    QDialog::reject();
}

std::optional<FileEntry> TfrmFile::run(UiContext& ui, const FileEntry& entry, QWidget* parent,
                                       const QString& caption,
                                       std::function<void(QWidget*)> bankDetails) {
    TfrmFile dialog(ui, entry, parent);
    dialog.setWindowTitle(caption);
    dialog.setBankDetails(std::move(bankDetails));
    if (ui.modal.run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.entry();
}
