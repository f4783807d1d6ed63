// report KIND --file NAME [--from yyyy-mm-dd --to yyyy-mm-dd] [--sort SETTING]
// [--filter COLUMN=VALUE]... --out FILE: one of the nine printed reports,
// written through the export filter that FILE's extension names. The register
// report follows --sort and --filter as the main window would; the summary
// reports need the date range.
// report check-audit --file NAME [--first N] [--last N] [--out FILE]: the
// check number audit (missing, duplicate and void numbers) as CSV, or printed
// to FILE.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliReportOutput.h"
#include "CliSession.h"
#include "CliView.h"
#include "data/RegisterView.h"

#include "data/DataStore.h"
#include "platform/RegionalText.h"
#include "printing/checks/CheckAudit.h"
#include "printing/report/ReportError.h"
#include "printing/report/exporters/ExportError.h"
#include "printing/reports/SummaryReport.h"
#include "printing/reports/TrptCheckbookRegister.h"
#include "users/FileStore.h"
#include "users/UserStore.h"

#include <QMap>

namespace {

// Turns the report command line into a written report or, for the check audit without an output
// file, into CSV. runReport sends check-audit to its own function and otherwise checks the kind,
// the options and the output type before it looks up the user's file. The register report is built
// from an open register view, the summary reports from a separate data source; both give a
// ReportJob that writeReport lays out and writes. Report and export errors thrown on the way end
// as a failure message.
const QString kReportUsage = QStringLiteral(
    "report KIND --file NAME [--from yyyy-mm-dd --to yyyy-mm-dd] [--sort SETTING] "
    "[--filter COLUMN=VALUE]... --out FILE.pdf|.xml|.xlsx|.htm|.wmf|.csv|.txt|.rtf | "
    "report check-audit --file NAME [--first N] [--last N] [--out FILE]");

// Ties the words of the command line to the summary kinds. The map is built on the first call and
// kept; QMap sorts its keys, so the error text lists them alphabetically, from memo-expense to
// payee-income-all.
const QMap<QString, SummaryKind>& summaryKinds() {
    static const QMap<QString, SummaryKind> kinds = {
        {QStringLiteral("payee-expense"), SummaryKind::PayeeExpense},
        {QStringLiteral("payee-expense-all"), SummaryKind::PayeeExpenseAll},
        {QStringLiteral("payee-income"), SummaryKind::PayeeIncome},
        {QStringLiteral("payee-income-all"), SummaryKind::PayeeIncomeAll},
        {QStringLiteral("memo-expense"), SummaryKind::MemoExpense},
        {QStringLiteral("memo-expense-all"), SummaryKind::MemoExpenseAll},
        {QStringLiteral("memo-income"), SummaryKind::MemoIncome},
        {QStringLiteral("memo-income-all"), SummaryKind::MemoIncomeAll},
    };
    return kinds;
}

// Takes the whole argument list, with "check-audit" still at index 0, so the options start at 1.
int checkAudit(CliContext& c, const QStringList& args) {
    QMap<QString, QString> options;
    // Reads name and value in steps of two and stops before a name that has no value. An option
    // given twice keeps its last value.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (!QStringList{QStringLiteral("--file"), QStringLiteral("--first"),
                         QStringLiteral("--last"), QStringLiteral("--out")}
                 .contains(args[i]))
            return c.usage(kReportUsage);
        options.insert(args[i], args[i + 1]);
    }
    // The kind plus whole pairs is always an odd count. "check-audit --file Home --first" has 4
    // words: the loop reads one pair, and the leftover --first is caught here.
    if (args.size() % 2 != 1)
        return c.usage(kReportUsage);
    // An option that is absent leaves the value unset and counts as fine, so the audit can tell
    // "no limit given" from 0. Text that is not a whole number, or a negative one, returns false.
    auto number = [&](const QString& option, std::optional<qint64>& value) {
        if (!options.contains(option))
            return true;
        bool ok = false;
        value = options.value(option).toLongLong(&ok);
        return ok && *value >= 0;
    };
    std::optional<qint64> first, last;
    if (!number(QStringLiteral("--first"), first) || !number(QStringLiteral("--last"), last))
        return c.usage(kReportUsage);
    const QString out = options.value(QStringLiteral("--out"));
    // A null filter has two meanings: no output file was named, which selects CSV, or its
    // extension is unknown. The next test separates them, so that below it null means CSV only.
    const ReportExporter* filter = out.isEmpty() ? nullptr : requireExportFilter(c, out);
    if (!out.isEmpty() && !filter)
        return CliFailed;
    const auto target = requireUserFile(c, options.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;
    const CheckAudit::Result result = CheckAudit::run(c.database(), target->fileId, first, last);
    if (filter) {
        try {
            const auto file = FileStore(c.database()).file(target->fileId);
            const auto job = CheckAudit::job(file ? file->fileName : QString(), result, c.regional);
            return writeReport(c, *job, *filter, out);
        } catch (const ReportError& e) {
            return c.fail(e.message());
        } catch (const ExportError& e) {
            return c.fail(e.message());
        }
    }
    c.out << csvLine({QStringLiteral("Chk #"), QStringLiteral("Finding"), QStringLiteral("Date"),
                      QStringLiteral("Payee"), QStringLiteral("Amount")})
          << '\n';
    for (const CheckAudit::Line& l : result.lines) {
        // A missing number has no transaction behind it, so its date, payee and amount are left
        // blank and not printed as default values.
        const bool missing = l.finding == CheckAudit::Finding::Missing;
        c.out << csvLine({l.numberText(), CheckAudit::findingText(l.finding),
                          missing ? QString() : RegionalText::isoDate(l.date),
                          missing ? QString() : l.payee,
                          missing ? QString() : l.amount.toPlainString(2)})
              << '\n';
    }
    c.out.flush();
    return CliOk;
}

