/*
 * Checks the rules for routing and account numbers and the store that keeps bank details for a
 * file. BankDetailsStore::save applies the rules before it writes and throws BankDetailsError when
 * a number is refused; load gives empty details when nothing is stored. The last test makes sure a
 * restricted query cannot reach the table.
 */
#include "users/BankDetails.h"
#include "users/FileStore.h"
#include "UsersTestSupport.h"

#include "data/Schema.h"

#include <gtest/gtest.h>

namespace {

TEST(BankNumbers, RoutingCheckDigit) {
    // The digits are weighted 3, 7, 1 in turn and the sum must be a multiple of 10. For 123456780
    // that is 3 * 12 + 7 * 15 + 9 = 150; ending in 9 instead makes it 159.
    const struct {
        const char* routing;
        bool valid;
    } cases[] = {
        {"123456780", true},   {"021000021", true},  {"011000015", true},
        {"123456789", false},  // last digit off by one
        {"021000012", false},  // two digits swapped
        {"12345678", false},   {"1234567800", false}, {"12345678a", false},
        {"", false},           {"000000000", true},  // the weighted sum of zeros is 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(BankNumbers::routingValid(QString::fromLatin1(c.routing)), c.valid) << c.routing;
}

TEST(BankNumbers, AccountAndMask) {
    // Hyphens may stand between digits but do not make a number by themselves, and 18 digits are
    // too many.
    EXPECT_TRUE(BankNumbers::accountValid(QStringLiteral("12345678")));
    EXPECT_TRUE(BankNumbers::accountValid(QStringLiteral("123-4567-8")));
    EXPECT_FALSE(BankNumbers::accountValid(QStringLiteral("---")));
    EXPECT_FALSE(BankNumbers::accountValid(QStringLiteral("1234 5678")));
    EXPECT_FALSE(BankNumbers::accountValid(QStringLiteral("123456789012345678")));
    // The last four characters stay readable, so ten give six stars, and a shorter text is not
    // masked.
    EXPECT_EQ(BankNumbers::masked(QStringLiteral("1234567890")), QStringLiteral("******7890"));
    EXPECT_EQ(BankNumbers::masked(QStringLiteral("789")), QStringLiteral("789"));
}

struct BankDetailsStoreTest : ::testing::Test {
    TestDatabase t;
    BankDetailsStore store{t.db()};
    QString ann = t.addUser(QStringLiteral("Ann"));
    QString file = t.addFile(ann, QStringLiteral("Checking"));

    // Only the holder has blanks around it, so trimming changes just that field.
    static BankDetails sample() {
        return BankDetails{QStringLiteral(" Ann Smith "),    QStringLiteral("1 Elm St"),
                           QStringLiteral("First Bank"),     QStringLiteral("2 Main St"),
                           QStringLiteral("12-3456/7890"),   QStringLiteral("123456780"),
                           QStringLiteral("000123456789")};
    }
};

TEST_F(BankDetailsStoreTest, SavedTrimmedReadBackAndGoneWithTheFile) {
    store.save(file, sample());
    BankDetails expected = sample();
    expected.holder = QStringLiteral("Ann Smith");
    EXPECT_EQ(store.load(file), expected);
    t.reopen();
    // A new store is made because the fixture's one was built on the database as it was before
    // reopen().
    EXPECT_EQ(BankDetailsStore(t.db()).load(file), expected);

    FileStore(t.db()).deleteFile(file);
    EXPECT_TRUE(BankDetailsStore(t.db()).load(file).isEmpty());
    // Counts rows directly, as an empty load() alone could also come from a row with blank fields.
    Statement left = t.db().prepare(u"SELECT COUNT(*) FROM " + Schema::BankTable);
    ASSERT_TRUE(left.step());
    EXPECT_EQ(left.integer(0), 0);
}

TEST_F(BankDetailsStoreTest, RefusedNumbersWriteNothing) {
    store.save(file, sample());
    BankDetails wrong = sample();
    // The holder changes too, so the load at the end would reveal a partial write.
    wrong.holder = QStringLiteral("Changed");
    wrong.routingNumber = QStringLiteral("123456789");
    try {
        store.save(file, wrong);
        FAIL() << "a wrong check digit was stored";
    } catch (const BankDetailsError& e) {
        EXPECT_EQ(e.message(), BankNumbers::RoutingRefused);
    }
    // With the routing number right again, only the account number can cause the refusal.
    wrong.routingNumber = QStringLiteral("123456780");
    wrong.accountNumber = QStringLiteral("12/34");
    EXPECT_THROW(store.save(file, wrong), BankDetailsError);
    EXPECT_EQ(store.load(file).holder, QStringLiteral("Ann Smith"));

    // Clearing every detail removes the row.
    store.save(file, BankDetails{});
    EXPECT_TRUE(store.load(file).isEmpty());
}

TEST_F(BankDetailsStoreTest, TemplateQueriesCannotReadTheTable) {
    store.save(file, sample());
    auto readOnly = Database::openReadOnly(t.dir(), QString::fromLatin1(TestDatabase::Password));
    readOnly->allowOnlyReading(Schema::tableNames());
    // Either preparing or stepping may throw, so both are inside the check.
    EXPECT_ANY_THROW(
        readOnly->prepareRestricted(u"SELECT AccountNumber FROM " + Schema::BankTable).step());
}

} // namespace
