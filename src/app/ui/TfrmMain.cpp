#include "app/ui/TfrmMain.h"

#include "app/StartupSequence.h"
#include "platform/ui/AppIcons.h"
#include "app/ui/FooterBar.h"
#include "app/ui/RegisterCellDelegate.h"
#include "app/ui/RegisterCommandsUi.h"
#include "app/ui/SortHeaderView.h"
#include "app/ui/RegisterModel.h"
#include "data/DataStore.h"
#include "data/RegisterView.h"
#include "data/Schema.h"
#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableView>

#include <utility>

namespace {

const QString kGridLayoutSection = QStringLiteral("Main Grid");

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
    installRegisterCommands(*this);

    tray_ = new QSystemTrayIcon(AppIcons::program(), this);
    tray_->setToolTip(QStringLiteral("Ledgerine "));
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray_->show();
    // The icon itself reacts to nothing; only a message it shows can be clicked.
    connect(tray_, &QSystemTrayIcon::messageClicked, this, [this] {
        if (const auto onClicked = std::exchange(trayMessageClicked_, nullptr)) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
            // A window already open in front (the due window itself, opened
            // by a scan meanwhile) is left to finish first.
            if (!QApplication::activeModalWidget())
                runCommand(onClicked);
        }
    });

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
    // Closing the window in the base destructor lays the grid out once more;
    // the sort marks must not ask this window, which is gone by then.
    if (grid_)
        if (auto* header = qobject_cast<SortHeaderView*>(grid_->horizontalHeader()))
            header->setIndicator({});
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
    if (!runOpeningSequence())
        return false;
    if (!commandLine.importFile.isEmpty() && startHooks_.importAtStart) {
        const QString file = QFileInfo(commandLine.importFile).absoluteFilePath();
        runCommand([this, file] { startHooks_.importAtStart(file); });
    }
    if (startHooks_.afterStart)
        runCommand(startHooks_.afterStart);
    return true;
}

void TfrmMain::runRepairAtStart() {
    // The start goes on as usual after it, whatever its outcome.
    if (startHooks_.repairAtStart)
        startHooks_.repairAtStart();
}

void TfrmMain::readSettings() {
    settings_.read(ui_.settings, Appearance::placementOf(*this));
    applyGridFont();
    applyColors();
    footer_->setBold(settings_.footerBold);
    action(QStringLiteral("miFooterBold"))->setChecked(settings_.footerBold);
    applyTitleFont();
    for (int i = 0; i < 3; ++i)
        if (const auto width = settings_.footerWidths[static_cast<size_t>(i)])
            footer_->setChosenWidth(i, *width);
    ThreadedTimer1.setInterval(settings_.timer);
    Appearance::restorePlacement(*this, settings_.placement);
    fitWidthOnShow_ = !ui_.settings.valueExists(QStringLiteral("Main"), QStringLiteral("Left")) ||
                      !ui_.settings.valueExists(QStringLiteral("Main"), QStringLiteral("Right"));
    const bool storedLayout =
        ui_.settings.valueExists(kGridLayoutSection, QStringLiteral("Column1"));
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

void TfrmMain::fitWidthToColumns() {
    // Every column in sight, as far as the screen allows; the grid's columns
    // have fitted the open file's rows by the time the window first shows.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const int needed = grid_->horizontalHeader()->length() + 2 * grid_->frameWidth() +
                       grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    const int decoration = frameGeometry().width() - geometry().width();
    const int w = qMin(qMax(width(), needed), area.width() - decoration);
    if (w <= width())
        return;
    resize(w, height());
    move(area.center() - rect().center());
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
    started_ = true;
    ThreadedTimer1.start();
    return true;
}

void TfrmMain::connectDatabase() {
    db_ = DataStore::open(dataDir_, DataStore::tablePassword(ui_.settings));
    view_ = std::make_unique<RegisterView>(*db_, ui_.regional);
    // The grid reads the rows it shows; a command that needs them all reads them then.
    view_->setRowsOnDemand(true);
    view_->query().setFilter({});
    // The saved order from the first reading on: applying it once the file is
    // open would read the whole register a second time.
    if (const QString orderBy = RegisterQuery::orderByFromSetting(settings_.sort); !orderBy.isEmpty())
        view_->query().setOrderByLine(orderBy);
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
}

bool TfrmMain::restartOpeningSequence() {
    // A login cancelled here ends the program without writing anything.
    started_ = false;
    return runOpeningSequence();
}

bool TfrmMain::runLogin() {
    if (!startHooks_.login)
        return false;
    const std::optional<QString> id = startHooks_.login();
    if (!id)
        return false;
    userId_ = *id;
    return true;
}

bool TfrmMain::runFileChoice() {
    if (startHooks_.chooseStartFile)
        fileId_ = startHooks_.chooseStartFile();
    return true;
}

// ---- state other windows use ----

Database& TfrmMain::database() {
    return *db_;
}

RegisterView& TfrmMain::registerView() {
    return *view_;
}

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

void TfrmMain::setUntitledTitle() {
    setWindowTitle(QStringLiteral("Ledgerine - Untitled"));
}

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
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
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

void TfrmMain::refreshRegister(const QString& selectRegisterId) {
    try {
        view_->RefreshRegister();
        selectRegisterRow(selectRegisterId);
    } catch (const EngineError& e) {
        ui_.prompts.error(e.message());
    }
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

QAction* TfrmMain::addCommand(const QString& menuName, const QString& objectName,
                              const QString& caption, const QKeySequence& key, const QString& hint,
                              const std::function<void()>& handler) {
    auto* menu = findChild<QMenu*>(menuName);
    if (!menu)
        return nullptr;
    auto* a = new QAction(caption, this);
    a->setObjectName(objectName);
    if (!key.isEmpty())
        a->setShortcut(key);
    Hint::set(a, hint);
    menu->addAction(a);
    bindCommand({objectName}, handler);
    return a;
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

bool TfrmMain::isAway() const {
    return !isVisible() || isMinimized();
}

bool TfrmMain::notifyFromTray(const QString& title, const QString& message,
                              const std::function<void()>& onClicked) {
    if (!tray_->isVisible() || !QSystemTrayIcon::supportsMessages())
        return false;
    trayMessageClicked_ = onClicked;
    tray_->showMessage(title, message, AppIcons::program());
    return true;
}

// ---- events ----

bool TfrmMain::event(QEvent* e) {
    if (e->type() == QEvent::Show && std::exchange(fitWidthOnShow_, false))
        fitWidthToColumns();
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
        if (startHooks_.beforeExit)
            runCommand(startHooks_.beforeExit);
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
        settings_.footerWidths[static_cast<size_t>(i)] = footer_->chosenWidth(i);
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
