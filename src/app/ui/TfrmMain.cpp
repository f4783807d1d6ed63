#include "app/ui/TfrmMain.h"

#include "app/Calculator.h"
#include "app/StartupSequence.h"
#include "app/UpdateCheck.h"
#include "app/ui/AppIcons.h"
#include "app/ui/FooterBar.h"
#include "app/ui/RegisterCellDelegate.h"
#include "app/ui/RegisterCommandsUi.h"
#include "app/ui/RegisterModel.h"
#include "app/ui/TfrmAbout.h"
#include "app/ui/TfrmHelp.h"
#include "data/DataStore.h"
#include "data/RegisterView.h"
#include "data/Schema.h"
#include "engine/EngineError.h"
#include "maintenance/ui/MaintenanceMainCommands.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "recurring/ui/RecurringCommands.h"
#include "transactions/ui/TransactionMainCommands.h"
#include "transfer/ui/TransferMainCommands.h"
#include "users/ui/UserCommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <tuple>

namespace {

const QString kGridLayoutSection = QStringLiteral("Main Grid");

struct ToolButton {
    const char* name;
    const char* icon;
    const char* hint;
};

// Left to right.
constexpr ToolButton kToolButtons[] = {
    {"btnNew", "new", "New Checkbook Register File|New Checkbook Register File"},
    {"btnOpen", "open", "Open Checkbook Register File|Open Checkbook Register File"},
    {"btnPrint", "print", "Print Reports or Checks|Print Reports or Checks"},
    {"btnAdd", "add", "Add New Transaction|Add New Transaction"},
    {"btnEdit", "edit", "Edit Selected Transaction|Edit Selected Transaction"},
    {"btnDelete", "delete", "Delete Selected Transaction|Delete Selected Transaction"},
    {"btnUser", "user", "Edit User Login|Edit User Login"},
    {"btnCopy", "copy", "Copy Selected Transaction|Copy Selected Transaction"},
    {"btnFind", "find", "Find Value in Register|Find Value in Register"},
    {"btnWizard", "wizard", "Import Wizard|Import Wizard"},
    {"btnSort", "sort", "Sort Transactions|Sort Transactions"},
    {"btnFilter", "filter", "Filter Transactions|Filter Transactions"},
    {"btnReoccur", "reoccur", "Manage Reoccurring Transactions|Manage Reoccurring Transactions"},
    {"btnCalculator", "calculator", "Open Calculator|Open Calculator"},
    {"btnHelp", "help", "Help File Contents|Help File Contents"},
};

QString withSeparator(const QString& dir) {
    QString d = QDir::fromNativeSeparators(dir);
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

} // namespace

TfrmMain::TfrmMain(UiContext& ui, AppPaths paths, QString dataDirectory, QWidget* parent)
    : QMainWindow(parent), ui_(ui), paths_(std::move(paths)),
      dataDir_(withSeparator(dataDirectory)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ledgerine"));
    setWindowIcon(AppIcons::program());

    buildCentre();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    bindWindowCommands();
    TransactionMainCommands::bind(*this);
    UserCommands::bind(*this);
    installRecurringCommands(*this);
    installRegisterCommands(*this);
    TransferMainCommands::bind(*this);
    MaintenanceMainCommands::bind(*this);

    tray_ = new QSystemTrayIcon(AppIcons::program(), this);
    tray_->setToolTip(QStringLiteral("Ledgerine "));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray_->show();

    connect(&ThreadedTimer1, &DueTimer::tick, this, &TfrmMain::ThreadedTimer1Timer);

    // Default size, centred; the stored placement replaces it at start.
    resize(640, 480);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain() {
    // The grid lets go of the view before the view and its database go.
    if (model_)
        model_->setView(nullptr);
}

// ---- building the window ----

QAction* TfrmMain::makeAction(const char* name, const QString& caption, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setEnabled(false); // enabled when its command is bound
    return a;
}

void TfrmMain::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(makeAction("miNew", QStringLiteral("&New..."), QKeySequence(QStringLiteral("Ctrl+N"))));
    file->addAction(makeAction("miOpen", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O"))));
    file->addAction(makeAction("miSaveAs", QStringLiteral("&Save Transactions As..."),
                               QKeySequence(QStringLiteral("Ctrl+S"))));
    file->addSeparator();
    file->addAction(makeAction("miBackup", QStringLiteral("&Backup Database..."),
                               QKeySequence(QStringLiteral("Ctrl+B"))));
    file->addAction(makeAction("miRestore", QStringLiteral("&Restore Database..."),
                               QKeySequence(QStringLiteral("Ctrl+R"))));
    file->addAction(makeAction("miExport", QStringLiteral("&Export..."), QKeySequence(QStringLiteral("F8"))));
    file->addSeparator();
    file->addAction(makeAction("miRepair", QStringLiteral("Repair &Database")));
    file->addAction(makeAction("miPrint", QStringLiteral("&Print Reports or Checks..."),
                               QKeySequence(QStringLiteral("Ctrl+P"))));
    file->addSeparator();
    file->addAction(
        makeAction("miExit", QStringLiteral("E&xit Ledgerine"), QKeySequence(QStringLiteral("Ctrl+X"))));

    // The font and colour submenus appear in the Tools menu and the grid's
    // pop-up menu alike.
    auto* fontMenu = new QMenu(QStringLiteral("Font"), this);
    fontMenu->setObjectName(QStringLiteral("mnuFont"));
    fontMenu->addAction(makeAction("miGridFont", QStringLiteral("Grid Font")));
    fontMenu->addAction(makeAction("miGridTitleFont", QStringLiteral("Grid Title Font")));
    auto* colorMenu = new QMenu(QStringLiteral("Color"), this);
    colorMenu->setObjectName(QStringLiteral("mnuColor"));
    colorMenu->addAction(makeAction("miGridSelectedColor", QStringLiteral("Grid Selected Color")));
    colorMenu->addAction(makeAction("miIncomeColor", QStringLiteral("Income Color")));
    colorMenu->addAction(makeAction("miExpenseColor", QStringLiteral("Expense Color")));
    colorMenu->addAction(makeAction("miNegativeColor", QStringLiteral("Negative Color")));
    colorMenu->addAction(makeAction("miTagColor", QStringLiteral("Tag Color")));
    colorMenu->addAction(
        makeAction("miAlternatingRowColor", QStringLiteral("Alternating Row Color")));
    colorMenu->addAction(makeAction("miBackgroundColor", QStringLiteral("Background Color")));
    colorMenu->addAction(makeAction("miUnclearedColor", QStringLiteral("Uncleared Color")));

    toolsMenu_ = bar->addMenu(QStringLiteral("&Tools"));
    toolsMenu_->setObjectName(QStringLiteral("mnuTools"));
    QMenu* tools = toolsMenu_;
    tools->addAction(
        makeAction("miAdd", QStringLiteral("Add Transaction..."), QKeySequence(Qt::Key_Insert)));
    tools->addAction(makeAction("miAddUsingDate", QStringLiteral("Add Transaction Using Date..."),
                                QKeySequence(QStringLiteral("F11"))));
    tools->addAction(
        makeAction("miEdit", QStringLiteral("Edit Transaction..."), QKeySequence(QStringLiteral("Ctrl+E"))));
    tools->addAction(
        makeAction("miDelete", QStringLiteral("Delete Transaction"), QKeySequence(Qt::Key_Delete)));
    tools->addSeparator();
    tools->addAction(makeAction("miCleared", QStringLiteral("Cleared"), QKeySequence(QStringLiteral("F2"))));
    tools->addAction(
        makeAction("miCopy", QStringLiteral("Copy Transaction"), QKeySequence(QStringLiteral("F9"))));
    tools->addAction(makeAction("miTag", QStringLiteral("Tag"), QKeySequence(QStringLiteral("F3"))));
    tools->addAction(makeAction("miTagAll", QStringLiteral("Tag All")));
    tools->addAction(makeAction("miUntagAll", QStringLiteral("Untag All")));
    tools->addSeparator();
    tools->addAction(makeAction("miFind", QStringLiteral("Find..."), QKeySequence(QStringLiteral("Ctrl+F"))));
    tools->addAction(makeAction("miSort", QStringLiteral("Sort..."), QKeySequence(QStringLiteral("F5"))));
    tools->addSeparator();
    tools->addAction(
        makeAction("miUserSettings", QStringLiteral("User Settings..."), QKeySequence(QStringLiteral("F6"))));
    tools->addAction(
        makeAction("miImportWizard", QStringLiteral("Import Wizard..."), QKeySequence(QStringLiteral("F7"))));
    tools->addAction(makeAction("miReoccur", QStringLiteral("Reoccurring Transactions..."),
                                QKeySequence(QStringLiteral("F10"))));
    tools->addAction(
        makeAction("miCalculator", QStringLiteral("Calculator"), QKeySequence(QStringLiteral("Ctrl+C"))));
    tools->addSeparator();
    tools->addMenu(fontMenu);
    tools->addMenu(colorMenu);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(makeAction("miContents", QStringLiteral("&Contents"), QKeySequence(QStringLiteral("F1"))));
    help->addAction(makeAction("miSearchHelp", QStringLiteral("&Search Help")));
    help->addSeparator();
    help->addAction(makeAction("miCheckForUpdate", QStringLiteral("Check for Update...")));
    help->addSeparator();
    help->addAction(makeAction("miAbout", QStringLiteral("&About Ledgerine..."),
                               QKeySequence(QStringLiteral("Ctrl+A"))));

    // The grid's pop-up menu. Where an item shares its key with a Tools item,
    // the key is shown but only the Tools item takes it, so that no key is
    // ambiguous.
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(QStringLiteral("GridMenu"));
    auto popupItem = [this](const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = makeAction(name, caption, key);
        a->setShortcutContext(Qt::WidgetShortcut);
        gridMenu_->addAction(a);
        return a;
    };
    popupItem("gmAdd", QStringLiteral("Add"), QKeySequence(Qt::Key_Insert));
    popupItem("gmEdit", QStringLiteral("Edit"), QKeySequence(QStringLiteral("Ctrl+E")));
    popupItem("gmDelete", QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete));
    popupItem("gmClear", QStringLiteral("Clear"), QKeySequence(QStringLiteral("F2")));
    popupItem("gmTag", QStringLiteral("Tag"), QKeySequence(QStringLiteral("F3")));
    gridMenu_->addSeparator();
    gridMenu_->addAction(makeAction("gmDue", QStringLiteral("Due Transactions")));
    gridMenu_->addAction(makeAction("gmPayTypes", QStringLiteral("Pay Types")));
    gridMenu_->addAction(makeAction("gmPayees", QStringLiteral("Payees")));
    gridMenu_->addAction(makeAction("gmMemos", QStringLiteral("Memos")));
    gridMenu_->addMenu(fontMenu);
    gridMenu_->addMenu(colorMenu);
    gridMenu_->addSeparator();
    // Their keys work from the grid while the items are enabled.
    for (auto [name, caption, key] :
         {std::tuple{"gmMoveUp", "Move Transaction Up", "Ctrl+U"},
          std::tuple{"gmMoveDown", "Move Transaction Down", "Ctrl+D"}}) {
        QAction* a = makeAction(name, QString::fromLatin1(caption),
                                QKeySequence(QString::fromLatin1(key)));
        gridMenu_->addAction(a);
        grid_->addAction(a);
    }

    footerMenu_ = new QMenu(this);
    footerMenu_->setObjectName(QStringLiteral("FooterMenu"));
    QAction* bold = makeAction("miFooterBold", QStringLiteral("Bold"));
    bold->setCheckable(true);
    footerMenu_->addAction(bold);
    footer_->setMenu(footerMenu_);
}

void TfrmMain::bindWindowCommands() {
    bindCommand({QStringLiteral("miExit")}, [this] { miExitClick(); });
    bindCommand({QStringLiteral("miContents"), QStringLiteral("btnHelp")},
                [this] { miContentsClick(); });
    bindCommand({QStringLiteral("miSearchHelp")}, [this] { miSearchHelpClick(); });
    bindCommand({QStringLiteral("miAbout")}, [this] { miAboutClick(); });
    bindCommand({QStringLiteral("miCheckForUpdate")}, [this] { miCheckForUpdateClick(); });
    bindCommand({QStringLiteral("miCalculator"), QStringLiteral("btnCalculator")},
                [this] { btnCalculatorClick(); });
    bindCommand({QStringLiteral("miGridFont")}, [this] { miGridFontClick(); });
    bindCommand({QStringLiteral("miGridTitleFont")}, [this] { miGridTitleFontClick(); });
    const std::pair<const char*, GridColor> colors[] = {
        {"miGridSelectedColor", GridColor::Highlight}, {"miIncomeColor", GridColor::Income},
        {"miExpenseColor", GridColor::Expense},        {"miNegativeColor", GridColor::Negative},
        {"miTagColor", GridColor::Tag},                {"miAlternatingRowColor", GridColor::Alternate},
        {"miBackgroundColor", GridColor::Background},  {"miUnclearedColor", GridColor::Uncleared},
    };
    for (const auto& [name, which] : colors) {
        const GridColor w = which;
        bindCommand({QString::fromLatin1(name)}, [this, w] { colorClick(w); });
    }
    bindCommand({QStringLiteral("miFooterBold")}, [this] { miFooterBoldClick(); });
}

void TfrmMain::buildToolBar() {
    auto* bar = new QToolBar(QStringLiteral("Toolbar"), this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);
    for (const ToolButton& b : kToolButtons) {
        auto* a = new QAction(AppIcons::toolbar(QString::fromLatin1(b.icon)), QString(), this);
        a->setObjectName(QString::fromLatin1(b.name));
        Hint::set(a, QString::fromLatin1(b.hint));
        a->setEnabled(false);
        bar->addAction(a);
        QWidget* button = bar->widgetForAction(a);
        button->setObjectName(u"tb_" + a->objectName());
        button->setFixedSize(27, 27);
    }
}

void TfrmMain::buildCentre() {
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    model_ = new RegisterModel(ui_.regional, this);
    grid_ = new QTableView(centre);
    grid_->setObjectName(QStringLiteral("gridRegister"));
    grid_->setModel(model_);
    delegate_ = new RegisterCellDelegate(*model_, settings_.colors, grid_);
    grid_->setItemDelegate(delegate_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { gridMenu_->popup(grid_->viewport()->mapToGlobal(pos)); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
        if (QAction* edit = action(QStringLiteral("miEdit")))
            edit->trigger(); // does nothing while the command is not bound
    });
    for (int i = 0; i < RegisterModel::ColumnCount; ++i)
        grid_->setColumnWidth(i, Appearance::charsToPixels(grid_->font(),
                                                           RegisterModel::defaultColumns()[i].width));

    footer_ = new FooterBar(centre);
    footer_->setObjectName(QStringLiteral("Footer"));
    Hint::set(footer_, QStringLiteral("Beginning, Actual, Bank Totals"));
    for (int i = 0; i < 3; ++i)
        footer_->resizeSection(i, 120);

    layout->addWidget(grid_, 1);
    layout->addWidget(footer_);
    setCentralWidget(centre);
}

void TfrmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatBar"));
    const int widths[3] = {300, 150, 25};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatBarPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        bar->addWidget(panel);
        panels_[i] = panel;
    }
    setFilterIndicator(false);
}

