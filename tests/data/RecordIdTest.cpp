#include "data/RecordId.h"

#include <gtest/gtest.h>

namespace {

struct FakeClock {
    QDateTime now;
    RecordIdGenerator::Clock fn() {
        return [this] { return now; };
    }
};

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace

TEST(RecordId, WorkedExamples) {
    FakeClock clock{at(2006, 3, 15, 14, 7, 9, 530)};
    RecordIdGenerator gen(clock.fn());
    EXPECT_EQ(gen.next(), QStringLiteral("CEw6vQif"));
    EXPECT_EQ(gen.next(), QStringLiteral("CEw6vQig")); // same hundredth: counter differs
    clock.now = at(2006, 3, 15, 14, 7, 10, 0);
    EXPECT_EQ(gen.next(), QStringLiteral("CEw6w0Dh"));

    FakeClock epoch{at(2000, 11, 1, 0, 0, 0, 0)};
    RecordIdGenerator first(epoch.fn());
    EXPECT_EQ(first.next(), QStringLiteral("00000000"));
}

TEST(RecordId, ClockBeforeTheEpochCountsAsTheEpoch) {
    const QDateTime cases[] = {
        at(2000, 10, 31, 23, 59, 59, 990),
        at(1970, 1, 1, 0, 0, 0, 0),
        at(1601, 1, 1, 12, 30, 0, 0),
        QDateTime(),
    };
    for (const QDateTime& when : cases) {
        FakeClock clock{when};
        RecordIdGenerator gen(clock.fn());
        const QString first = gen.next();
        const QString second = gen.next();
        const std::string label = when.toString(Qt::ISODate).toStdString();
        // As at 2000-11-01 00:00:00.00 with counter 0 and then 1.
        EXPECT_EQ(first, QStringLiteral("00000000")) << label;
        EXPECT_EQ(second, QStringLiteral("00000001")) << label;
    }
}

TEST(RecordId, CounterWrapsAfter3843) {
    FakeClock clock{at(2010, 1, 1, 23, 59, 0, 0)}; // first counter 23*60+59 = 1439
    RecordIdGenerator gen(clock.fn());
    QString id;
    for (int counter = 1439; counter <= 3843; ++counter)
        id = gen.next();
    EXPECT_EQ(id.right(3), QStringLiteral("0zz")); // counter 3843
    clock.now = clock.now.addSecs(1);
    const QString wrapped = gen.next();
    EXPECT_EQ(wrapped.right(3), QStringLiteral("000"));
}

// Thousands of identifiers within one second: the hundredths and the counter
// would meet on the same last piece; none may repeat or go backwards.
TEST(RecordId, BulkRatesStayUniqueAndOrdered) {
    FakeClock clock{at(2024, 5, 1, 9, 0, 0, 0)};
    RecordIdGenerator gen(clock.fn());
    QString previous = gen.next();
    for (int i = 0; i < 20000; ++i) {
        clock.now = at(2024, 5, 1, 9, 0, 0, (i / 40) % 1000);
        const QString id = gen.next();
        ASSERT_GT(id, previous) << i;
        previous = id;
    }
}

// An import writes faster than one second's identifiers last (238,328 from
// the start of a second): it carries on into the next seconds', and the clock
// reaching those seconds does not make them again.
TEST(RecordId, MoreThanASecondsIdentifiersBorrowTheNextSeconds) {
    // Times as the generator's own clock gives them: fields read as local.
    const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    FakeClock clock{start};
    RecordIdGenerator gen(clock.fn());
    QString previous = gen.next();
    for (int i = 0; i < 300000; ++i) {
        // A million a second of the clock.
        if (i % 1000 == 0)
            clock.now = start.addMSecs(i / 1000);
        const QString id = gen.next();
        ASSERT_GT(id, previous) << i;
        previous = id;
    }
    // Once the clock passes the borrowed seconds, identifiers follow it again.
    clock.now = start.addSecs(30);
    RecordIdGenerator fresh(clock.fn());
    EXPECT_EQ(gen.next().left(5), fresh.next().left(5));
}

TEST(RecordId, PieceOneStartsAgainFrom2028_01_09_0800) {
    FakeClock before{at(2028, 1, 9, 7, 59, 59, 990)};
    RecordIdGenerator a(before.fn());
    EXPECT_EQ(a.next().left(3), QStringLiteral("zzz"));
    FakeClock after{at(2028, 1, 9, 8, 0, 0, 0)};
    RecordIdGenerator b(after.fn());
    const QString id = b.next();
    EXPECT_EQ(id.left(3), QStringLiteral("000"));
    EXPECT_LT(id, QStringLiteral("CEw6vQif")); // now sorts before older identifiers
}

TEST(RecordId, LaterIdentifiersSortAfterEarlierOnes) {
    FakeClock clock{at(2024, 5, 1, 9, 0, 0, 0)};
    RecordIdGenerator gen(clock.fn());
    QString previous = gen.next();
    for (int i = 0; i < 500; ++i) {
        clock.now = clock.now.addMSecs(7 * 1000 + 13);
        const QString id = gen.next();
        ASSERT_EQ(id.size(), 8);
        ASSERT_GT(id, previous);
        previous = id;
    }
}
