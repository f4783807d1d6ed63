/*
 * Runs the positive pay export and the check number audit against one small register, and the
 * parser for typed number ranges on its own. The fixture fills its database before each test, and
 * each test gets a fresh fixture, so rows and written files do not carry over. The expected texts
 * and counts follow directly from those rows, so changing one in SetUp can shift the results of
 * several tests.
 */
#include "TestDatabase.h"

#include "platform/IniFile.h"
#include "printing/checks/CheckAudit.h"
#include "printing/checks/PositivePay.h"
#include "printing/report/ReportJob.h"
#include "users/BankDetails.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A register file with checks across three months: in March a void check, a
// deliberate gap (103) and a deliberate duplicate (104), next to transactions
// that are no checks: a numbered debit card payment, an income, a check
// without a number, and a check of another register file.
class IssuedChecksTest : public ::testing::Test {
protected:
    // The user comes first, then the register files, then the rows, since each step needs the id
    // returned by the one before.
    void SetUp() override {
        const QString user = t.addUser(QStringLiteral("Ann"));
        fileId = t.addFile(user, QStringLiteral("Operating"));
        other = t.addFile(user, QStringLiteral("Savings"));
        // This row and the one of April 1 lie a day outside March, while the rows of March 1 and
        // 31 lie on its ends. Together they show that both ends of a date range count and nothing
        // beyond them does.
        add(fileId, QDate(2024, 2, 29), "Check", 100, "Feb Rent", "500.00");
        add(fileId, QDate(2024, 3, 1), "Check", 101, "Acme, Inc.", "40.00");
        add(fileId, QDate(2024, 3, 5), "Void", 102, "Spoiled", "12.00");
        add(fileId, QDate(2024, 3, 9), "Check", 104, "Bolt", "7.25");
        add(fileId, QDate(2024, 3, 31), "Check", 104, "Cobalt", "1234.56");
        add(fileId, QDate(2024, 4, 1), "Check", 105, "April", "1.00");
        // Were this number taken for a check, the audit would run up to 900 instead of 105.
        add(fileId, QDate(2024, 3, 10), "Debit Card", 900, "Card Shop", "5.00");
        // The empty pay type is what makes this row an income, as add derives the expense flag
        // from it.
        add(fileId, QDate(2024, 3, 11), QString(), std::nullopt, "Salary", "900.00");
        add(fileId, QDate(2024, 3, 12), "Check", std::nullopt, "No Number", "3.00");
        // Reuses number 101 on purpose: if the registers were mixed, the audit would report it as
        // a duplicate.
        add(other, QDate(2024, 3, 15), "Check", 101, "Other File", "9.00");
        BankDetails b;
        b.accountNumber = QStringLiteral("000123456789");
        // Saved for the first register alone; the second stays without an account number for the
        // test that needs one missing. The leading zeros must survive into the export.
        BankDetailsStore(t.db()).save(fileId, b);
    }

    // Stores one row. An empty checkNo leaves the row without a number.
    void add(const QString& file, QDate date, const QString& payType, std::optional<int> checkNo,
             const char* payee, const char* amount) {
        TestDatabase::Row r;
        r.date = date;
        r.payType = payType;
        r.expense = !payType.isEmpty();
        r.checkNo = checkNo;
        r.payee = QString::fromUtf8(payee);
        // The text must be a valid amount, because the parse result is dereferenced without a
        // check.
        r.amount = *Money::parse(QString::fromLatin1(amount));
        t.addRow(file, r);
    }
    // Lets the rows above name the pay type with a plain literal; it converts the text and
    // forwards to the overload above.
    void add(const QString& file, QDate date, const char* payType, std::optional<int> checkNo,
             const char* payee, const char* amount) {
        add(file, date, QString::fromLatin1(payType), checkNo, payee, amount);
    }

    TestDatabase t;
    // Removed together with the fixture, along with whatever a test wrote into it.
    QTemporaryDir out;
    QString fileId, other;
};

} // namespace

TEST_F(IssuedChecksTest, PositivePayFileHoldsTheMonthsChecksVoidMarkedAndNothingElse) {
    const QString path = out.filePath(QStringLiteral("march.csv"));
    // The four are checks 101, 102 and 104 twice; the header line is not counted. The duplicate is
    // exported as it stands, and the void check is kept and marked.
    EXPECT_EQ(PositivePay::write(t.db(), fileId, QDate(2024, 3, 1), QDate(2024, 3, 31),
                                 PositivePay::Layout::defaults(), path),
              4);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the whole file byte for byte, line ends included. Quotes around each value keep the
    // comma in "Acme, Inc." from starting a new column.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral(
                  "\"Account Number\",\"Check Number\",\"Issue Date\",\"Amount\",\"Payee\",\"Void\"\r\n"
                  "\"000123456789\",\"101\",\"03/01/2024\",\"40.00\",\"Acme, Inc.\",\"\"\r\n"
                  "\"000123456789\",\"102\",\"03/05/2024\",\"12.00\",\"Spoiled\",\"V\"\r\n"
                  "\"000123456789\",\"104\",\"03/09/2024\",\"7.25\",\"Bolt\",\"\"\r\n"
                  "\"000123456789\",\"104\",\"03/31/2024\",\"1234.56\",\"Cobalt\",\"\"\r\n"));
}