// ---- start-up ----

bool TfrmMain::startUp(const CommandLine& commandLine) {
    ThreadedTimer1.stop();
    if (!commandLine.dataDirectory.isEmpty())
        dataDir_ = withSeparator(QFileInfo(commandLine.dataDirectory).absoluteFilePath());
    if (commandLine.repair)
        runRepairAtStart();
    // Hints reach status panel 0 through event().
    readSettings();
    return runOpeningSequence();
}

void TfrmMain::runRepairAtStart() {
    // The start goes on as usual after it, whatever its outcome.
    MaintenanceMainCommands::repairAtStart(*this);
}

void TfrmMain::readSettings() {
    settings_.read(ui_.settings, Appearance::placementOf(*this));
    applyGridFont();
    applyColors();
    footer_->setBold(settings_.footerBold);
    action(QStringLiteral("miFooterBold"))->setChecked(settings_.footerBold);
    applyTitleFont();
    for (int i = 0; i < 3; ++i)
        footer_->resizeSection(i, settings_.footerWidths[static_cast<size_t>(i)]);
    // Until widths are stored, sections grow to show their whole text.
    footer_->setGrowToFit(!ui_.settings.valueExists(QStringLiteral("Footer"),
                                                    QStringLiteral("Section1")));
    ThreadedTimer1.setInterval(settings_.timer);
    Appearance::restorePlacement(*this, settings_.placement);
    const bool storedLayout = ui_.settings.valueExists(kGridLayoutSection, QStringLiteral("Column1"));
    Appearance::restoreGridLayout(*grid_, ui_.settings, kGridLayoutSection,
                                  RegisterModel::defaultColumns());
    if (!storedLayout)
        fitDefaultColumns();
}

