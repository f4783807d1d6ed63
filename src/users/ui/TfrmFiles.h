#pragma once

#include "users/FileStore.h"

#include <QDialog>
#include <optional>

class Database;
class FilesModel;
class QLabel;
class QPushButton;
class QTableView;
struct UiContext;

// The file list of the logged-in user: each file with its current balance and
// the footers of beginning balances and balances; edit and delete files, and
// choose the file to open.
class TfrmFiles : public QDialog {
    Q_OBJECT
public:
    TfrmFiles(UiContext& ui, const Database& db, const QString& userId, const QString& userName,
              const QString& openFileId, QWidget* parent = nullptr);
    ~TfrmFiles() override;

    // Shows the list with selectFileId selected. Returns the file the main
    // window must open now: the chosen one after OK; after Cancel an
    // "Untitled" file when none is left, or the first remaining one when the
    // open file was deleted; empty when the open file stays.
    static std::optional<QString> run(UiContext& ui, const Database& db, const QString& userId,
                                      const QString& openFileId, const QString& selectFileId,
                                      QWidget* parent);

    void selectFile(const QString& fileId);
    QString selectedFileId() const;
    // Set when the window has closed; see run().
    const std::optional<QString>& fileToOpen() const { return fileToOpen_; }
    const FileList& list() const { return list_; }

    void btnEditClick();
    void btnDeleteClick();
    void OkBtnClick();
    void CancelBtnClick();

    static const QString GridSection;

protected:
    void reject() override { CancelBtnClick(); }

private:
    void refreshFooters();
    void placeFooters();
    void showError(const QString& message);

    UiContext& ui_;
    const Database& db_;
    FileList list_;
    std::optional<QString> fileToOpen_;
    bool finished_ = false;
    FilesModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* footerBegin_ = nullptr;
    QLabel* footerBalance_ = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
