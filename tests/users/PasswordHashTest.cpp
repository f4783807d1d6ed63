#include "users/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

// Hashes at login cost are slow by design; the other tests of this program
// hash at the minimum cost.
class MinimumHashCost : public ::testing::Environment {
public:
    void SetUp() override { PasswordHash::setCost(PasswordHash::Cost::Minimum); }
};
const auto* const kMinimumCost = ::testing::AddGlobalTestEnvironment(new MinimumHashCost);

} // namespace

TEST(PasswordHash, NewHashesCostWhatALoginCanAfford) {
    PasswordHash::setCost(PasswordHash::Cost::Interactive);
    const QString stored = PasswordHash::hash(QStringLiteral("pw"));
    PasswordHash::setCost(PasswordHash::Cost::Minimum);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")))
        << stored.toStdString();
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("pw")));
}

TEST(PasswordHash, StoredFormVerifiesOnlyTheExactPassword) {
    const QString stored = PasswordHash::hash(QStringLiteral("Grün-Secret 1"));
    EXPECT_TRUE(PasswordHash::isStoredForm(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret")));
    EXPECT_LE(stored.size(), 128); // the width of user.Password in a new database
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("Grün-Secret 1")));
    EXPECT_FALSE(PasswordHash::verify(stored, QStringLiteral("grün-secret 1")));
    EXPECT_FALSE(PasswordHash::verify(stored, QString()));
    // A salt of its own: the same password never gives the same text twice.
    EXPECT_NE(stored, PasswordHash::hash(QStringLiteral("Grün-Secret 1")));
}

TEST(PasswordHash, PasswordsInClearAreNotTakenForTheStoredForm) {
    for (const char* clear : {"secret", "", "$argon2id$v=19$m=65536,t=2,p=1", "$argon2"})
        EXPECT_FALSE(PasswordHash::isStoredForm(QString::fromLatin1(clear))) << clear;
    // A clear password is never checked as if it were a hash.
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("secret"), QStringLiteral("secret")));
}

TEST(PasswordHash, PlaceholdersAreRandom) {
    const QString a = PasswordHash::placeholder();
    EXPECT_FALSE(a.isEmpty());
    EXPECT_NE(a, PasswordHash::placeholder());
}
