#include "TestDatabase.h"
#include "engine/EngineError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString utf16(const char16_t* text, qsizetype size) {
    return QString(reinterpret_cast<const QChar*>(text), size);
}

} // namespace

// Texts reach the engine as exactly the bytes Qt's UTF-8 conversion gives, one
// statement binding them again and again in changing lengths and kinds.
TEST(Statement, TextsBindAsTheirUtf8RowAfterRow) {
    TestDatabase t;
    const char16_t loneHigh[] = {u'a', 0xD83D, u'b'};
    const char16_t nul[] = {u'x', 0, u'y'};
    const QList<QString> texts{
        QStringLiteral("ABCD1234"),
        QString(),
        QStringLiteral(""),
        QString(300, u'z'), // longer than any text kept inside the slot
        QStringLiteral("short"),
        QStringLiteral("Caf\u00e9 Ol\u00e9"),
        QStringLiteral("\u6c34\u9053\u6599\u91d1"),
        QString::fromUtf8("\xf0\x9f\x98\x80 rent"), // a surrogate pair
        utf16(loneHigh, 3),
        utf16(nul, 3),
        QStringLiteral("0123456789abcdef0"), // just past a short string's own buffer
        QStringLiteral("again"),
    };
    t.db().exec(QStringLiteral("CREATE TEMP TABLE bound (Seq INTEGER PRIMARY KEY, V TEXT, D TEXT)"));
    Statement insert =
        t.db().prepare(QStringLiteral("INSERT INTO temp.bound (V, D) VALUES (?1, ?2)"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        insert.bind(1, texts[i]);
        insert.bind(2, i % 2 ? QDate(2024, 2, 29) : QDate(1999, 12, 1)).exec();
    }
    Statement read =
        t.db().prepare(QStringLiteral("SELECT CAST(V AS BLOB), D FROM temp.bound ORDER BY Seq"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.blob(0), texts[i].toUtf8()) << i;
        EXPECT_EQ(read.date(1), i % 2 ? QDate(2024, 2, 29) : QDate(1999, 12, 1)) << i;
    }
    EXPECT_FALSE(read.step());
}

// A text bound to a statement that is still running is refused as before, and
// the rows it is giving keep the value they were started with.
TEST(Statement, RebindingARunningStatementIsRefusedWithoutHarm) {
    TestDatabase t;
    Statement s = t.db().prepare(QStringLiteral("SELECT ?1 UNION ALL SELECT ?1 || '!'"));
    s.bind(1, QStringLiteral("first value"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("first value"));
    EXPECT_THROW(s.bind(1, QStringLiteral("a much longer second value")), EngineError);
    EXPECT_THROW(s.bind(1, QDate(2024, 1, 1)), EngineError);
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("first value!"));
    Statement one = t.db().prepare(QStringLiteral("SELECT ?1"));
    EXPECT_THROW(one.bind(2, QStringLiteral("x")), EngineError);
}

TEST(Statement, CachedStatementsComeBackResetAndUnboundAndAreNeverShared) {
    TestDatabase t;
    const QString sql = QStringLiteral("SELECT ?1 UNION ALL SELECT 'second'");
    {
        Statement first = t.db().prepareCached(sql);
        first.bind(1, QStringLiteral("bound"));
        ASSERT_TRUE(first.step());
        // The same SQL while the first is in use: a statement of its own.
        Statement nested = t.db().prepareCached(sql);
        nested.bind(1, QStringLiteral("nested"));
        ASSERT_TRUE(nested.step());
        EXPECT_EQ(nested.text(0), QStringLiteral("nested"));
        EXPECT_EQ(first.text(0), QStringLiteral("bound"));
    } // both given back part way through their rows
    for (int use = 0; use < 3; ++use) {
        Statement again = t.db().prepareCached(sql);
        ASSERT_TRUE(again.step());
        EXPECT_TRUE(again.isNull(0)) << use;
        ASSERT_TRUE(again.step());
        EXPECT_EQ(again.text(0), QStringLiteral("second"));
    }
    EXPECT_THROW(t.db().prepareCached(QStringLiteral("SELECT FROM nowhere")), EngineError);
}

// Statements prepared before a connection was restricted to reading are not
// reused after it, and a cached statement may outlive its connection.
TEST(Statement, CacheKeepsNoStatementAcrossRestrictionOrConnection) {
    TestDatabase t;
    const QString insert = QStringLiteral("INSERT INTO payee (PayeeID, Payee) VALUES (?1, 'x')");
    auto db = Database::open(t.dir(), QString::fromLatin1(TestDatabase::Password), false);
    db->prepareCached(insert).bind(1, QStringLiteral("AAAAAAAA")).exec();
    db->allowOnlyReading({QStringLiteral("payee")});
    EXPECT_THROW(db->prepareCached(insert), EngineError);

    auto other = Database::open(t.dir(), QString::fromLatin1(TestDatabase::Password), false);
    Statement outlives = other->prepareCached(QStringLiteral("SELECT count(*) FROM payee"));
    ASSERT_TRUE(outlives.step());
    EXPECT_EQ(outlives.integer(0), 1);
    other.reset();
}
