// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// the inlining of a test file reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "ImportTestSupport.h"
#include "TestDatabase.h"

#include "engine/Database.h"
#include "platform/RegionalText.h"
#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "transfer/DelimitedGrid.h"
#include "transfer/ImportPoster.h"
#include "transfer/Lr3Reader.h"
#include "transfer/LrkCipher.h"
#include "transfer/LrkReader.h"
#include "transfer/ReaderText.h"
#include "transfer/TxtReader.h"
#include "transfer/ui/StagingTableModel.h"
#include "transfer/ui/TfrmImport.h"
#include "transfer/ui/TfrmImportPassword.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace importtest;

namespace {

// The mark these files put between fields and after the last field of a line.
constexpr char16_t kBel = 7;

// Test lines are written with '|' so they stay readable. Every '|' becomes a BEL, also inside
// quotes, so a case can't hold a real '|'.
QString bel(const char* utf8) {
    return s(utf8).replace(u'|', QChar(kBel));
}

} // namespace

// The tab-separated cells are date, number, payee, memo, deposit and withdrawal. When both amounts
// are filled the deposit counts: 10 and 20 give "  10.00" and an empty withdrawal. A deposit loses
// its number, while a withdrawal keeps 1001 and gets "Import" when the cell is empty, "abc" or 0.
// An empty date or "x" becomes 3/15/2024, but 13/31/2024 is an error.
TEST(TxtReader, LinesGiveTheseCells) {
    const struct {
        const char* line;
        const char* date;
        const char* pay;
        const char* deposit;
        const char* withdraw;
        const char* error;
    } cases[] = {
        // Nine characters read as they stand.
        {"1/31/2024\t\tP\tM\t-5.00\t", "1/31/2024", "", "  -5.00", "", ""},
        {"01-31-2024\t12\tP\tM\t10\t20", "1/31/2024", "", "  10.00", "", ""},
        {"1'31'24\t1001\tP\tM\t\t1,234.56", "1/31/2024", "1001", "", "1234.56", ""},
        {"1/31/2024\t\tP\tM\t\t1,234,567.00", "", "", "", "",
         "'1234,567.00' is not a valid floating point value"},
        {"1/31/2024\t\tP\tM\t\t$5", "1/31/2024", "Import", "", "   5.00", ""},
        {"1/31/2024\tabc\tP\tM\t\t.5", "1/31/2024", "Import", "", "   0.50", ""},
        {"1/31/2024\t0\tP\tM\t\t-.5", "1/31/2024", "Import", "", "  -0.50", ""},
        {"1/31/2024\t7\tP\tM\t\"1,000\"\t", "1/31/2024", "", "1000.00", "", ""},
        // A row without an amount is refused, named by its line.
        {"1/31/2024\t7\tP\tM\t\t", "", "", "", "", "Line 1 of the file has no amount."},
        {"x\t7\tP\tM\t\t1", "3/15/2024", "7", "", "   1.00", ""},
        {"\t7\tP\tM\t\t1", "3/15/2024", "7", "", "   1.00", ""},
        {"13/31/2024\t\tP\tM\t1\t", "", "", "", "", "'13/31/2024' is not a valid date"},
        {"1/31/2024\t\tP\tM\t1.2.3\t", "", "", "", "",
         "'1.2.3' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        // The extra empty line must not count as a row, which the row count of 1 below would show.
        const ImportReadResult r = TxtReader::read(s(c.line) + u"\r\n\r\n", options());
        SCOPED_TRACE(c.line);
        EXPECT_EQ(r.error, s(c.error));
        // An empty expected error marks a case that must read. A failing case has just this one
        // line, so nothing may be left in the table.
        if (*c.error) {
            EXPECT_EQ(r.table.rowCount(), 0);
            continue;
        }
        ASSERT_EQ(r.table.rowCount(), 1);
        EXPECT_EQ(r.table.cell(0, StagingTable::Date), s(c.date));
        EXPECT_EQ(r.table.cell(0, StagingTable::PayCell), s(c.pay));
        EXPECT_EQ(r.table.cell(0, StagingTable::Payee), QStringLiteral("P"));
        EXPECT_EQ(r.table.cell(0, StagingTable::Memo), QStringLiteral("M"));
        EXPECT_EQ(r.table.cell(0, StagingTable::Deposit), s(c.deposit));
        EXPECT_EQ(r.table.cell(0, StagingTable::Withdraw), s(c.withdraw));
    }
}

// Amounts read under the user's separators: with a decimal comma "12,50" is
// twelve and a half. A thousands separator goes only where it groups digits,
// so a number written for the other settings stops the reading instead of
// becoming another number.
TEST(TxtReader, AmountsReadUnderTheUsersSeparators) {
    // With a decimal comma, "1.234,56" loses its grouping point and gives "1234,56", while the
    // point in "12.50" has only two digits after it and is taken as the decimal mark. "1,234.56"
    // fails there, since a point can't follow the decimal comma. With a decimal point, the comma
    // in "12,50" groups nothing, so that fails too. The cell is written with the user's own
    // decimal mark.
    const struct {
        char16_t decimal;
        const char* text;
        const char* cell;
        const char* error;
    } cases[] = {
        {u',', "12,50", "  12,50", ""},
        {u',', ",5", "   0,50", ""},
        {u',', "-,5", "  -0,50", ""},
        {u',', "1.234,56", "1234,56", ""},
        {u',', "1.234.567,00", "1234567,00", ""},
        {u',', "12.50", "  12,50", ""},
        {u',', "1,234.56", "", "'1,234.56' is not a valid floating point value"},
        {u'.', "1,234.56", "1234.56", ""},
        {u'.', "1,234,567", "1234567.00", ""},
        {u'.', "12,50", "", "'12,50' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The amount stands in the deposit column and the line ends right after it, so these cases
        // also cover a row whose withdrawal cell is absent.
        const ImportReadResult r =
            TxtReader::read(s("1/31/2024\t\tP\tM\t") + s(c.text) + u"\r\n",
                            options(regional("m/d/yyyy", u'/', c.decimal)));
        EXPECT_EQ(r.error, s(c.error));
        if (*c.error)
            continue;
        ASSERT_EQ(r.table.rowCount(), 1);
        EXPECT_EQ(r.table.cell(0, StagingTable::Deposit), s(c.cell));
    }
}

// Spreadsheets write an empty row as a line of TABs: it is no transaction. A
// row that has no amount stops the reading, naming its line.
TEST(TxtReader, LinesOfTabsAreSkippedAndARowWithoutAmountIsNamed) {
    const QString text = s("1/31/2024\t\tA\tM\t1\t\r\n\t\t\t\t\t\r\n \t \t\r\n"
                           "2/1/2024\t\tB\tM\t\t2\r\n\r\n2/2/2024\t\tC\tM\t\t\r\n");
    const ImportReadResult r = TxtReader::read(text, options());
    EXPECT_EQ(r.error, s("Line 6 of the file has no amount."));
    // The rows read before the failing line stay in the table, so a caller can see an error and
    // rows together.
    ASSERT_EQ(r.table.rowCount(), 2);
    EXPECT_EQ(r.table.cell(0, StagingTable::Payee), s("A"));
    EXPECT_EQ(r.table.cell(1, StagingTable::Payee), s("B"));
}

// An export file's row without an amount is refused the same way.
TEST(Lr3Reader, RowWithoutAmountIsNamedByItsLine) {
    const QString text =
        bel("Date|Pay Type|Check No.|Payee|Memo|Amount|Balance|Cleared|\r\n"
            "1/5/2024||||Pay|900|900||\r\n\r\n1/6/2024|Check|12|Landlord|Rent| |900||\r\n");
    const ImportReadResult read = Lr3Reader::read(text, options());
    EXPECT_EQ(read.error, s("Line 4 of the file has no amount."));
    ASSERT_EQ(read.table.rowCount(), 1);
    // Column 4 is the memo here, because an export keeps the column order of its own heading:
    // date, pay type, check number, payee, memo. The StagingTable column names used for text files
    // don't fit these rows.
    EXPECT_EQ(read.table.cell(0, 4), s("Pay"));
}

// Dates are read day first here, and the two-digit year and single digits of "5.2.24" are filled
// out to "05.02.2024". The first line ends in a bare line feed and the last has no line end at
// all; both must still give a row.
TEST(TxtReader, DateCellIsInTheUsersShortDateFormat) {
    const ImportReadResult r = TxtReader::read(s("31-01-2024\t\tP\tM\t1\t\n5.2.24\t\tQ\t\t2\t"),
                                               options(regional("dd.mm.yyyy", u'.')));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.table.rowCount(), 2);
    EXPECT_EQ(r.table.cell(0, StagingTable::Date), QStringLiteral("31.01.2024"));
    EXPECT_EQ(r.table.cell(1, StagingTable::Date), QStringLiteral("05.02.2024"));
}

// A BEL at the end closes the last field and adds no empty one, so "a|b|" and "a|b" give the same
// two cells. Unquoted, a field that is just "o" is an empty cell, a lone U+00FE repeats the first
// cell of its row, and a vertical tab stands for a line break. Text after a closing quote is
// dropped, and a doubled quote inside quotes is one quote.
TEST(DelimitedGrid, FieldsAndCellRules) {
    const struct {
        const char* line;
        QStringList cells;
    } cases[] = {
        {"a|b|", {s("a"), s("b")}},
        {"a|b", {s("a"), s("b")}},
        {"|a||b|", {s(""), s("a"), s(""), s("b")}},
        {"\"q|\"\"x\"\"\"|b|", {s("q\u0007\"x\""), s("b")}},
        {"\"cut\" here|b|", {s("cut"), s("b")}},
        {"o|oo|one\u000btwo|", {s(""), s("oo"), s("one\ntwo")}},
        {"first|\u00fe|", {s("first"), s("first")}},
        // Quoted, the marks are text.
        {"\"o\"|\"\u00fe\"|\"\"\"\"|", {s("o"), s("\u00fe"), s("\"")}},
    };
    for (const auto& c : cases) {
        const DelimitedGrid g = DelimitedGrid::load(bel(c.line));
        ASSERT_EQ(g.rows.size(), 1) << c.line;
        EXPECT_EQ(g.rows[0], c.cells) << c.line;
    }
}

// The result is hexadecimal, two digits a byte: first the start value 10, then one byte for each
// character, 30, 10 and 32. Three characters therefore give eight digits.
TEST(LrkCipher, KnownFieldWithPasswordWrapAround) {
    // Start 0x10, "ab" for "ABC": the third character uses "a" again.
    EXPECT_EQ(LrkCipher::encipher(QStringLiteral("ABC"), QStringLiteral("ab"), 0x10),
              QStringLiteral("10301032"));
    EXPECT_EQ(LrkCipher::decipher(QStringLiteral("10301032"), QStringLiteral("ab")).text,
              QStringLiteral("ABC"));
    // Only the pair that can't be converted is named in the message, not the whole field.
    EXPECT_EQ(LrkCipher::decipher(QStringLiteral("103010zz"), QStringLiteral("ab")).error,
              QStringLiteral("'zz' is not a valid integer value"));
    // Five digits can't be split into pairs, so the field is refused.
    EXPECT_FALSE(LrkCipher::decipher(QStringLiteral("10301"), QStringLiteral("ab")).ok());
    // An empty text stays empty and doesn't even get its start value, so empty fields of an
    // enciphered file remain visible as empty.
    EXPECT_EQ(LrkCipher::encipher(QString(), QStringLiteral("ab"), 5), QString());
}

namespace {

// The register file of the older version as written with and without a password.
const char* const kLrkLines[] = {
    "Date|Pay Type|Payee|Memo|Deposit|Withdraw|Balance|Cleared|",
    "1/5/2024||Employer|o|900.00||900.00|1/6/2024|",
    "1/10/2024|1234|Caf\u00e9|Rent||500.00|400.00||",
    "1/11/2024|Void 1235|Landlord|Pay \u00ff||0.00|400.00||",
    "1/12/2024|Kiosk Cash|Corner|||40.00|360.00||",
};

// Builds the same register as a password-protected file. The heading is enciphered like the other
// lines; only the BELs and the line ends stay plain.
QString encipheredLrk(const QString& password) {
    QString text;
    int start = 0;
    for (const char* line : kLrkLines) {
        QStringList fields = bel(line).split(QChar(kBel));
        // Splitting a line that ends in BEL leaves an empty last piece. It goes before the
        // enciphering, and the BEL is added again when the fields are joined.
        fields.removeLast(); // after the trailing BEL
        // The start value moves on by 37 for every field and isn't reset between lines: 37, 74,
        // 111 and so on, with the seventh at 259 - 256 = 3. The forty fields all get different
        // start values, so a reader that assumed a fixed one would fail.
        for (QString& f : fields)
            f = LrkCipher::encipher(f, password, (start += 37) % 256);
        text += fields.join(QChar(kBel)) + QChar(kBel) + u"\r\n";
    }
    return text;
}

// One register row as the user would see it, with names in place of ids. The amount is the raw
// money value in ten-thousandths, so 900.00 is 9000000.
struct PostedRow {
    QString payType;
    std::optional<qint64> checkNo;
    QString payee;
    QString memo;
    bool expense;
    qint64 amount;
    // Compares every member, so a test can check a whole list of rows with one EXPECT_EQ.
    bool operator==(const PostedRow&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it to show a row when a
// comparison fails. A missing check number prints as -1.
void PrintTo(const PostedRow& p, std::ostream* os) {
    *os << p.payType.toStdString() << ' ' << (p.checkNo ? *p.checkNo : -1) << ' '
        << p.payee.toStdString() << ' ' << p.memo.toStdString() << ' ' << p.expense << ' '
        << p.amount;
}

// The left joins keep rows that have no pay type, payee or memo; with inner joins the Employer
// deposit would vanish from the result. Sorting by date gives a fixed order, since the dates in
// kLrkLines all differ.
std::vector<PostedRow> postedRows(const Database& db) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT t.PayType, r.CheckNo, p.Payee, m.Memo, r.Expense, r.Amount FROM register r "
        "LEFT JOIN paytype t ON t.PayTypeID = r.PayTypeID LEFT JOIN payee p ON "
        "p.PayeeID = r.PayeeID LEFT JOIN memo m ON m.MemoID = r.MemoID ORDER BY r.TransDate"));
    std::vector<PostedRow> rows;
    while (st.step())
        rows.push_back({st.text(0), st.optInteger(1), st.text(2), st.text(3), st.boolean(4),
                        moneyAt(st, 5).raw()});
    return rows;
}

// Runs the real import wizard on a test database, with scripted answers in place of the user.
// Members are built in the order they are declared and later ones use earlier ones: the file id
// needs the database, the settings need the directory, and the wizard needs nearly all of them.
// Keep that order when adding a member.
class LrkImportTest : public ::testing::Test {
protected:
    TestDatabase t;
    QString fileId = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("Checking"));
    QTemporaryDir dir;
    IniFile settings{dir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedPrompts prompts;
    std::optional<QString> typed; // the password the dialog gets; empty: closed
    int asked = 0;
    // Stands in for the user at modal dialogs. It looks at the typed password only when a dialog
    // opens, so a test must set it before it calls next(). Any dialog other than the password one
    // is turned down and not counted.
    ScriptedModalRunner modal{[this](QDialog& d) {
        auto* dialog = dynamic_cast<TfrmImportPassword*>(&d);
        if (!dialog)
            return false;
        ++asked;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enter Password"));
        // The dialog is counted before this point, so a test can tell a dialog that was closed
        // from one that never opened.
        if (!typed)
            return false;
        dialog->edtPassword->setText(*typed);
        dialog->btnOk->click();
        return true;
    }};
    UiContext ui{prompts, modal, settings, regional("m/d/yyyy")};
    TfrmImport wizard{ui, t.db(), fileId, dir.path(), QColor(Qt::white)};

    // The path has to be queued before the click on Browse, which asks for a file and takes the
    // queued answer. The click on Next then reads the file and may open the password dialog before
    // it returns.
    void next(const QString& path) {
        prompts.files.push_back(path);
        wizard.btnBrowse->click();
        wizard.btnNext->click();
    }
    // Latin-1 writes each character up to U+00FF as one byte. Characters beyond that would be
    // lost, so keep them out of the test text.
    QString writeFile(const char* name, const QString& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toLatin1());
        return path;
    }
};

