// Repairing the database: a rebuild that keeps every row, and a damaged file
// that cannot be repaired left exactly as it was.
#include "MaintenanceFixture.h"

#include "engine/EngineError.h"
#include "maintenance/DatabaseRepair.h"

#include <QFileInfo>

namespace {

// Every row of every table, and the schema, as text.
QStringList snapshot(const Database& db) {
    // The schema comes first, then the rows table by table. Root page numbers are left out of the
    // query because a rebuild may move tables and indexes to other pages without changing their
    // content.
    QStringList all;
    {
        Statement s = db.prepare(QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
        while (s.step())
            all << s.text(0) + u' ' + s.text(1) + u' ' + s.text(2);
    }
    QStringList tables;
    {
        Statement s = db.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (s.step())
            tables << s.text(0);
    }
    for (const QString& t : tables) {
        Statement s = db.prepare(u"SELECT * FROM \"" + t + u'"');
        QStringList rows;
        while (s.step()) {
            // Each line starts with its table's name, so equal rows in two tables stay distinct.
            QString row = t;
            for (int c = 0; c < s.columnCount(); ++c)
                row += u'|' + s.text(c);
            rows << row;
        }
        // SELECT without ORDER BY promises no order, so sorting keeps the comparison to content
        // and ignores where a rebuild places the rows.
        rows.sort();
        all += rows;
    }
    return all;
}

} // namespace

class RepairTest : public MaintenanceFixture {};

TEST_F(RepairTest, HealthyDatabaseKeepsEveryRowAndColumn) {
    makeDatabase(500);
    // The temporary connection lives until the end of this statement, so the database is closed
    // again before the repair starts.
    const QStringList before = snapshot(*open());
    QList<int> progress;
    const DatabaseRepair::Result result = DatabaseRepair::run(
        dataDir(), password(), [&](int percent) { progress << percent; });
    EXPECT_TRUE(result.problemBefore.isEmpty());
    EXPECT_EQ(snapshot(*open()), before);
    // The file from before the repair is kept under its own name, while the working copy ending in
    // .repair must be gone.
    EXPECT_TRUE(QFile::exists(QDir(dataDir()).filePath(QLatin1String(DatabaseRepair::BeforeRepairName))));
    EXPECT_FALSE(QFile::exists(databasePath() + QStringLiteral(".repair")));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    // Equal neighbours pass too, so a percentage may be reported twice but may never fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(DatabaseRepair::statusText(42), QStringLiteral("Repairing 42%"));
}

TEST_F(RepairTest, AddsMissingColumnsOfEarlierVersions) {
    makeDatabase(3);
    {
        auto db = open();
        // Rebuilds the file table without its Balance column but passes the version it already
        // has, so the stored version gives no sign that a column is missing.
        db->restructure(QStringLiteral("file"),
                        QStringLiteral("CREATE TABLE \"file\" (FileID VARCHAR(8) NOT NULL PRIMARY "
                                       "KEY, FileName VARCHAR(30), FileDate DATE, BeginBal MONEY, "
                                       "UserID VARCHAR(8))"),
                        db->tableVersion(QStringLiteral("file")));
        ASSERT_FALSE(db->hasColumn(QStringLiteral("file"), QStringLiteral("Balance")));
    }
    DatabaseRepair::run(dataDir(), password(), {});
    // Opened through Database and not through the fixture's open(), so that nothing DataStore does
    // on opening can account for the column.
    auto db = Database::open(dataDir(), password(), false);
    EXPECT_TRUE(db->hasColumn(QStringLiteral("file"), QStringLiteral("Balance")));
    Statement s = db->prepare(QStringLiteral("SELECT count(*) FROM register"));
    s.step();
    EXPECT_EQ(s.integer(0), 3);
}

TEST_F(RepairTest, DamagedDatabaseIsReportedAndLeftAsItWas) {
    // 3000 rows make the file large enough for the damage at page index 20 to fall well inside it;
    // the ASSERT below requires more than 163840 bytes.
    makeDatabase(3000);
    QByteArray damaged = bytes(databasePath());
    ASSERT_GT(damaged.size(), 40 * 4096);
    // A page in the middle of the register's rows.
    for (int i = 0; i < 64; ++i)
        damaged[20 * 4096 + 100 + i] = static_cast<char>(damaged[20 * 4096 + 100 + i] ^ 0x33);
    writeBytes(databasePath(), damaged);

    // Stays empty if the repair throws nothing, so the check below fails for a silent success as
    // well as for an exception without a message. Either exception type is accepted, since the
    // damage may be met at different stages.
    QString message;
    try {
        DatabaseRepair::run(dataDir(), password(), {});
    } catch (const DatabaseRepair::Failed& e) {
        message = e.message();
    } catch (const EngineError& e) {
        message = e.message();
    }
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(bytes(databasePath()), damaged);
    // The exact list also rules out leftovers of the failed attempt, such as a working copy or a
    // second database file.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("ledgerine.dat")});

    // A database that does not open at all: the engine's message.
    EXPECT_THROW(DatabaseRepair::run(dataDir(), QStringLiteral("wrong"), {}), EngineError);
    EXPECT_EQ(bytes(databasePath()), damaged);
}

TEST_F(RepairTest, IndexThatDisagreesWithItsTableIsRebuilt) {
    makeDatabase(200);
    {
        // The index's definition no longer matches what is stored in it.
        auto db = open();
        // Only the definition text changes; the stored index entries keep their old column order.
        // The connection must close afterwards, because SQLite keeps the schema it has already
        // parsed and a new connection reads the edited one.
        db->exec(QStringLiteral(
            "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE INDEX "
            "register_FileIDIdx ON \"register\" (TransDate, FileID, RegisterID)' WHERE name = "
            "'register_FileIDIdx'; PRAGMA writable_schema = OFF"));
    }
    {
        auto db = Database::open(dataDir(), password(), false);
        Statement s = db->prepare(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(s.step());
        // Proves that the damage took hold. Had no index matched the name, the UPDATE would have
        // changed nothing and the rest of the test would prove nothing.
        ASSERT_NE(s.text(0), QStringLiteral("ok"));
    }
    const DatabaseRepair::Result result = DatabaseRepair::run(dataDir(), password(), {});
    // A problem found beforehand is reported in the result and not thrown when the rebuild
    // succeeds.
    EXPECT_FALSE(result.problemBefore.isEmpty());
    auto db = Database::open(dataDir(), password(), false);
    // integrity_check answers with the single row "ok" for a sound database, otherwise with one
    // row per problem. The statements are declared after db and so are destroyed before it.
    Statement s = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("ok"));
    Statement rows = db->prepare(QStringLiteral("SELECT count(*) FROM register"));
    rows.step();
    EXPECT_EQ(rows.integer(0), 200);
}
