// import FILE --file NAME [--dry-run]: reads FILE with the reader of its
// extension, selects every row and posts them into the user's register file
// NAME; --dry-run prints the staging grid as CSV instead.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "transfer/ImportPoster.h"
#include "transfer/ImportReader.h"

#include <QDate>
#include <QFileInfo>

namespace {

const QString kUsage = QStringLiteral("import FILE --file NAME [--dry-run]");

int runImport(CliContext& c, const QStringList& args) {
    QString path;
    QString fileName;
    bool dryRun = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dry-run")) {
            dryRun = true;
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

    const ImportReadResult read =
        readImportFile(path, ImportOptions{c.regional, QDate::currentDate()});
    if (dryRun) {
        // The rows read before a failure are shown too, as the wizard keeps them.
        c.out << csvLine(read.table.titles()) << '\n';
        for (const QStringList& row : read.table.rows())
            c.out << csvLine(row) << '\n';
        c.out.flush();
        return read.ok() ? CliOk : c.fail(read.error);
    }
    // A file that does not read to its end posts nothing.
    if (!read.ok())
        return c.fail(read.error);

    const auto target = requireUserFile(c, fileName);
    if (!target)
        return CliFailed;
    const ImportPostResult posted =
        ImportPoster(c.database(), c.regional).post(target->fileId, read.table.rows());
    c.out << "Transactions imported: " << posted.registerIds.size() << Qt::endl;
    return posted.ok() ? CliOk : c.fail(posted.error);
}

const CliRegistration reg(QStringLiteral("import"), {kUsage, runImport});

} // namespace
