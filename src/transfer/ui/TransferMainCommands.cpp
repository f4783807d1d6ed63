/*
 * Connects the import, export, save-as and payee rule menu items to handlers that run their
 * dialogs for the main window. The lambdas made in bind() hold the window by reference, so it has
 * to outlive the commands it was given. Each handler keeps a TimerPause on the window's timer from
 * before its dialog opens until it returns. Export and save-as work from the rows the register
 * view holds at that moment, while the import wizard and the payee rules window are given the
 * database itself.
 */
#include "transfer/ui/TransferMainCommands.h"

#include "app/AppPaths.h"
#include "app/DueTimer.h"
#include "app/MainSettings.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "maintenance/AutoBackups.h"
#include "maintenance/ui/AutoBackupSession.h"
#include "platform/LastFolder.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Hint.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "transfer/RegisterExport.h"
#include "transfer/SaveTransactionsAs.h"
#include "transfer/ui/TfrmImport.h"
#include "transfer/ui/TfrmPayeeRules.h"
#include "transfer/ui/TfrmProgress.h"
#include "users/ui/TfrmFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QStatusTipEvent>
#include <QHeaderView>
#include <QTableView>

namespace TransferMainCommands {

void bind(MainWindowHost& main) {
    // The menu item and the toolbar button share one handler. The lambda passes no path, so a
    // wizard opened this way starts without a preset file.
    main.bindCommand({QStringLiteral("miImportWizard"), QStringLiteral("btnWizard")},
                     [&main] { miImportWizardClick(main); });
    main.bindCommand({QStringLiteral("miExport")}, [&main] { miExportClick(main); });
    main.bindCommand({QStringLiteral("miSaveAs")}, [&main] { miSaveAsClick(main); });
    main.addCommand(QStringLiteral("mnuTools"), QStringLiteral("miPayeeRules"),
                    QStringLiteral("Payee Rules..."), QKeySequence(),
                    QStringLiteral("Payee Rules|Payees given to imported transactions by their "
                                   "bank's text"),
                    [&main] { miPayeeRulesClick(main); });
    // action() gives a pointer, tested here so that a window without this item just goes without
    // the hint.
    if (QAction* a = main.action(QStringLiteral("miExport")))
        Hint::set(a,
                  QStringLiteral("Export Checkbook Register File|Export Checkbook Register File"));
    if (QAction* a = main.action(QStringLiteral("miSaveAs")))
        Hint::set(a,
                  QStringLiteral("Save Displayed Transactions As|Save Displayed Transactions As"));
}

namespace {

// The register grid's shown columns in their current order, with their
// titles; the grid's default columns when the window has no register grid.
QList<RegisterExport::CsvColumn> gridColumns(MainWindowHost& main) {
    const auto* grid = main.window()->findChild<QTableView*>(QStringLiteral("gridRegister"));
    if (!grid || !grid->model())
        return RegisterExport::defaultCsvColumns();
    QList<RegisterExport::CsvColumn> columns;
    const QHeaderView* header = grid->horizontalHeader();
    // Walks the positions on screen and maps each to its model column. If column 2 stands first,
    // logicalIndex(0) gives 2 and the export begins with that column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // The logical index is stored because it is the model's own column number, which does not
        // change when columns are moved.
        columns.append(
            {grid->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
             logical});
    }
    return columns;
}

} // namespace

void miExportClick(MainWindowHost& main) {
    const RegisterView& view = main.registerView();
    // With no rows the command ends silently, before the timer is paused or a dialog opens.
    if (view.rows().empty())
        return;
    TimerPause pause(main.timer());
    UiContext& ui = main.ui();
    const std::optional<Prompts::SaveChoice> chosen = ui.prompts.saveFileAs(
        QStringLiteral("Export Ledgerine 3 Register File"), RegisterExport::fileTypes(),
        LastFolder::read(ui.settings, RegisterExport::FolderKey, main.paths().documentsDir));
    // No choice means the dialog was cancelled: nothing is written and the remembered folder stays
    // as it was.
    if (!chosen)
        return;
    // The final name carries its type's extension, which says what is written.
    QString error =
        RegisterExport::save(chosen->fileName, view.rows(), ui.regional, gridColumns(main));
    // The folder is remembered only after a successful save. Both steps share one error text, so
    // at most one message appears; if it comes from this step, the export has already been
    // written.
    if (error.isEmpty())
        error = LastFolder::remember(ui.settings, RegisterExport::FolderKey, chosen->fileName);
    if (!error.isEmpty())
        ui.prompts.error(error);
}

void miSaveAsClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    // A copy: the view re-opens when the new file becomes the open one.
    const std::vector<RegisterRow> rows = main.registerView().rows();
    // Taken once, so the entry offered in the dialog and the save itself use the same day even
    // when midnight passes while the dialog is open.
    const QDate today = QDate::currentDate();
    const std::optional<FileEntry> entry =
        TfrmFile::run(main.ui(), FileEntry::untitled(today), main.window(),
                      QStringLiteral("Save Transactions As"));
    if (!entry)
        return;
    // The backup is requested after the dialog was confirmed and before anything is written, so a
    // cancelled dialog causes none.
    AutoBackupSession::of(main).takeNow(AutoBackups::Reason::SaveAs);
    SaveAsResult saved;
    {
        // The inner block destroys the progress window before an error prompt is shown or the open
        // file changes.
        TfrmProgress progress(main.window());
        progress.show();
        // No percentage equals -1, so the first report is drawn even when it is 0.
        int shown = -1;
        saved =
            SaveTransactionsAs(main.database())
                .save(
                    main.currentUserId(), *entry, rows,
                    [&](int percent) {
                        // Repeated values are skipped to spare needless repaints: reports of 0, 0,
                        // 1, 1, 2 update the window three times.
                        if (percent == shown)
                            return;
                        shown = percent;
                        progress.showProgress(percent, SaveTransactionsAs::progressText(percent));
                    },
                    today);
        progress.close();
    }
    // After a failed save the current file is left open.
    if (!saved.ok()) {
        main.ui().prompts.error(saved.error);
        return;
    }
    try {
        // The new file is already saved here, so an error caught below concerns only the switch to
        // it.
        main.setCurrentFile(saved.fileId);
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
}

void miImportWizardClick(MainWindowHost& main, const QString& path) {
    TimerPause pause(main.timer());
    // Read before the wizard runs, so that the refresh afterwards can be given the row that was
    // selected at the start.
    const QString current = main.selectedRegisterId();
    // Declared outside the try block to outlive the wizard. It stays empty after a cancel or an
    // error, and then no message is sent.
    QString imported;
    try {
        TfrmImport wizard(main.ui(), main.database(), main.currentFileId(), QDir::homePath(),
                          Appearance::toQColor(main.mainSettings().colors.alternate),
                          main.window());
        QObject::connect(&wizard, &TfrmImport::helpRequested, main.window(),
                         [&main] { main.showHelpContents(); });
        if (!path.isEmpty())
            wizard.setPath(path);
        wizard.setUserId(main.currentUserId());
        // The hook and the user must be in place before the modal run below, because the wizard
        // does its work inside that call.
        wizard.beforePosting = [&main](int rows) { AutoBackupSession::of(main).beforeImport(rows); };
        main.ui().modal.run(wizard);
        if (wizard.result() == QDialog::Accepted)
            imported = wizard.importedText();
    } catch (const EngineError& e) {
        main.ui().prompts.error(e.message());
    }
    // Closing the wizard, after Finish or Cancel, shows the register again.
    main.refreshRegister(current);
    // The status bar's message panel shows how many came in, as a hint is shown.
    if (!imported.isEmpty()) {
        // QMainWindow answers this event by showing the text in its status bar. sendEvent()
        // delivers it before returning, so the event can live on the stack.
        QStatusTipEvent tip(imported);
        QCoreApplication::sendEvent(main.window(), &tip);
    }
}

} // namespace TransferMainCommands

namespace TransferMainCommands {

void miPayeeRulesClick(MainWindowHost& main) {
    // Payee rules belong to a user, so without one there is no window to show.
    if (main.currentUserId().isEmpty())
        return;
    TimerPause pause(main.timer());
    TfrmPayeeRules window(main.ui(), main.database(), main.currentUserId(), main.window());
    main.ui().modal.run(window);
}

} // namespace TransferMainCommands
