#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress of a long bulk write: a borderless window on top of the others,
// centred, with a bar from 0 to 100 and a centred status text below it.
class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    // Sets the bar and the status text and lets the window repaint.
    void showProgress(int percent, const QString& status);

    QProgressBar* ProgressBar = nullptr;
    QLabel* lblStatus = nullptr;
};
