#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;

namespace FileText {
inline const QString Untitled = QStringLiteral("Untitled");
inline const QString ConfirmDelete =
    QStringLiteral("Are you sure you want to Delete this Checkbook Register File?");
} // namespace FileText

struct FileRecord {
    QString fileId;
    QString userId;
    QString fileName;
    QDate fileDate;
    Money beginBal;
    Money balance; // as last computed by the file list
};

// What the file dialog edits. Empty values are filled in by completed().
struct FileEntry {
    QString fileName;
    QDate fileDate;
    std::optional<Money> beginBal;

    // A new file: "Untitled", dated today, beginning balance 0.
    static FileEntry untitled(const QDate& today);
    // The dialog's OK: a name empty or of blanks only becomes "Untitled" (any
    // other name is kept as typed), a missing date today, a missing beginning
    // balance 0.
    FileEntry completed(const QDate& today) const;
};

struct FileTotals {
    Money beginBal;
    Money balance;
};

// The register files (table file) of the users.
class FileStore {
public:
    explicit FileStore(const Database& db) : db_(db) {}

    // A user's files in list order (by identifier, that is by creation).
    std::vector<FileRecord> files(const QString& userId) const;
    std::optional<FileRecord> file(const QString& fileId) const;

    // Adds a file of the user from a completed entry; returns its identifier.
    QString addFile(const QString& userId, const FileEntry& entry,
                    const QDate& today = QDate::currentDate()) const;
    void updateFile(const QString& fileId, const FileEntry& entry,
                    const QDate& today = QDate::currentDate()) const;
    // Deletes the file with its transactions, due and recurring items and bank
    // details, in one transaction.
    void deleteFile(const QString& fileId) const;

    // Beginning balance less expenses plus incomes, leaving out "Void" rows.
    Money computeBalance(const QString& fileId) const;
    // Computes every file's balance of the user, stores it in file.Balance and
    // returns the totals of beginning balances and balances.
    FileTotals refreshBalances(const QString& userId) const;

private:
    const Database& db_;
};

// The rules of the file list window over one user's files: its rows with
// balances and footers, edit, delete, and what OK and Cancel leave open. A user
// never leaves the list without a file.
class FileList {
public:
    FileList(const Database& db, QString userId, QString openFileId);

    // Reads the files, computes and stores their balances and the footers.
    void reload();
    const std::vector<FileRecord>& files() const { return files_; }
    const FileTotals& totals() const { return totals_; }
    bool isEmpty() const { return files_.empty(); }
    int indexOf(const QString& fileId) const;
    const QString& userId() const { return userId_; }

    void edit(const QString& fileId, const FileEntry& entry);
    // Deletes a file (after the confirmation); the list and footers are read
    // again also when the deletion failed, whose error is then passed on.
    void remove(const QString& fileId);

    // OK on an empty list: stores the entry of the file dialog, or "Untitled"
    // when that dialog was cancelled; returns the new file, which is opened.
    QString addFromDialog(const std::optional<FileEntry>& entry);
    // Cancel: the file the main window must open now, if it must change. An
    // "Untitled" file is added when none is left; when the open file was
    // deleted, the first remaining file takes its place.
    std::optional<QString> cancel();

private:
    FileStore store_;
    QString userId_;
    QString openFileId_;
    std::vector<FileRecord> files_;
    FileTotals totals_;
};
