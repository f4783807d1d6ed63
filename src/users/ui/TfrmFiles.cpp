/*
 * Shows a user's register files in a grid and returns from run() the id of the file to open next.
 * list_ holds the records and totals and makes the changes; model_ only holds a copy for the grid.
 * So a change follows one path: list_ acts, its files are copied to the model, the footers are
 * refreshed and a row is selected again. OK and Cancel set finished_ before closing, and run()
 * treats a window without it as cancelled.
 */
#include "users/ui/TfrmFiles.h"

#include "app/MainSettings.h"
#include "engine/EngineError.h"
#include "platform/RegionalText.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "users/UserStore.h"
#include "users/ui/FilesModel.h"
#include "users/ui/TfrmBankDetails.h"
#include "users/ui/TfrmFile.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

// Used both to restore and to save the grid layout; renaming it would leave layouts saved so far
// unread.
const QString TfrmFiles::GridSection = QStringLiteral("Files Grid");

namespace {

// The entries stand in the order of FilesModel::Column and serve both restoring and saving, so the
// two agree on the columns.
QList<GridColumn> fileGridColumns() {
    return {{QStringLiteral("FileName"), 30, QStringLiteral("File Name")},
            {QStringLiteral("FileDate"), 10, QStringLiteral("File Date")},
            {QStringLiteral("BeginBal"), 10, QStringLiteral("Begin Balance")},
            {QStringLiteral("Balance"), 10, QStringLiteral("Balance")}};
}

// The hourglass while a command works.
class FilesWaitCursor {
public:
    FilesWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~FilesWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would restore once too often and undo a
    // cursor set elsewhere.
    FilesWaitCursor(const FilesWaitCursor&) = delete;
    FilesWaitCursor& operator=(const FilesWaitCursor&) = delete;
};

QString colorName(quint32 value) {
    return Appearance::toQColor(value).name();
}

} // namespace

