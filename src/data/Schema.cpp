/*
 * Builds a new database from constant SQL texts and brings an existing one to the same shape.
 * kTables is the source for creation, for the list of table names and for the definition handed to
 * a restructure, while kWidths feeds both columnWidth and the triggers that cut long texts. Tables
 * outside the ten go through addOwnTable, which records a version in the engine's catalog so that
 * later calls can skip them. createNew does everything in one transaction; UpgradeSchema runs
 * separate steps, each of which first checks whether its work is already done.
 */
#include "data/Schema.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "engine/EngineError.h"

namespace Schema {

namespace {

// One width limit, matched by exact, case-sensitive table and column name. The numbers repeat the
// VARCHAR widths in kTables and nothing derives one from the other, so change both together.
struct Width {
    const char* table;
    const char* column;
    int width;
};

// The register view looks up a pay type, payee and memo for every row: those
// tables are stored in key order so that each look-up is one search.
//
// Identifier columns hold exactly 8 characters; names and texts are cut to
// these widths.
constexpr Width kWidths[] = {
    {"user", "User", 30},         {"user", "Password", 128},     {"file", "FileName", 30},
    {"paytype", "PayType", 30},   {"payee", "Payee", 100},       {"memo", "Memo", 100},
    {"memo", "Description1", 50}, {"memo", "Description2", 50},  {"memo", "Description3", 50},
    {"reoccur", "Repeat", 20},    {"check", "CheckName", 30},
};

// Each text must begin with CREATE TABLE, one space and the quoted table name, because tableSql
// and tableNames read the name from that place.
const char* const kTables[] = {
    R"(CREATE TABLE "user" (
  UserID VARCHAR(8) NOT NULL PRIMARY KEY,
  "User" VARCHAR(30),
  Password VARCHAR(128),
  FileID VARCHAR(8)))",
    R"(CREATE TABLE "file" (
  FileID VARCHAR(8) NOT NULL PRIMARY KEY,
  FileName VARCHAR(30),
  FileDate DATE,
  BeginBal MONEY NOT NULL DEFAULT 0,
  UserID VARCHAR(8),
  Balance MONEY))",
    R"(CREATE TABLE "register" (
  RegisterID VARCHAR(8) NOT NULL PRIMARY KEY,
  FileID VARCHAR(8),
  TransDate DATE,
  CheckNo INTEGER,
  ClearDate DATE,
  PayTypeID VARCHAR(8),
  PayeeID VARCHAR(8),
  MemoID VARCHAR(8),
  Expense BOOLEAN NOT NULL DEFAULT 0,
  Amount MONEY NOT NULL DEFAULT 0,
  Tag BOOLEAN NOT NULL DEFAULT 0,
  Print BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE "paytype" (
  PayTypeID VARCHAR(8) NOT NULL PRIMARY KEY,
  PayType VARCHAR(30),
  "Default" BOOLEAN NOT NULL DEFAULT 0,
  Cleared BOOLEAN NOT NULL DEFAULT 0) WITHOUT ROWID)",
    R"(CREATE TABLE "payee" (
  PayeeID VARCHAR(8) NOT NULL PRIMARY KEY,
  Payee VARCHAR(100),
  Expense BOOLEAN NOT NULL DEFAULT 0) WITHOUT ROWID)",
    R"(CREATE TABLE "memo" (
  MemoID VARCHAR(8) NOT NULL PRIMARY KEY,
  Memo VARCHAR(100),
  Expense BOOLEAN NOT NULL DEFAULT 0,
  Description1 VARCHAR(50),
  Description2 VARCHAR(50),
  Description3 VARCHAR(50)) WITHOUT ROWID)",
    R"(CREATE TABLE "lookup" (
  LookupID VARCHAR(8) NOT NULL PRIMARY KEY,
  PayeeID VARCHAR(8),
  MemoID VARCHAR(8),
  Amount MONEY NOT NULL DEFAULT 0,
  UserID VARCHAR(8)))",
    R"(CREATE TABLE "reoccur" (
  ReoccurID VARCHAR(8) NOT NULL PRIMARY KEY,
  UserID VARCHAR(8),
  FileID VARCHAR(8),
  NextDate DATE,
  "Repeat" VARCHAR(20),
  PayTypeID VARCHAR(8),
  PayeeID VARCHAR(8),
  MemoID VARCHAR(8),
  Amount MONEY NOT NULL DEFAULT 0,
  Expense BOOLEAN NOT NULL DEFAULT 0,
  DaysBefore INTEGER NOT NULL DEFAULT 0,
  Cleared BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE "due" (
  DueID VARCHAR(8) NOT NULL PRIMARY KEY,
  UserID VARCHAR(8),
  FileID VARCHAR(8),
  DueDate DATE,
  PayTypeID VARCHAR(8),
  PayeeID VARCHAR(8),
  MemoID VARCHAR(8),
  Amount MONEY NOT NULL DEFAULT 0,
  Expense BOOLEAN NOT NULL DEFAULT 0,
  Cleared BOOLEAN NOT NULL DEFAULT 0,
  Reviewed BOOLEAN NOT NULL DEFAULT 0))",
    R"(CREATE TABLE "check" (
  CheckID VARCHAR(8) NOT NULL PRIMARY KEY,
  CheckName VARCHAR(30),
  "Check" BLOB))",
};

