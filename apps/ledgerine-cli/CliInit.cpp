/*
 * Opens the database in the data directory, making it if needed, and reports which happened.
 */
#include "CliCommand.h"
#include "CliContext.h"

#include "engine/Database.h"

namespace {

int init(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(QStringLiteral("init"));
    // Must be asked before c.database(), which would make the file and hide the difference.
    const bool existed = Database::exists(c.dataDir);
    c.database();
    c.out << (existed ? "Database is up to date: " : "New database made: ")
          << Database::filePath(c.dataDir) << Qt::endl;
    return CliOk;
}

const CliRegistration initRegistration(QStringLiteral("init"),
                          {QStringLiteral("init                  make a new database"), init});

} // namespace
