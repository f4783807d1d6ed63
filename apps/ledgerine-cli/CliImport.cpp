// import FILE --file NAME [--dry-run]: reads FILE with the reader of its
// extension and posts every row into the register file NAME; --dry-run prints
// the staging grid instead.
#include "CliCommand.h"
#include "CliContext.h"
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
    if (!dryRun)
        return c.fail(QStringLiteral("posting is not available yet"));
    // The rows read before a failure are shown too, as the wizard keeps them.
    c.out << read.table.toCsv();
    c.out.flush();
    if (!read.ok())
        return c.fail(read.error);
    return CliOk;
}

const CliRegistration reg(QStringLiteral("import"), {kUsage, runImport});

} // namespace
