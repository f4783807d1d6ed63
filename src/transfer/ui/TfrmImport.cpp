/*
 * Runs the import as a two-page wizard: choose a file, then pick from the staged rows and post
 * them to the register. Next reads the file through callbacks that may ask for a password, a date
 * order or a column map, looks for duplicates, and fills the model behind the grid. Finish posts
 * the selected rows and keeps their ids. The model's row numbers tie the grid, the selection, the
 * summary and the posting together, so sorting has to carry the selection along. A statement's
 * closing balance waits in a member until a posting succeeds.
 */
#include "transfer/ui/TfrmImport.h"

#include "engine/EngineError.h"
#include "platform/IniError.h"
#include "platform/LastFolder.h"
#include "platform/ui/Hint.h"
#include "platform/ui/UiContext.h"
#include "transfer/CsvMapStore.h"
#include "transfer/DuplicateFinder.h"
#include "transfer/ImportPoster.h"
#include "transfer/ImportPosting.h"
#include "transfer/ImportReader.h"
#include "transfer/ImportSummary.h"
#include "transfer/PayeeRuleStore.h"
#include "transfer/ui/StagingTableModel.h"
#include "transfer/ui/TfrmCsvMap.h"
#include "transfer/ui/TfrmImportPassword.h"
#include "transfer/ui/TfrmProgress.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

const QString TfrmImport::OpenFilter = QStringLiteral(
    "Quicken Files (*.qif);;Microsoft Money Files (*.ofc);;Ledgerine Files (*.lrk);;"
    "Open Financial Exchange (*.ofx *.qfx);;Text Files (*.txt);;Ledgerine 3 Export (*.lr3);;"
    "Comma Separated Values (*.csv)");

