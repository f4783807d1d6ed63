/*
 * Offers the report list, builds the chosen report as a job and shows it in a modal preview. The
 * click handler pauses the due timer, runs the list and hands the choice to runChoice, which
 * branches to the register report, check printing, the number audit or a summary over a date
 * range. The branches that build a report end in preview, which also answers for a missing job.
 * Report and engine errors thrown on the way are caught in the click handler and shown there.
 */
#include "printing/ui/PrintMainCommands.h"

#include "app/DueTimer.h"
#include "data/DataStore.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "platform/ui/MainWindowHost.h"
#include "platform/ui/UiContext.h"
#include "printing/checks/CheckAudit.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportJob.h"
#include "printing/reports/SummaryReport.h"
#include "printing/reports/TrptCheckbookRegister.h"
#include "printing/ui/PrintCheckCommands.h"
#include "printing/ui/TQRStandardPreview.h"
#include "printing/ui/TfrmDateRange.h"
#include "printing/ui/TfrmReportList.h"
#include "users/FileStore.h"
#include "users/UserStore.h"

namespace PrintMainCommands {

namespace {

// Maps the summary entries of the list, where an Open choice becomes the kind without the All
// suffix. The default takes whatever is left as MemoIncomeAll, so runChoice must deal with the
// choices that are not summaries before it calls this.
SummaryKind summaryKind(TfrmReportList::Choice choice) {
    switch (choice) {
    case TfrmReportList::PayeeExpenseOpen:
        return SummaryKind::PayeeExpense;
    case TfrmReportList::PayeeExpenseAll:
        return SummaryKind::PayeeExpenseAll;
    case TfrmReportList::PayeeIncomeOpen:
        return SummaryKind::PayeeIncome;
    case TfrmReportList::PayeeIncomeAll:
        return SummaryKind::PayeeIncomeAll;
    case TfrmReportList::MemoExpenseOpen:
        return SummaryKind::MemoExpense;
    case TfrmReportList::MemoExpenseAll:
        return SummaryKind::MemoExpenseAll;
    case TfrmReportList::MemoIncomeOpen:
        return SummaryKind::MemoIncome;
    default:
        return SummaryKind::MemoIncomeAll;
    }
}

// Takes the job over; a null job means there was nothing to report and ends in a message. The call
// returns only when the preview is closed, so what the caller holds for the job, such as the open
// data source, stays alive as long as the pages may need it.
void preview(MainWindowHost& main, std::unique_ptr<ReportJob> job) {
    if (!job) {
        main.ui().prompts.message(QStringLiteral("No records to preview."));
        return;
    }
    // Not deleted here: the window deletes itself when it closes. The null printer makes it use
    // the program's shared one.
    auto* window = new TQRStandardPreview(main.ui(), std::shared_ptr<ReportJob>(std::move(job)),
                                          nullptr, main.window());
    window->showPreview(true);
}

void runChoice(MainWindowHost& main, TfrmReportList::Choice choice) {
    // A user or file that is not found leaves its name empty in the report and does not stop it.
    const auto user = UserStore(main.database()).user(main.currentUserId());
    const auto file = FileStore(main.database()).file(main.currentFileId());
    const QString userName = user ? user->name : QString();
    const QString fileName = file ? file->fileName : QString();
    const Regional& regional = main.ui().regional;

    if (choice == TfrmReportList::CheckbookRegister) {
        // The report reads the window's rows as it draws them instead of
        // copying a register that may hold a million: nothing changes them
        // while the preview is open (it is modal and the due timer waits).
        const std::shared_ptr<const RegisterView> rows(std::shared_ptr<const RegisterView>(),
                                                       &main.registerView());
        // The pointer made above has an address but no owner, so dropping the last copy of it does
        // not delete the window's view.
        preview(main, TrptCheckbookRegister::run(rows, userName, fileName, regional));
        return;
    }
    if (choice == TfrmReportList::PrintChecks) {
        PrintCheckCommands::openPrintChecks(main);
        return;
    }
    if (choice == TfrmReportList::CheckNumberAudit) {
        // The file's whole run of numbers is offered; a clean run still
        // shows its counts, a file without numbered checks has nothing to show.
        CheckAudit::Result audit = CheckAudit::run(main.database(), main.currentFileId());
        if (audit.lines.empty() && audit.first == 0 && audit.last == 0) {
            preview(main, nullptr);
            return;
        }
        // The text offered comes from the first run over all numbers; the range typed over it
        // drives a second run, and only that result is printed. Cancel ends the command silently,
        // while text that is no range gets an error.
        const auto typed = main.ui().prompts.input(CheckAudit::Title, CheckAudit::RangePrompt,
                                                   CheckAudit::rangeText(audit));
        if (!typed)
            return;
        const auto range = CheckAudit::parseRange(*typed);
        if (!range) {
            main.ui().prompts.error(CheckAudit::RangeRefused);
            return;
        }
        audit = CheckAudit::run(main.database(), main.currentFileId(), range->first, range->last);
        preview(main, CheckAudit::job(fileName, audit, regional));
        return;
    }
    TfrmDateRange dates(main.ui(), main.window());
    if (main.ui().modal.run(dates) != QDialog::Accepted)
        return;
    // From here on only summary choices are left. The kind also decides whose records are read: a
    // report over all files is run with the user's id, the others with the open file's id.
    const SummaryReport report(summaryKind(choice));
    // The program's own query: it may take as long as the register needs.
    const auto source =
        ReportDataSource::open(main.dataDirectory(), DataStore::tablePassword(main.ui().settings),
                               ReportDataSource::Limits::program());
    preview(main,
            report.run(*source, report.allFiles() ? main.currentUserId() : main.currentFileId(),
                       {userName, fileName, dates.range().begin, dates.range().end}, regional));
}

} // namespace

// The handler keeps a reference to main, so main has to outlive the binding.
void bind(MainWindowHost& main) {
    main.bindCommand({QStringLiteral("miPrint"), QStringLiteral("btnPrint")},
                     [&main] { btnPrintClick(main); });
}

void btnPrintClick(MainWindowHost& main) {
    TimerPause pause(main.timer());
    TfrmReportList list(main.window());
    if (main.ui().modal.run(list) != QDialog::Accepted)
        return;
    // The try also spans the time the preview is open, since runChoice does not return before it
    // closes.
    try {
        runChoice(main, list.chosen());
    } catch (const ReportError& e) {
        main.ui().prompts.message(e.message(), Prompts::Icon::Error);
    } catch (const EngineError& e) {
        main.ui().prompts.message(e.message(), Prompts::Icon::Error);
    }
}

} // namespace PrintMainCommands
