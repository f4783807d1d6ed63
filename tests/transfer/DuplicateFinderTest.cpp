/*
 * Checks how staged import rows are matched with the rows already in one file's register. The
 * finder answers with one entry per staged row, in staged order: the RegisterID of the row it
 * repeats, or an empty string when it is new. A match comes either from a statement identifier
 * kept by an earlier posting, or from side, amount, near date and payee or check number. A
 * register row answers for one staged row at most, so tests about competition stage several rows
 * in one table, while the plain rules are tried one row at a time.
 */
#include "transfer/DuplicateFinder.h"
#include "ImportTestSupport.h"
#include "TestDatabase.h"
#include "engine/Database.h"
#include "platform/IniFile.h"
#include "transfer/FitidStore.h"
#include "transfer/ImportPosting.h"
#include "transfer/OfxReader.h"
#include "transfer/StagingTable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Staged rows in the posting columns, each with its statement identifier.
struct StagedRow {
    const char* date;
    const char* pay;
    const char* payee;
    const char* deposit;
    const char* withdraw;
    // Stays empty for a row whose statement gives no identifier.
    const char* fitid = "";
};

StagingTable staged(std::initializer_list<StagedRow> rows) {
    StagingTable t;
    // The rows appended below have seven cells and no balance, so the column has to go first.
    t.removeBalanceColumn();
    for (const StagedRow& r : rows)
        t.appendRow({s(r.date), s(r.pay), s(r.payee), QString(), s(r.deposit), s(r.withdraw),
                     QString()},
                    s(r.fitid));
    return t;
}

class DuplicateFinderTest : public ::testing::Test {
protected:
    // Must stay declared before fileId, whose initializer already adds a user and a file to it.
    TestDatabase t;
    QString fileId = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"));
    Regional r = regional("m/d/yyyy");

    QStringList find(const StagingTable& table, const QString& file = {}) const {
        return DuplicateFinder(t.db(), r).find(file.isEmpty() ? fileId : file, table, false);
    }
    // A check of 10 January 2024.
    static TestDatabase::Row checkRow(const QString& payee, int amount, int number) {
        // The expense flag keeps its default, which puts the amount on the withdrawal side, as the
        // staged rows below expect.
        TestDatabase::Row check;
        check.date = QDate(2024, 1, 10);
        check.payType = QStringLiteral("Check");
        check.payee = payee;
        check.amount = Money::fromUnits(amount);
        check.checkNo = number;
        return check;
    }
};

} // namespace

TEST_F(DuplicateFinderTest, RowRepeatsOnSameSideAmountNearDateAndPayeeOrCheckNumber) {
    const TestDatabase::Row check = checkRow(s("Caf\xc3\xa9 Ol\xc3\xa9"), 25, 1001);
    const QString checkId = t.addRow(fileId, check);
    TestDatabase::Row pay;
    pay.date = QDate(2024, 1, 10);
    pay.payee = QStringLiteral("Employer Inc");
    pay.amount = Money::fromUnits(900);
    // Puts the 900 on the deposit side, so only a staged deposit can repeat it.
    pay.expense = false;
    const QString payId = t.addRow(fileId, pay);
    // Another file's rows are never a match.
    const QString other = t.addFile(t.addUser(QStringLiteral("Bob")), QStringLiteral("Other"));
    TestDatabase::Row elsewhere = check;
    // An amount of 77 exists only in the other file. The staged row for 77.00 agrees with this one
    // in payee, date and check number, so a search that forgot the file would find it.
    elsewhere.amount = Money::fromUnits(77);
    t.addRow(other, elsewhere);

    struct Case {
        StagedRow row;
        QString expected;
    };
    // The date may differ by three days either way: the check of 10 January is found from the 7th
    // and the 13th, but not from the 6th or the 14th. Case is ignored but accents are not, so
    // "Cafe Ole" is another payee, and one cent of difference is enough to make a row new.
    const Case cases[] = {
        {{"1/10/2024", "Import", "Caf\xc3\xa9 Ol\xc3\xa9", "", "25.00"}, checkId},
        // Unicode letters compare without their case.
        {{"1/13/2024", "Import", "CAF\xc3\x89 OL\xc3\x89", "", "25.00"}, checkId},
        {{"1/7/2024", "Import", "caf\xc3\xa9 ol\xc3\xa9", "", "25.00"}, checkId},
        {{"1/14/2024", "Import", "Caf\xc3\xa9 Ol\xc3\xa9", "", "25.00"}, {}},
        {{"1/6/2024", "Import", "Caf\xc3\xa9 Ol\xc3\xa9", "", "25.00"}, {}},
        // The bank's own payee text, with the same check number.
        {{"1/11/2024", "1001", "CHECK 1001", "", "25.00"}, checkId},
        {{"1/11/2024", "1002", "CHECK 1002", "", "25.00"}, {}},
        {{"1/10/2024", "Import", "Cafe Ole", "", "25.00"}, {}},
        {{"1/10/2024", "Import", "Caf\xc3\xa9 Ol\xc3\xa9", "", "25.01"}, {}},
        // The same amount on the other side.
        {{"1/10/2024", "", "Caf\xc3\xa9 Ol\xc3\xa9", "25.00", ""}, {}},
        {{"1/9/2024", "", "employer inc", "900", ""}, payId},
        {{"1/10/2024", "1001", "Caf\xc3\xa9 Ol\xc3\xa9", "", "77.00"}, {}},
        // A row whose cells do not read repeats nothing.
        {{"13/45/2024", "", "Employer Inc", "900", ""}, {}},
    };
    for (const Case& c : cases) {
        // Each case is staged alone so that none takes the check from another. An unmatched row
        // still gives an entry, so the expected list then holds one empty string, not nothing.
        EXPECT_EQ(find(staged({c.row})), QStringList{c.expected})
            << c.row.date << ' ' << c.row.payee << ' ' << c.row.withdraw << c.row.deposit;
    }
}