namespace {

// Qt keeps override cursors on a stack, so each one set needs one restore. The destructor sees to
// it on every way out of the block, exceptions included.
class ImportWaitCursor {
public:
    ImportWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ImportWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one that somebody else had set.
    ImportWaitCursor(const ImportWaitCursor&) = delete;
    ImportWaitCursor& operator=(const ImportWaitCursor&) = delete;
};

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

const QString TfrmImport::NoFileText = QStringLiteral("No file chosen yet");
const QString TfrmImport::FolderKey = QStringLiteral("ImportFolder");

// Builds both pages and their connections and opens on the first one. Whether duplicates are
// looked for is read from the settings here, so it stays the same for as long as the wizard is
// open.
TfrmImport::TfrmImport(UiContext& ui, const Database& db, const QString& fileId,
                       const QString& firstFolder, const QColor& alternate, QWidget* parent)
    : QDialog(parent), ui_(ui), db_(db), fileId_(fileId), firstFolder_(firstFolder),
      markDuplicates_(DuplicateFinder::isOn(ui.settings)) {
    setObjectName(QStringLiteral("TfrmImport"));
    setWindowTitle(QStringLiteral("Import Wizard"));

    pages = new QStackedWidget(this);

    Welcome = new QWidget(pages);
    Welcome->setObjectName(QStringLiteral("Welcome"));
    lblPath = new QLabel(Welcome);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setFrameShape(QFrame::StyledPanel);
    lblPath->setMinimumWidth(360);
    btnBrowse = new QPushButton(QStringLiteral("&Browse"), Welcome);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    Hint::set(btnBrowse, QStringLiteral("Browse for File|Browse for File"));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(lblPath, 1);
    pathRow->addWidget(btnBrowse);
    auto* welcomeLayout = new QVBoxLayout(Welcome);
    welcomeLayout->addWidget(wrappedLabel(
        QStringLiteral("Click Browse to locate the file you want to import."), Welcome));
    welcomeLayout->addLayout(pathRow);
    welcomeLayout->addStretch(1);

    SelectTransactions = new QWidget(pages);
    SelectTransactions->setObjectName(QStringLiteral("SelectTransactions"));
    model_ = new StagingTableModel(ui.regional, this);
    gridImport = new QTableView(SelectTransactions);
    gridImport->setObjectName(QStringLiteral("gridImport"));
    gridImport->setModel(model_);
    gridImport->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridImport->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridImport->verticalHeader()->hide();
    gridImport->setWordWrap(false);
    gridImport->setTextElideMode(Qt::ElideRight);
    gridImport->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridImport->horizontalHeader()->setSectionsClickable(true);
    gridImport->horizontalHeader()->setHighlightSections(false);
    gridImport->setAlternatingRowColors(true);
    QPalette palette = gridImport->palette();
    // The disabled group keeps its own alternate colour.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::AlternateBase, alternate);
    gridImport->setPalette(palette);
    connect(gridImport->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmImport::gridImportTitleClick);

    miSelectAll = new QAction(QStringLiteral("Select All"), gridImport);
    miSelectAll->setObjectName(QStringLiteral("miSelectAll"));
    miSelectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // Ctrl+A works when the grid or one of its children has the focus, not from elsewhere in the
    // window.
    miSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    miUnselectAll = new QAction(QStringLiteral("Unselect All"), gridImport);
    miUnselectAll->setObjectName(QStringLiteral("miUnselectAll"));
    gridImport->addAction(miSelectAll);
    gridImport->addAction(miUnselectAll);
    // Qt builds the context menu from the two actions added to the grid above, so their order
    // there is the menu's order.
    gridImport->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(miSelectAll, &QAction::triggered, this, &TfrmImport::miSelectAllClick);
    connect(miUnselectAll, &QAction::triggered, this, &TfrmImport::miUnselectAllClick);

    auto* selectLayout = new QVBoxLayout(SelectTransactions);
    selectLayout->addWidget(wrappedLabel(
        QStringLiteral("Select transactions and click Finish to add them to your register."),
        SelectTransactions));
    selectLayout->addWidget(wrappedLabel(
        QStringLiteral("Select using Ctrl + Click, Shift + Click, or with your mouse."),
        SelectTransactions));
    selectLayout->addWidget(gridImport, 1);
    lblSummary = new QLabel(SelectTransactions);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    selectLayout->addWidget(lblSummary);
    btnColumnMap = new QPushButton(QStringLiteral("&Column Map..."), SelectTransactions);
    btnColumnMap->setObjectName(QStringLiteral("btnColumnMap"));
    btnColumnMap->setAutoDefault(false);
    // Stays hidden until a CSV file has been read with a column map.
    btnColumnMap->hide();
    selectLayout->addWidget(btnColumnMap, 0, Qt::AlignLeft);
    connect(btnColumnMap, &QPushButton::clicked, this, &TfrmImport::btnColumnMapClick);
    model_->setPayeeEditable(true);
    // Replaces the NoEditTriggers set above. The grid as a whole now accepts edits, but the
    // model's flags allow them in the payee column alone.
    gridImport->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(model_, &StagingTableModel::payeeEdited, this, &TfrmImport::payeeEdited);
    // The selection model comes into being with setModel, so this connection has to be made after
    // it; setting another model would leave it tied to the old selection.
    connect(gridImport->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmImport::showSummary);

    pages->addWidget(Welcome);
    pages->addWidget(SelectTransactions);

    btnBack = new QPushButton(QStringLiteral("< &Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext = new QPushButton(QStringLiteral("&Next >"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnFinish = new QPushButton(QStringLiteral("&Finish"), this);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // With autoDefault on, Qt makes whichever button has the focus the default one. Turned off,
    // the Enter key follows the choice made in showPage.
    for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel, btnHelp})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel, btnHelp})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    connect(btnBrowse, &QPushButton::clicked, this, &TfrmImport::btnBrowseClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmImport::WelcomeNextButtonClick);
    connect(btnBack, &QPushButton::clicked, this, &TfrmImport::SelectTransactionsBackButtonClick);
    connect(btnFinish, &QPushButton::clicked, this,
            &TfrmImport::SelectTransactionsFinishButtonClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmImport::helpRequested);

    // Wide enough for the staging grid's columns with payee and memo beside
    // them.
    resize(820, 460);
    setFixedSize(size());
    showPage(Welcome);
    showPath();
}