TEST_F(IssuedChecksTest, PositivePayLayoutIsTheUsersAndRemembered) {
    IniFile settings(out.filePath(QStringLiteral("ledgerine.ini")));
    // Nothing is stored yet, so reading has to yield the defaults.
    EXPECT_EQ(PositivePay::Layout::read(settings), PositivePay::Layout::defaults());
    const PositivePay::Layout l{{PositivePay::CheckColumn, PositivePay::AmountColumn,
                                 PositivePay::DateColumn, PositivePay::VoidColumn,
                                 PositivePay::AccountColumn, PositivePay::PayeeColumn},
                                QStringLiteral("yyyymmdd")};
    l.write(settings);
    EXPECT_EQ(PositivePay::Layout::read(settings), l);
    // A range of one day that holds just the void check, so that every column, the void mark
    // included, has a value to show.
    const auto checks = PositivePay::issuedChecks(t.db(), fileId, QDate(2024, 3, 5),
                                                  QDate(2024, 3, 5));
    // Index 1 is the line after the header. Splitting at the line feed leaves the carriage return
    // on the end, hence the "\r" in the expected text.
    EXPECT_EQ(PositivePay::csv(checks, QStringLiteral("77"), l).split('\n').value(1),
              QByteArray("\"102\",\"12.00\",\"20240305\",\"V\",\"77\",\"Spoiled\"\r"));
    // A column list that lost a column falls back to the defaults.
    settings.writeString(QStringLiteral("Positive Pay"), QStringLiteral("Columns"),
                         QStringLiteral("Amount,Payee"));
    // The stored list has two of the six columns. The date format saved earlier is dropped as
    // well, since the whole layout must equal the defaults.
    EXPECT_EQ(PositivePay::Layout::read(settings), PositivePay::Layout::defaults());
}

// The second register does hold a March check, so the missing account number is what stops the
// export.
TEST_F(IssuedChecksTest, PositivePayNeedsTheAccountNumberAndWritesNothingWithout) {
    const QString path = out.filePath(QStringLiteral("other.csv"));
    try {
        PositivePay::write(t.db(), other, QDate(2024, 3, 1), QDate(2024, 3, 31),
                           PositivePay::Layout::defaults(), path);
        // Reached only if write returns normally, which would be a failure.
        FAIL() << "written without an account number";
    } catch (const PositivePayError& e) {
        EXPECT_EQ(e.message(), PositivePay::NoAccountMessage);
    }
    // The refusal must come before the file is created, so not even an empty one is left.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IssuedChecksTest, AuditFindsTheGapTheDuplicateAndTheVoid) {
    // Joins number, finding and payee into one line for comparison. A missing number has no payee,
    // so the trailing space is left off.
    auto summary = [](const CheckAudit::Result& r) {
        QStringList lines;
        for (const CheckAudit::Line& l : r.lines)
            lines << l.numberText() + u' ' + CheckAudit::findingText(l.finding) +
                         (l.payee.isEmpty() ? QString() : u' ' + l.payee);
        return lines;
    };
    // Without a range, the audit spans the lowest to the highest check number of the register,
    // here 100 to 105, across all months.
    const CheckAudit::Result all = CheckAudit::run(t.db(), fileId);
    EXPECT_EQ(all.first, 100);
    EXPECT_EQ(all.last, 105);
    EXPECT_EQ(summary(all),
              QStringList({QStringLiteral("102 Void Spoiled"), QStringLiteral("103 Missing"),
                           QStringLiteral("104 Duplicate Bolt"),
                           QStringLiteral("104 Duplicate Cobalt")}));
    // These count numbers, not lines: 104 takes up two lines but is one duplicate number.
    EXPECT_EQ(all.missingNumbers, 1);
    EXPECT_EQ(all.duplicateNumbers, 1);
    EXPECT_EQ(all.voidNumbers, 1);

    // A range wider than the numbers used: runs of missing numbers are one line.
    const CheckAudit::Result wide = CheckAudit::run(t.db(), fileId, 95, 110);
    EXPECT_EQ(summary(wide).first(), QStringLiteral("95-99 Missing"));
    EXPECT_EQ(summary(wide).last(), QStringLiteral("106-110 Missing"));
    // 95 to 99 gives five, 103 one and 106 to 110 five, so 11 in all. Both ends of the requested
    // range count, and a run adds its full length although it is a single line.
    EXPECT_EQ(wide.missingNumbers, 5 + 1 + 5);
    // The printed form carries one detail line per finding.
    const auto job = CheckAudit::job(QStringLiteral("Operating"), all, Regional::defaults());
    // The pages are read only after rendering.
    job->renderAll();
    QStringList texts;
    for (const PageItem& item : job->report().pages[0].items)
        texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Check Number Audit")));
    // Both checks numbered 104 get a line of their own in print.
    EXPECT_EQ(texts.count(QStringLiteral("Duplicate")), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("103")));
}

// A single number stands for a range of one, so "12" gives 12 to 12, and spaces around the numbers
// are ignored. Descending, three-part, non-numeric and empty texts yield no range.
TEST(CheckAuditRange, TypedRanges) {
    const struct {
        const char* text;
        std::optional<std::pair<qint64, qint64>> range;
    } cases[] = {{"1001-1050", std::pair<qint64, qint64>{1001, 1050}},
                 {" 7 - 9 ", std::pair<qint64, qint64>{7, 9}},
                 {"12", std::pair<qint64, qint64>{12, 12}},
                 {"9-7", std::nullopt},
                 {"1-2-3", std::nullopt},
                 {"a-b", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        const auto r = CheckAudit::parseRange(QString::fromLatin1(c.text));
        // ASSERT rather than EXPECT, as the lines below dereference the expected range and need
        // both sides to agree that there is one.
        ASSERT_EQ(r.has_value(), c.range.has_value()) << c.text;
        if (r) {
            EXPECT_EQ(r->first, c.range->first) << c.text;
            EXPECT_EQ(r->last, c.range->second) << c.text;
        }
    }
}
