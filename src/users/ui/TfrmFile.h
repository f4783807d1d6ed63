#pragma once

#include "users/FileStore.h"
#include "users/ui/EnterFocusDialog.h"

#include <functional>
#include <optional>

class DateBox;
class QLineEdit;
class QPushButton;
struct UiContext;

// The file dialog: name, date and beginning balance of a register file. It
// never refuses OK for a missing value; it fills in "Untitled", today or 0.
// The caller stores the entry.
class TfrmFile : public EnterFocusDialog {
    Q_OBJECT
public:
    TfrmFile(UiContext& ui, const FileEntry& entry, QWidget* parent = nullptr);

    // Shows the dialog over entry; the completed entry after OK, empty after
    // Cancel. With bankDetails (an existing file's properties), the button
    // "Bank Details..." opens the file's bank details over the dialog.
    static std::optional<FileEntry> run(UiContext& ui, const FileEntry& entry, QWidget* parent,
                                        const QString& caption = QStringLiteral("File"),
                                        std::function<void(QWidget*)> bankDetails = {});

    // What the boxes hold, completed by OK.
    const FileEntry& entry() const { return entry_; }

    void OkBtnClick();
    void CancelBtnClick();

private:
    UiContext& ui_;
    FileEntry entry_;
    QLineEdit* edtFileName = nullptr;
    DateBox* edtDate = nullptr;
    QLineEdit* edtBeginBalance = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* btnBank = nullptr; // shown for an existing file only
    std::function<void(QWidget*)> bankDetails_;

public:
    void setBankDetails(std::function<void(QWidget*)> open);
};
