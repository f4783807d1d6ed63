/*
 * Loads one file's bank details when the dialog is built, lets the user edit them and writes them
 * back on OK. The loaded copy in stored_ serves twice: it fills the boxes, and entered() compares
 * the two number boxes with it to tell an untouched mask from new text. A refused save leaves the
 * dialog open with the text as typed; only a save that went through reaches accept() and so makes
 * run() return true.
 */
#include "users/ui/TfrmBankDetails.h"

#include "engine/EngineError.h"
#include "platform/Prompts.h"
#include "platform/ui/Hint.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// stored_ is loaded through fileId_, as the fileId parameter has been moved from by then; fileId_
// therefore has to stay declared before stored_ in the class.
TfrmBankDetails::TfrmBankDetails(UiContext& ui, const Database& db, QString fileId,
                                 QWidget* parent)
    : EnterFocusDialog(parent), ui_(ui), db_(db), fileId_(std::move(fileId)),
      stored_(BankDetailsStore(db).load(fileId_)) {
    setObjectName(QStringLiteral("TfrmBankDetails"));
    setWindowTitle(QStringLiteral("Bank Details"));
    auto* form = new QFormLayout;
    // The member pointer comes in by reference, so one call creates the box, sets the member and
    // adds the labelled row.
    auto add = [&](QLineEdit*& edit, const char* name, const QString& label, const QString& text,
                   const QString& hint) {
        edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(280);
        Hint::set(edit, hint);
        auto* l = new QLabel(label, this);
        l->setBuddy(edit);
        form->addRow(l, edit);
    };
    add(edtHolder, "edtHolder", QStringLiteral("Account &Holder"), stored_.holder,
        QStringLiteral("Name printed at the top left of the check"));
    add(edtHolderAddress, "edtHolderAddress", QStringLiteral("Holder &Address"),
        stored_.holderAddress, QStringLiteral("Address printed under the holder's name"));
    add(edtBankName, "edtBankName", QStringLiteral("&Bank Name"), stored_.bankName,
        QStringLiteral("Bank Name"));
    add(edtBankAddress, "edtBankAddress", QStringLiteral("Bank Add&ress"), stored_.bankAddress,
        QStringLiteral("Bank Address"));
    add(edtFractional, "edtFractional", QStringLiteral("&Fractional Routing"),
        stored_.fractionalRouting, QStringLiteral("Fractional routing number, such as 12-3456/7890"));
    add(edtRouting, "edtRouting", QStringLiteral("R&outing Number"),
        BankNumbers::masked(stored_.routingNumber), QStringLiteral("Nine-digit routing number"));
    add(edtAccount, "edtAccount", QStringLiteral("A&ccount Number"),
        BankNumbers::masked(stored_.accountNumber), QStringLiteral("Account number"));

    auto* note = new QLabel(BankNumbers::BlankStockNotice, this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    CancelBtn = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &TfrmBankDetails::OkBtnClick);
    // reject() is virtual, so this goes through cancelRequested(), the same way as Esc.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Acts on the buttons that exist at this moment, so it has to come after they are added.
    noDefaultButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edtHolder->setFocus();
}

BankDetails TfrmBankDetails::entered() const {
    // A number box still showing the masked form keeps the stored number.
    auto number = [](const QLineEdit* edit, const QString& stored) {
        // The mask itself must not reach the store: with a stored number ending in 6789, a box
        // still showing the mask gives back the full number, while a box that was emptied gives
        // empty text.
        return edit->text() == BankNumbers::masked(stored) ? stored : edit->text();
    };
    // The values are positional and must follow the field order of BankDetails.
    return BankDetails{edtHolder->text(),
                       edtHolderAddress->text(),
                       edtBankName->text(),
                       edtBankAddress->text(),
                       edtFractional->text(),
                       number(edtRouting, stored_.routingNumber),
                       number(edtAccount, stored_.accountNumber)};
}

void TfrmBankDetails::OkBtnClick() {
    try {
        BankDetailsStore(db_).save(fileId_, entered());
    } catch (const BankDetailsError& e) {
        // The message also tells which number was refused, and that box gets the focus for
        // correction.
        ui_.prompts.error(e.message());
        (e.message() == BankNumbers::RoutingRefused ? edtRouting : edtAccount)->setFocus();
        return;
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
        return;
    }
    accept();
}

bool TfrmBankDetails::run(UiContext& ui, const Database& db, const QString& fileId,
                          QWidget* parent) {
    TfrmBankDetails dialog(ui, db, fileId, parent);
    return ui.modal.run(dialog) == QDialog::Accepted;
}