// A register file in entry order, with the columns of each row's balance: the
// whole-file balance pass of a filtered view reads this index alone.
const char* const kRegisterFileIndex =
    R"(CREATE INDEX register_FileIDIdx ON "register" (FileID, TransDate, RegisterID, Expense, PayTypeID, Amount))";

// Index names are global in the engine, so each carries its table's name.
const char* const kIndexes[] = {
    R"(CREATE INDEX user_UserIdx ON "user" ("User" COLLATE NOCASE))",
    R"(CREATE INDEX file_UserIDIdx ON "file" (UserID, FileID))",
    kRegisterFileIndex,
    // The footer totals read only these columns of the open file.
    R"(CREATE INDEX register_TotalsIdx ON "register" (FileID, Expense, PayTypeID, ClearDate, Amount))",
    R"(CREATE INDEX paytype_PayTypeIdx ON "paytype" (PayType COLLATE NOCASE))",
    R"(CREATE INDEX payee_PayeeIdx ON "payee" (Payee COLLATE NOCASE))",
    R"(CREATE INDEX memo_MemoIdx ON "memo" (Memo COLLATE NOCASE))",
    R"(CREATE INDEX lookup_PayeeIDIdx ON "lookup" (PayeeID, UserID))",
    R"(CREATE INDEX reoccur_UserIDIdx ON "reoccur" (UserID, FileID))",
    R"(CREATE INDEX due_UserIDIdx ON "due" (UserID, FileID))",
};

// Only EngineError is swallowed; any other exception still reaches the caller.
void ignoreErrors(const Database& db, const QString& sql) {
    try {
        db.exec(sql);
    } catch (const EngineError&) {
        // An upgrade step that cannot run leaves the table as it was.
    }
}

// The engine has no "ADD ... IF NOT EXISTS": look the column up first.
void addColumnIfMissing(const Database& db, const QString& table, const QString& column,
                        const QString& type) {
    // When the look-up itself fails it is unknown whether the column exists, so the table is left
    // alone rather than altered blindly.
    try {
        if (db.hasColumn(table, column))
            return;
    } catch (const EngineError&) {
        return;
    }
    // The table name is quoted but the column name is not, so the column must be a plain
    // identifier and no SQL keyword.
    ignoreErrors(db, u"ALTER TABLE \"" + table + u"\" ADD " + column + u' ' + type);
}

// Returns the creation text of one of the ten tables, or an empty string for any other name.
QString tableSql(const QString& table) {
    for (const char* sql : kTables) {
        // The closing quote is part of the prefix so that only the whole name matches; without it
        // "pay" would find the paytype table.
        const QString s = QString::fromUtf8(sql);
        if (s.startsWith(u"CREATE TABLE \"" + table + u'"'))
            return s;
    }
    return {};
}

// Re-makes an index whose definition changed since the database was made.
void refreshIndex(const Database& db, const QString& sql) {
    // The name is the third word: "CREATE INDEX register_FileIDIdx ON ..." gives
    // register_FileIDIdx. A definition with UNIQUE or IF NOT EXISTS would shift the words and
    // yield the wrong one.
    const QString name = sql.section(u' ', 2, 2);
    {
        // The reading ends before the index may be dropped.
        Statement s = db.prepare(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1"));
        s.bind(1, name);
        // The stored text is compared character by character, so even a changed space in the
        // constant rebuilds the index. When the index does not exist, step() finds no row and the
        // index is made below.
        if (s.step() && s.text(0) == sql)
            return;
    }
    // A register table too old to hold the index's columns keeps the index it
    // has: the drop is rolled back with the failed creation.
    try {
        Transaction tx(db);
        db.exec(u"DROP INDEX IF EXISTS " + name);
        db.exec(sql);
        tx.commit();
    } catch (const EngineError&) {
    }
}

// Restructures the table unless its recorded version is exactly 3.0, then puts the width triggers
// on the result. Because installWidthRules drops triggers of the same name first, a trigger with
// an older width cannot survive beside the new one.
void widenToVersion3(const Database& db, const QString& table) {
    const TableVersion v3{3, 0};
    if (db.tableVersion(table) == v3)
        return;
    db.restructure(table, tableSql(table), v3);
    installWidthRules(db, table);
}

} // namespace