// What kLrkLines must become in the register. The pay cell is split: "1234" is a check with that
// number, "Void 1235" a type and a number, and "Kiosk Cash" a type alone. The memo "o" is posted
// as empty, and the void row is an expense of 0.
const std::vector<PostedRow> kExpected = {
    {QString(), std::nullopt, s("Employer"), QString(), false, 9000000},
    {s("Check"), 1234, s("Caf\u00e9"), s("Rent"), true, 5000000},
    {s("Void"), 1235, s("Landlord"), s("Pay \u00ff"), true, 0},
    {s("Kiosk Cash"), std::nullopt, s("Corner"), QString(), true, 400000},
};

} // namespace

// The file has no password, so the count of dialogs must stay 0. The count of shown messages at
// the end proves that neither reading nor posting complained.
TEST_F(LrkImportTest, PlainFileLoadsWithoutAskingAndPostsByThePayCell) {
    next(fixture("lrk-plain-windows-1252.lrk"));
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    const StagingTable& table = wizard.model()->table();
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.columnCount(), StagingTable::PostColumnCount);
    // Seven cells: date, pay cell, payee, memo, deposit, withdrawal and cleared date. There is no
    // balance among them, and the empty pay cell and memo stay in place so the later cells don't
    // shift.
    EXPECT_EQ(table.row(0), (QStringList{s("1/5/2024"), s(""), s("Employer"), s(""), s("900.00"),
                                         s(""), s("1/6/2024")}));
    EXPECT_EQ(table.cell(2, StagingTable::PostMemo), s("1/11/2024")); // code 254
    EXPECT_EQ(table.cell(3, StagingTable::PostPayee), s("Quoted \"Bank\""));
    EXPECT_EQ(table.cell(3, StagingTable::PostMemo), s("Line1\nLine2"));
    wizard.btnFinish->click();
    const std::vector<PostedRow> rows = postedRows(t.db());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], (PostedRow{s("Check"), 1234, s("Caf\u00e9"), s("Rent"), true, 5000000}));
    EXPECT_EQ(rows[2].payType, s("Void"));
    EXPECT_EQ(rows[2].checkNo, 1235);
    EXPECT_EQ(rows[3].payType, s("Kiosk Cash"));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
}

