#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class DueTimer;
class QAction;
class QWidget;
class RegisterView;
struct AppPaths;
struct MainSettings;
struct UiContext;

// What the main window offers to the commands of the subsystems: its actions,
// the open database and register view, the due timer, the prompts and the
// current user and file. Subsystems install their commands through this and
// never see the main window's class.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // The main window itself, as the parent of the windows a command opens.
    virtual QWidget* window() = 0;
    virtual UiContext& ui() = 0;
    virtual const AppPaths& paths() const = 0;
    virtual const QString& dataDirectory() const = 0;
    // Valid once the opening sequence has connected the database.
    virtual Database& database() = 0;
    // For commands that replace the database file. closeDatabase() lets go of
    // the register view and the connection; reopenDatabase() connects again
    // and shows the current user's current file; restartOpeningSequence() runs
    // the opening sequence again (connection, upgrades, login, file choice)
    // and is false when the user ended the program there.
    virtual void closeDatabase() = 0;
    virtual void reopenDatabase() = 0;
    virtual bool restartOpeningSequence() = 0;
    virtual RegisterView& registerView() = 0;
    virtual DueTimer& timer() = 0;
    // The appearance, sort and Repeat values held from start to exit.
    virtual MainSettings& mainSettings() = 0;

    virtual const QString& currentUserId() const = 0;
    virtual void setCurrentUser(const QString& userId) = 0;
    virtual const QString& currentFileId() const = 0;
    // Makes the file current: title, register view and totals.
    virtual void setCurrentFile(const QString& fileId) = 0;
    virtual void setUntitledTitle() = 0;

    // Selects the register row with this identifier; false when not shown.
    virtual bool selectRegisterRow(const QString& registerId) = 0;
    virtual QString selectedRegisterId() const = 0;
    // Reads the register again (after a window that may have changed rows) and
    // selects this row; an engine error is shown with its message.
    virtual void refreshRegister(const QString& selectRegisterId) = 0;

    // The menu item or toolbar button of this object name ("miAdd", "btnAdd",
    // "gmAdd" for the grid's pop-up menu), or null.
    virtual QAction* action(const QString& objectName) const = 0;
    // Enables the named actions and runs handler when any of them is triggered.
    // An error the handler lets out is shown with its message.
    virtual void bindCommand(const QStringList& objectNames,
                             const std::function<void()>& handler) = 0;
    // Adds a new command at the end of the menu of this object name ("mnuFile",
    // "mnuTools", "mnuHelp", "GridMenu"), bound to handler as bindCommand does;
    // hint is "short|long". Null when there is no such menu.
    virtual QAction* addCommand(const QString& menuName, const QString& objectName,
                                const QString& caption, const QKeySequence& key,
                                const QString& hint, const std::function<void()>& handler) = 0;
    // Runs command, showing an error it lets out with its message.
    virtual void runCommand(const std::function<void()>& command) = 0;
    // Brings the help window forward at its contents, when it is open.
    virtual void showHelpContents() = 0;
    // Whether the main window is out of sight: minimised or hidden.
    virtual bool isAway() const = 0;
    // A message from the notification-area icon; onClicked runs when the user
    // clicks it, with the main window brought back first. False when the
    // desktop has no notification area.
    virtual bool notifyFromTray(const QString& title, const QString& message,
                                const std::function<void()>& onClicked) = 0;
};
