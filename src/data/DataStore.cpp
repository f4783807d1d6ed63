#include "data/DataStore.h"

#include "data/Schema.h"
#include "engine/EngineError.h"
#include "platform/IniFile.h"
#include "printing/checks/StockCheckTemplates.h"

namespace DataStore {

QString tablePassword(const IniFile& settings) {
    return settings.readString(QStringLiteral("General"), QStringLiteral("TablePassword"),
                               QStringLiteral("Harbor274615"));
}

std::unique_ptr<Database> open(const QString& directory, const QString& password) {
    const bool isNew = !Database::exists(directory);
    std::unique_ptr<Database> db = Database::open(directory, password, true);
    if (isNew || db->tables().isEmpty())
        Schema::createNew(*db);
    // A database without one of its tables would fail later, in whichever
    // command touches that table; it is refused here instead.
    if (const QStringList missing = Schema::missingTables(*db); !missing.isEmpty())
        throw EngineError(Schema::missingTablesMessage(missing));
    Schema::UpgradeSchema(*db);
    StockCheckTemplates::addWhenNone(*db);
    return db;
}

} // namespace DataStore