// With three characters the password is shorter than most fields, such as "1/10/2024", so it has
// to be repeated within a field. The comparison with the database then covers the whole way from
// deciphering to posting.
TEST_F(LrkImportTest, EncipheredFileRoundTripsWithAShortPassword) {
    typed = QStringLiteral("k3y");
    next(writeFile("secret.lrk", encipheredLrk(*typed)));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    EXPECT_EQ(wizard.model()->table().rowCount(), 4);
    wizard.btnFinish->click();
    EXPECT_EQ(postedRows(t.db()), kExpected);
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
}

// The two passwords differ in one character. The wizard has to stay on its first page with an
// empty grid, so there is nothing that could be posted.
TEST_F(LrkImportTest, WrongPasswordShowsInvalidPasswordAndPostsNothing) {
    typed = QStringLiteral("key");
    next(writeFile("secret.lrk", encipheredLrk(QStringLiteral("k3y"))));
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("Invalid Password")});
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.Welcome);
    EXPECT_EQ(wizard.model()->rowCount(), 0);
    EXPECT_EQ(t.count(QStringLiteral("register")), 0);
}

// Closing the dialog is a choice, not an error: no message appears, and the wizard goes to the
// grid with the four rows of the first file. That file asks for nothing, so the one dialog counted
// belongs to the second.
TEST_F(LrkImportTest, ClosingThePasswordDialogKeepsTheGridAsItWas) {
    next(fixture("lrk-plain-windows-1252.lrk"));
    wizard.btnBack->click();
    typed.reset();
    next(writeFile("secret.lrk", encipheredLrk(QStringLiteral("k3y"))));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    EXPECT_EQ(wizard.model()->rowCount(), 4);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(LrkImportTest, NotHexFieldStopsTheReadingWithTheConversionError) {
    typed = QStringLiteral("k3y");
    QString text = encipheredLrk(*typed);
    // Overwrites the first two digits of the second heading field. The password is right and the
    // first field is intact, so the message must be about the digits and not about the password.
    text.replace(text.indexOf(QChar(kBel)) + 1, 2, QStringLiteral("G1"));
    next(writeFile("broken.lrk", text));
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("'G1' is not a valid integer value")});
    EXPECT_EQ(wizard.pages->currentWidget(), wizard.Welcome);
}

