#pragma once

#include <QDate>
#include <QString>

class Database;

// The decisions of the opening sequence that need no window: who logs in
// without a dialog and which register file opens first.
namespace StartupSequence {

// The user who becomes the current user without the login dialog: the only
// row of "user" when it has no password. Empty when the login dialog must ask.
QString userWithoutLogin(const Database& db);

QString userName(const Database& db, const QString& userId);

struct FileChoice {
    QString firstFileId;      // the user's first file in UserIDIdx order; empty: none
    QString rememberedFileId; // user.FileID when it names one of the user's files
    bool hasFiles() const { return !firstFileId.isEmpty(); }
    // The file to preselect in the chooser.
    QString preselected() const {
        return rememberedFileId.isEmpty() ? firstFileId : rememberedFileId;
    }
};
FileChoice fileChoice(const Database& db, const QString& userId);

QString fileName(const Database& db, const QString& fileId);

// A new file of the user named "Untitled", dated the given day, with
// beginning balance 0: what a cancelled first file dialog leaves. Returns its id.
QString addUntitledFile(const Database& db, const QString& userId, const QDate& today);

// Stores the open file in user.FileID so that the next start preselects it.
void rememberFile(const Database& db, const QString& userId, const QString& fileId);

} // namespace StartupSequence
