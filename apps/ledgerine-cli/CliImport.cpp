// import FILE --file NAME [--dry-run] [--skip-duplicates] [--date-order dmy|mdy|ymd]:
// reads FILE with the reader of its extension, selects every row and posts them
// into the user's register file NAME; --dry-run prints the staging grid as CSV
// instead. --skip-duplicates leaves out the rows the file holds already;
// --date-order reads a QIF or text file's dates in that order instead of the
// user's. An enciphered ".lrk" file takes its password from
// LEDGERINE_IMPORT_PASSWORD or a prompt without echo. A bank's ".csv" file is
// read with --map NAME (a saved map), --columns "date=...,payee=...", else the
// map saved for its header, else the map its header words give; --decimal,
// --negate and --date-order override what is detected, and --save-map keeps
// the map it was read with. The user's payee rules apply to every file.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "engine/EngineError.h"
#include "transfer/CsvMapStore.h"
#include "transfer/CsvReader.h"
#include "transfer/DuplicateFinder.h"
#include "transfer/ImportPosting.h"
#include "transfer/ImportReader.h"
#include "transfer/PayeeRuleStore.h"

#include <QDate>
#include <QFileInfo>

namespace {

const QString kImportUsage = QStringLiteral(
    "import FILE --file NAME [--dry-run] [--skip-duplicates] [--date-order dmy|mdy|ymd] "
    "[--map NAME | --columns \"date=COLUMN,payee=COLUMN,...\"] [--decimal ,|.] [--negate] "
    "[--save-map NAME]");

// How a bank's file is to be read, as the options say.
struct CsvChoice {
    QString mapName;
    QString columns;
    QString saveAs;
    QChar decimal;
    bool negate = false;
    std::optional<DateOrder> dateOrder;
    // Filled while reading: the header, and why no map was found.
    QStringList header;
    QString error;

