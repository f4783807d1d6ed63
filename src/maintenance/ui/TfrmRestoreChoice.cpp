#include "maintenance/ui/TfrmRestoreChoice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRestoreChoice::TfrmRestoreChoice(const QList<AutoBackups::Entry>& backups, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmRestoreChoice"));
    setWindowTitle(QStringLiteral("Restore Database"));
    auto* label = new QLabel(QStringLiteral("&Automatic backups:"), this);
    lstBackups = new QListWidget(this);
    lstBackups->setObjectName(QStringLiteral("lstBackups"));
    label->setBuddy(lstBackups);
    for (const AutoBackups::Entry& e : backups) {
        auto* item = new QListWidgetItem(AutoBackups::describe(e), lstBackups);
        item->setData(Qt::UserRole, e.path);
        item->setToolTip(e.path);
    }
    auto* buttons = new QDialogButtonBox(this);
    btnChooseFile = buttons->addButton(QStringLiteral("&Choose a file..."), QDialogButtonBox::ActionRole);
    btnChooseFile->setObjectName(QStringLiteral("btnChooseFile"));
    btnOk = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOk->setEnabled(false);
    connect(lstBackups, &QListWidget::currentRowChanged, this,
            [this](int row) { btnOk->setEnabled(row >= 0); });
    connect(lstBackups, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btnChooseFile, &QPushButton::clicked, this, [this] {
        lstBackups->setCurrentRow(-1);
        accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstBackups);
    layout->addWidget(buttons);
    resize(qMax(420, lstBackups->sizeHintForColumn(0) + 60), 300);
}

QString TfrmRestoreChoice::chosenArchive() const {
    const QListWidgetItem* item = lstBackups->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}
