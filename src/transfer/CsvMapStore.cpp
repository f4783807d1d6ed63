/*
 * Keeps named column maps as rows of one table, with header, roles and settings each flattened to
 * a text. Reads go through one query helper that rebuilds the map from those texts, while writes
 * run single statements. Renaming and removing look the name up first, so that a missing map gives
 * false. The final lookup prefers a map stored for the header over one guessed from its words.
 */
#include "transfer/CsvMapStore.h"

#include "data/Schema.h"
#include "engine/Database.h"

namespace {

const QChar kHeaderSeparator(0x1F);

QList<SavedCsvMap> select(const Database& db, const QString& where, const QString& value) {
    Statement s = db.prepare(u"SELECT Name, Header, Roles, Settings FROM " + Schema::CsvMapTable +
                             where + u" ORDER BY Name COLLATE NOCASE");
    // A null value means the query has no ?1 to bind, as when all maps are listed.
    if (!value.isNull())
        s.bind(1, value);
    QList<SavedCsvMap> maps;
    while (s.step()) {
        SavedCsvMap saved;
        saved.name = s.text(0);
        saved.header = s.text(1).split(kHeaderSeparator);
        saved.map.roles = CsvColumnMap::rolesFromText(s.text(2));
        saved.map.applySettingsText(s.text(3));
        maps << saved;
    }
    return maps;
}

} // namespace

CsvMapStore::CsvMapStore(const Database& db) : db_(db) {}

QList<SavedCsvMap> CsvMapStore::list() const {
    return select(db_, QString(), QString());
}

std::optional<SavedCsvMap> CsvMapStore::find(const QString& name) const {
    const QList<SavedCsvMap> maps = select(db_, QStringLiteral(" WHERE Name = ?1"), name);
    if (maps.isEmpty())
        return std::nullopt;
    return maps.first();
}

// Compares the whole joined header, so the same columns in another order do not match. When
// several names share a header, the first by name wins.
std::optional<SavedCsvMap> CsvMapStore::forHeader(const QStringList& header) const {
    const QList<SavedCsvMap> maps =
        select(db_, QStringLiteral(" WHERE Header = ?1"), header.join(kHeaderSeparator));
    if (maps.isEmpty())
        return std::nullopt;
    return maps.first();
}

void CsvMapStore::save(const QString& name, const QStringList& header,
                       const CsvColumnMap& map) const {
    db_.prepare(u"INSERT OR REPLACE INTO " + Schema::CsvMapTable +
                u" (Name, Header, Roles, Settings) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, name)
        .bind(2, header.join(kHeaderSeparator))
        .bind(3, map.rolesText())
        .bind(4, map.settingsText())
        .exec();
}

bool CsvMapStore::rename(const QString& name, const QString& newName) const {
    // Changing only the case, as from "visa" to "Visa", skips the taken check, which would
    // otherwise find the map itself.
    if (!find(name) || (name.compare(newName, Qt::CaseInsensitive) != 0 && find(newName)))
        return false;
    db_.prepare(u"UPDATE " + Schema::CsvMapTable + u" SET Name = ?2 WHERE Name = ?1")
        .bind(1, name)
        .bind(2, newName)
        .exec();
    return true;
}

bool CsvMapStore::remove(const QString& name) const {
    if (!find(name))
        return false;
    db_.prepare(u"DELETE FROM " + Schema::CsvMapTable + u" WHERE Name = ?1").bind(1, name).exec();
    return true;
}

// Writes savedName only when a saved map is used; otherwise the caller's text stays as it was.
std::optional<CsvColumnMap> chosenMap(const QStringList& header, const CsvMapStore& store,
                                      QString* savedName) {
    if (const std::optional<SavedCsvMap> saved = store.forHeader(header)) {
        if (savedName)
            *savedName = saved->name;
        return saved->map;
    }
    return CsvColumnMap::fromHeader(header);
}