// An export has its own columns, with pay type and check number apart, which the grid headings
// show. The posted rows prove that these columns were understood: the void row has number 1002 and
// 12.50, stored as 125000.
TEST_F(LrkImportTest, ExportFileFinishUsesItsOwnPosting) {
    next(fixture("lr3-known-register.lr3"));
    ASSERT_EQ(wizard.pages->currentWidget(), wizard.SelectTransactions);
    EXPECT_EQ(wizard.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Pay Type"));
    EXPECT_EQ(wizard.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Check No."));
    wizard.btnFinish->click();
    const std::vector<PostedRow> rows = postedRows(t.db());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (PostedRow{QString(), std::nullopt, s("Employer, Inc"), s("Pay \"Jan\""),
                                  false, 1000000}));
    EXPECT_EQ(rows[2], (PostedRow{s("Void"), 1002, s("Landlord"), QString(), true, 125000}));
    EXPECT_EQ(rows[3].memo, s("Two\nlines"));
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'\n').toStdString();
}

// Mangled delimited and text files: every reading ends with a table or a
// message, text cells always read, and the posting of what came through writes
// exactly the rows it reports.
// Enter in the box moves on to the button; Enter on the button presses it.
TEST(EnterFocusDialog, EnterOnAFocusedButtonPressesIt) {
    TfrmImportPassword dialog;
    dialog.show();
    dialog.activateWindow();
    // Sends the key straight to the given widget and handles it before returning, so no event loop
    // is needed.
    const auto enter = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    };
    dialog.edtPassword->setFocus();
    dialog.edtPassword->setText(QStringLiteral("secret"));
    enter(dialog.edtPassword);
    // focusWidget() also answers when the window isn't active, as can happen on a machine without
    // a desktop. The first Enter may only move the focus; the dialog must still be open.
    EXPECT_EQ(dialog.focusWidget(), dialog.btnOk);
    EXPECT_TRUE(dialog.isVisible());
    enter(dialog.btnOk);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog.isVisible());
}