void TfrmMain::fitDefaultColumns() {
    // The default widths leave dates and amounts cut in most fonts; until the
    // user has a layout of his own those columns fit their usual texts.
    const QFontMetrics fm(grid_->font());
    const QString date = RegionalText::formatDate(QDate(2024, 12, 28), ui_.regional);
    const QString amount = RegionalText::formatCurrency(Money::fromUnits(8888), ui_.regional);
    const QString balance = RegionalText::formatCurrency(Money::fromUnits(-88888), ui_.regional);
    const std::pair<int, QString> samples[] = {{RegisterModel::ColDate, date},
                                               {RegisterModel::ColCleared, date},
                                               {RegisterModel::ColAmount, amount},
                                               {RegisterModel::ColBalance, balance}};
    for (const auto& [column, text] : samples)
        grid_->setColumnWidth(column,
                              qMax(grid_->columnWidth(column), fm.horizontalAdvance(text) + 12));
    // The pay type column gives back what the names of the usual pay types
    // do not need, so that the register fits the window's default width.
    int payTypes = 0;
    for (const QString& name : Schema::defaultPayTypes())
        payTypes = qMax(payTypes, fm.horizontalAdvance(name) + 16);
    grid_->setColumnWidth(RegisterModel::ColPayType,
                          qMin(grid_->columnWidth(RegisterModel::ColPayType), payTypes));
}

