#pragma once

#include "engine/Database.h"

#include <memory>

class IniFile;

// Opening the program's database: the directory's database is made when it has
// none, then brought up to date.
namespace DataStore {

// The table password: key "TablePassword" of section "General", with the
// built-in default.
QString tablePassword(const IniFile& settings);

// Connects to DIR's database (making a new one when there is none), checks that
// it has all ten tables and runs the schema upgrade; a database without check
// templates gets the stock ones. Throws EngineError with the engine's message,
// or naming the missing tables.
std::unique_ptr<Database> open(const QString& directory, const QString& password);

} // namespace DataStore