TfrmFiles::TfrmFiles(UiContext& ui, const Database& db, const QString& userId,
                     const QString& userName, const QString& openFileId, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), list_(db, userId, openFileId) {
    setObjectName(QStringLiteral("TfrmFiles"));
    setWindowTitle(u"Files for " + userName);

    model_ = new FilesModel(ui.regional, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("gridFiles"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setHighlightSections(false);

    // The register grid's fonts and colours; a bad value in the settings
    // leaves the defaults.
    GridColors colors;
    // What was read before a failure stays in force: a colour read that throws skips both fonts,
    // while a bad title font still leaves the colours and the grid font set.
    try {
        colors = MainSettings::readColors(ui.settings);
        grid_->setFont(
            Appearance::toQFont(FontSpec::read(ui.settings, QStringLiteral("Main Grid Font"))));
        grid_->horizontalHeader()->setFont(Appearance::toQFont(
            FontSpec::read(ui.settings, QStringLiteral("Main Grid Title Font"))));
    } catch (const std::runtime_error&) {
    }
    grid_->setStyleSheet(
        QStringLiteral("QTableView { background-color: %1; alternate-background-color: %2; "
                       "selection-background-color: %3; selection-color: black; }")
            .arg(colorName(colors.color), colorName(colors.alternate),
                 colorName(colors.highlight)));
    connect(grid_, &QTableView::doubleClicked, this, [this] { btnEditClick(); });

    auto* miEdit = new QAction(QStringLiteral("Edit"), grid_);
    miEdit->setObjectName(QStringLiteral("miEdit"));
    auto* miDelete = new QAction(QStringLiteral("Delete"), grid_);
    miDelete->setObjectName(QStringLiteral("miDelete"));
    miDelete->setShortcut(Qt::Key_Delete);
    // Limits the Delete key to the time the grid itself has the focus.
    miDelete->setShortcutContext(Qt::WidgetShortcut);
    grid_->addActions({miEdit, miDelete});
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(miEdit, &QAction::triggered, this, &TfrmFiles::btnEditClick);
    connect(miDelete, &QAction::triggered, this, &TfrmFiles::btnDeleteClick);

    // The footer has no layout: placeFooters() positions both labels by hand under their columns,
    // so the height has to be secured here as well.
    footer_ = new QWidget(this);
    footerBegin_ = new QLabel(footer_);
    footerBegin_->setObjectName(QStringLiteral("footerBeginBal"));
    footerBalance_ = new QLabel(footer_);
    footerBalance_->setObjectName(QStringLiteral("footerBalance"));
    for (QLabel* l : {footerBegin_, footerBalance_}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
    }
    footer_->setMinimumHeight(footerBegin_->sizeHint().height());
    QHeaderView* header = grid_->horizontalHeader();
    // Each of these signals can mean that the balance columns have shifted, and the labels do not
    // follow by themselves.
    connect(header, &QHeaderView::sectionResized, this, [this] { placeFooters(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { placeFooters(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { placeFooters(); });

    auto makeButton = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // This window is a plain QDialog, not an EnterFocusDialog, so Enter would otherwise press
        // an auto-default button.
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            Hint::set(b, hint);
        return b;
    };
    btnEdit = makeButton("btnEdit", QStringLiteral("&Edit"),
                         QStringLiteral("Edit Selected Checkbook Register File Properties"));
    btnDelete = makeButton("btnDelete", QStringLiteral("&Delete"),
                           QStringLiteral("Delete Selected Checkbook Register File"));
    OkBtn = makeButton("OkBtn", QStringLiteral("&Ok"), QString());
    CancelBtn = makeButton("CancelBtn", QStringLiteral("&Cancel"), QString());
    connect(btnEdit, &QPushButton::clicked, this, &TfrmFiles::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmFiles::btnDeleteClick);
    connect(OkBtn, &QPushButton::clicked, this, &TfrmFiles::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmFiles::CancelBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(footer_);
    layout->addLayout(buttons);

    // The order counts: the rows must be there before one can be selected, and the saved widths
    // must be restored before they are summed and the footers placed.
    model_->setFiles(list_.files());
    Appearance::restoreGridLayout(*grid_, ui.settings, GridSection, fileGridColumns());
    int width = 0;
    for (int c = 0; c < FilesModel::ColumnCount; ++c)
        width += grid_->columnWidth(c);
    // With columns of 200, 80, 80 and 80 pixels the window opens 440 + 40 = 480 wide.
    resize(width + 40, 300);
    refreshFooters();
    selectFile(openFileId);
}

// The layout is saved however the window ends.
TfrmFiles::~TfrmFiles() {
    try {
        Appearance::saveGridLayout(*grid_, ui_.settings, GridSection, fileGridColumns());
    } catch (const std::runtime_error&) {
        // A settings file that cannot be written keeps the old layout.
    }
}

void TfrmFiles::refreshFooters() {
    footerBegin_->setText(RegionalText::formatCurrency(list_.totals().beginBal, ui_.regional));
    footerBalance_->setText(RegionalText::formatCurrency(list_.totals().balance, ui_.regional));
    placeFooters();
}

void TfrmFiles::placeFooters() {
    const QHeaderView* header = grid_->horizontalHeader();
    const int offset = grid_->frameWidth() + header->x();
    const int h = footer_->height();
    // sectionViewportPosition takes the logical column and allows for moved columns and scrolling,
    // so the label stays with its balance wherever the column stands.
    footerBegin_->setGeometry(offset + header->sectionViewportPosition(FilesModel::BeginBal), 0,
                              header->sectionSize(FilesModel::BeginBal), h);
    footerBalance_->setGeometry(offset + header->sectionViewportPosition(FilesModel::Balance), 0,
                                header->sectionSize(FilesModel::Balance), h);
}

void TfrmFiles::selectFile(const QString& fileId) {
    // Grid rows and indexes of list_ are the same as long as the model holds the latest files(),
    // so setFiles has to come first. An id that is not found falls back to row 0, and an empty
    // list selects nothing.
    int row = list_.indexOf(fileId);
    if (row < 0 && !list_.isEmpty())
        row = 0;
    if (row >= 0)
        grid_->selectRow(row);
}

QString TfrmFiles::selectedFileId() const {
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    return model_->data(rows.first(), Qt::UserRole).toString();
}

void TfrmFiles::showError(const QString& message) {
    ui_.prompts.error(message);
}

void TfrmFiles::btnEditClick() {
    const QString fileId = selectedFileId();
    if (fileId.isEmpty())
        return;
    const int row = list_.indexOf(fileId);
    if (row < 0)
        return;
    const FileRecord& f = list_.files()[static_cast<size_t>(row)];
    // The dialog works on a copy of the record's values. The callback's dialog stores bank details
    // on its own OK, so they stay changed even when this dialog is then cancelled.
    const std::optional<FileEntry> entry =
        TfrmFile::run(ui_, FileEntry{f.fileName, f.fileDate, f.beginBal}, this,
                      QStringLiteral("File"), [this, fileId](QWidget* over) {
                          TfrmBankDetails::run(ui_, db_, fileId, over);
                      });
    if (!entry)
        return;
    try {
        list_.edit(fileId, *entry);
    } catch (const EngineError& e) {
        showError(e.message());
    }
    // Runs after a failure too, so the grid shows what list_ holds rather than what was typed.
    model_->setFiles(list_.files());
    refreshFooters();
    selectFile(fileId);
}

void TfrmFiles::btnDeleteClick() {
    const QString fileId = selectedFileId();
    if (fileId.isEmpty())
        return;
    if (ui_.prompts.ask(FileText::ConfirmDelete, {Prompts::Button::Yes, Prompts::Button::No},
                        Prompts::Icon::Warning) != Prompts::Button::Yes)
        return;
    try {
        // Declared inside the try, so the hourglass is gone before the handler shows its message.
        const FilesWaitCursor wait;
        list_.remove(fileId);
    } catch (const EngineError& e) {
        showError(e.message());
    }
    model_->setFiles(list_.files());
    refreshFooters();
    // The deleted file has no row any more, so no id is asked for and selectFile falls back to the
    // first row.
    selectFile(QString());
}

void TfrmFiles::OkBtnClick() {
    try {
        // With no files there is nothing to select, so OK first has one created and then goes on
        // to open it in the same click.
        if (list_.isEmpty()) {
            std::optional<FileEntry> entry;
            {
                const FilesWaitCursor wait;
                TfrmFile dialog(ui_, FileEntry::untitled(QDate::currentDate()), this);
                if (ui_.modal.run(dialog) == QDialog::Accepted)
                    entry = dialog.entry();
            }
            // entry is still empty if the dialog was cancelled and is passed on all the same; the
            // id that comes back is the row to select.
            const QString id = list_.addFromDialog(entry);
            model_->setFiles(list_.files());
            refreshFooters();
            selectFile(id);
        }
    } catch (const EngineError& e) {
        return showError(e.message());
    }
    // Ctrl+click can leave no row selected: the current row is then the choice,
    // and without one OK has nothing to open.
    QString fileId = selectedFileId();
    if (fileId.isEmpty()) {
        const QModelIndex current = grid_->currentIndex();
        if (!current.isValid())
            return;
        fileId = model_->data(current.siblingAtColumn(0), Qt::UserRole).toString();
        if (fileId.isEmpty())
            return;
    }
    fileToOpen_ = fileId;
    // Has to be set before run() looks at it, or run() would cancel and replace the file just
    // chosen.
    finished_ = true;
    done(QDialog::Accepted);
}

void TfrmFiles::CancelBtnClick() {
    try {
        // A failure is shown but does not keep the window open; fileToOpen_ then keeps the value
        // it had.
        fileToOpen_ = list_.cancel();
    } catch (const EngineError& e) {
        showError(e.message());
    }
    finished_ = true;
    done(QDialog::Rejected);
}

std::optional<QString> TfrmFiles::run(UiContext& ui, const Database& db, const QString& userId,
                                      const QString& openFileId, const QString& selectFileId,
                                      QWidget* parent) {
    // An unknown user only leaves the name in the title empty; the window still opens.
    const std::optional<UserRecord> user = UserStore(db).user(userId);
    TfrmFiles window(ui, db, userId, user ? user->name : QString(), openFileId, parent);
    // Replaces the constructor's selection of openFileId, and falls back to the first row if
    // selectFileId is not in the list.
    window.selectFile(selectFileId);
    ui.modal.run(window);
    // A window closed other than by its buttons has cancelled.
    if (!window.finished_)
        window.CancelBtnClick();
    // The result is copied out before window is destroyed; its destructor then saves the grid
    // layout.
    return window.fileToOpen();
}