void TfrmMain::applyGridFont() {
    grid_->setFont(Appearance::toQFont(settings_.gridFont));
    grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid_->font()).height() + 6);
}

void TfrmMain::applyTitleFont() {
    grid_->horizontalHeader()->setFont(Appearance::toQFont(settings_.titleFont));
    model_->setTitleColor(Appearance::toQColor(settings_.titleFont.color));
    grid_->horizontalHeader()->viewport()->update();
}

void TfrmMain::applyColors() {
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, Appearance::toQColor(settings_.colors.color));
    p.setColor(QPalette::AlternateBase, Appearance::toQColor(settings_.colors.alternate));
    grid_->setPalette(p);
    grid_->viewport()->update();
}

bool TfrmMain::runOpeningSequence() {
    ThreadedTimer1.stop();
    setFilterIndicator(false);
    closeDatabase();
    connectDatabase();

    if (!runLogin())
        return false;
    setUserPanel(StartupSequence::userName(*db_, userId_));
    if (!runFileChoice())
        return false;
    setCurrentFile(fileId_);
    view_->ApplySortOrder(settings_.sort);
    started_ = true;
    ThreadedTimer1.start();
    return true;
}

void TfrmMain::connectDatabase() {
    db_ = DataStore::open(dataDir_, DataStore::tablePassword(ui_.settings));
    view_ = std::make_unique<RegisterView>(*db_, ui_.regional);
    view_->query().setFilter({});
    connect(view_.get(), &RegisterView::footerChanged, this, &TfrmMain::updateFooter);
    model_->setView(view_.get());
    // After every opening of the view its last row is current. Connected after
    // the grid's model, so that it runs once every view of the model has
    // taken the reset (a reset clears the selection).
    connect(view_.get(), &RegisterView::opened, this, &TfrmMain::selectLastRow);
}