    std::optional<CsvColumnMap> mapFor(const CsvLayout& layout, const CsvMapStore& store) {
        header = layout.header;
        std::optional<CsvColumnMap> map;
        if (!mapName.isEmpty()) {
            const std::optional<SavedCsvMap> saved = store.find(mapName);
            if (!saved) {
                error = QStringLiteral("There is no saved map \"%1\".").arg(mapName);
                return std::nullopt;
            }
            if (saved->header.size() != layout.header.size()) {
                error = QStringLiteral("The map \"%1\" is for %2 columns; the file has %3.")
                            .arg(mapName)
                            .arg(saved->header.size())
                            .arg(layout.header.size());
                return std::nullopt;
            }
            map = saved->map;
        } else if (!columns.isEmpty()) {
            map = CsvColumnMap::fromColumns(columns, layout.header, &error);
        } else {
            map = chosenMap(layout.header, store);
        }
        if (!map)
            return std::nullopt;
        map->negate = map->negate || negate;
        if (!decimal.isNull())
            map->decimal = decimal;
        if (dateOrder)
            map->dateOrder = dateOrder;
        return map;
    }
};

int runImport(CliContext& c, const QStringList& args) {
    QString path;
    QString fileName;
    bool dryRun = false;
    bool skipDuplicates = false;
    std::optional<DateOrder> dateOrder;
    CsvChoice csv;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool valued = i + 1 < args.size();
        if (a == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (a == QLatin1String("--skip-duplicates")) {
            skipDuplicates = true;
        } else if (a == QLatin1String("--negate")) {
            csv.negate = true;
        } else if (a == QLatin1String("--map") && valued) {
            csv.mapName = args[++i];
        } else if (a == QLatin1String("--columns") && valued) {
            csv.columns = args[++i];
        } else if (a == QLatin1String("--save-map") && valued) {
            csv.saveAs = args[++i].trimmed();
        } else if (a == QLatin1String("--decimal") && valued) {
            const QString d = args[++i];
            if (d != QLatin1String(",") && d != QLatin1String("."))
                return c.usage(kImportUsage);
            csv.decimal = d[0];
        } else if (a == QLatin1String("--date-order") && valued) {
            dateOrder = DateOrders::fromName(args[++i]);
            if (!dateOrder)
                return c.usage(kImportUsage);
        } else if (a == QLatin1String("--file") && i + 1 < args.size()) {
            fileName = args[++i];
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            return c.usage(kImportUsage);
        } else {
            path = a;
        }
    }
    if (path.isEmpty() || fileName.isEmpty() || (!csv.mapName.isEmpty() && !csv.columns.isEmpty()))
        return c.usage(kImportUsage);
    if (!QFileInfo(path).isFile())
        return c.fail(QStringLiteral("File \"%1\" does not exist.").arg(path));
    // The user's payee rules apply before duplicates are looked for.
    std::optional<UserFile> target = requireUserFile(c, fileName);
    if (!target)
        return CliFailed;
    const CsvMapStore maps(c.database());
    csv.dateOrder = dateOrder;

    ImportOptions options{c.regional, QDate::currentDate()};
    options.password = [&c]() -> std::optional<QString> {
        const QString password = readSecret(c, "LEDGERINE_IMPORT_PASSWORD",
                                            QStringLiteral("Import file password: "));
        if (password.isEmpty())
            return std::nullopt;
        return password;
    };
    options.dateOrder = dateOrder;
    options.payeeRules = PayeeRuleStore(c.database()).list(target->userId);
    options.csvMap = [&csv, &maps](const CsvLayout& layout) { return csv.mapFor(layout, maps); };
    // Without --date-order a file whose dates all read in one other order
    // stops as the wizard's would when declined; the message names the option.
    std::optional<DateOrder> offered;
    options.offerDateOrder = [&offered](DateOrder order) {
        offered = order;
        return false;
    };
    ImportReadResult read = readImportFile(path, options);
    if (read.cancelled)
        return c.fail(QStringLiteral("No password given for \"%1\"; nothing imported.").arg(path));
    if (!csv.error.isEmpty())
        read.error = csv.error;
    QString readError = read.error;
    if (!read.ok() && read.csvMap && offered) {
        // A bank's file whose dates read in more than one order.
        readError += QStringLiteral("\nGive --date-order dmy, mdy or ymd.");
    } else if (!read.ok() && offered) {
        readError += QStringLiteral("\nAll dates of the file read %1: give --date-order %2 to read "
                                    "them so.")
                         .arg(DateOrders::describe(*offered), DateOrders::name(*offered));
    } else if (read.ok() && !read.badRows.isEmpty()) {
        // A bank's file posts nothing while a row does not read or its balance
        // column does not follow from its amounts.
        readError = QStringLiteral("%1 of the file's rows do not read; nothing imported. %2")
                        .arg(read.badRows.size())
                        .arg(read.badRows.first());
    } else if (read.ok() && !read.balanceBreak.isEmpty()) {
        readError = read.balanceBreak + QStringLiteral(" Nothing imported.");
    }
    if (!read.leftOut.isEmpty()) {
        c.err << "Left out after the last transaction:\n";
        for (const QString& line : std::as_const(read.leftOut))
            c.err << "  " << line << '\n';
        c.err.flush();
    }

    // The rows to post: all, or those the register file does not hold yet.
    QList<int> rows;
    int skipped = 0;
    if (skipDuplicates) {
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
        return readError.isEmpty() ? CliOk : c.fail(readError);
    }
    // A file that does not read to its end posts nothing.
    if (!readError.isEmpty())
        return c.fail(readError);
    if (read.csvMap && !csv.saveAs.isEmpty()) {
        maps.save(csv.saveAs, csv.header, *read.csvMap);
        c.out << "Map saved: " << csv.saveAs << '\n';
    }

    const ImportPostResult posted =
        ImportPosting::post(c.database(), c.regional, target->fileId, read.table, rows,
                            importKindOf(path), {}, false);
    c.out << "Transactions imported: " << posted.posted;
    if (skipDuplicates)
        c.out << ", skipped as duplicates: " << skipped;
    c.out << Qt::endl;
    if (read.endingBalance)
        c.out << "Statement ending balance: " << read.endingBalance->toPlainString(2) << Qt::endl;
    return posted.ok() ? CliOk : c.fail(posted.error);
}

const CliRegistration importRegistration(QStringLiteral("import"), {kImportUsage, runImport});

} // namespace
