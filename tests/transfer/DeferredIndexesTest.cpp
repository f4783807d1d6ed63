/*
 * Checks that the register table's indexes survive a bulk posting. Their catalog definitions are
 * recorded before each case and compared afterwards, so an index that is lost, renamed or rebuilt
 * differently shows up. One test drives DeferredIndexes directly inside a transaction, the other
 * goes through ImportPoster and ends the posting in several ways. The second also counts the rows
 * and runs SQLite's own consistency check, since matching definitions alone say nothing about what
 * the indexes hold.
 */
#include "transfer/DeferredIndexes.h"
#include "ImportTestSupport.h"
#include "TestDatabase.h"
#include "engine/Database.h"
#include "transfer/ImportPoster.h"

#include <gtest/gtest.h>
#include <optional>

using namespace importtest;

namespace {

// The register's indexes as the catalog defines them, by name.
QStringList registerIndexes(const Database& db) {
    // The sql column is NULL for indexes SQLite makes itself for a key or unique constraint.
    // Without coalesce the whole text would be NULL and their names would drop out of the
    // comparison.
    Statement s = db.prepare(QStringLiteral(
        "SELECT name || ': ' || coalesce(sql, '') FROM sqlite_master WHERE type = 'index' "
        "AND tbl_name = 'register' ORDER BY name"));
    QStringList out;
    while (s.step())
        out << s.text(0);
    return out;
}

QString integrity(const Database& db) {
    // A sound database gives the single row "ok"; otherwise the first problem found is returned,
    // such as a table row missing from an index.
    Statement s = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    return s.step() ? s.text(0) : QString();
}

QStringList row(const char* date, const char* memo, const char* withdraw) {
    return {s(date), s("Import"), s("Shop"), s(memo), QString(), s(withdraw), QString()};
}

} // namespace

// Only a posting that outnumbers the register's rows drops its indexes: a
// few rows added to a large register must not rebuild them.
TEST(DeferredIndexes, DroppedOnlyForAPostingLargerThanTheRegister) {
    struct Case {
        int existing;
        int posting;
        bool dropped;
    };
    // The posting must be strictly larger: 3 rows into 3 keep the indexes, 4 into 3 drop them.
    const Case cases[] = {{0, 1, true}, {3, 3, false}, {3, 4, true}, {5, 1, false}};
    for (const Case& c : cases) {
        TestDatabase t;
        const QString file = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("F"));
        for (int i = 0; i < c.existing; ++i)
            t.addRow(file, {});
        const QStringList before = registerIndexes(t.db());
        Transaction tx(t.db());
        DeferredIndexes indexes(t.db(), c.posting);
        EXPECT_EQ(indexes.dropped(), c.dropped) << c.existing << " " << c.posting;
        // The test asks for fewer indexes, not none, because SQLite does not let constraint
        // indexes be dropped.
        EXPECT_EQ(registerIndexes(t.db()).size() < before.size(), c.dropped) << c.existing;
        // Called in the undropped cases too, where it must change nothing.
        indexes.restore();
        EXPECT_EQ(registerIndexes(t.db()), before) << c.existing << " " << c.posting;
    }
}

// Whatever becomes of a posting into an empty register, the indexes are there
// afterwards under their definitions and hold exactly the rows written.
TEST(DeferredIndexes, PostingLeavesTheIndexesWholeHoweverItEnds) {
    struct Case {
        const char* what;
        QList<QStringList> rows;
        bool refuseMemo;
        // Rows in the register at the end, counting the one added beforehand when readingOpen is
        // set.
        qint64 written;
        bool readingOpen = false;
    };
    const Case cases[] = {
        {"all rows", {row("1/1/2024", "a", "1"), row("1/3/2024", "b", "2")}, false, 2},
        {"a row that does not read",
         {row("1/1/2024", "a", "1"), row("1/2/2024", "b", "x"), row("1/3/2024", "c", "3")},
         false,
         1},
        {"names that cannot be written", {row("1/1/2024", "Refused", "1")}, true, 0},
        // The indexes cannot be dropped under an open reading: written into.
        {"a reading of the register open",
         {row("1/1/2024", "a", "1"), row("1/2/2024", "b", "2")},
         false,
         3,
         true},
    };
    for (const Case& c : cases) {
        TestDatabase t;
        const QString file = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("F"));
        std::optional<Statement> reading;
        if (c.readingOpen) {
            t.addRow(file, {});
            reading.emplace(t.db().prepare(QStringLiteral("SELECT RegisterID FROM register")));
            // Preparing the SELECT is not enough: it has to stand on a row, unfinished, to keep
            // the table in use.
            ASSERT_TRUE(reading->step());
        }
        const QStringList before = registerIndexes(t.db());
        if (c.refuseMemo)
            t.db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.memo "
                                       "BEGIN SELECT RAISE(ABORT, 'memo refused'); END"));
        const ImportPostResult result =
            ImportPoster(t.db(), regional("m/d/yyyy")).post(file, c.rows);
        // The row added for the open reading was not posted, so 3 written means 2 posted.
        EXPECT_EQ(result.posted, c.written - (c.readingOpen ? 1 : 0)) << c.what;
        reading.reset();
        EXPECT_EQ(t.count(QStringLiteral("register")), c.written) << c.what;
        EXPECT_EQ(registerIndexes(t.db()), before) << c.what;
        EXPECT_EQ(integrity(t.db()), QStringLiteral("ok")) << c.what;
    }
}