void TfrmMain::closeDatabase() {
    model_->setView(nullptr);
    view_.reset();
    db_.reset();
}

void TfrmMain::reopenDatabase() {
    closeDatabase();
    connectDatabase();
    setFilterIndicator(false);
    setUserPanel(StartupSequence::userName(*db_, userId_));
    setCurrentFile(fileId_);
    view_->ApplySortOrder(settings_.sort);
}

bool TfrmMain::restartOpeningSequence() {
    // A login cancelled here ends the program without writing anything.
    started_ = false;
    return runOpeningSequence();
}

bool TfrmMain::runLogin() {
    const std::optional<QString> id = UserCommands::login(*this);
    if (!id)
        return false;
    userId_ = *id;
    return true;
}

bool TfrmMain::runFileChoice() {
    fileId_ = UserCommands::chooseStartFile(*this);
    return true;
}

// ---- state other windows use ----

Database& TfrmMain::database() { return *db_; }

RegisterView& TfrmMain::registerView() { return *view_; }

void TfrmMain::setCurrentUser(const QString& userId) {
    userId_ = userId;
    if (db_)
        setUserPanel(StartupSequence::userName(*db_, userId_));
}

void TfrmMain::setCurrentFile(const QString& fileId) {
    fileId_ = fileId;
    setWindowTitle(u"Ledgerine - " + StartupSequence::fileName(*db_, fileId_));
    view_->setFileId(fileId_);
    view_->RefreshRegister();
}

