/*
 * Exports registers of a test database and checks both the bytes written and what an import makes
 * of them. Rows go into the database, a register view turns them into display rows, and the export
 * saves those under a name whose extension picks the format. Format tests compare the file with a
 * fixture or literal text. Round trip tests import it into a second database and compare the
 * joined transactions of both. A save reports success as an empty string, so that is checked
 * before the file is read.
 */
#include "ImportTestSupport.h"
#include "TestDatabase.h"
#include "TestValues.h"

#include "data/RegisterView.h"
#include "engine/Database.h"
#include "transfer/ImportPoster.h"
#include "transfer/ImportReader.h"
#include "transfer/Lr3Writer.h"
#include "transfer/RegisterExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// A register of four rows covering an income, a check, a void check and a
// pay type without check numbers; the balance goes below zero.
class ExportTest : public ::testing::Test {
protected:
    // The order of these members matters: the user needs the database and the file needs the user,
    // and members are initialized in the order they are declared.
    TestDatabase t;
    QString userId = t.addUser(QStringLiteral("Ann"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"), money("100"));
    Regional r = regional("m/d/yyyy");
    QTemporaryDir out;

    // The dates count from 1 January, so addDays(4) is 5 January. The fixture file and the comma
    // separated text below both spell out these rows, so a change here must be carried into both.
    void addKnownRows() {
        const QDate jan(2024, 1, 1);
        t.addRow(fileId, row(jan.addDays(4), "", "Employer, Inc", "Pay \"Jan\"", "100", {},
                             jan.addDays(5)));
        t.addRow(fileId, row(jan.addDays(9), "Check", "Landlord", "Rent", "250", 1001));
        t.addRow(fileId, row(jan.addDays(11), "Void", "Landlord", "", "12.5", 1002));
        t.addRow(fileId, row(jan.addDays(14), "Debit Card", "Caf\u00e9\tTab", "Two\nlines",
                             "12.50", {}, jan.addDays(30)));
    }

    // The file is set before the refresh, which loads its rows. They are returned by value because
    // the view ends with this function.
    std::vector<RegisterRow> viewRows(const QString& file) {
        RegisterView view(t.db(), r);
        view.setFileId(file);
        view.RefreshRegister();
        return view.rows();
    }
};

} // namespace

TEST_F(ExportTest, ExportFileOfAKnownRegisterMatchesByteForByte) {
    addKnownRows();
    const QString path = out.filePath(QStringLiteral("known.lr3"));
    ASSERT_EQ(RegisterExport::save(path, viewRows(fileId), r), QString());
    EXPECT_EQ(readAll(path), fixtureBytes("lr3-known-register.lr3"));
    // Written under a temporary name and renamed: nothing else is left behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("known.lr3")});
}

// Trailing zeros go, and the separator with them when no decimals are left: 100.00 gives "100",
// while -0.10 with a comma gives "-0,1". Four decimals are kept, as 0.0001 shows.
TEST_F(ExportTest, PlainAmountsAreShortestWithTheUsersDecimalSeparator) {
    const struct {
        const char* amount;
        char16_t separator;
        const char* text;
    } cases[] = {
        {"12.50", u'.', "12.5"}, {"100.00", u'.', "100"},    {"-62.5", u'.', "-62.5"},
        {"0", u'.', "0"},        {"0.0001", u'.', "0.0001"}, {"1234.56", u',', "1234,56"},
        {"-0.10", u',', "-0,1"},
    };
    for (const auto& c : cases) {
        Regional reg = regional("dd.mm.yyyy", u'.', c.separator);
        EXPECT_EQ(Lr3Writer::plainAmount(money(c.amount), reg), QString::fromLatin1(c.text))
            << c.amount;
    }
}

// The upper case extension must still select the comma separated format.
TEST_F(ExportTest, CommaSeparatedFileFollowsTheGridColumnsAndDisplayTexts) {
    addKnownRows();
    const QString path = out.filePath(QStringLiteral("grid.CSV"));
    // Each column pairs a grid title with the number of its field, and the file follows the order
    // of this list, not of the numbers. The "~" in a title comes out as a space. Memo is not
    // listed, so the line break in "Two\nlines" does not reach this file.
    const QList<RegisterExport::CsvColumn> columns = {{QStringLiteral("Payee"), 3},
                                                      {QStringLiteral("Chk~#"), 2},
                                                      {QStringLiteral("Amount"), 5},
                                                      {QStringLiteral("Date"), 0}};
    ASSERT_EQ(RegisterExport::save(path, viewRows(fileId), r, columns), QString());
    // Titles and values are all quoted, empty ones too, and rows end in CR LF. Amounts are the
    // display texts with currency sign and two decimals, unlike the short plain form: 12.5 is
    // "$12.50" here. The check of 250 carries no minus sign.
    EXPECT_EQ(QString::fromUtf8(readAll(path)),
              s("\"Payee\",\"Chk #\",\"Amount\",\"Date\"\r\n"
                "\"Employer, Inc\",\"\",\"$100.00\",\"1/5/2024\"\r\n"
                "\"Landlord\",\"1001\",\"$250.00\",\"1/10/2024\"\r\n"
                "\"Landlord\",\"1002\",\"$12.50\",\"1/12/2024\"\r\n"
                "\"Caf\u00e9\tTab\",\"\",\"$12.50\",\"1/15/2024\"\r\n"));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenGivesItsMessageAndLeavesTheOldFile) {
    addKnownRows();
    // The folder does not exist and the save must not make it, so creating the file fails and the
    // message comes back as the result.
    const QString missingDir = out.filePath(QStringLiteral("no-such-folder/x.lr3"));
    EXPECT_TRUE(RegisterExport::save(missingDir, viewRows(fileId), r)
                    .startsWith(QStringLiteral("Cannot create file")));
    EXPECT_FALSE(QFile::exists(missingDir));

    // Replacing an existing export goes through a new file, so the old one is
    // whole until the new one is complete.
    const QString path = out.filePath(QStringLiteral("again.lr3"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closed before the save, so that the old bytes are on disk and no open handle stands in the
    // way of replacing the file.
    old.close();
    ASSERT_EQ(RegisterExport::save(path, viewRows(fileId), r), QString());
    EXPECT_EQ(readAll(path), fixtureBytes("lr3-known-register.lr3"));
}

// Only the name is looked at, so these paths need not exist. The extension is compared ignoring
// case, and ".lr3" is added only to a name that has none.
TEST(RegisterExportNames, FormatAndDefaultExtensionGoByTheName) {
    EXPECT_EQ(RegisterExport::formatOf(QStringLiteral("/a/b.csv")), RegisterExport::Format::Csv);
    EXPECT_EQ(RegisterExport::formatOf(QStringLiteral("/a/b.Csv")), RegisterExport::Format::Csv);
    EXPECT_EQ(RegisterExport::formatOf(QStringLiteral("/a/b.lr3")), RegisterExport::Format::Lr3);
    EXPECT_EQ(RegisterExport::withDefaultExtension(QStringLiteral("/a/b")),
              QStringLiteral("/a/b.lr3"));
    EXPECT_EQ(RegisterExport::withDefaultExtension(QStringLiteral("/a/b.csv")),
              QStringLiteral("/a/b.csv"));
}

// Every transaction of a register as the round trip must keep it.
struct Kept {
    QDate date;
    QString payType;
    // Empty when the transaction has no check number, which is kept apart from a number of 0.
    std::optional<qint64> checkNo;
    QString payee;
    QString memo;
    // The raw count of ten-thousandths, so amounts compare exactly: 12.50 is 125000.
    qint64 amount = 0;
    bool expense = false;
    QDate cleared;
    bool tag = false;
    // Compares every field, so a field added here must also be filled in by the query below.
    bool operator==(const Kept&) const = default;
};

// The left joins keep transactions that have no pay type, payee or memo. Results are compared by
// position, so two rows of one file must not share both date and amount, or their order would be
// undefined. Identifiers are left out because they differ between databases.
std::vector<Kept> kept(const Database& db, const QString& fileId) {
    Statement s = db.prepare(QStringLiteral(
        "SELECT r.TransDate, t.PayType, r.CheckNo, p.Payee, m.Memo, r.Amount, r.Expense, "
        "r.ClearDate, r.Tag FROM register r LEFT JOIN paytype t ON t.PayTypeID = r.PayTypeID "
        "LEFT JOIN payee p ON p.PayeeID = r.PayeeID LEFT JOIN memo m ON m.MemoID = r.MemoID "
        "WHERE r.FileID = ?1 ORDER BY r.TransDate, r.Amount"));
    s.bind(1, fileId);
    std::vector<Kept> rows;
    while (s.step())
        rows.push_back({s.date(0), s.text(1), s.optInteger(2), s.text(3), s.text(4),
                        moneyAt(s, 5).raw(), s.boolean(6), s.date(7), s.boolean(8)});
    return rows;
}

// Reads an export file and posts all its rows into a file of another
// database; the number of rows read.
qsizetype importInto(const QString& path, const Regional& r, TestDatabase& other,
                     const QString& target) {
    const ImportReadResult read = readImportFile(path, options(r));
    // The ASSERT macros work only in functions returning void, so a failure is recorded here and
    // the function goes on to return its count.
    EXPECT_TRUE(read.ok()) << read.error.toStdString();
    const ImportPostResult posted =
        ImportPoster(other.db(), r).postExported(target, read.table.rows());
    EXPECT_TRUE(posted.ok()) << posted.error.toStdString();
    return read.table.rowCount();
}

// GoogleTest finds this by argument lookup when a comparison fails, so it must stay in the
// namespace of Kept. A missing check number prints as -1.
void PrintTo(const Kept& k, std::ostream* os) {
    *os << k.date.toString(Qt::ISODate).toStdString() << ' ' << k.payType.toStdString() << ' '
        << (k.checkNo ? *k.checkNo : -1) << ' ' << k.payee.toStdString() << ' '
        << k.memo.toStdString() << ' ' << k.amount << ' ' << k.expense << ' '
        << k.cleared.toString(Qt::ISODate).toStdString() << ' ' << k.tag;
}

TEST_F(ExportTest, ExportedFileImportedIntoAnotherDatabaseGivesTheSameTransactions) {
    addKnownRows();
    t.addPayType(QStringLiteral("Online Transfer"));
    // Adds the smallest amount that can be stored and a check number on a pay type other than
    // Check or Void, neither of which the four known rows have.
    t.addRow(fileId, row(QDate(2024, 2, 1), "Online Transfer", "Savings", "", "0.0001", 77));
    const QString path = out.filePath(QStringLiteral("round.lr3"));
    ASSERT_EQ(RegisterExport::save(path, viewRows(fileId), r), QString());

    // Another database: names are found ignoring case, missing ones are made.
    TestDatabase other;
    const QString target = other.addFile(other.addUser(QStringLiteral("Bo")), QStringLiteral("B"));
    other.addPayee(QStringLiteral("LANDLORD"));
    ASSERT_EQ(importInto(path, r, other, target), 5);

    std::vector<Kept> expected = kept(t.db(), fileId);
    // Two differences are expected: imported transactions are tagged, and a payee already in the
    // target keeps the spelling it has there.
    for (Kept& k : expected) {
        k.tag = true;
        if (k.payee == QLatin1String("Landlord"))
            k.payee = QStringLiteral("LANDLORD");
    }
    EXPECT_EQ(kept(other.db(), target), expected);
    // Had "Landlord" not been matched to "LANDLORD", the target would hold one payee more.
    EXPECT_EQ(other.count(QStringLiteral("payee")), t.count(QStringLiteral("payee")));
    // The income payee was made as an income payee.
    Statement income = other.db().prepare(
        QStringLiteral("SELECT Expense FROM payee WHERE Payee = 'Employer, Inc'"));
    ASSERT_TRUE(income.step());
    EXPECT_FALSE(income.boolean(0));
}

// Values that the export file's reader would take for something else when
// written raw: every one reads back as written (line breaks as line feeds), and
// exporting what came in gives the same file again.
TEST_F(ExportTest, HostileValuesReadBackEqualAndExportTheSameFileAgain) {
    const QString hostile[] = {
        s("\"Quoted\" start"), s("\"no closing quote"), s("in \"side\" quotes"), s("\""),
        s("\"\""),             s("o"),                  s("\u00fe"),             s("tab\there"),
        s("two\r\nlines"),     s("cr\ronly"),           s("lf\nonly"),           s("ring\abell"),
        s("\a"),               s("\u65e5\u672c\u8a9e \u00dcn\u00efc\u00f8d\u00e9 \u20ac"),
        s("oo"),               s("\u000bvertical"),
    };
    // What a text looks like after the trip. CR LF must be replaced first: "two\r\nlines" becomes
    // "two\nlines", while replacing the lone CR first would leave two line feeds. Character 11,
    // the vertical tab, also comes back as a line feed.
    const auto travelled = [](QString v) {
        return v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(u'\r', u'\n')
            .replace(QChar(11), u'\n');
    };
    t.addPayType(s("\"Odd\" type"));
    QDate day(2024, 1, 1);
    // Goes up with every amount, so the three rows of a day differ and the order by date and
    // amount is fixed. The first value gets an income of 2.00 and an expense of 2.01 with check
    // number 201, and the next value starts at 2.02.
    int cents = 200;
    for (const QString& v : hostile) {
        day = day.addDays(1);
        t.addRow(fileId, row(day, "", "", "", "1")); // no payee, no memo
        // The same value as payee and memo, once an income and once an expense.
        TestDatabase::Row income = row(day, "", "", "", "1");
        income.payee = v;
        income.memo = v;
        income.amount = Money::fromRaw(qint64(cents++) * 100);
        t.addRow(fileId, income);
        TestDatabase::Row expense = income;
        expense.payType = cents % 2 ? s("\"Odd\" type") : s("Check");
        expense.expense = true;
        expense.checkNo = cents;
        expense.amount = Money::fromRaw(qint64(cents++) * 100);
        t.addRow(fileId, expense);
    }
    const QString first = out.filePath(QStringLiteral("first.lr3"));
    ASSERT_EQ(RegisterExport::save(first, viewRows(fileId), r), QString());

    TestDatabase other;
    // Made with the same 100 as the source file, because the two exports are compared byte for
    // byte at the end.
    const QString target =
        other.addFile(other.addUser(QStringLiteral("Bo")), QStringLiteral("B"), money("100"));
    // Sixteen values with three rows each give 48. A line break or quote that split or joined rows
    // would change the number.
    ASSERT_EQ(importInto(first, r, other, target), qsizetype(std::size(hostile)) * 3);

    std::vector<Kept> expected = kept(t.db(), fileId);
    for (Kept& k : expected) {
        k.tag = true;
        k.payee = travelled(k.payee);
        k.memo = travelled(k.memo);
    }
    const std::vector<Kept> back = kept(other.db(), target);
    // Must stop the test on a difference, since the loop indexes both lists by the same position.
    ASSERT_EQ(back.size(), expected.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i], expected[i]) << i;

    RegisterView view(other.db(), r);
    view.setFileId(target);
    view.RefreshRegister();
    const QString second = out.filePath(QStringLiteral("second.lr3"));
    ASSERT_EQ(RegisterExport::save(second, view.rows(), r), QString());
    // Equal although the databases differ: the source still holds CR LF where the target holds a
    // line feed, and both are written alike.
    EXPECT_EQ(readAll(second), readAll(first));
}
