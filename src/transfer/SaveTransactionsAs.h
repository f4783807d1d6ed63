#pragma once

#include "data/RegisterRow.h"
#include "users/FileStore.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class Database;

// What a Save Transactions As did: the new file, or the message of the failure.
struct SaveAsResult {
    QString fileId;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Save Transactions As: a new register file of the user with copies of the
// given rows (the register view's, in its order). Pay types, payees and memos
// are shared by identifier; recurring and due items stay with the old file.
//
// The file row and every copied row are written in one database transaction,
// so a failure part way leaves neither a half-copied file nor rows of a file
// that does not exist.
class SaveTransactionsAs {
public:
    explicit SaveTransactionsAs(const Database& db) : db_(db) {}

    // Called before each row with the running percentage rounded to the nearest
    // whole number, and with 100 at the end. An EngineError thrown from it
    // undoes the copy like any other failure.
    using Progress = std::function<void(int percent)>;
    SaveAsResult save(const QString& userId, const FileEntry& entry,
                      const std::vector<RegisterRow>& rows, const Progress& progress = {},
                      const QDate& today = QDate::currentDate()) const;

    // "Saving 42%".
    static QString progressText(int percent);

private:
    const Database& db_;
};
