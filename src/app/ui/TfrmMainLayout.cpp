// The main window's menus, toolbar, grid, footer and status bar.
#include "app/ui/TfrmMain.h"

#include "app/Calculator.h"
#include "platform/ui/AppIcons.h"
#include "app/ui/FooterBar.h"
#include "app/ui/RegisterCellDelegate.h"
#include "app/ui/RegisterModel.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Builds the window's widgets and its named actions, then ties the window's own handlers to them.
// Actions start disabled, and their object name is the link between the menus and tables here and
// bindCommand(), so both spellings must agree. buildCentre() has to run before buildMenus(), which
// puts actions on grid_ and a menu on footer_; bindWindowCommands() comes after the menus and the
// toolbar, whose actions it names. Clicks on the grid look up their menu or action when they
// happen, so those may be made later than the grid.
struct ToolButton {
    // Becomes the action's object name, by which bindCommand() addresses it.
    const char* name;
    const char* icon;
    // Handed whole to Hint::set(), including the bar between its two parts.
    const char* hint;
};

// Menu items with a hint, shown in the status bar while the item is highlighted.
constexpr std::pair<const char*, const char*> kMenuHints[] = {
    {"miImportWizard", "Open Import Wizard|Open Import Wizard"},
    {"gmPayTypes", "Manage Pay Types"},
    {"gmPayees", "Manage Payees"},
    {"gmMemos", "Manage Memos"},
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

} // namespace

// Makes the action a child of the window, which therefore deletes it and can find it by name,
// whichever menus it is put in. An empty key leaves the action without a shortcut.
QAction* TfrmMain::makeAction(const char* name, const QString& caption, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setEnabled(false); // enabled when its command is bound
    return a;
}

// Fills the menu bar, the grid's pop-up menu and the footer's pop-up menu, in the order shown to
// the user. Every item comes from makeAction(), so none responds before its command is bound.
void TfrmMain::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(
        makeAction("miNew", QStringLiteral("&New..."), QKeySequence(QStringLiteral("Ctrl+N"))));
    file->addAction(
        makeAction("miOpen", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O"))));
    file->addAction(makeAction("miSaveAs", QStringLiteral("&Save Transactions As..."),
                               QKeySequence(QStringLiteral("Ctrl+S"))));
    file->addSeparator();
    file->addAction(makeAction("miBackup", QStringLiteral("&Backup Database..."),
                               QKeySequence(QStringLiteral("Ctrl+B"))));
    file->addAction(makeAction("miRestore", QStringLiteral("&Restore Database..."),
                               QKeySequence(QStringLiteral("Ctrl+R"))));
    file->addAction(
        makeAction("miExport", QStringLiteral("&Export..."), QKeySequence(QStringLiteral("F8"))));
    file->addSeparator();
    file->addAction(makeAction("miRepair", QStringLiteral("Repair &Database")));
    file->addAction(makeAction("miPrint", QStringLiteral("&Print Reports or Checks..."),
                               QKeySequence(QStringLiteral("Ctrl+P"))));
    file->addSeparator();
    QAction* exit = makeAction("miExit", QStringLiteral("E&xit Ledgerine"),
                               QKeySequence(QStringLiteral("Ctrl+X")));
    // Ctrl+Q quits as in every other desktop program; Ctrl+X stays first, so
    // the menu shows it.
    exit->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Ctrl+Q"))});
    file->addAction(exit);

    // The font and colour submenus appear in the Tools menu and the grid's
    // pop-up menu alike.
    auto* fontMenu = new QMenu(QStringLiteral("Font"), this);
    // The window is the parent because addMenu() does not take ownership of an existing menu. Both
    // places show the same QAction objects, so binding miGridFont once enables it in both.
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
    tools->addAction(makeAction("miEdit", QStringLiteral("Edit Transaction..."),
                                QKeySequence(QStringLiteral("Ctrl+E"))));
    tools->addAction(
        makeAction("miDelete", QStringLiteral("Delete Transaction"), QKeySequence(Qt::Key_Delete)));
    tools->addSeparator();
    tools->addAction(
        makeAction("miCleared", QStringLiteral("Cleared"), QKeySequence(QStringLiteral("F2"))));
    tools->addAction(makeAction("miCopy", QStringLiteral("Copy Transaction"),
                                QKeySequence(QStringLiteral("F9"))));
    tools->addAction(
        makeAction("miTag", QStringLiteral("Tag"), QKeySequence(QStringLiteral("F3"))));
    tools->addAction(makeAction("miTagAll", QStringLiteral("Tag All")));
    tools->addAction(makeAction("miUntagAll", QStringLiteral("Untag All")));
    tools->addSeparator();
    tools->addAction(
        makeAction("miFind", QStringLiteral("Find..."), QKeySequence(QStringLiteral("Ctrl+F"))));
    tools->addAction(
        makeAction("miSort", QStringLiteral("Sort..."), QKeySequence(QStringLiteral("F5"))));
    tools->addSeparator();
    tools->addAction(makeAction("miUserSettings", QStringLiteral("User Settings..."),
                                QKeySequence(QStringLiteral("F6"))));
    tools->addAction(makeAction("miImportWizard", QStringLiteral("Import Wizard..."),
                                QKeySequence(QStringLiteral("F7"))));
    tools->addAction(makeAction("miReoccur", QStringLiteral("Reoccurring Transactions..."),
                                QKeySequence(QStringLiteral("F10"))));
    tools->addAction(makeAction("miCalculator", QStringLiteral("Calculator"),
                                QKeySequence(QStringLiteral("Ctrl+C"))));
    tools->addSeparator();
    tools->addMenu(fontMenu);
    tools->addMenu(colorMenu);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(
        makeAction("miContents", QStringLiteral("&Contents"), QKeySequence(QStringLiteral("F1"))));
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
    // Qt::WidgetShortcut limits a key to a focused widget that holds the action, here just the
    // pop-up menu. With the focus in the grid, Ctrl+E therefore reaches miEdit and not gmEdit;
    // with the default context Qt would find two matches and trigger neither.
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
    // These four have no key, so they need no narrower shortcut context and come straight from
    // makeAction().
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
        QAction* a =
            makeAction(name, QString::fromLatin1(caption), QKeySequence(QString::fromLatin1(key)));
        gridMenu_->addAction(a);
        // The pop-up menu is not part of the menu bar, so Qt would not take the keys of its items
        // from there. Adding the action to grid_ as well is what makes Ctrl+U and Ctrl+D work.
        grid_->addAction(a);
    }

    footerMenu_ = new QMenu(this);
    footerMenu_->setObjectName(QStringLiteral("FooterMenu"));
    QAction* bold = makeAction("miFooterBold", QStringLiteral("Bold"));
    // Being checkable, the item is toggled by Qt before its handler runs, which
    // miFooterBoldClick() relies on.
    bold->setCheckable(true);
    footerMenu_->addAction(bold);
    footer_->setMenu(footerMenu_);

    // Runs last, because the search by name finds only actions that already exist. A name without
    // an action is passed over silently.
    for (const auto& [name, hint] : kMenuHints)
        if (QAction* a = findChild<QAction*>(QLatin1String(name)))
            Hint::set(a, QString::fromLatin1(hint));
}