TfrmImport::~TfrmImport() = default;

// The path is taken without a check; WelcomeNextButtonClick tests whether it names a file.
void TfrmImport::setPath(const QString& path) {
    path_ = path;
    showPath();
}

void TfrmImport::showPath() {
    // The tooltip has the whole path, since the label may show it shortened in the middle.
    lblPath->setToolTip(path_);
    if (path_.isEmpty()) {
        lblPath->setText(NoFileText);
        return;
    }
    // Leaves 8 pixels for the frame but never goes below 40: a label 360 wide gives 352 to the
    // text, and one 30 wide gives 40 and not 22.
    lblPath->setText(lblPath->fontMetrics().elidedText(path_, Qt::ElideMiddle,
                                                       std::max(lblPath->width() - 8, 40)));
}

void TfrmImport::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The shortened text was cut for the old width, so it is made again from the full path.
    showPath();
}

// Next and Finish take turns: one is visible on each page and is also the default button. Back
// stays visible but is disabled on the first page.
void TfrmImport::showPage(QWidget* page) {
    pages->setCurrentWidget(page);
    const bool first = page == Welcome;
    btnBack->setEnabled(!first);
    btnNext->setVisible(first);
    btnFinish->setVisible(!first);
    (first ? btnNext : btnFinish)->setDefault(true);
}

QList<int> TfrmImport::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : gridImport->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model promises no order, and the callers look rows up with binary_search,
    // which needs them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmImport::btnBrowseClick() {
    // The name keeps its letter case: file names here are case-sensitive.
    const QString chosen = ui_.prompts.openFileName(
        QStringLiteral("Open"),
        Prompts::allTypesFirst(QStringLiteral("All Importable Files"), OpenFilter),
        LastFolder::read(ui_.settings, FolderKey, firstFolder_));
    // Cancel keeps the file chosen before.
    if (chosen.isEmpty())
        return;
    setPath(chosen);
    // If the folder cannot be remembered, the user is told, but the file stays chosen.
    const QString error = LastFolder::remember(ui_.settings, FolderKey, chosen);
    if (!error.isEmpty())
        ui_.prompts.error(error);
}

// Does the whole reading and refills the grid. It also runs from btnColumnMapClick, when the same
// file is read again under another map.
void TfrmImport::WelcomeNextButtonClick() {
    // Nothing happens while no file is chosen or the path does not name one, since an empty path
    // is not a file either.
    if (!QFileInfo(path_).isFile())
        return;
    // The current date goes along for readers that need one; the tab-separated text reader gives
    // it to a row without a date.
    ImportOptions options{ui_.regional, QDate::currentDate()};
    // The password dialog shows the normal cursor over the busy one.
    options.password = [this] {
        QGuiApplication::restoreOverrideCursor();
        const std::optional<QString> password = TfrmImportPassword::run(ui_, this);
        // Puts the busy cursor back, so that the stack is as deep as ImportWaitCursor left it and
        // its destructor removes the right one.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return password;
    };
    // A file whose dates all read in one other usual order is offered to be
    // read in that order instead of stopping at its first date.
    options.offerDateOrder = [this](DateOrder order) {
        QGuiApplication::restoreOverrideCursor();
        const bool yes = ui_.prompts.confirm(
            DateOrders::offerText(QFileInfo(path_).fileName(), order, ui_.regional),
            QStringLiteral("Import Wizard"));
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    };
    prepareReading(options);
    ImportReadResult read;
    QStringList duplicates;
    {
        // The block ends before the messages below, so they appear with the normal cursor.
        ImportWaitCursor wait;
        read = readImportFile(path_, options);
        // A reading that stopped with an error is searched as well, because the rows it did give
        // are still put into the grid.
        if (markDuplicates_ && !read.cancelled) {
            try {
                duplicates = DuplicateFinder(db_, ui_.regional)
                                 .find(fileId_, read.table, importKindOf(path_) == ImportKind::Lr3);
            } catch (const EngineError& e) {
                // The reader's own error is kept over that of the search. The list of duplicates
                // then stays empty, and setDuplicates marks no row.
                read.error = read.error.isEmpty() ? e.message() : read.error;
            }
        }
    }
    // Without the password nothing was read: the grid stays as it was.
    if (read.cancelled) {
        showPage(SelectTransactions);
        return;
    }
    // The new rows are in file order, so the first click on any title sorts ascending.
    sortColumn_ = -1;
    // Kept so that the Column Map button can open with the map this reading used.
    csvMap_ = read.csvMap;
    btnColumnMap->setVisible(importKindOf(path_) == ImportKind::Csv && read.csvMap);
    reportReading(read);
    // Only the table is moved out, so the error in read can still be used below.
    model_->setTable(std::move(read.table));
    // Comes after setTable, which clears the marks. The mark column appears even if no row was
    // found to be a duplicate.
    if (markDuplicates_)
        model_->setDuplicates(duplicates);
    selectNewRows();
    // After an error the page does not change, although the grid already holds the rows that were
    // read.
    if (!read.ok()) {
        ui_.prompts.error(read.error);
        return;
    }
    showPage(SelectTransactions);
    // The viewport has its real width only when the page is shown, so this comes after showPage.
    fitColumns();
}

