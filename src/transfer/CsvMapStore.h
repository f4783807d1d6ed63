#pragma once

#include "transfer/CsvColumnMap.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// A column map saved under a name, with the header of the file it was made
// for: a later file with the same header is read with it.
struct SavedCsvMap {
    QString name;
    QStringList header;
    CsvColumnMap map;
};

// The saved column maps in the database. Names compare ignoring case.
// Methods throw EngineError.
class CsvMapStore {
public:
    explicit CsvMapStore(const Database& db);

    QList<SavedCsvMap> list() const;
    std::optional<SavedCsvMap> find(const QString& name) const;
    // The map saved for exactly this header, if any.
    std::optional<SavedCsvMap> forHeader(const QStringList& header) const;
    // Saves under the name, replacing a map of that name.
    void save(const QString& name, const QStringList& header, const CsvColumnMap& map) const;
    // False when there is no map of that name, or the new name is taken.
    bool rename(const QString& name, const QString& newName) const;
    bool remove(const QString& name) const;

private:
    const Database& db_;
};

// The map a file with this header is read with when the user names none: the
// map saved for the header, else the one its header words give.
std::optional<CsvColumnMap> chosenMap(const QStringList& header, const CsvMapStore& store,
                                      QString* savedName = nullptr);