// Filled at run time during program start, so the static initializers of other source files must
// not read it: their order relative to this one is not defined.
const QString ImportIdTable = QString::fromLatin1(Database::OwnTablePrefix) + u"importid";

namespace {

// Makes one of the program's own tables at version 1.0 unless the engine's
// catalog has it there already.
void addOwnTable(const Database& db, const QString& table, const QString& columns) {
    // The recorded version decides, not the columns. Changing the column list alone therefore does
    // not reach a database already marked 1.0.
    const TableVersion v1{1, 0};
    if (db.tableVersion(table) == v1)
        return;
    // Table and version are committed together, so a failure cannot leave one without the other.
    // createNew reaches this line inside its own transaction, so Transaction has to work nested.
    Transaction tx(db);
    db.exec(u"CREATE TABLE IF NOT EXISTS " + table + u' ' + columns);
    db.setTableVersion(table, v1);
    tx.commit();
}

} // namespace

// The key is the pair of file and identifier: the same FitID may stand under two files, but only
// once under each.
void addImportIdTable(const Database& db) {
    // Identifiers compare exactly: banks tell transactions apart by case too.
    addOwnTable(db, ImportIdTable,
                QStringLiteral("(FileID VARCHAR(8) NOT NULL, FitID TEXT NOT NULL, RegisterID "
                               "VARCHAR(8) NOT NULL, PRIMARY KEY (FileID, FitID)) WITHOUT ROWID"));
}

const QString BankTable = QString::fromLatin1(Database::OwnTablePrefix) + u"bank";

void addBankTable(const Database& db) {
    addOwnTable(db, BankTable,
                QStringLiteral("(FileID VARCHAR(8) NOT NULL PRIMARY KEY, Holder TEXT, HolderAddress "
                               "TEXT, BankName TEXT, BankAddress TEXT, FractionalRouting TEXT, "
                               "RoutingNumber TEXT, AccountNumber TEXT)"));
}

const QString CsvMapTable = QString::fromLatin1(Database::OwnTablePrefix) + u"csvmap";
const QString PayeeRuleTable = QString::fromLatin1(Database::OwnTablePrefix) + u"payeerule";

void addImportRuleTables(const Database& db) {
    // NOCASE on the key makes "Main" and "MAIN" the same map name, so the table cannot hold both.
    addOwnTable(db, CsvMapTable,
                QStringLiteral("(Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Header TEXT NOT "
                               "NULL, Roles TEXT NOT NULL, Settings TEXT NOT NULL)"));
    addOwnTable(db, PayeeRuleTable,
                QStringLiteral("(RuleID VARCHAR(8) NOT NULL PRIMARY KEY, UserID VARCHAR(8) NOT "
                               "NULL, Position INTEGER NOT NULL, MatchKind TEXT NOT NULL, MatchText "
                               "TEXT NOT NULL, Payee TEXT NOT NULL, Memo TEXT NOT NULL, PayType TEXT "
                               "NOT NULL)"));
}

QStringList tableNames() {
    QStringList names;
    for (const char* sql : kTables) {
        const QString s = QString::fromUtf8(sql);
        // In CREATE TABLE "user" the first quote is at index 13 and the next at 18, so mid(14, 4)
        // gives user.
        const qsizetype open = s.indexOf(u'"');
        names << s.mid(open + 1, s.indexOf(u'"', open + 1) - open - 1);
    }
    return names;
}

QStringList missingTables(const Database& db) {
    const QStringList present = db.tables();
    QStringList missing;
    // SQLite table names ignore case, so a table stored as "Register" counts as present.
    for (const QString& name : tableNames())
        if (!present.contains(name, Qt::CaseInsensitive))
            missing << name;
    return missing;
}

// Expects at least one name; an empty list would give the plural sentence with nothing in it.
QString missingTablesMessage(const QStringList& missing) {
    QStringList quoted;
    for (const QString& name : missing)
        quoted << u'"' + name + u'"';
    return missing.size() == 1
               ? QStringLiteral("The database is incomplete: the table %1 is missing.")
                     .arg(quoted.first())
               : QStringLiteral("The database is incomplete: the tables %1 are missing.")
                     .arg(quoted.join(QLatin1String(", ")));
}