// Dates, numbers and the duplicate mark are as wide as their widest text and
// title; payee and memo share what is left, and show their whole text when
// pointed at.
void TfrmImport::fitColumns() {
    // Sized once the page is shown, so that the grid has its width.
    layout()->activate();
    const int columns = model_->columnCount();
    int used = 0;
    for (int c = 0; c < columns; ++c) {
        if (c == StagingTable::PostPayee || c == StagingTable::PostMemo)
            continue;
        gridImport->resizeColumnToContents(c);
        used += gridImport->columnWidth(c);
    }
    // Twelve letters wide at least, whatever space is left.
    const int minimum = gridImport->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 12;
    const int free = gridImport->viewport()->width() - used - 2;
    // With a viewport of 800 and 500 used, 298 is free and each column gets 149. With 700 used and
    // a minimum of 84, 98 is free: half would be 49, so both get 84 and the grid scrolls sideways.
    const int share = std::max(minimum, free / 2);
    gridImport->setColumnWidth(StagingTable::PostPayee, share);
    gridImport->setColumnWidth(StagingTable::PostMemo, std::max(minimum, free - share));
}

// Clears the selection but keeps the path and the rows, so the user can choose another file or
// read the same one again.
void TfrmImport::SelectTransactionsBackButtonClick() {
    miUnselectAllClick();
    showPage(Welcome);
}

void TfrmImport::miSelectAllClick() {
    gridImport->selectAll();
}

void TfrmImport::miUnselectAllClick() {
    gridImport->clearSelection();
}

void TfrmImport::selectNewRows() {
    QItemSelection selection;
    // Rows whose cells do not read stay unselected too.
    for (int row = 0; row < model_->rowCount(); ++row) {
        // Duplicates are only left out at the start; the user can still select one and have it
        // posted.
        if (!model_->isDuplicate(row) && !model_->hasProblem(row))
            selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    }
    gridImport->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Called directly because selectionChanged is not sent when the selection stays the same, for
    // instance empty before and after, while the table behind the summary is new.
    showSummary();
}

void TfrmImport::showSummary() {
    lblSummary->setText(ImportSummary::of(model_->table(), selectedRows(),
                                          importKindOf(path_) == ImportKind::Lr3, ui_.regional)
                            .text(ui_.regional));
}

QString TfrmImport::importedText() const {
    QString text = QStringLiteral("Transactions imported: %1").arg(postedIds_.size());
    // Repeated rows that were left unselected are mentioned only when there were some.
    if (skippedDuplicates_ > 0)
        text += QStringLiteral(", skipped as duplicates: %1").arg(skippedDuplicates_);
    return text;
}

