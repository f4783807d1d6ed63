/*
 * Lists the automatic backups it is given and reports which one was picked. The constructor fills
 * the tree, storing each archive's path in its row, and chosenArchive() reads that path back from
 * the current row. Accepting without a selected row also closes the dialog as accepted, with an
 * empty path, so a caller has to tell that apart from a cancelled dialog by the dialog's result.
 */
#include "maintenance/ui/TfrmRestoreChoice.h"

#include "maintenance/DatabaseBackup.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmRestoreChoice::TfrmRestoreChoice(const QList<AutoBackups::Entry>& backups, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmRestoreChoice"));
    setWindowTitle(QStringLiteral("Restore Database"));
    auto* label = new QLabel(QStringLiteral("&Automatic backups:"), this);
    lstBackups = new QTreeWidget(this);
    lstBackups->setObjectName(QStringLiteral("lstBackups"));
    lstBackups->setRootIsDecorated(false);
    lstBackups->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Time"),
                                 QStringLiteral("Reason"), QStringLiteral("Size")});
    label->setBuddy(lstBackups);
    for (const AutoBackups::Entry& e : backups) {
        auto* item = new QTreeWidgetItem(
            lstBackups, {e.stamp.when.toString(QStringLiteral("yyyy-MM-dd")),
                         e.stamp.when.toString(QStringLiteral("HH:mm")), e.stamp.reason,
                         DatabaseBackup::sizeText(e.size)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // The path travels in the user data of column 0, so the choice needs no index back into
        // the backup list, which the dialog does not keep.
        item->setData(0, Qt::UserRole, e.path);
        for (int c = 0; c < 4; ++c)
            item->setToolTip(c, e.path);
    }
    for (int c = 0; c < 4; ++c)
        lstBackups->resizeColumnToContents(c);
    auto* buttons = new QDialogButtonBox(this);
    btnChooseFile = buttons->addButton(QStringLiteral("&Choose a file..."), QDialogButtonBox::ActionRole);
    btnChooseFile->setObjectName(QStringLiteral("btnChooseFile"));
    btnOk = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Restore waits for a current row, while "Choose a file..." stays enabled, so an empty list
    // still leaves a way on.
    btnOk->setEnabled(false);
    connect(lstBackups, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { btnOk->setEnabled(item != nullptr); });
    connect(lstBackups, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(btnChooseFile, &QPushButton::clicked, this, [this] {
        // Dropping the current row first makes chosenArchive() return an empty string even if a
        // backup was highlighted.
        lstBackups->setCurrentItem(nullptr);
        accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstBackups);
    layout->addWidget(buttons);
    resize(qMax(420, lstBackups->header()->length() + 40), 300);
}

QString TfrmRestoreChoice::chosenArchive() const {
    const QTreeWidgetItem* item = lstBackups->currentItem();
    // Being current is not enough: Qt can make a row current when the list receives focus without
    // selecting it.
    return item && item->isSelected() ? item->data(0, Qt::UserRole).toString() : QString();
}
