#pragma once

#include <QString>
#include <QStringList>

class Database;

// The ten tables of a Ledgerine database: making a new database and bringing an
// older one up to date.
namespace Schema {

// The pay types of a new database, "Check" first (the default).
QStringList defaultPayTypes();

// The names of the ten tables, in the order they are made.
QStringList tableNames();
// Those of the ten tables the database lacks; empty when it has them all.
QStringList missingTables(const Database& db);
// The message that ends a start with a database that lacks tables.
QString missingTablesMessage(const QStringList& missing);

// Makes the tables, indexes and width rules of a new database in one
// transaction and fills the pay types. No user is made.
void createNew(const Database& db);

// Adds file.Balance and user.FileID where missing, each on its own, errors
// ignored (the repair runs these again).
void addMissingColumns(const Database& db);

// The program's own table of statement transaction identifiers: for each
// register file, the identifiers of the statement transactions posted into it
// and the register row each became.
extern const QString ImportIdTable;
// Makes that table when the database lacks it (version 1.0 in the engine's
// catalog); a database at that version is left alone.
void addImportIdTable(const Database& db);

// The program's own tables of bank file column maps (one per name, found again
// by the header of the file it was saved from) and of the users' payee rules.
// Like the identifier table they are no table of the ten, so report SQL
// cannot read them.
extern const QString CsvMapTable;
extern const QString PayeeRuleTable;
// Makes them when the database lacks them (version 1.0 in the engine's catalog).
void addImportRuleTables(const Database& db);

// The program's own table of bank details for printing on blank check stock:
// one row per register file. Kept apart from the ten tables so that check
// template queries, which may read only those, never reach the account number.
extern const QString BankTable;
// Makes that table when the database lacks it (version 1.0 in the engine's
// catalog); a database at that version is left alone.
void addBankTable(const Database& db);

// Brings a database of an earlier version up to date: adds file.Balance and
// user.FileID when missing (errors ignored), widens payee.Payee and memo.Memo
// to 100 characters once (table version 3.0) and adds the program's own tables
// (statement transaction identifiers, column maps, payee rules, bank details).
// Errors of those last steps are thrown as
// EngineError. Last, the register file index is made again when it was made to
// an older definition (left as it is when that fails).
void UpgradeSchema(const Database& db);

// Text width of a column, 0 when it has none. Values longer than their column
// are cut on write, as the database enforces.
int columnWidth(const QString& table, const QString& column);

// (Re)makes the rules that cut a table's text columns to their widths.
void installWidthRules(const Database& db, const QString& table);

} // namespace Schema