void TfrmImport::gridImportTitleClick(int column) {
    // A second click on the same title turns the order to descending and a third back to
    // ascending; another title starts with ascending.
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder;
    sortColumn_ = column;
    // Has to be taken before the sort, as these row numbers refer to the old order.
    const QList<int> before = selectedRows();
    const QList<qsizetype> from = model_->sortRows(column, sortOrder_);
    // The same transactions stay selected at their new places.
    QItemSelection selection;
    for (int row = 0; row < from.size(); ++row) {
        // from[row] is where the row stood before. With rows 0 and 2 selected and from = {1, 2,
        // 0}, the new rows 1 and 2 are selected.
        if (std::binary_search(before.begin(), before.end(), static_cast<int>(from[row])))
            selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    }
    gridImport->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Posts the selected rows and closes the wizard. The skipped duplicates are counted first, because
// importedText reports them even when nothing is posted.
void TfrmImport::SelectTransactionsFinishButtonClick() {
    const QList<int> rows = selectedRows();
    skippedDuplicates_ = 0;
    // A duplicate the user selected on purpose is posted and so does not count as skipped.
    for (int r = 0; r < model_->rowCount(); ++r)
        if (model_->isDuplicate(r) && !std::binary_search(rows.begin(), rows.end(), r))
            ++skippedDuplicates_;
    // With nothing selected the wizard closes as accepted, without calling beforePosting, posting
    // anything or storing a statement balance.
    if (rows.isEmpty()) {
        accept();
        return;
    }

    // An optional hook that runs before the first row is posted and is told how many are coming.
    if (beforePosting)
        beforePosting(static_cast<int>(rows.size()));
    TfrmProgress progress(this);
    progress.show();
    // Starts below any real percentage, so that 0 is shown too. After that the dialog is updated
    // only when the number changes, not for each report.
    int shown = -1;
    const auto showPercent = [&](int percent) {
        if (percent == shown)
            return;
        shown = percent;
        progress.showProgress(percent, ImportPoster::progressText(percent));
    };
    const ImportPostResult result =
        ImportPosting::post(db_, ui_.regional, fileId_, model_->table(), rows,
                            importKindOf(path_), showPercent);
    // Closed before an error is shown, so that the message does not appear over a progress window
    // that has stopped.
    progress.close();
    // Taken before the error check, so importedText counts the ids that came back in either case.
    postedIds_ = result.registerIds;
    // The closing balance is passed on only after a posting without error.
    if (!result.ok())
        ui_.prompts.error(result.error);
    else if (statementEnd_)
        offerStatementEnd();
    accept();
}

// The caller has to check that statementEnd_ is set, as it is dereferenced here. If writing fails,
// the user is told, but the posted rows stay.
void TfrmImport::offerStatementEnd() {
    try {
        StatementMemory::writeImported(ui_.settings, fileId_, *statementEnd_);
    } catch (const IniError& e) {
        ui_.prompts.error(e.message());
    }
}

void TfrmImport::prepareReading(ImportOptions& options) {
    // Payee rules belong to a user; without a user id the file is read with the payees it brings.
    if (!userId_.isEmpty())
        options.payeeRules = PayeeRuleStore(db_).list(userId_);
    // Finds the map for a CSV file in three steps: the one just chosen on the mapping page, then
    // one that chosenMap picks from the header and the saved maps, and last the mapping page
    // itself. It captures this, so the options must not outlive the wizard.
    options.csvMap = [this](const CsvLayout& layout) -> std::optional<CsvColumnMap> {
        // Used once and cleared in the same step, so that a map chosen for this file is not
        // applied to the next one.
        if (chosenMap_)
            return std::exchange(chosenMap_, std::nullopt);
        if (std::optional<CsvColumnMap> map = chosenMap(layout.header, CsvMapStore(db_)))
            return map;
        // The page gets the raw bytes, not the layout, because the user may change the encoding
        // and have them split again.
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // This runs inside the reading, while the wait cursor is set, so it is lifted for the
        // dialog and put back afterwards.
        QGuiApplication::restoreOverrideCursor();
        TfrmCsvMap page(ui_, db_, file.readAll(), QFileInfo(path_).fileName(), std::nullopt, this);
        const bool chosen = ui_.modal.run(page) == QDialog::Accepted;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return chosen ? std::optional<CsvColumnMap>(page.map()) : std::nullopt;
    };
}

void TfrmImport::reportReading(const ImportReadResult& read) {
    // Cleared before the error check, so that a failed reading cannot leave the previous file's
    // closing balance for Finish to store.
    statementEnd_.reset();
    if (!read.ok())
        return;
    // A balance is kept only with a valid date, since the two are stored together.
    if (read.endingBalance && read.endingDate.isValid())
        statementEnd_ = LastStatement{read.endingDate, *read.endingBalance};
    // Everything worth telling is gathered into one message instead of a row of dialogs.
    QStringList notes;
    if (!read.badRows.isEmpty())
        notes << QStringLiteral("%1 rows could not be read and are not selected:\n%2")
                     .arg(read.badRows.size())
                     .arg(read.badRows.join(u'\n'));
    if (!read.leftOut.isEmpty())
        notes << QStringLiteral("Left out after the last transaction:\n%1")
                     .arg(read.leftOut.join(u'\n'));
    if (!read.balanceBreak.isEmpty())
        notes << read.balanceBreak;
    if (read.endingBalance)
        notes << QStringLiteral("The statement ends with the balance %1: it is offered as the "
                                "ending balance when you next reconcile this file.")
                     .arg(read.endingBalance->toPlainString(2));
    if (!notes.isEmpty())
        ui_.prompts.message(notes.join(QStringLiteral("\n\n")),
                            read.balanceBreak.isEmpty() && read.badRows.isEmpty()
                                ? Prompts::Icon::Information
                                : Prompts::Icon::Warning,
                            QStringLiteral("Import Wizard"));
}

// Opens the mapping page with the map of the last reading, then reads the file again. The new
// reading replaces the whole table, so payees typed in the grid are gone and the selection starts
// afresh.
void TfrmImport::btnColumnMapClick() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    TfrmCsvMap page(ui_, db_, file.readAll(), QFileInfo(path_).fileName(), csvMap_, this);
    if (ui_.modal.run(page) != QDialog::Accepted)
        return;
    // Set before the new reading, whose csvMap callback takes it ahead of any saved map.
    chosenMap_ = page.map();
    WelcomeNextButtonClick();
}

// Runs after the model has changed the cell and offers to turn the edit into a rule. Whatever the
// answer, the typed payee stays in this row.
void TfrmImport::payeeEdited(int row, const QString& bankText, const QString& payee) {
    Q_UNUSED(row);
    // A rule needs a user to belong to and some text to look for; a blank text would be contained
    // in any bank text.
    if (userId_.isEmpty() || bankText.trimmed().isEmpty())
        return;
    if (!ui_.prompts.confirm(QStringLiteral("Make this a payee rule? From now on, a payment whose "
                                            "bank text contains \"%1\" is imported with the "
                                            "payee \"%2\".")
                                 .arg(bankText.trimmed(), payee),
                             QStringLiteral("Payee Rules")))
        return;
    PayeeRule rule;
    rule.match = PayeeRule::Match::Contains;
    rule.text = bankText.trimmed();
    rule.payee = payee;
    try {
        // The rule takes effect when the rules are next loaded in prepareReading; other rows now
        // in the grid keep their payees.
        PayeeRuleStore(db_).add(userId_, rule);
    } catch (const EngineError& e) {
        // A rule that could not be stored is reported, and the row keeps its new payee for this
        // import.
        ui_.prompts.error(e.message());
    }
}