void TfrmMain::setUntitledTitle() { setWindowTitle(QStringLiteral("Ledgerine - Untitled")); }

void TfrmMain::setUserPanel(const QString& userName) {
    const QString text = u"User: " + userName;
    panels_[1]->setText(text);
    panels_[1]->setToolTip(text);
}

void TfrmMain::setFilterIndicator(bool on) {
    panels_[2]->setPixmap(AppIcons::filterIndicator(on));
    panels_[2]->setToolTip(on ? QStringLiteral("Filter is ON") : QStringLiteral("Filter is OFF"));
    panels_[2]->setProperty("filterOn", on);
}

void TfrmMain::updateFooter() {
    for (int i = 0; i < 3; ++i)
        footer_->setSectionText(i, view_->footerText(i));
    footer_->fitSections();
}

void TfrmMain::selectLastRow() {
    const int rows = model_->rowCount();
    if (rows > 0)
        selectRowAt(rows - 1);
}

void TfrmMain::selectRowAt(int row) {
    // Through the selection model: QTableView::selectRow() finds its column
    // from the title strip's geometry, which may not be laid out yet.
    const QHeaderView* titles = grid_->horizontalHeader();
    int column = titles->count() > 0 ? titles->logicalIndex(0) : 0;
    if (column < 0)
        column = 0;
    const QModelIndex index = model_->index(row, column);
    grid_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
}

bool TfrmMain::selectRegisterRow(const QString& registerId) {
    if (!view_)
        return false;
    const int row = view_->indexOf(registerId);
    if (row < 0)
        return false;
    selectRowAt(row);
    return true;
}

QString TfrmMain::selectedRegisterId() const {
    const QModelIndex current = grid_->currentIndex();
    const RegisterRow* r = current.isValid() ? model_->rowAt(current.row()) : nullptr;
    return r ? r->registerId : QString();
}

QAction* TfrmMain::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

QWidget* TfrmMain::toolButton(const QString& objectName) const {
    return findChild<QWidget*>(u"tb_" + objectName);
}

void TfrmMain::bindCommand(const QStringList& objectNames, const std::function<void()>& handler) {
    for (const QString& name : objectNames) {
        QAction* a = action(name);
        if (!a)
            continue;
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, handler] { runCommand(handler); });
    }
}

void TfrmMain::runCommand(const std::function<void()>& command) {
    // An error that a command did not show itself ends the command, not the
    // program: nothing may leave through the event loop.
    try {
        command();
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    } catch (const std::exception& e) {
        ui_.prompts.error(QString::fromLocal8Bit(e.what()));
    }
}

// ---- events ----

bool TfrmMain::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        panels_[0]->setText(tip.isEmpty() ? QString() : u"  " + tip);
        return true;
    }
    return QMainWindow::event(e);
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    if (started_) {
        started_ = false;
        ThreadedTimer1.stop();
        saveOnExit();
    }
    if (help_)
        help_->close();
    tray_->hide();
    e->accept();
}

void TfrmMain::saveOnExit() {
    settings_.placement = Appearance::placementOf(*this);
    settings_.footerBold = action(QStringLiteral("miFooterBold"))->isChecked();
    settings_.timer = ThreadedTimer1.interval();
    for (int i = 0; i < 3; ++i)
        settings_.footerWidths[static_cast<size_t>(i)] = footer_->sectionSize(i);
    try {
        settings_.write(ui_.settings);
        Appearance::saveGridLayout(*grid_, ui_.settings, kGridLayoutSection,
                                   RegisterModel::defaultColumns());
    } catch (const IniError& err) {
        ui_.prompts.error(err.message());
    }
    if (db_ && !userId_.isEmpty() && !fileId_.isEmpty()) {
        try {
            StartupSequence::rememberFile(*db_, userId_, fileId_);
        } catch (const EngineError& err) {
            ui_.prompts.error(err.message());
        }
    }
}

void TfrmMain::ThreadedTimer1Timer() {
    // The due scan runs here.
}

// ---- window commands ----

void TfrmMain::miExitClick() { close(); }

void TfrmMain::miContentsClick() {
    if (!help_)
        help_ = new TfrmHelp(paths_.helpDir, this);
    if (!help_->hasPages()) {
        ui_.prompts.error(QStringLiteral("The help pages cannot be found in %1.")
                              .arg(QDir::toNativeSeparators(paths_.helpDir)));
        return;
    }
    help_->showContents();
}

