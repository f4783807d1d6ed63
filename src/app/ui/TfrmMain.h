#pragma once

#include "app/AppPaths.h"
#include "app/CommandLine.h"
#include "app/DueTimer.h"
#include "app/MainSettings.h"
#include "app/ui/TfrmHelp.h"
#include "platform/ui/MainWindowHost.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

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
// Commands of the subsystems plug in through MainWindowHost, by object name:
// every menu item and toolbar button is a QAction named as in the menus
// ("miAdd", "btnAdd", "gmAdd" for the grid's pop-up menu, ...), present and
// disabled until bindCommand() enables it. The window itself knows none of the
// subsystems: the program installs them (DesktopShell).
class TfrmMain : public QMainWindow, public MainWindowHost {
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

    // The windows of the opening sequence, installed by the program: the
    // login (the user's identifier, or nothing when the program is to end)
    // and the choice of the first file.
    // repairAtStart runs for the "-r" switch, before the rest of the start.
    struct StartHooks {
        std::function<std::optional<QString>()> login;
        std::function<QString()> chooseStartFile;
        std::function<void()> repairAtStart;
        // A file from the command line, for the import wizard once the
        // register is shown.
        std::function<void(const QString&)> importAtStart;
        // Once the register is shown after the start; when the window closes,
        // before the settings are written.
        std::function<void()> afterStart;
        std::function<void()> beforeExit;
    };
    void setStartHooks(StartHooks hooks) { startHooks_ = std::move(hooks); }

    QWidget* window() override { return this; }
    UiContext& ui() override { return ui_; }
    const AppPaths& paths() const override { return paths_; }
    const QString& dataDirectory() const override { return dataDir_; }
    Database& database() override;
    void closeDatabase() override;
    void reopenDatabase() override;
    bool restartOpeningSequence() override;
    RegisterView& registerView() override;
    DueTimer& timer() override { return ThreadedTimer1; }
    MainSettings& mainSettings() override { return settings_; }

    const QString& currentUserId() const override { return userId_; }
    void setCurrentUser(const QString& userId) override;
    const QString& currentFileId() const override { return fileId_; }
    void setCurrentFile(const QString& fileId) override;
    void setUntitledTitle() override;
    // Status panel 1: "User: " and the name, also as its tooltip.
    void setUserPanel(const QString& userName);
    // Status panel 2: the filter indicator.
    void setFilterIndicator(bool on);

    bool selectRegisterRow(const QString& registerId) override;
    QString selectedRegisterId() const override;
    void refreshRegister(const QString& selectRegisterId) override;

    QAction* action(const QString& objectName) const override;
    void bindCommand(const QStringList& objectNames, const std::function<void()>& handler) override;
    QAction* addCommand(const QString& menuName, const QString& objectName, const QString& caption,
                        const QKeySequence& key, const QString& hint,
                        const std::function<void()>& handler) override;
    void runCommand(const std::function<void()>& command) override;
    void showHelpContents() override;
    bool isAway() const override;
    bool notifyFromTray(const QString& title, const QString& message,
                        const std::function<void()>& onClicked) override;
    QSystemTrayIcon* trayIcon() const { return tray_; }

    QTableView* gridRegister() const { return grid_; }
    RegisterModel* registerModel() const { return model_; }
    FooterBar* footer() const { return footer_; }
    QMenu* gridMenu() const { return gridMenu_; }
    QMenu* toolsMenu() const { return toolsMenu_; }
    // The toolbar's own pop-up menu ("ToolBarMenu"): commands that have no
    // button of their own. It opens on the toolbar only when it has items.
    QMenu* toolBarMenu() const { return toolBarMenu_; }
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
    enum class GridColor {
        Highlight,
        Income,
        Expense,
        Negative,
        Tag,
        Alternate,
        Background,
        Uncleared
    };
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

    // The help window, made on first use; null (after saying so) without pages.
    TfrmHelp* openHelp();
    void runRepairAtStart();
    bool runOpeningSequence();
    void connectDatabase();
    void readSettings();
    void fitDefaultColumns();
    void fitWidthToColumns();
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
    // No placement stored: the first showing widens the window to its columns.
    bool fitWidthOnShow_ = false;
    StartHooks startHooks_;

    QTableView* grid_ = nullptr;
    RegisterModel* model_ = nullptr;
    RegisterCellDelegate* delegate_ = nullptr;
    FooterBar* footer_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QMenu* footerMenu_ = nullptr;
    QMenu* toolBarMenu_ = nullptr;
    QLabel* panels_[3] = {};
    QSystemTrayIcon* tray_ = nullptr;
    std::function<void()> trayMessageClicked_;
    QPointer<TfrmHelp> help_;
};
