// import FILE --file NAME [--dry-run] [--skip-duplicates] [--date-order dmy|mdy|ymd]:
// reads FILE with the reader of its extension, selects every row and posts them
// into the user's register file NAME; --dry-run prints the staging grid as CSV
// instead. --skip-duplicates leaves out the rows the file holds already;
// --date-order reads a QIF or text file's dates in that order instead of the
// user's. An enciphered ".lrk" file takes its password from
// LEDGERINE_IMPORT_PASSWORD or a prompt without echo.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "engine/EngineError.h"
#include "transfer/DuplicateFinder.h"
#include "transfer/ImportPosting.h"
#include "transfer/ImportReader.h"

#include <QDate>
#include <QFileInfo>

namespace {

const QString kUsage = QStringLiteral(
    "import FILE --file NAME [--dry-run] [--skip-duplicates] [--date-order dmy|mdy|ymd]");

int runImport(CliContext& c, const QStringList& args) {
    QString path;
    QString fileName;
    bool dryRun = false;
    bool skipDuplicates = false;
    std::optional<DateOrder> dateOrder;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (a == QLatin1String("--skip-duplicates")) {
            skipDuplicates = true;
        } else if (a == QLatin1String("--date-order") && i + 1 < args.size()) {
            dateOrder = DateOrders::fromName(args[++i]);
            if (!dateOrder)
                return c.usage(kUsage);
        } else if (a == QLatin1String("--file") && i + 1 < args.size()) {
            fileName = args[++i];
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            return c.usage(kUsage);
        } else {
            path = a;
        }
    }
    if (path.isEmpty() || fileName.isEmpty())
        return c.usage(kUsage);
    if (!QFileInfo(path).isFile())
        return c.fail(QStringLiteral("File \"%1\" does not exist.").arg(path));

    ImportOptions options{c.regional, QDate::currentDate()};
    options.password = [&c]() -> std::optional<QString> {
        const QString password = readSecret(c, "LEDGERINE_IMPORT_PASSWORD",
                                            QStringLiteral("Import file password: "));
        if (password.isEmpty())
            return std::nullopt;
        return password;
    };
    options.dateOrder = dateOrder;
    // Without --date-order a file whose dates all read in one other order
    // stops as the wizard's would when declined; the message names the option.
    std::optional<DateOrder> offered;
    options.offerDateOrder = [&offered](DateOrder order) {
        offered = order;
        return false;
    };
    const ImportReadResult read = readImportFile(path, options);
    if (read.cancelled)
        return c.fail(QStringLiteral("No password given for \"%1\"; nothing imported.").arg(path));
    QString readError = read.error;
    if (!read.ok() && offered)
        readError += QStringLiteral("\nAll dates of the file read %1: give --date-order %2 to read "
                                    "them so.")
                         .arg(DateOrders::describe(*offered), DateOrders::name(*offered));

    // The rows to post: all, or those the register file does not hold yet.
    std::optional<UserFile> target;
    QList<int> rows;
    int skipped = 0;
    if (skipDuplicates) {
        target = requireUserFile(c, fileName);
        if (!target)
            return CliFailed;
        QStringList duplicates;
        try {
            duplicates = DuplicateFinder(c.database(), c.regional)
                             .find(target->fileId, read.table, importKindOf(path) == ImportKind::Lr3);
        } catch (const EngineError& e) {
            return c.fail(e.message());
        }
        for (int r = 0; r < read.table.rowCount(); ++r) {
            if (duplicates.value(r).isEmpty())
                rows << r;
            else
                ++skipped;
        }
    } else {
        for (int r = 0; r < read.table.rowCount(); ++r)
            rows << r;
    }

    if (dryRun) {
        // The rows read before a failure are shown too, as the wizard keeps them.
        c.out << csvLine(read.table.titles()) << '\n';
        for (int r : std::as_const(rows))
            c.out << csvLine(read.table.row(r)) << '\n';
        c.out.flush();
        return read.ok() ? CliOk : c.fail(readError);
    }
    // A file that does not read to its end posts nothing.
    if (!read.ok())
        return c.fail(readError);

    if (!target)
        target = requireUserFile(c, fileName);
    if (!target)
        return CliFailed;
    const ImportPostResult posted = ImportPosting::post(c.database(), c.regional, target->fileId,
                                                        read.table, rows, importKindOf(path));
    c.out << "Transactions imported: " << posted.registerIds.size();
    if (skipDuplicates)
        c.out << ", skipped as duplicates: " << skipped;
    c.out << Qt::endl;
    return posted.ok() ? CliOk : c.fail(posted.error);
}

const CliRegistration reg(QStringLiteral("import"), {kUsage, runImport});

} // namespace