// The fixed seed repeats the same changes on each run, so a failure can be reproduced. The 150
// rounds give fifty files of each of the three kinds.
TEST(OtherReadersFuzz, MangledFilesNeverCrash) {
    const char* seeds[] = {"lr3-known-register.lr3", "lrk-plain-windows-1252.lrk"};
    const QByteArray txt = "1/31/2024\t101\tP\tM\t\t12.50\r\n2/1/24\t\tQ\t\t5\t\r\n";
    const Regional r = regional("m/d/yyyy");
    std::mt19937 rng(20240316);
    // Gives a number from 0 to n - 1. The distribution needs a range that isn't empty, so n of 0
    // or less gives 0.
    const auto below = [&rng](qsizetype n) {
        return n <= 0 ? qsizetype(0)
                      : qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng));
    };
    QTemporaryDir dir;
    TestDatabase t;
    const QString fileId = t.addFile(t.addUser(QStringLiteral("Ann")), QStringLiteral("F"));
    for (int i = 0; i < 150; ++i) {
        const int kind = i % 3;
        QByteArray bytes = kind == 2 ? txt : fixtureBytes(seeds[kind]);
        // Adds 1 to 12 bytes to each file. Eight of the nine choices are characters that mean
        // something to the readers, such as separators, quotes and line ends; the ninth is a
        // random byte, drawn anew each time. The position may also be the very end of the data.
        for (qsizetype k = below(12) + 1; k > 0; --k) {
            const char pick[] = {'\a', '\t', '"', '\r', '\n', '\xfe', 'o', '-', char(below(256))};
            bytes.insert(below(bytes.size() + 1), pick[below(std::size(pick))]);
        }
        const QString path = dir.filePath(
            QStringLiteral("m%1.%2").arg(i).arg(QString::fromLatin1(kind == 0   ? "lr3"
                                                                    : kind == 1 ? "lrk"
                                                                                : "txt")));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes out what is still buffered; without it the reader could see a shorter
        // file.
        f.close();
        const ImportReadResult read = readImportFile(path, options(r));
        // Also applies to the rows kept when the reading stopped with an error. Whatever the text
        // reader put in a date or amount cell must be readable again under the same settings,
        // because the posting starts from these cells.
        if (kind == 2) {
            for (const QStringList& row : read.table.rows()) {
                EXPECT_TRUE(RegionalText::parseDate(row[StagingTable::PostDate], r));
                for (int c : {int(StagingTable::PostDeposit), int(StagingTable::PostWithdraw)})
                    EXPECT_TRUE(row[c].isEmpty() || ReaderText::readAmount(row[c], r));
            }
        }
        // All rounds share one database, so only the growth of the register says what this round
        // posted.
        const qint64 before = t.count(QStringLiteral("register"));
        ImportPoster poster(t.db(), r);
        // Rows of an export have other columns than the rest and must go to their own posting
        // routine.
        const ImportPostResult posted = kind == 0
                                            ? poster.postExported(fileId, read.table.rows())
                                            : poster.post(fileId, read.table.rows());
        // What the posting reports is what it wrote, also when a row stopped it.
        EXPECT_EQ(t.count(QStringLiteral("register")), before + posted.registerIds.size());
        // A posting without error must have written every row that was read. After an error only
        // the count above has to agree.
        if (posted.ok()) {
            EXPECT_EQ(posted.registerIds.size(), read.table.rowCount());
        }
    }
}
