#pragma once

#include "platform/Regional.h"

#include <QDialog>
#include <functional>

class Prompts;
class QComboBox;
class QLineEdit;
class QPushButton;
class RegisterView;

// "Find Transaction": searches the register view's rows for a value in one
// column, on from the selected row. Stays open for the next search until
// closed.
class TfrmFind : public QDialog {
    Q_OBJECT
public:
    struct Grid {
        std::function<int()> currentRow; // -1 when none
        std::function<void(int)> selectRow;
    };
    TfrmFind(const RegisterView& view, const Regional& regional, Prompts& prompts, Grid grid,
             QWidget* parent = nullptr);

    // The column (RegisterFind::Column) and text, kept between openings.
    int column() const;
    void setColumn(int column);
    QString text() const;
    void setText(const QString& text);

    void btnFindNextClick();

private:
    const RegisterView& view_;
    Regional regional_;
    Prompts& prompts_;
    Grid grid_;

    QComboBox* cboColumn_;
    QLineEdit* edtValue_;
    QPushButton* btnFindNext_;
    QPushButton* btnClose_;
};