// The nearest date wins over the staged order: the row of 3 March comes first and is within reach,
// yet the one of 5 March gets the match. When both are equally near, the earlier staged row gets
// it.
TEST_F(DuplicateFinderTest, EachRegisterRowAnswersForOneStagedRowTheNearestInDate) {
    TestDatabase::Row coffee;
    coffee.date = QDate(2024, 3, 5);
    coffee.payee = QStringLiteral("Coffee");
    // Raw amounts count ten-thousandths, so 45000 is the 4.50 of the staged rows.
    coffee.amount = Money::fromRaw(45000);
    const QString id = t.addRow(fileId, coffee);
    // Two coffees on the statement, one in the register: one of them is new.
    EXPECT_EQ(find(staged({{"3/3/2024", "Import", "Coffee", "", "4.50"},
                           {"3/5/2024", "Import", "Coffee", "", "4.50"}})),
              (QStringList{QString(), id}));
    EXPECT_EQ(find(staged({{"3/5/2024", "Import", "Coffee", "", "4.50"},
                           {"3/5/2024", "Import", "Coffee", "", "4.50"}})),
              (QStringList{id, QString()}));
    EXPECT_EQ(find(StagingTable()), QStringList());
}

TEST_F(DuplicateFinderTest, StatementIdentifierPostedBeforeMatchesWhileItsRowExists) {
    const StagingTable first = staged({{"1/10/2024", "Import", "Corner Store", "", "25.00", "X1"},
                                       {"1/11/2024", "Import", "Bakery", "", "3.00", "X2"}});
    // Posted through ImportPosting instead of being added directly, because the identifiers have
    // to be recorded along with the new rows.
    const ImportPostResult posted =
        ImportPosting::post(t.db(), r, fileId, first, {0, 1}, ImportKind::Ofx);
    ASSERT_TRUE(posted.ok()) << posted.error.toStdString();
    // The identifiers are used by position below: entry 0 belongs to X1 and entry 1 to X2.
    ASSERT_EQ(posted.registerIds.size(), 2);

    // The bank renamed the payee and moved the date: the identifier still tells.
    const StagingTable again =
        staged({{"1/25/2024", "Import", "CORNER STORE #12", "", "25.00", "X1"},
                {"1/11/2024", "Import", "Bakery", "", "3.00", "X9"},
                {"1/12/2024", "Import", "Bakery", "", "3.00", "X2"}});
    // X2's register row is taken by its identifier, so X9 finds no other.
    EXPECT_EQ(find(again), (QStringList{posted.registerIds[0], QString(), posted.registerIds[1]}));

    // Removes only the register row. X1 was posted once, but with its row gone the transaction has
    // to count as new, or it could not be brought back by importing again.
    t.db()
        .prepare(QStringLiteral("DELETE FROM register WHERE RegisterID = ?1"))
        .bind(1, posted.registerIds[0])
        .exec();
    EXPECT_EQ(find(again).first(), QString());
    // Identifiers are kept per file.
    const QString other = t.addFile(t.addUser(QStringLiteral("Bob")), QStringLiteral("Other"));
    EXPECT_EQ(find(again, other), (QStringList{QString(), QString(), QString()}));
}