QStringList defaultPayTypes() {
    return {QStringLiteral("Check"),       QStringLiteral("Void"),
            QStringLiteral("ATM Withdraw"), QStringLiteral("Auto Payment"),
            QStringLiteral("Bank Fee"),     QStringLiteral("Bank Online"),
            QStringLiteral("Check Card"),   QStringLiteral("Debit Card"),
            QStringLiteral("Transfer")};
}

// Case matters here: "payee" with "Payee" gives 100, "Payee" with "Payee" gives 0. Callers must
// read 0 as no limit, not as a width to cut to.
int columnWidth(const QString& table, const QString& column) {
    for (const Width& w : kWidths)
        if (table == QLatin1String(w.table) && column == QLatin1String(w.column))
            return w.width;
    return 0;
}

void installWidthRules(const Database& db, const QString& table) {
    // A table without an entry in kWidths gets no triggers, so this may be called for any table.
    for (const Width& w : kWidths) {
        if (table != QLatin1String(w.table))
            continue;
        const QString column = QString::fromLatin1(w.column);
        // Every table's key column is its name followed by "ID".
        QString key = table + QStringLiteral("ID");
        // Gives "PaytypeID" for paytype, although the column is PayTypeID; this works because
        // SQLite matches column names without regard to case.
        key[0] = key[0].toUpper();
        const QString width = QString::number(w.width);
        for (const char* when : {"INSERT", "UPDATE"}) {
            const QString name = table + u'_' + column + u"_width_" + QString::fromLatin1(when).toLower();
            // Dropping first lets the rules be installed again, and lets a changed width replace
            // the old one.
            db.exec(u"DROP TRIGGER IF EXISTS " + name);
            // The trigger shortens the row after it is written: a Payee of 120 characters is
            // stored, then cut to its first 100. That inner update cannot set off another cut, as
            // 100 is not greater than 100. A NULL text makes the condition NULL, so the trigger
            // does not run.
            db.exec(u"CREATE TRIGGER " + name + u" AFTER " + QLatin1String(when) + u" ON \"" +
                    table + u"\" WHEN length(NEW.\"" + column + u"\") > " + width +
                    u" BEGIN UPDATE \"" + table + u"\" SET \"" + column + u"\" = substr(NEW.\"" +
                    column + u"\", 1, " + width + u") WHERE " + key + u" = NEW." + key +
                    u"; END");
        }
    }
}

void createNew(const Database& db) {
    Transaction tx(db);
    for (const char* sql : kTables)
        db.exec(QString::fromUtf8(sql));
    for (const char* sql : kIndexes)
        db.exec(QString::fromUtf8(sql));
    // Runs before the program's own tables are made, and after the ten, since a trigger needs its
    // table.
    for (const QString& table : db.tables())
        installWidthRules(db, table);
    // Both tables were just made at full width; marking them 3.0 keeps widenToVersion3 from
    // restructuring them at the next upgrade.
    db.setTableVersion(QStringLiteral("payee"), {3, 0});
    db.setTableVersion(QStringLiteral("memo"), {3, 0});
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO paytype (PayTypeID, PayType, \"Default\", Cleared) VALUES (?1, ?2, ?3, 0)"));
    bool first = true;
    for (const QString& name : defaultPayTypes()) {
        // One prepared statement serves every name. Only the first is bound as the default, so the
        // order in defaultPayTypes decides which pay type that is.
        insert.bind(1, NewRecordId()).bind(2, name).bind(3, first).exec();
        first = false;
    }
    addImportIdTable(db);
    addImportRuleTables(db);
    addBankTable(db);
    tx.commit();
}

void addMissingColumns(const Database& db) {
    // The types repeat those in kTables. Neither column has a default, so existing rows hold NULL
    // in it.
    addColumnIfMissing(db, QStringLiteral("file"), QStringLiteral("Balance"),
                       QStringLiteral("MONEY"));
    addColumnIfMissing(db, QStringLiteral("user"), QStringLiteral("FileID"),
                       QStringLiteral("VARCHAR(8)"));
}

// An EngineError from a widening or from one of the program's own tables ends the upgrade there;
// steps already completed are skipped at the next run.
void UpgradeSchema(const Database& db) {
    addMissingColumns(db);
    widenToVersion3(db, QStringLiteral("payee"));
    widenToVersion3(db, QStringLiteral("memo"));
    addImportIdTable(db);
    addImportRuleTables(db);
    addBankTable(db);
    // Of the indexes in kIndexes, only this one is compared here with its current definition.
    refreshIndex(db, QString::fromLatin1(kRegisterFileIndex));
}

} // namespace Schema