void TfrmMain::miSearchHelpClick() {
    if (!help_)
        help_ = new TfrmHelp(paths_.helpDir, this);
    if (!help_->hasPages()) {
        ui_.prompts.error(QStringLiteral("The help pages cannot be found in %1.")
                              .arg(QDir::toNativeSeparators(paths_.helpDir)));
        return;
    }
    help_->showSearch(QString());
}

void TfrmMain::miAboutClick() {
    TimerPause pause(ThreadedTimer1);
    TfrmAbout about(dataDir_, this);
    ui_.modal.run(about);
}

void TfrmMain::btnCalculatorClick() {
    TimerPause pause(ThreadedTimer1);
    if (!Calculator::launch(Calculator::command(ui_.settings)))
        ui_.prompts.message(Calculator::failureMessage(), Prompts::Icon::Error);
}

void TfrmMain::miCheckForUpdateClick() {
    TimerPause pause(ThreadedTimer1);
    const QString caption = UpdateCheck::caption();
    const QString address = UpdateCheck::address(ui_.settings);
    if (address.isEmpty()) {
        ui_.prompts.message(UpdateCheck::noAddressMessage(), Prompts::Icon::Information, caption);
        return;
    }
    if (!UpdateCheck::isUsableAddress(address)) {
        ui_.prompts.message(
            UpdateCheck::unreachableMessage(address,
                                            QStringLiteral("Only http and https addresses can "
                                                           "be asked.")),
            Prompts::Icon::Warning, caption);
        return;
    }
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(15000);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString(u"Ledgerine/" + UpdateCheck::currentVersion()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QNetworkReply* reply = network.get(request);
    QEventLoop wait;
    connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    if (!reply->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray body = reply->read(64 * 1024);
    reply->deleteLater();
    if (error != QNetworkReply::NoError) {
        ui_.prompts.message(UpdateCheck::unreachableMessage(address, errorText),
                            Prompts::Icon::Warning, caption);
        return;
    }
    const auto offered = UpdateCheck::offeredVersion(body);
    if (!offered) {
        ui_.prompts.message(UpdateCheck::unreadableMessage(address), Prompts::Icon::Warning,
                            caption);
        return;
    }
    ui_.prompts.message(UpdateCheck::resultMessage(*offered), Prompts::Icon::Information, caption);
}

void TfrmMain::miGridFontClick() {
    TimerPause pause(ThreadedTimer1);
    QFontDialog dialog(grid_->font(), this);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    settings_.gridFont = Appearance::toFontSpec(dialog.currentFont(), settings_.gridFont.color);
    applyGridFont();
}

void TfrmMain::miGridTitleFontClick() {
    TimerPause pause(ThreadedTimer1);
    QFontDialog dialog(grid_->horizontalHeader()->font(), this);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    settings_.titleFont =
        Appearance::toFontSpec(dialog.currentFont(), settings_.titleFont.color);
    applyTitleFont();
}

quint32& TfrmMain::colorRef(GridColor which) {
    GridColors& c = settings_.colors;
    switch (which) {
    case GridColor::Highlight: return c.highlight;
    case GridColor::Income: return c.income;
    case GridColor::Expense: return c.expense;
    case GridColor::Negative: return c.negative;
    case GridColor::Tag: return c.tag;
    case GridColor::Alternate: return c.alternate;
    case GridColor::Background: return c.color;
    case GridColor::Uncleared: break;
    }
    return c.uncleared;
}

void TfrmMain::colorClick(GridColor which) {
    TimerPause pause(ThreadedTimer1);
    quint32& value = colorRef(which);
    const QColor preset = Appearance::toQColor(value);
    QColorDialog dialog(preset, this);
    dialog.setWindowTitle(QStringLiteral("Color"));
    if (ui_.modal.run(dialog) != QDialog::Accepted)
        return;
    const QColor chosen = dialog.currentColor();
    // An unchanged system colour keeps its name.
    if (chosen.rgb() != preset.rgb())
        value = Appearance::fromQColor(chosen);
    applyColors();
}

void TfrmMain::miFooterBoldClick() {
    // The item's check mark has already toggled.
    footer_->setBold(action(QStringLiteral("miFooterBold"))->isChecked());
}