// The command line posts without holding the new rows' identifiers: it gets
// their count, and the statement identifiers are kept all the same.
TEST_F(DuplicateFinderTest, PostingWithoutKeepingIdentifiersStillKnowsTheStatement) {
    const StagingTable first = staged({{"1/10/2024", "Import", "Corner Store", "", "25.00", "X1"},
                                       {"1/11/2024", "Import", "Bakery", "", "3.00", ""},
                                       {"1/12/2024", "Import", "Bakery", "", "4.00", "X3"}});
    // The rows are posted in the order 0, 2, 1 and the last argument turns off keeping the new
    // identifiers. X3 must still end up with its own row although it is posted before the row
    // staged ahead of it.
    const ImportPostResult posted =
        ImportPosting::post(t.db(), r, fileId, first, {0, 2, 1}, ImportKind::Ofx, {}, false);
    ASSERT_TRUE(posted.ok()) << posted.error.toStdString();
    EXPECT_EQ(posted.posted, 3);
    EXPECT_TRUE(posted.registerIds.isEmpty());
    // The payees differ and the dates are 10 and 13 days away, well outside the three days, so
    // only the statement identifiers can produce these matches.
    const QStringList again = find(staged({{"1/20/2024", "Import", "Other", "", "25.00", "X1"},
                                           {"1/25/2024", "Import", "Other", "", "4.00", "X3"}}));
    // There are no returned identifiers to compare with, so the test can only ask that a row was
    // found.
    EXPECT_FALSE(again[0].isEmpty());
    EXPECT_FALSE(again[1].isEmpty());
    // Three rows were posted but one had no identifier, and that one must leave no record.
    EXPECT_EQ(FitidStore(t.db()).postedIn(fileId).size(), 2);
}

TEST(DuplicateFinderSetting, OnUnlessTheSettingsFileTurnsItOff) {
    QTemporaryDir dir;
    IniFile settings(dir.filePath(QStringLiteral("ledgerine.ini")));
    // The settings file does not exist yet, so this is the answer for a missing value.
    EXPECT_TRUE(DuplicateFinder::isOn(settings));
    DuplicateFinder::setOn(settings, false);
    EXPECT_FALSE(DuplicateFinder::isOn(settings));
    // Pins the section, key and text as stored; changing one of them would lose the choice users
    // have already saved.
    EXPECT_EQ(settings.readString(QStringLiteral("Import"), QStringLiteral("MarkDuplicates"), {}),
              QStringLiteral("0"));
}

// A bank writes a cleared check with the standard's check-number tag, its
// zeros in front and its own payee text: it repeats the check typed by hand.
TEST_F(DuplicateFinderTest, BankCheckMatchesTheRegisterCheckByItsNumber) {
    // The statement below is dated two days later and names another payee, so the match rests on
    // the number 1001.
    const QString checkId = t.addRow(fileId, checkRow(QStringLiteral("Landlord"), 250, 1001));
    const QString statement = QStringLiteral(
        "OFXHEADER:100\n<OFX>\n<STMTTRN>\n<TRNTYPE>CHECK\n<DTPOSTED>20240112\n"
        "<TRNAMT>-250.00\n<FITID>X1\n<CHECKNUM>0000001001\n<NAME>Check Paid #0000001001\n"
        "</STMTTRN>\n</OFX>\n");
    ImportReadResult read = OfxReader::read(statement, options(r));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // The reader's table still has its balance column. It is removed to give the same layout that
    // staged builds.
    read.table.removeBalanceColumn();
    ASSERT_EQ(read.table.rowCount(), 1);
    // The zeros in front are gone: 0000001001 has become 1001, the form in which the register's
    // number is compared.
    EXPECT_EQ(read.table.cell(0, StagingTable::PostPayCell), QStringLiteral("1001"));
    EXPECT_EQ(find(read.table), QStringList{checkId});
}
