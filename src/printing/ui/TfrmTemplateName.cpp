/*
 * Asks for a template name, starting from the one passed in. The button accepts the dialog only
 * when the text holds something besides blanks; otherwise it shows an error and puts the focus
 * back in the field. name() reads the field directly.
 */
#include "printing/ui/TfrmTemplateName.h"

#include "platform/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTemplateName::TfrmTemplateName(Prompts& prompts, const QString& name, QWidget* parent)
    : EnterFocusDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("TfrmTemplateName"));
    setWindowTitle(QStringLiteral("Template Name"));
    auto* label = new QLabel(QStringLiteral("&Name"), this);
    edtTemplateName = new QLineEdit(name, this);
    edtTemplateName->setObjectName(QStringLiteral("edtTemplateName"));
    // Also cuts the initial text: a name of 35 characters shows its first 30.
    edtTemplateName->setMaxLength(30);
    label->setBuddy(edtTemplateName);
    btnOk = new QPushButton(QStringLiteral("&Close"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmTemplateName::btnOkClick);
    noDefaultButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edtTemplateName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    // The height is taken once the layout is filled, so that it fits the rows.
    setFixedSize(300, sizeHint().height());
}

QString TfrmTemplateName::name() const {
    return edtTemplateName->text().left(30);
}

void TfrmTemplateName::btnOkClick() {
    // Trimming serves this test only: three spaces are refused, while " Rent " passes and name()
    // returns it with its spaces.
    if (edtTemplateName->text().trimmed().isEmpty()) {
        prompts_.message(QStringLiteral("'Template' Name cannot be blank."), Prompts::Icon::Error);
        edtTemplateName->setFocus();
        return;
    }
    accept();
}
