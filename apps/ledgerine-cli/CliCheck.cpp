// check: the engine's integrity check of the data directory's database, after
// opening it as the program does (which plays back a journal that a stopped
// program left). Prints "ok" or the first fault found.
#include "CliCommand.h"
#include "CliContext.h"

#include "data/DataStore.h"
#include "engine/Database.h"
#include "maintenance/DatabaseCheck.h"

namespace {

int check(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(QStringLiteral("check"));
    if (!Database::exists(c.dataDir))
        return c.fail(QStringLiteral("There is no database in %1.").arg(c.dataDir));
    c.database();
    c.db.reset();
    const QString problem =
        DatabaseCheck::problems(Database::filePath(c.dataDir), DataStore::tablePassword(c.settings));
    if (!problem.isEmpty())
        return c.fail(QStringLiteral("The integrity check found: %1").arg(problem));
    c.out << "ok" << Qt::endl;
    return CliOk;
}

const CliRegistration checkRegistration(QStringLiteral("check"),
                          {QStringLiteral("check                 check the database's integrity"),
                           check});

} // namespace
