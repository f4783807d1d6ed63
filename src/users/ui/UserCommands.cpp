/*
 * Connects the main window with the login, file and user dialogs. At the start login() comes first
 * and its user must be made current before chooseStartFile(), which reads the current user id.
 * Later the three click handlers, attached by bind(), open a dialog and pass its outcome to the
 * main window, turning an EngineError raised on the way into a prompt.
 */
#include "users/ui/UserCommands.h"

#include "app/DueTimer.h"
#include "engine/EngineError.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "users/FileStore.h"
#include "users/UserStore.h"
#include "users/ui/TfrmFile.h"
#include "users/ui/TfrmFiles.h"
#include "users/ui/TfrmLogin.h"
#include "users/ui/TfrmUser.h"

namespace UserCommands {

std::optional<QString> login(MainWindowHost& main) {
    return TfrmLogin::run(main.ui(), main.database(), main.window());
}

QString chooseStartFile(MainWindowHost& main) {
    const Database& db = main.database();
    const QString userId = main.currentUserId();
    const FileStore files(db);
    // Taken once, so the proposed entry and the stored file use the same day even if the dialog is
    // open past midnight.
    const QDate today = QDate::currentDate();
    const std::vector<FileRecord> list = files.files(userId);
    if (list.empty()) {
        main.setUntitledTitle();
        main.window()->show();
        const std::optional<FileEntry> entry =
            TfrmFile::run(main.ui(), FileEntry::untitled(today), main.window());
        // Cancel still adds a file, an untitled one, because the start has to end with a current
        // file.
        return files.addFile(userId, entry.value_or(FileEntry::untitled(today)), today);
    }
    const QString first = list.front().fileId;
    // Made current before the list opens, so the window already shows a file behind it. The list
    // gets the same id as the open file.
    main.setCurrentFile(first);
    main.window()->show();
    const std::optional<UserRecord> user = UserStore(db).user(userId);
    const std::optional<QString> chosen = TfrmFiles::run(
        main.ui(), db, userId, first, user ? user->fileId : QString(), main.window());
    // An empty result means the open file stays. With files A and B, OK on B returns B, and Cancel
    // with nothing deleted returns A.
    return chosen.value_or(first);
}

void bind(MainWindowHost& main) {
    // The bound commands keep this pointer, so the host must live as long as they can be
    // triggered.
    MainWindowHost* m = &main;
    main.bindCommand({QStringLiteral("miNew"), QStringLiteral("btnNew")}, [m] { btnNewClick(*m); });
    main.bindCommand({QStringLiteral("miOpen"), QStringLiteral("btnOpen")},
                     [m] { btnOpenClick(*m); });
    main.bindCommand({QStringLiteral("miUserSettings"), QStringLiteral("btnUser")},
                     [m] { btnUserClick(*m); });
}

void btnNewClick(MainWindowHost& main) {
    // Has to be a named variable: it lives until the function returns, covering the dialog, the
    // storing and an error prompt. A temporary would end with this line.
    const TimerPause pause(main.timer());
    const QDate today = QDate::currentDate();
    const std::optional<FileEntry> entry =
        TfrmFile::run(main.ui(), FileEntry::untitled(today), main.window());
    if (!entry)
        return;
    try {
        main.setCurrentFile(
            FileStore(main.database()).addFile(main.currentUserId(), *entry, today));
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
}

void btnOpenClick(MainWindowHost& main) {
    const QString open = main.currentFileId();
    const TimerPause pause(main.timer());
    const FileStore files(main.database());
    // Read before the list opens, because edits made there change the stored record.
    const std::optional<FileRecord> before = files.file(open);
    try {
        const std::optional<QString> chosen = TfrmFiles::run(
            main.ui(), main.database(), main.currentUserId(), open, open, main.window());
        if (chosen) {
            main.setCurrentFile(*chosen);
            return;
        }
        // The open file edited in the list shows its new name and totals.
        const std::optional<FileRecord> after = files.file(open);
        // Sets the same file again only if something shown has changed: a beginning balance going
        // from 100 to 150 does it, closing the list without edits does not. Both records must
        // exist to be compared.
        if (before && after &&
            (before->fileName != after->fileName || before->beginBal != after->beginBal))
            main.setCurrentFile(open);
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
}

void btnUserClick(MainWindowHost& main) {
    const TimerPause pause(main.timer());
    try {
        // After OK the same user is set again; Cancel skips this.
        if (TfrmUser::runUserSettings(main.ui(), main.database(), main.currentUserId(),
                                      main.window()))
            main.setCurrentUser(main.currentUserId());
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
}

} // namespace UserCommands
