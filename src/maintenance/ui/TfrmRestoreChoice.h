#pragma once

#include "maintenance/AutoBackups.h"

#include <QDialog>

class QTreeWidget;
class QPushButton;

// The archive to restore: one of the automatic backups (date, time, reason,
// size; newest first) or, with "Choose a file..." or no backup selected, a
// file the user picks next.
class TfrmRestoreChoice : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRestoreChoice(const QList<AutoBackups::Entry>& backups, QWidget* parent = nullptr);

    // The chosen automatic backup; empty for a file of the user's choice.
    QString chosenArchive() const;

    QTreeWidget* lstBackups = nullptr; // date, time, reason, size
    QPushButton* btnChooseFile = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