// Ties the commands that the window carries out itself; the other actions stay disabled here and
// wait for their subsystem to bind them. The handlers capture this and are meant to be called only
// while the window lives.
void TfrmMain::bindWindowCommands() {
    bindCommand({QStringLiteral("miExit")}, [this] { miExitClick(); });
    // One handler serves the menu item and the toolbar button, which are separate actions and must
    // both be named to be enabled.
    bindCommand({QStringLiteral("miContents"), QStringLiteral("btnHelp")},
                [this] { miContentsClick(); });
    bindCommand({QStringLiteral("miSearchHelp")}, [this] { miSearchHelpClick(); });
    bindCommand({QStringLiteral("miAbout")}, [this] { miAboutClick(); });
    bindCommand({QStringLiteral("miCheckForUpdate")}, [this] { miCheckForUpdateClick(); });
    bindCommand({QStringLiteral("miCalculator"), QStringLiteral("btnCalculator")},
                [this] { btnCalculatorClick(); });
    bindCommand({QStringLiteral("miGridFont")}, [this] { miGridFontClick(); });
    bindCommand({QStringLiteral("miGridTitleFont")}, [this] { miGridTitleFontClick(); });
    // Pairs each item of the Color menu with the setting it changes. A new colour needs an item in
    // buildMenus(), a row here and a case in colorRef(); the compiler does not notice a misspelt
    // name.
    const std::pair<const char*, GridColor> colors[] = {
        {"miGridSelectedColor", GridColor::Highlight},
        {"miIncomeColor", GridColor::Income},
        {"miExpenseColor", GridColor::Expense},
        {"miNegativeColor", GridColor::Negative},
        {"miTagColor", GridColor::Tag},
        {"miAlternatingRowColor", GridColor::Alternate},
        {"miBackgroundColor", GridColor::Background},
        {"miUnclearedColor", GridColor::Uncleared},
    };
    for (const auto& [name, which] : colors) {
        // A plain copy, since before C++20 a lambda cannot capture a structured binding. It is
        // captured by value because the handler is called long after the loop has ended.
        const GridColor w = which;
        bindCommand({QString::fromLatin1(name)}, [this, w] { colorClick(w); });
    }
    bindCommand({QStringLiteral("miFooterBold")}, [this] { miFooterBoldClick(); });
}