// Handles the register and the eight summary kinds through one option loop, in which isRegister
// decides which options are allowed.
int runReport(CliContext& c, const QStringList& args) {
    if (args.isEmpty())
        return c.usage(kReportUsage);
    const QString kind = args.first();
    if (kind == QLatin1String("check-audit"))
        return checkAudit(c, args);
    const bool isRegister = kind == QLatin1String("register");
    // Must come before the map is read further down: QMap::value gives a default kind for an
    // unknown key, and the wrong report would be printed without an error.
    if (!isRegister && !summaryKinds().contains(kind)) {
        c.err << QStringLiteral("\"%1\" is not a report: register, check-audit, %2.")
                     .arg(kind, summaryKinds().keys().join(QStringLiteral(", ")))
              << Qt::endl;
        return c.usage(kReportUsage);
    }
    QMap<QString, QString> options;
    QStringList viewPairs;
    // The index moves over the value inside the loop, so each pass starts on a name. In "register
    // --file Home --out a.pdf" the names are at 1 and 3.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size())
            return c.usage(kReportUsage);
        const QString& value = args[++i];
        if (CliViewSetup::isViewOption(a)) {
            if (!isRegister)
                return c.usage(kReportUsage);
            // Kept as a list and not in the map, because --filter may be repeated and a map would
            // hold only the last one.
            viewPairs << a << value;
        } else if (a == QLatin1String("--file") || a == QLatin1String("--out") ||
                   (!isRegister && (a == QLatin1String("--from") || a == QLatin1String("--to")))) {
            options.insert(a, value);
        } else {
            return c.usage(kReportUsage);
        }
    }
    const QString out = options.value(QStringLiteral("--out"));
    // The date range is required for the summary kinds only; for the register the loop above has
    // already refused --from and --to.
    if (out.isEmpty() ||
        (!isRegister && (!options.contains(QStringLiteral("--from")) ||
                         !options.contains(QStringLiteral("--to")))))
        return c.usage(kReportUsage);
    const ReportExporter* filter = requireExportFilter(c, out);
    if (!filter)
        return CliFailed;
    QDate from, to;
    if (!readDateOption(c, options, QStringLiteral("--from"), from) ||
        !readDateOption(c, options, QStringLiteral("--to"), to))
        return CliFailed;

    int status = CliOk;
    // For a summary kind the pairs are empty, as the loop refuses view options there, and the
    // setup is not used later. When the read fails, status holds the exit code to return.
    const auto view = CliViewSetup::read(c, viewPairs, kReportUsage, &status);
    if (!view)
        return status;
    const auto target = requireUserFile(c, options.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;
    // The user and file records supply only the names given to the report. If one is not found,
    // its name stays empty and the report still runs.
    const auto user = UserStore(c.database()).user(target->userId);
    const auto file = FileStore(c.database()).file(target->fileId);
    const QString userName = user ? user->name : QString();
    const QString fileName = file ? file->fileName : QString();
    try {
        std::unique_ptr<ReportJob> job;
        if (isRegister) {
            // The report reads the rows from the view: nothing else changes it
            // here, and a second copy of a long register is not needed.
            std::shared_ptr<const RegisterView> registerView = view->open(c, target->fileId);
            if (!registerView)
                return CliFailed;
            // The rows are read: the engine's cache of the file's pages has
            // nothing more to do here, and the memory it holds serves the
            // pages of the report instead.
            c.database().exec(QStringLiteral("PRAGMA shrink_memory"));
            job =
                TrptCheckbookRegister::run(std::move(registerView), userName, fileName, c.regional);
        } else {
            const SummaryReport report(summaryKinds().value(kind));
            const auto source =
                ReportDataSource::open(c.dataDir, DataStore::tablePassword(c.settings),
                                       ReportDataSource::Limits::program());
            // The id passed depends on the report: the user's when it covers all files, otherwise
            // that of the file named by --file.
            job = report.run(*source, report.allFiles() ? target->userId : target->fileId,
                             {userName, fileName, from, to}, c.regional);
        }
        // No job means there was nothing to report; the command fails here, before writeReport is
        // called with the output name.
        if (!job)
            return c.fail(QStringLiteral("No records to preview."));
        // Stays inside the try block because pages are laid out and exported during this call, so
        // errors can still be thrown after the job is built.
        return writeReport(c, *job, *filter, out);
    } catch (const ReportError& e) {
        return c.fail(e.message());
    } catch (const ExportError& e) {
        return c.fail(e.message());
    }
}

// Registers the command at program start, with the usage text that is initialised earlier in this
// source file.
const CliRegistration reportRegistration(QStringLiteral("report"), {kReportUsage, runReport});

} // namespace
