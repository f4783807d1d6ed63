#pragma once

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/DueTimer.h"
#include "app/MainSettings.h"
#include "app/ui/TfrmHelp.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class Database;
class FooterBar;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTableView;
class RegisterCellDelegate;
class RegisterModel;
class RegisterView;
struct UiContext;

// The main window: the register of one file of the logged-in user, with the
// menu bar, toolbar, register grid, footer totals and status bar.
//
// Commands of other windows plug in by object name: every menu item and
// toolbar button is a QAction named as in the menus ("miAdd", "btnAdd",
// "gmAdd" for the grid's pop-up menu, ...), present and disabled until
// bindCommand() enables it.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain(UiContext& ui, AppPaths paths, QString dataDirectory, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The start: command line, settings, database, login, file choice, sort,
    // timer. False when the program is to end without running (the login did
    // not go on); throws EngineError or IniError when the start failed.
    bool startUp(const CommandLine& commandLine);

    // Hand-over points of the opening sequence. runLogin makes the current
    // user; runFileChoice makes the current file.
    bool runLogin();
    bool runFileChoice();

    UiContext& ui() { return ui_; }
    const AppPaths& paths() const { return paths_; }
    const QString& dataDirectory() const { return dataDir_; }
    // Valid once the opening sequence has connected the database.
    Database& database();
    // For commands that replace the database file. closeDatabase() lets go of
    // the register view and the connection; reopenDatabase() connects again
    // and shows the current user's current file; restartOpeningSequence() runs
    // the opening sequence again (login, file choice) and is false when the
    // user ended the program there.
    void closeDatabase();
    void reopenDatabase();
    bool restartOpeningSequence();
    RegisterView& registerView();
    DueTimer& timer() { return ThreadedTimer1; }
    // The appearance, sort and Repeat values held from start to exit.
    MainSettings& mainSettings() { return settings_; }

    const QString& currentUserId() const { return userId_; }
    void setCurrentUser(const QString& userId);
    const QString& currentFileId() const { return fileId_; }
    // Makes the file current: title, register view and totals.
    void setCurrentFile(const QString& fileId);
    void setUntitledTitle();
    // Status panel 1: "User: " and the name, also as its tooltip.
    void setUserPanel(const QString& userName);
    // Status panel 2: the filter indicator.
    void setFilterIndicator(bool on);

    // Selects the register row with this identifier; false when not shown.
    bool selectRegisterRow(const QString& registerId);
    QString selectedRegisterId() const;

    QAction* action(const QString& objectName) const;
    // Enables the named actions and runs handler when any of them is triggered.
    // An error the handler lets out is shown with its message.
    void bindCommand(const QStringList& objectNames, const std::function<void()>& handler);
    void runCommand(const std::function<void()>& command);

    QTableView* gridRegister() const { return grid_; }
    RegisterModel* registerModel() const { return model_; }
    FooterBar* footer() const { return footer_; }
    QMenu* gridMenu() const { return gridMenu_; }
    QMenu* toolsMenu() const { return toolsMenu_; }
    QLabel* statusPanel(int panel) const { return panels_[panel]; }
    QWidget* toolButton(const QString& objectName) const;
    TfrmHelp* helpWindow() const { return help_; }

    // Window commands.
    void miExitClick();
    void miContentsClick();
    void miSearchHelpClick();
    void miAboutClick();
    void btnCalculatorClick();
    void miCheckForUpdateClick();
    void miGridFontClick();
    void miGridTitleFontClick();
    enum class GridColor { Highlight, Income, Expense, Negative, Tag, Alternate, Background,
                           Uncleared };
    void colorClick(GridColor which);
    void miFooterBoldClick();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildCentre();
    void buildStatusBar();
    void bindWindowCommands();
    QAction* makeAction(const char* name, const QString& caption,
                        const QKeySequence& key = QKeySequence());

    void runRepairAtStart();
    bool runOpeningSequence();
    void connectDatabase();
    void readSettings();
    void fitDefaultColumns();
    void applyGridFont();
    void applyTitleFont();
    void applyColors();
    void saveOnExit();
    void ThreadedTimer1Timer();
    void updateFooter();
    void selectLastRow();
    void selectRowAt(int row);
    quint32& colorRef(GridColor which);

    UiContext& ui_;
    AppPaths paths_;
    QString dataDir_;
    MainSettings settings_;
    DueTimer ThreadedTimer1;

    std::unique_ptr<Database> db_;
    std::unique_ptr<RegisterView> view_;
    QString userId_;
    QString fileId_;
    bool started_ = false;

    QTableView* grid_ = nullptr;
    RegisterModel* model_ = nullptr;
    RegisterCellDelegate* delegate_ = nullptr;
    FooterBar* footer_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QMenu* footerMenu_ = nullptr;
    QLabel* panels_[3] = {};
    QSystemTrayIcon* tray_ = nullptr;
    QPointer<TfrmHelp> help_;
};