// Makes one action and one button for each row of kToolButtons. These are separate from the menu
// actions: btnAdd and miAdd each have their own enabled state.
void TfrmMain::buildToolBar() {
    auto* bar = new QToolBar(QStringLiteral("Toolbar"), this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, bar);
    // Subsystems add the commands that have no button here (addCommand with
    // "ToolBarMenu"); the main window's own toolbar toggling stays out.
    toolBarMenu_ = new QMenu(this);
    toolBarMenu_->setObjectName(QStringLiteral("ToolBarMenu"));
    // Turns a right click into the signal below instead of letting it reach QMainWindow, whose
    // default menu would offer to hide the toolbar.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
        // Tested at each click, since commands may be added to the menu long after the toolbar is
        // built.
        if (!toolBarMenu_->isEmpty())
            toolBarMenu_->popup(bar->mapToGlobal(pos));
    });
    for (const ToolButton& b : kToolButtons) {
        // The text is empty because the button shows an icon; the user learns its meaning from the
        // hint.
        auto* a = new QAction(AppIcons::toolbar(QString::fromLatin1(b.icon)), QString(), this);
        a->setObjectName(QString::fromLatin1(b.name));
        Hint::set(a, QString::fromLatin1(b.hint));
        a->setEnabled(false);
        bar->addAction(a);
        // The button exists only once addAction() has made it, so the order of these two calls
        // matters.
        QWidget* button = bar->widgetForAction(a);
        // The prefix keeps the widget apart from its action when searching by name: the action
        // btnAdd gets the button tb_btnAdd.
        button->setObjectName(u"tb_" + a->objectName());
        // Leaves 7 pixels around the 20 pixel icon in each direction, and keeps all the buttons
        // equal in size.
        button->setFixedSize(27, 27);
    }
}

// Stacks the register grid above the footer and makes the widget holding them the window's centre.
// The model and the delegate must exist before they are set on the grid, and the delegate is given
// the model and the colours of settings_.
void TfrmMain::buildCentre() {
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Owned by the window, as setModel() does not take ownership; the same holds for
    // setItemDelegate(), so the delegate gets the grid as its parent.
    model_ = new RegisterModel(ui_.regional, this);
    grid_ = new QTableView(centre);
    grid_->setObjectName(QStringLiteral("gridRegister"));
    grid_->setModel(model_);
    delegate_ = new RegisterCellDelegate(*model_, settings_.colors, grid_);
    grid_->setItemDelegate(delegate_);
    // The selection is at most one whole row, so a command acts on one transaction. Cells are not
    // edited in place; a double click goes to miEdit instead.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    // Tab leaves the grid for the next widget instead of stepping from cell to cell.
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->setVisible(false);
    // The user can drag columns, so the position on screen may differ from the model's column
    // number. Code that needs a column must use the logical index, as setColumnWidth() does below.
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, without the header, so it is the viewport that
    // maps it to the screen; mapping through the grid would open the menu too high by the height
    // of the header.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { gridMenu_->popup(grid_->viewport()->mapToGlobal(pos)); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
        if (QAction* edit = action(QStringLiteral("miEdit")))
            edit->trigger(); // does nothing while the command is not bound
    });
    // The default widths are counted in characters and turned into pixels with the grid's current
    // font, so a later change of font does not rescale them by itself. defaultColumns() must have
    // an entry for each column of the model.
    for (int i = 0; i < RegisterModel::ColumnCount; ++i)
        grid_->setColumnWidth(
            i, Appearance::charsToPixels(grid_->font(), RegisterModel::defaultColumns()[i].width));

    footer_ = new FooterBar(centre);
    footer_->setObjectName(QStringLiteral("Footer"));
    Hint::set(footer_, QStringLiteral("Beginning, Actual, Bank Totals"));

    // With stretch 1 the grid takes the height that is left over, while the footer keeps its own.
    layout->addWidget(grid_, 1);
    layout->addWidget(footer_);
    // The window takes ownership of the centre and, through it, of the grid and the footer.
    setCentralWidget(centre);
}

// Makes the three panels that statusPanel() hands out by index, which must stay within 0 to 2.
void TfrmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatBar"));
    // Pixels by panel index: a minimum for the first and fixed widths for the other two.
    const int widths[3] = {300, 150, 25};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatBarPanel%1").arg(i));
        // The hint panel takes the room the others leave, so that a long
        // message (how many transactions came in) is not cut.
        if (i == 0)
            panel->setMinimumWidth(widths[i]);
        else
            panel->setFixedWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // Only the first panel stretches. In a bar with 600 pixels to share, the others take 150
        // and 25, and the first gets the remaining 425, leaving margins aside.
        bar->addWidget(panel, i == 0 ? 1 : 0);
        panels_[i] = panel;
    }
    // Comes after the loop, because the filter indicator is panel 2, which must exist by then.
    setFilterIndicator(false);
}
