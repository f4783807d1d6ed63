// export --file NAME OUT.lr3|OUT.csv [--sort SETTING] [--filter COLUMN=VALUE]...: writes
// the register view of the user's file NAME, sorted and filtered, to an export file
// or comma-separated text (by the extension of OUT).
// saveas --file NAME --to NEWNAME [--date yyyy-mm-dd] [--begin AMOUNT] [--sort ...]
// [--filter ...]: copies the rows of that view into a new register file of the user.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "CliView.h"

#include "data/RegisterView.h"
#include "platform/RegionalText.h"
#include "transfer/RegisterExport.h"
#include "transfer/SaveTransactionsAs.h"

namespace {

// Both commands sort their arguments into these three groups with parseExport, then build a
// register view from the view options and hand its rows on, one to an export file and the other to
// a new register file. Mistakes in the options are reported before the user's file is looked up.
// CliViewSetup::read returns nothing on a fault and leaves the exit status in its last argument,
// so the commands pass that status on. The view is opened only once the file is known, as it needs
// the file's id.
struct Arguments {
    QMap<QString, QString> options; // option -> value
    QStringList viewPairs;          // --sort/--filter with their values
    // Words that are neither an option nor its value: export wants exactly one, the output name,
    // and saveas none.
    QStringList positional;
};

// Options taking a value; the view options may repeat.
std::optional<Arguments> parseExport(const QStringList& args, const QStringList& valueOptions) {
    Arguments a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Tested first, and kept as a flat list of option and value in the order given, since a
        // map would keep only one of several --filter options.
        if (CliViewSetup::isViewOption(arg) && i + 1 < args.size()) {
            a.viewPairs << arg << args[++i];
        } else if (valueOptions.contains(arg) && i + 1 < args.size()) {
            // insert() replaces, so the last value of a repeated option counts.
            a.options.insert(arg, args[++i]);
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Reached by an unknown option and also by a known one that ends the line without its
            // value. The callers answer both with their usage line.
            return std::nullopt;
        } else {
            // Only two dashes mark an option, so a name such as "-old.csv" is taken as a plain
            // word.
            a.positional << arg;
        }
    }
    return a;
}

const QString kExportUsage = QStringLiteral(
    "export --file NAME OUT.lr3|OUT.csv [--sort SETTING] [--filter COLUMN=VALUE]...");
const QString kSaveAsUsage =
    QStringLiteral("saveas --file NAME --to NEWNAME [--date yyyy-mm-dd] [--begin AMOUNT] "
                   "[--sort SETTING] [--filter COLUMN=VALUE]...");

int exportCommand(CliContext& c, const QStringList& args) {
    const auto a = parseExport(args, {QStringLiteral("--file")});
    if (!a || a->positional.size() != 1 || !a->options.contains(QStringLiteral("--file")))
        return c.usage(kExportUsage);
    // Gives read() a place for the status to return when it yields no setup.
    int status = CliOk;
    const auto setup = CliViewSetup::read(c, a->viewPairs, kExportUsage, &status);
    if (!setup)
        return status;
    const auto target = requireUserFile(c, a->options.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;
    const auto view = setup->open(c, target->fileId);
    // An empty view writes nothing, as the window's command does.
    if (view->rows().empty()) {
        c.out << "Transactions exported: 0" << Qt::endl;
        return CliOk;
    }
    // The name may lack an extension; one is added before saving, so path can differ from what was
    // typed.
    const QString path = RegisterExport::withDefaultExtension(a->positional.constFirst());
    // save() reports by text: an empty string means that the file was written.
    const QString error = RegisterExport::save(path, view->rows(), c.regional);
    if (!error.isEmpty())
        return c.fail(error);
    c.out << "Transactions exported: " << view->rows().size() << Qt::endl;
    return CliOk;
}

int saveAsCommand(CliContext& c, const QStringList& args) {
    const QString fileOpt = QStringLiteral("--file");
    const QString toOpt = QStringLiteral("--to");
    const QString dateOpt = QStringLiteral("--date");
    const QString beginOpt = QStringLiteral("--begin");
    const auto a = parseExport(args, {fileOpt, toOpt, dateOpt, beginOpt});
    if (!a || !a->positional.isEmpty() || !a->options.contains(fileOpt) ||
        !a->options.contains(toOpt))
        return c.usage(kSaveAsUsage);
    // Taken once and used for both the new file's defaults and the save, so the two agree even if
    // midnight passes in between.
    const QDate today = QDate::currentDate();
    // The entry starts with the defaults of an untitled file. --to always replaces the name; date
    // and beginning balance keep their defaults unless --date or --begin is given.
    FileEntry entry = FileEntry::untitled(today);
    entry.fileName = a->options.value(toOpt);
    if (a->options.contains(dateOpt)) {
        const auto date = RegionalText::parseIsoDate(a->options.value(dateOpt));
        if (!date)
            return c.fail(
                QStringLiteral("'%1' is not a valid date").arg(a->options.value(dateOpt)));
        entry.fileDate = *date;
    }
    // Parsed before the view is opened, so a bad amount stops the command with nothing copied.
    if (a->options.contains(beginOpt)) {
        const auto begin = Money::parse(a->options.value(beginOpt));
        if (!begin)
            return c.fail(QStringLiteral("'%1' is not a valid floating point value")
                              .arg(a->options.value(beginOpt)));
        entry.beginBal = *begin;
    }
    int status = CliOk;
    const auto setup = CliViewSetup::read(c, a->viewPairs, kSaveAsUsage, &status);
    if (!setup)
        return status;
    const auto target = requireUserFile(c, a->options.value(fileOpt));
    if (!target)
        return CliFailed;
    const auto view = setup->open(c, target->fileId);
    // The rows are passed from the open view, so they are copied in its sort order and with its
    // filters applied. Unlike export, an empty view is not turned away here but goes to save()
    // too.
    const SaveAsResult saved =
        SaveTransactionsAs(c.database()).save(target->userId, entry, view->rows(), {}, today);
    // saved.error holds the reason, which becomes the command's message.
    if (!saved.ok())
        return c.fail(saved.error);
    c.out << "Transactions saved: " << view->rows().size() << Qt::endl;
    return CliOk;
}

// The description is added only to the text kept for the command list; usage errors print the bare
// kExportUsage.
const CliRegistration regExport(
    QStringLiteral("export"),
    {kExportUsage + QStringLiteral("  the register view to an export file or CSV"), exportCommand});
const CliRegistration
    regSaveAs(QStringLiteral("saveas"),
              {kSaveAsUsage + QStringLiteral("  copies the register view into a new register file"),
               saveAsCommand});

} // namespace
