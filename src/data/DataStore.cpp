#include "data/DataStore.h"

#include "data/Schema.h"
#include "platform/IniFile.h"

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
    Schema::UpgradeSchema(*db);
    return db;
}

} // namespace DataStore
