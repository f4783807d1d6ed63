/*
 * Exercises the grid that holds imported transactions and the reader that fills it from a file.
 * The grid starts with eight columns; removing the balance at index 6 moves the cleared date from
 * index 7 to 6, so the number of cells a row should have depends on whether it is added before or
 * after that step. The StagingTable tests append, change and sort rows and read them back by cell,
 * by row or as a whole. The ImportReader tests write small files to a temporary directory and look
 * at the table or the error text that readImportFile returns.
 */
#include "transfer/StagingTable.h"
#include "ImportTestSupport.h"

#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

using namespace importtest;

namespace {

// The balance column goes before the first row is added, so rows of seven cells fall straight
// under the Post columns.
StagingTable tableOf(const QList<QStringList>& rows) {
    StagingTable t;
    t.removeBalanceColumn();
    for (const QStringList& r : rows)
        t.appendRow(r);
    return t;
}

// Gives the cells in the current row order, so after a sort it shows the sorted column.
QStringList column(const StagingTable& t, int c) {
    QStringList out;
    for (qsizetype i = 0; i < t.rowCount(); ++i)
        out << t.cell(i, c);
    return out;
}

} // namespace

// A statement of a million rows must not cost a string object per cell: the
// grid holds references, and each repeated day, payee or memo once.
TEST(StagingTable, HoldsALargeStatementInFewBytesPerRow) {
    constexpr int kRows = 100000;
    const QStringList payees = {s("Corner Store"), s("Caf\u00e9 Ol\u00e9"), s("Landlord")};
    // Measured after the payee list exists and before the table does, so the difference counts
    // what the table holds and not the texts it was fed from.
    const size_t before = heapInUse();
    StagingTable t;
    for (int i = 0; i < kRows; ++i) {
        // A new amount on every row, the days and names repeating.
        t.appendRow({QStringLiteral("%1/%2/2024").arg(1 + i % 12).arg(1 + i % 28), s("Import"),
                     payees[i % payees.size()], QStringLiteral("Memo %1").arg(i % 100), QString(),
                     QStringLiteral("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QChar(u'0')),
                     QString(), s("X")});
    }
    t.removeBalanceColumn();
    const size_t perRow = (heapInUse() - before) / kRows;
    EXPECT_LT(perRow, 100u) << perRow << " bytes per row";
    // For i = 99999, i % 12 = 3 gives month 4, i % 28 = 11 gives day 12, i % 3 = 0 gives the first
    // payee, and i / 100 with i % 100 gives 999.99. The empty balance cell is gone, so X is the
    // seventh cell.
    EXPECT_EQ(t.row(kRows - 1),
              (QStringList{s("4/12/2024"), s("Import"), s("Corner Store"), s("Memo 99"), QString(),
                           s("999.99"), s("X")}));
}

// Texts long and short, across the store's blocks, in copies changed apart,
// and in a grid whose columns change after rows are in.
TEST(StagingTable, CellsReadBackAsWrittenWhateverTheLayout) {
    StagingTable t;
    QStringList written;
    // Rows 7, 507, 1007 and so on up to 2507 hold more than 200000 characters of one letter; the
    // others repeat their own number up to 40 times. Neighbouring cells thus differ greatly in
    // length, and a wrong offset or length shows up as a wrong text.
    for (int i = 0; i < 3000; ++i) {
        // Some far past a block's end, some one character each.
        const QString text = i % 500 == 7 ? QString(200000 + i, QChar(u'a' + i % 26))
                                          : QString::number(i).repeated(1 + i % 40);
        written << text;
        t.appendRow({QString(), QString(), text});
    }
    // Both tables change after the copying: the copy gets a new row 0 and 200 more rows, the
    // original a new row 1. Neither change may show in the other, while the texts written before
    // must read the same in both.
    StagingTable copy = t;
    copy.setCell(0, StagingTable::Payee, s("changed"));
    for (int i = 0; i < 200; ++i)
        copy.appendRow({QString(), QString(), s("new %1").arg(i)});
    t.setCell(1, StagingTable::Payee, s("other"));
    ASSERT_EQ(t.rowCount(), 3000);
    // Skips row 1, which no longer matches written, and row 0, which is compared on its own.
    EXPECT_EQ(column(t, StagingTable::Payee).mid(2), written.mid(2));
    EXPECT_EQ(t.cell(0, StagingTable::Payee), written[0]);
    EXPECT_EQ(copy.cell(0, StagingTable::Payee), s("changed"));
    EXPECT_EQ(copy.cell(1, StagingTable::Payee), written[1]);
    EXPECT_EQ(copy.cell(3199, StagingTable::Payee), s("new 199"));
    // Reading outside the grid gives an empty text: row 3000 is one past the last row, and column
    // 8 is one past the eight columns.
    EXPECT_EQ(t.cell(3000, StagingTable::Payee), QString());
    EXPECT_EQ(t.cell(0, 8), QString());

    // Titles from a file's first line widen rows already in; after the
    // balance column goes, rows keep their cells under the right titles.
    StagingTable grid;
    grid.appendRow({s("1/2/2024"), {}, s("A"), {}, {}, s("5.00"), s("9"), s("1/3/2024")});
    // Nine titles meet a row of eight cells, so that row must read back with an empty ninth cell.
    grid.setFileTitles({s("d"), s("p"), s("y"), s("m"), s("i"), s("o"), s("b"), s("c"), s("x")});
    grid.appendRow({s("1/1/2024"), {}, s("B"), {}, {}, s("1.00"), s("8"), {}, s("extra")});
    EXPECT_EQ(grid.row(0), (QStringList{s("1/2/2024"), {}, s("A"), {}, {}, s("5.00"), s("9"),
                                        s("1/3/2024"), {}}));
    // The first row comes in with eight cells and loses its balance of 9; the second comes in
    // afterwards with seven. Their cleared dates must still end up in the same column, and the
    // sort must move whole rows.
    StagingTable posting;
    posting.appendRow({s("1/2/2024"), {}, s("A"), {}, {}, s("5.00"), s("9"), s("1/3/2024")});
    posting.removeBalanceColumn();
    posting.appendRow({s("1/1/2024"), {}, s("B"), {}, {}, s("1.00"), s("1/2/2024")});
    posting.sortByColumn(StagingTable::PostDate, Qt::AscendingOrder, regional("m/d/yyyy"));
    EXPECT_EQ(posting.rows(),
              (QList<QStringList>{{s("1/1/2024"), {}, s("B"), {}, {}, s("1.00"), s("1/2/2024")},
                                  {s("1/2/2024"), {}, s("A"), {}, {}, s("5.00"), s("1/3/2024")}}));
}

// A posting reads every row into one list: each row reads whole whatever the
// row before held, and a text kept from an earlier row keeps its characters.
TEST(StagingTable, RowsReadIntoOneListAreEachWholeAndKeptTextsStay) {
    // Texts shrink and grow from row to row, and cells switch between filled and empty, down to a
    // last row with nothing in it. A leftover from the row before would show in one of them.
    const QList<QStringList> rows = {
        {s("12/31/2024"), s("Import"), s("A long payee name"), s("memo"), {}, s("1234.56"), {}},
        {s("1/1/2024"), {}, s("Bo"), {}, s("7"), {}, s("1/2/2024")},
        {s("2/2/2024"), s("101"), s("A long payee name, longer"), s("m"), {}, s("1"), {}},
        {{}, {}, {}, {}, {}, {}, {}},
    };
    const StagingTable t = tableOf(rows);
    QStringList cells;
    QList<QStringList> kept;
    for (qsizetype i = 0; i < t.rowCount(); ++i) {
        t.rowInto(i, cells);
        EXPECT_EQ(cells, rows[i]) << i;
        // Copying the list shares its string data with cells under Qt's implicit sharing. Filling
        // cells for the next row must therefore not write over characters that kept still refers
        // to; the comparison after the loop checks this.
        kept << cells;
    }
    EXPECT_EQ(kept, rows);
}

TEST(StagingTable, BalanceIsRemovedOnceAfterReading) {
    StagingTable t;
    t.appendRow({QStringLiteral("1/2/2024"),
                 {},
                 {},
                 {},
                 {},
                 QStringLiteral("5.00"),
                 QStringLiteral("99"),
                 QStringLiteral("1/3/2024")});
    t.removeBalanceColumn();
    EXPECT_EQ(t.titles(), (QStringList{QStringLiteral("Date"), QStringLiteral("Pay Type"),
                                       QStringLiteral("Payee"), QStringLiteral("Memo"),
                                       QStringLiteral("Deposit"), QStringLiteral("Withdraw"),
                                       QStringLiteral("Cleared")}));
    EXPECT_EQ(t.cell(0, StagingTable::PostCleared), QStringLiteral("1/3/2024"));
    // The second call must do nothing. Index 6 now holds the cleared date, and removing by
    // position again would lose it.
    t.removeBalanceColumn();
    EXPECT_EQ(t.columnCount(), 7);
}

TEST(StagingTable, SortsByTheRuleOfTheColumnPosition) {
    struct Case {
        int column;
        const char* format;
        QStringList cells;
        QStringList ascending;
    };
    const auto l = [](std::initializer_list<const char*> xs) {
        QStringList out;
        for (const char* x : xs)
            out << s(x);
        return out;
    };
    // In d/m/yyyy, 2/1/2024 is 2 January and comes before 15/1/2024 and 1/2/2024, which is 1
    // February. In column 1 numbers go before words, and the number inside "Void 12" counts,
    // giving 3, 12, 100, Import, Void. Column 4 goes by value, so 9.5 comes before 100, and an
    // empty cell comes even before -2.
    const Case cases[] = {
        // Day-first cells still sort month first when the user's format starts with m.
        {0, "m/d/yyyy", l({"12/1/2023", "1/15/2024", "", "2/1/2024", "1/2/2024"}),
         l({"", "12/1/2023", "1/2/2024", "1/15/2024", "2/1/2024"})},
        {0, "d/m/yyyy", l({"2/1/2024", "15/1/2024", "1/2/2024"}),
         l({"2/1/2024", "15/1/2024", "1/2/2024"})},
        {1, "m/d/yyyy", l({"Void 12", "3", "Import", "100", "Void", ""}),
         l({"", "3", "Void 12", "100", "Import", "Void"})},
        {2, "m/d/yyyy",
         l({"beta", "alphabet",
            "\xc3\x89"
            "clair",
            "Alpha"}),
         l({"Alpha", "alphabet", "beta",
            "\xc3\x89"
            "clair"})},
        {4, "m/d/yyyy", l({"  10.00", "9.5", "", "-2", "100"}),
         l({"", "-2", "9.5", "  10.00", "100"})},
    };
    for (const Case& c : cases) {
        QList<QStringList> rows;
        for (const QString& cell : c.cells) {
            QStringList r(7);
            r[c.column] = cell;
            rows << r;
        }
        StagingTable t = tableOf(rows);
        // Entry i of the returned list is the earlier index of the row now at i. For the amounts
        // it is 2, 3, 1, 0, 4: the empty cell was at index 2, -2 at 3, 9.5 at 1, 10.00 at 0 and
        // 100 at 4.
        const QList<qsizetype> from =
            t.sortByColumn(c.column, Qt::AscendingOrder, regional(c.format));
        EXPECT_EQ(column(t, c.column), c.ascending) << "column " << c.column;
        ASSERT_EQ(from.size(), rows.size());
        for (qsizetype i = 0; i < from.size(); ++i)
            EXPECT_EQ(t.row(i), rows[from[i]]) << "column " << c.column << " row " << i;
        t.sortByColumn(c.column, Qt::DescendingOrder, regional(c.format));
        // Plain reversal is the right expectation only because no two cells of a case are equal;
        // equal cells would keep their order.
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(column(t, c.column), descending) << "column " << c.column;
    }
}

// Rows of one date or amount keep their file order whichever way the column
// sorts, and rows already in order stay where they are.
TEST(StagingTable, EqualCellsKeepTheirOrderBothWays) {
    struct Case {
        int column;
        std::array<const char*, 4> cells; // the rows a, b, c, d
    };
    // In each case a and c are equal in value though written differently, b does not read as a
    // value and d is smaller than a. The amounts 0.0002 and 0.0001 would be equal if compared at
    // two decimals, and 9000000000.5 does not fit a 32-bit integer.
    const Case cases[] = {
        {StagingTable::PostDate, {"1/2/2024", "x", "01/02/2024", "1/1/2024"}},
        {StagingTable::PostDeposit, {"0.0002", "x", "0.00020", "0.0001"}},
        {StagingTable::PostDeposit, {"9000000000.5", "", "9000000000.50", "-9000000000"}},
    };
    const Regional r = regional("m/d/yyyy");
    for (const Case& c : cases) {
        QList<QStringList> rows;
        for (int i = 0; i < 4; ++i) {
            QStringList cells(7);
            cells[c.column] = s(c.cells[i]);
            cells[StagingTable::PostPayee] = QString(QChar(u'a' + i));
            rows << cells;
        }
        StagingTable t = tableOf(rows);
        t.sortByColumn(c.column, Qt::AscendingOrder, r);
        EXPECT_EQ(column(t, StagingTable::PostPayee), QStringList({s("b"), s("d"), s("a"), s("c")}))
            << c.cells[0];
        // The returned indexes refer to the rows as they stood just before this call, not to the
        // file, so a sort that moves nothing gives 0, 1, 2, 3.
        EXPECT_EQ(t.sortByColumn(c.column, Qt::AscendingOrder, r), QList<qsizetype>({0, 1, 2, 3}));
        t.sortByColumn(c.column, Qt::DescendingOrder, r);
        // Turning the ascending result around would give c, a, d, b. The expected a, c, d, b keeps
        // a before c, so descending order needs a stable sort of its own.
        EXPECT_EQ(column(t, StagingTable::PostPayee), QStringList({s("a"), s("c"), s("d"), s("b")}))
            << c.cells[0];
    }
}

TEST(ImportReader, ReaderFollowsTheExtension) {
    struct Case {
        const char* path;
        ImportKind kind;
    };
    // Case and a blank after the name do not matter, and only the last part of the path counts:
    // the dot in /x.qif/noext belongs to the directory. The endings ofx, ofc and qfx share one
    // kind.
    const Case cases[] = {
        {"/x/bank.qif", ImportKind::Qif},   {"/x/BANK.QIF ", ImportKind::Qif},
        {"/x/a.ofx", ImportKind::Ofx},      {"/x/a.ofc", ImportKind::Ofx},
        {"/x/a.qfx", ImportKind::Ofx},      {"/x/A.QFX", ImportKind::Ofx},
        {"/x/a.lrk", ImportKind::Lrk},      {"/x/a.txt", ImportKind::Txt},
        {"/x/a.lr3", ImportKind::Lr3},      {"/x/a.csv", ImportKind::Csv},
        {"/x/A.CSV", ImportKind::Csv},
        {"/x.qif/noext", ImportKind::None}, {"", ImportKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importKindOf(s(c.path)), c.kind) << c.path;
}

namespace {

// The path comes back even if the file could not be opened, so a failed write shows up in the
// caller's checks. Leaving the function closes the file, which puts its content on disk before the
// reader opens it.
QString writeFile(const QTemporaryDir& dir, const char* name, const char* content) {
    const QString path = dir.filePath(s(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

} // namespace

TEST(ImportReader, FilesWithoutAReaderGiveAMessageNamingTheReadableTypes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The content is QIF text each time, so the refusal rests on the name alone. The name "qif"
    // has no dot and therefore no extension.
    for (const char* name : {"a.dat", "a.xyz", "qif"}) {
        const QString path = writeFile(dir, name, "!Type:Bank\nD1/2/2024\nT-1\n^\n");
        const ImportReadResult r = readImportFile(path, options());
        EXPECT_EQ(r.error, QStringLiteral("\"%1\" cannot be imported: there is no reader for its "
                                          "file type. Files that can be imported: .qif, .ofx, "
                                          ".qfx, .ofc, .lrk, .txt, .lr3, .csv.")
                               .arg(s(name)));
        // A refused file still yields a table with its final columns, only without rows.
        EXPECT_EQ(r.table.rowCount(), 0) << name;
        EXPECT_EQ(r.table.columnCount(), StagingTable::PostColumnCount) << name;
    }
    // This name has a readable extension, so the failure comes from the absent file and not from
    // its type.
    const ImportReadResult missing =
        readImportFile(dir.filePath(QStringLiteral("gone.qif")), options());
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.table.rowCount(), 0);
}

TEST(ImportReader, RecordsWithoutADateLineAreDatedToday) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* ofx = "OFXHEADER:100\n<STMTTRN>\n<TRNAMT>-1\n<NAME>Undated\n</STMTTRN>\n"
                      "<STMTTRN>\n<DTPOSTED>20240102\n<TRNAMT>-2\n<NAME>Dated\n</STMTTRN>\n";
    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"a.qif", "!Type:Bank\nT-1\nPUndated\n^\nD1/2/2024\nT-2\nPDated\n^\n"},
        {"a.ofx", ofx},
        {"a.qfx", ofx},
    };
    for (const Case& c : cases) {
        const ImportReadResult r = readImportFile(writeFile(dir, c.name, c.content), options());
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
        ASSERT_EQ(r.table.rowCount(), 2) << c.name;
        // The undated record stands first in each file but last in the table: rows come back in
        // date order, and it takes 3/15/2024, the day the test options use as today.
        EXPECT_EQ(column(r.table, StagingTable::PostDate),
                  (QStringList{QStringLiteral("1/2/2024"), QStringLiteral("3/15/2024")}))
            << c.name;
        EXPECT_EQ(column(r.table, StagingTable::PostPayee),
                  (QStringList{QStringLiteral("Dated"), QStringLiteral("Undated")}))
            << c.name;
    }
}
