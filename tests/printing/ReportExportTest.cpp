/*
 * Exports a rendered report through each filter into a temporary directory and checks the files
 * that come out. Filters are reached through ExportFilters, either by file extension or by dialog
 * position counted from 1. CSV, text, HTML and RTF output is compared as decoded text and XML is
 * parsed with Qt. The PDF, workbook and metafile tests start pdfinfo, pdftotext, unzip and
 * wmf2svg, which must be on the search path. Many expected values come from the shared sample
 * report, which has three pages and nine detail lines, so changing the sample means changing them
 * here too.
 */
#include "ReportSample.h"
#include "printing/report/exporters/CsvExporter.h"
#include "printing/report/exporters/ExportError.h"
#include "printing/report/exporters/ExportFilters.h"
#include "printing/report/exporters/MetafileExporter.h"
#include "printing/report/exporters/WorkbookNumbers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so a test may change the report or fill
// the directory without touching another one. The directory is deleted with the fixture.
class ReportExport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    RenderedReport report = reportsample::report();

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes the sample through the filter for `ext` into "report.<ext>".
    QString exportAs(const char* ext) {
        // The lower-case extension goes into the file name as it stands, so "pdf" gives
        // "report.pdf", and the lookup has to ignore case to find the filter whose extension is
        // "PDF".
        const QString file = path(QStringLiteral("report.") + QString::fromLatin1(ext));
        const ReportExporter* filter = ExportFilters::forFileName(file);
        // ASSERT_NE returns without a value and cannot be used in a function that returns one. The
        // failure is recorded here instead and the null pointer is skipped below.
        EXPECT_NE(filter, nullptr) << ext;
        if (filter)
            filter->write(report, file);
        return file;
    }

    static QString readText(const QString& file) {
        // Opened without QIODevice::Text, so line ends reach the tests unchanged and "\r\n" can be
        // told from "\n".
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }
};

// Runs a reader program; its standard output, or a failure.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started or is still running
    // after 60 seconds. The exit status comes before the exit code because the code means
    // something only after a normal exit.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        // The caller goes on with an empty string, so its own checks on the output fail as well,
        // after the real cause has been reported.
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every needle in `haystack`, each after the one before.
void expectInOrder(const QString& haystack, const QStringList& needles) {
    qsizetype at = 0;
    for (const QString& n : needles) {
        // The search starts where the last match ended, so a text listed twice must occur twice:
        // the two "\\page" entries of the RTF test need two separate page breaks.
        const qsizetype found = haystack.indexOf(n, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << n.toStdString();
        // A missing text leaves the position alone, so the ones after it are still looked for from
        // the last good match.
        if (found >= 0)
            at = found + n.size();
    }
}

// Gives an empty string for an attribute that is absent, which lets the tests check for a missing
// attribute by comparing with QString().
QString attr(const QXmlStreamAttributes& a, const char* name) {
    return a.value(QLatin1StringView(name)).toString();
}

// Decodes the list as UTF-8, so the bytes \xc3\xbc become the single letter ü and not two
// characters.
QStringList texts(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

TEST(ExportFilters, ListsTheEightTypesInDialogOrderAndFindsThemByExtension) {
    EXPECT_EQ(ExportFilters::dialogFilter(),
              QStringLiteral("Adobe Document (*.PDF)|*.PDF|XML File (*.XML)|*.XML|"
                             "Excel File (*.XLSX)|*.XLSX|HTML File (*.HTM)|*.HTM|"
                             "Metafile (*.WMF)|*.WMF|Comma Separated File (*.CSV)|*.CSV|"
                             "Text File (*.TXT)|*.TXT|RTF File (*.RTF)|*.RTF"));
    // The entry list counts from 0 while atPosition counts from 1: the Excel type is entry 2 here
    // and position 3 below.
    EXPECT_EQ(ExportFilters::dialogEntries().value(2), QStringLiteral("Excel File (*.XLSX)"));
    const char* order[] = {"PDF", "XML", "XLSX", "HTM", "WMF", "CSV", "TXT", "RTF"};
    for (int i = 1; i <= 8; ++i) {
        // Stops the test on a null filter, because the next line dereferences it.
        ASSERT_NE(ExportFilters::atPosition(i), nullptr) << i;
        EXPECT_EQ(ExportFilters::atPosition(i)->extension(), QString::fromLatin1(order[i - 1]));
    }
    // Positions 0 and 9 are the nearest ones outside the valid range of 1 to 8, and both give
    // null.
    EXPECT_EQ(ExportFilters::atPosition(0), nullptr);
    EXPECT_EQ(ExportFilters::atPosition(9), nullptr);

    // Only the part after the last dot counts, in either case, so "x.tar.csv" is CSV. "html" is
    // accepted besides "htm", while "xls" finds nothing although it begins like "xlsx".
    const struct {
        const char* name;
        const char* ext; // nullptr: no filter
    } cases[] = {{"out.pdf", "PDF"},      {"/a/b/OUT.Xlsx", "XLSX"}, {"page.html", "HTM"},
                 {"page.htm", "HTM"},     {"x.tar.csv", "CSV"},      {"old.xls", nullptr},
                 {"noextension", nullptr}, {"trailing.", nullptr}};
    for (const auto& c : cases) {
        const ReportExporter* f = ExportFilters::forFileName(QString::fromLatin1(c.name));
        // A null filter and a null expectation both turn into an empty string, so the cases
        // without a filter are compared in the same way as the others.
        EXPECT_EQ(f ? f->extension() : QString(), QString::fromLatin1(c.ext ? c.ext : ""))
            << c.name;
    }
}

TEST_F(ReportExport, DialogTypeDecidesTheFormatWhateverTheExtension) {
    // The name ends in .txt, yet the filter is taken by position, so the comma separated heading
    // must appear in the file. Neither the filter nor its write may pick the format from the name
    // again.
    const QString file = path(QStringLiteral("typed.txt"));
    ExportFilters::atPosition(6)->write(report, file); // Comma Separated File
    EXPECT_TRUE(readText(file).contains(QStringLiteral("Date,Payee,Amount\r\n")));
}

TEST_F(ReportExport, PdfKeepsTheTextsInReadingOrderOnEveryPage) {
    const QString file = exportAs("pdf");
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    // The line end in the pattern keeps a count such as 30 from passing as 3.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("pts (A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Register Report")));

    // The last argument "-" sends the text to standard output, where run() collects it, and
    // -layout keeps the columns of a line side by side.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file,
                                                           QStringLiteral("-")});
    // pdftotext puts a form feed after each page, so the "\f" entries prove which page a text is
    // on. "Date" is expected again after the first one because the column titles are repeated on
    // page 2.
    expectInOrder(text, texts({"Register Report", "Date", "Payee", "Amount", "01/05/2026",
                               "Corner Grocery", "-45.50", "01/06/2026", "Smith, \"Jr\" & Sons",
                               "-1,200.00", "M\xc3\xbcller <Caf\xc3\xa9>", "-3.75",
                               "Page 1 of 3", "\f", "Date", "Electric Company", "-88.10",
                               "Page 2 of 3", "\f", "Bookshop", "-19.99", "Total", "2,693.58",
                               "Page 3 of 3"}));
    // Date, payee and amount of one detail line share a line of the layout.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("01/09/2026\\s+Payroll\\s+2,500.25"))));
}

TEST_F(ReportExport, PdfPagesKeepTheirOwnSizeAndOrientation) {
    RenderedReport mixed;
    const QSizeF sizes[] = {{210, 297}, {297, 210}, {215.9, 88.9}}; // A4, A4 across, a check
    for (const QSizeF& size : sizes) {
        RenderedPage page;
        page.size = size;
        page.items.push_back(reportsample::text(QRectF(10, 10, 60, 8), QStringLiteral("Sized"),
                                                BandKind::Detail, 0));
        mixed.pages.push_back(page);
    }
    const QString file = path(QStringLiteral("mixed.pdf"));
    ExportFilters::atPosition(1)->write(mixed, file);
    // With a page range, pdfinfo prints one size line per page; without it there would be a single
    // size for the whole document.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("3"), file});
    const QRegularExpression pageSize(QStringLiteral("Page +(\\d) size: +([\\d.]+) x ([\\d.]+) pts"));
    int seen = 0;
    for (auto m = pageSize.globalMatch(info); m.hasNext(); ++seen) {
        const QRegularExpressionMatch match = m.next();
        // pdfinfo numbers pages from 1, so the captured number less one picks the size that was
        // given to that page.
        const QSizeF& mm = sizes[match.captured(1).toInt() - 1];
        // Page sizes are in millimetres and PDF sizes in points, 72 to the inch: 210 mm gives 210
        // * 72 / 25.4 = 595.3. The tolerance of one point leaves room for rounding.
        EXPECT_NEAR(match.captured(2).toDouble(), mm.width() * 72 / 25.4, 1.0) << match.captured(0).toStdString();
        EXPECT_NEAR(match.captured(3).toDouble(), mm.height() * 72 / 25.4, 1.0) << match.captured(0).toStdString();
    }
    // The loop checks nothing if the pattern never matches, so the number of matches has to be
    // checked too.
    EXPECT_EQ(seen, 3) << info.toStdString();
}

TEST_F(ReportExport, WorkbookHoldsNumbersAsNumbersAndDatesAsDates) {
    const QString file = exportAs("xlsx");
    // A workbook is a zip archive, and unzip -p writes the named part to standard output without
    // creating a file.
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                                        QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString styles = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                                         QStringLiteral("xl/styles.xml")});
    const QString workbook = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                                           QStringLiteral("xl/workbook.xml")});
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"Register Report\"")));

    // cell reference -> (type attribute, style index, value or inline text)
    struct Cell {
        QString type, style, value;
    };
    QHash<QString, Cell> cells;
    QXmlStreamReader xml(sheet);
    // Kept outside the loop because the value arrives as a later element than the cell: the "c"
    // start tag sets the reference, and the next "v" or "t" fills in that cell.
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            ref = attr(xml.attributes(), "r");
            cells[ref] = {attr(xml.attributes(), "t"), attr(xml.attributes(), "s"), {}};
        } else if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t")) {
            cells[ref].value = xml.readElementText();
        }
    }
    // The loop also ends when the reader meets malformed XML, so without this check a broken sheet
    // would look like one with fewer cells.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    // Row 1 the title, row 2 blank, row 3 the column titles, rows 4 to 12 the
    // nine detail lines, row 13 the total.
    EXPECT_EQ(cells.value(QStringLiteral("A1")).value, QStringLiteral("Register Report"));
    // contains() is used because value() gives the same empty cell whether the reference is
    // missing or has no content. Here no cell may be written at all.
    EXPECT_FALSE(cells.contains(QStringLiteral("A2")) || cells.contains(QStringLiteral("B1")));
    EXPECT_EQ(cells.value(QStringLiteral("C3")).value, QStringLiteral("Amount"));
    const Cell date = cells.value(QStringLiteral("A4"));
    // In a sheet, a cell without a type attribute is numeric.
    EXPECT_EQ(date.type, QString()) << "a date is a number with a date format";
    // Workbook dates are day counts, and counting from 30 December 1899 gives the serial numbers
    // in use for modern dates: 5 January 2026 is 46027.
    EXPECT_EQ(date.value, QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 5))));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"yyyy-mm-dd\"")));
    const Cell payee = cells.value(QStringLiteral("B5"));
    // Text may be stored as shared or inline text, so the test asks only that some type is given.
    EXPECT_NE(payee.type, QString());
    EXPECT_EQ(payee.value, QStringLiteral("Smith, \"Jr\" & Sons"));
    // Cell C6 belongs to the third detail line, shown as "2,500.25" in the report. The numbers are
    // compared by value, so -45.5 and -45.50 would both do for C4.
    for (const auto& [r, v] : {std::pair{"C4", "-45.5"}, {"C6", "2500.25"}, {"C12", "-19.99"},
                               {"C13", "2693.58"}}) {
        const Cell c = cells.value(QString::fromLatin1(r));
        EXPECT_EQ(c.type, QString()) << r;
        EXPECT_NEAR(c.value.toDouble(), QString::fromLatin1(v).toDouble(), 1e-9) << r;
    }
    EXPECT_EQ(cells.value(QStringLiteral("B13")).value, QStringLiteral("Total"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A14"))) << "page footers stay out";
}

TEST_F(ReportExport, MetafilePerPageConvertsWithTheReader) {
    const QString file = exportAs("wmf");
    // A metafile holds one page, so the first page takes the requested name and the later ones get
    // _2 and _3 before the extension.
    const QString pages[] = {file, path(QStringLiteral("report_2.wmf")),
                             path(QStringLiteral("report_3.wmf"))};
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("report_4.wmf"))));
    const char* expected[][2] = {{"Corner Grocery", "Page 1 of 3"},
                                 {"Electric Company", "Page 2 of 3"},
                                 {"Total", "Page 3 of 3"}};
    for (int p = 0; p < 3; ++p) {
        QFile f(pages[p]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p;
        // The length is given so that exactly these four bytes are compared, whatever they
        // contain.
        EXPECT_TRUE(f.read(4) == QByteArray("\xD7\xCD\xC6\x9A", 4)) << "placeable key";
        const QString svgFile = pages[p] + QStringLiteral(".svg");
        // The returned text is not needed, since the converter writes to the file named after -o
        // and run() reports a failure by itself.
        run(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), svgFile, pages[p]});
        const QString svg = readText(svgFile);
        for (const char* t : expected[p])
            EXPECT_TRUE(svg.contains(QString::fromLatin1(t))) << p << t;
    }
    EXPECT_TRUE(readText(pages[0] + QStringLiteral(".svg")).contains(QStringLiteral("Register Report")));
    // The number goes before the last dot only, so "a.b.wmf" becomes "a.b_12.wmf". A name without
    // an extension gets it at the end.
    EXPECT_EQ(MetafileExporter::pageFileName(QStringLiteral("/x/a.b.wmf"), 12),
              QStringLiteral("/x/a.b_12.wmf"));
    EXPECT_EQ(MetafileExporter::pageFileName(QStringLiteral("/x/plain"), 2),
              QStringLiteral("/x/plain_2"));
}

TEST(WorkbookNumbers, CellValuesTakeTheirShortestExactForm) {
    // The shortest form must still read back as the same double. 9347.450000000001 and 9347.45 are
    // the same double, so the short one is used, but -0.30000000000000004 differs from -0.3 and
    // keeps its digits. Large values lose their exponent, text inside "t" is left alone even when
    // it looks like a number, and input that stops inside a value comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"<c r=\"A1\"><v>9347.450000000001</v></c>", "<c r=\"A1\"><v>9347.45</v></c>"},
        {"<c><v>-0.30000000000000004</v></c>", "<c><v>-0.30000000000000004</v></c>"},
        {"<c><v>9347.4500000000007</v></c><c><v>46366</v></c>", "<c><v>9347.45</v></c><c><v>46366</v></c>"},
        {"<c t=\"s\"><v>12</v></c>", "<c t=\"s\"><v>12</v></c>"},
        {"<c><v>1.0000000000000001E+20</v></c>", "<c><v>100000000000000020000</v></c>"},
        {"<c><is><t>9347.450000000001</t></is></c>", "<c><is><t>9347.450000000001</t></is></c>"},
        {"<c><v>", "<c><v>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WorkbookNumbers::tidySheetText(QByteArray(in)), QByteArray(out)) << in;
}

TEST_F(ReportExport, WorkbookOfManyLinesWritesEveryAmountWithoutNoise) {
    // Enough lines that the sheet passes through in many pieces.
    RenderedReport big;
    // All amounts go on one page with the same rectangle, so the line number is what tells the
    // rows apart.
    RenderedPage page;
    page.size = QSizeF(210, 297);
    const int lines = 6000;
    for (int i = 0; i < lines; ++i) {
        PageItem amount = reportsample::text(QRectF(100, 10, 40, 5), QStringLiteral("$9,347.45"),
                                             BandKind::Detail, i);
        amount.name = QStringLiteral("Amount");
        // The shown text carries a currency sign and a thousands separator, while the value is the
        // plain number. The sheet has to be built from the value.
        amount.value = 9347.45;
        amount.format = QStringLiteral("money");
        page.items.push_back(amount);
    }
    big.pages.push_back(page);
    const QString file = path(QStringLiteral("big.xlsx"));
    ExportFilters::atPosition(3)->write(big, file);
    // unzip -t reads every part of the archive and compares its checksum, so a part cut short or
    // damaged while being rewritten would show here.
    EXPECT_TRUE(run(QStringLiteral("unzip"), {QStringLiteral("-tq"), file})
                    .contains(QStringLiteral("No errors detected")));
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                                        QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_GT(sheet.size(), 100000);
    // An exact count finds lost or doubled rows as well as amounts left in a longer form such as
    // 9347.4500000000007, which the check for a run of zeros below also catches.
    EXPECT_EQ(sheet.count(QStringLiteral("<v>9347.45</v>")), lines);
    EXPECT_FALSE(sheet.contains(QStringLiteral("00000")));
}

// Exporting several page files is all or nothing: when one page cannot be put in place, files
// already replaced must get their old content back.
TEST_F(ReportExport, MetafileFailureLeavesEveryPageFileAsItWas) {
    // The user's own files under the first two page names; the third name is
    // taken by a folder, so the last page cannot be put in place.
    const QString first = path(QStringLiteral("report.wmf"));
    const QString second = path(QStringLiteral("report_2.wmf"));
    for (const auto& [file, bytes] : {std::pair{first, "user 1"}, {second, "user 2"}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A folder under the third name makes the export fail at its last page, after the first two
    // could already have been replaced.
    QDir(dir.path()).mkdir(QStringLiteral("report_3.wmf"));
    EXPECT_THROW(ExportFilters::atPosition(5)->write(report, first), ExportError);
    for (const auto& [file, bytes] : {std::pair{first, "user 1"}, {second, "user 2"}}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(f.readAll(), QByteArray(bytes)) << file.toStdString();
    }
    // The full listing, hidden entries included, shows that neither temporary files nor saved
    // copies stay behind. It comes sorted by name, which puts "report.wmf" before "report_2.wmf".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("report.wmf"), QStringLiteral("report_2.wmf"),
                           QStringLiteral("report_3.wmf")}));

    // Written whole, the set leaves nothing beside its pages.
    QDir(dir.path()).rmdir(QStringLiteral("report_3.wmf"));
    ExportFilters::atPosition(5)->write(report, first);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    // The list holds only the names beyond the one the user chose, so three pages give two
    // entries.
    EXPECT_EQ(ExportFilters::atPosition(5)->furtherFiles(report, first),
              (QStringList{second, path(QStringLiteral("report_3.wmf"))}));
}

// The column titles appear once although the report has three pages, and the title and page
// footers are left out. A field is quoted when it holds a comma or a quote, and inner quotes are
// doubled. The line with accented letters is decoded separately, because in a UTF-16 literal each
// \x escape would become a character of its own.
TEST_F(ReportExport, CommaSeparatedHasOneLinePerBandLineQuotedWhereNeeded) {
    EXPECT_EQ(readText(exportAs("csv")),
              QStringLiteral("Date,Payee,Amount\r\n"
                             "01/05/2026,Corner Grocery,-45.50\r\n"
                             "01/06/2026,\"Smith, \"\"Jr\"\" & Sons\",\"-1,200.00\"\r\n"
                             "01/09/2026,Payroll,\"2,500.25\"\r\n") +
                  QString::fromUtf8("01/12/2026,M\xc3\xbcller <Caf\xc3\xa9>,-3.75\r\n") +
                  QStringLiteral("01/15/2026,Electric Company,-88.10\r\n"
                                 "01/20/2026,Interest,0.42\r\n"
                                 "01/28/2026,Rent,-950.00\r\n"
                                 "02/01/2026,Payroll,\"2,500.25\"\r\n"
                                 "02/03/2026,Bookshop,-19.99\r\n"
                                 ",Total,\"2,693.58\"\r\n"));
}

TEST_F(ReportExport, CommaSeparatedPlacesGroupLinesUnderTheirColumns) {
    // Groups without a column header: field names title the columns, group
    // headers and footers sit in report order under the column they overlap.
    RenderedReport grouped;
    RenderedPage page;
    page.size = QSizeF(210, 297);
    // Places a value 40 mm wide at x, 6 mm further down for each line. The name is set because,
    // with no column header in this report, it supplies the column title.
    const auto field = [](double x, const char* name, const char* shown, const QVariant& v, int line) {
        PageItem item = reportsample::text(QRectF(x, 20 + line * 6, 40, 6), QString::fromLatin1(shown),
                                           BandKind::Detail, line);
        item.name = QString::fromLatin1(name);
        item.value = v;
        return item;
    };
    // Reaches from 10 to 130 mm and so overlaps both columns; the text is expected under the first
    // one, Memo.
    page.items.push_back(reportsample::text(QRectF(10, 10, 120, 6), QStringLiteral("Payee: Rent"),
                                            BandKind::GroupHeader, 0));
    page.items.push_back(field(10, "Memo", "May", QStringLiteral("May"), 0));
    page.items.push_back(field(60, "Amount", "950.00", 950.0, 0));
    page.items.push_back(field(60, "Amount", "950.00", 950.0, 1)); // memo left empty
    // Reaches from 62 to 92 mm, inside the Amount column of 60 to 100 mm, so its line starts with
    // an empty field.
    page.items.push_back(reportsample::text(QRectF(62, 40, 30, 6), QStringLiteral("1,900.00"),
                                            BandKind::GroupFooter, 0));
    page.items.push_back(reportsample::text(QRectF(10, 280, 190, 6), QStringLiteral("Page 1"),
                                            BandKind::PageFooter, 0));
    grouped.pages.push_back(page);
    const QString file = path(QStringLiteral("grouped.csv"));
    ExportFilters::atPosition(6)->write(grouped, file);
    // Each row has as many fields as there are columns. The detail line without a memo becomes
    // ",950.00", and the page footer does not appear.
    EXPECT_EQ(readText(file), QStringLiteral("Memo,Amount\r\n"
                                             "Payee: Rent,\r\n"
                                             "May,950.00\r\n"
                                             ",950.00\r\n"
                                             ",\"1,900.00\"\r\n"));
}

TEST_F(ReportExport, PlainTextLaysOutLinesByPosition) {
    // Form feeds stand between pages only; one after the last page would give a fourth, empty
    // piece.
    const QStringList pages = readText(exportAs("txt")).split(u'\f');
    ASSERT_EQ(pages.size(), 3);
    const QStringList first = pages[0].split(u'\n');
    // Gives the first line that contains the text, or an empty string, which then fails the checks
    // made on it.
    const auto lineWith = [&](const QStringList& lines, const QString& t) {
        for (const QString& l : lines)
            if (l.contains(t))
                return l;
        return QString();
    };
    const QString header = lineWith(first, QStringLiteral("Payee"));
    const QString detail = lineWith(first, QStringLiteral("Corner Grocery"));
    const QString footer = lineWith(first, QStringLiteral("Page 1 of 3"));
    EXPECT_TRUE(header.contains(QRegularExpression(QStringLiteral("^\\s+Date\\s+Payee\\s+Amount$"))));
    EXPECT_EQ(header.indexOf(QStringLiteral("Date")), detail.indexOf(QStringLiteral("01/05")))
        << "left-aligned columns start together";
    // This compares right edges only as long as no spaces follow the last column, which the "$" in
    // the header pattern above requires.
    EXPECT_EQ(header.size(), detail.size()) << "right-aligned columns end together";
    // "Page 1 of 3" has 11 characters, so 5.5 is half its length. Its middle must be within 2 of
    // column 52.5, which means it starts in columns 45 to 49.
    EXPECT_NEAR(footer.indexOf(QStringLiteral("Page")) + 5.5, 105 / 2.0, 2) << "centred";
    // Consecutive detail lines sit on consecutive lines, under a rule.
    const qsizetype at = first.indexOf(detail);
    // value() gives an empty string outside the list, so a detail line at the very top fails the
    // check and does not read out of bounds.
    EXPECT_TRUE(first.value(at - 1).trimmed().startsWith(QStringLiteral("-----")));
    EXPECT_TRUE(first.value(at + 1).contains(QStringLiteral("Smith")));
    EXPECT_TRUE(pages[2].contains(QRegularExpression(QStringLiteral("Total\\s+2,693.58\\n"))));
}

TEST_F(ReportExport, XmlDescribesPagesAndItemsWithTypedValues) {
    // A control character pasted into a text must not spoil the document.
    report.pages.back().items.push_back(reportsample::text(
        QRectF(15, 270, 60, 6), QStringLiteral("Bell\x07 note"), BandKind::Summary, 0));
    // The export runs after the extra text was added, so that text is in the file and in the item
    // count below.
    QFile f(exportAs("xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int pages = 0, items = 0;
    QStringList values;
    bool sawFill = false, sawImage = false, sawLine = false, sawBell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"report") {
            EXPECT_EQ(attr(a, "title"), QStringLiteral("Register Report"));
            EXPECT_EQ(attr(a, "pages"), QStringLiteral("3"));
        } else if (xml.name() == u"page") {
            ++pages;
            EXPECT_EQ(attr(a, "width"), QStringLiteral("210"));
        } else {
            // Any element other than "report" and "page" counts as an item, so a new wrapping
            // element in the format would upset the total.
            ++items;
            sawFill |= xml.name() == u"box" && attr(a, "fill") == QStringLiteral("#ffeeaa");
            sawImage |= xml.name() == u"image" && attr(a, "format") == QStringLiteral("png");
            sawLine |= xml.name() == u"line" && attr(a, "y1") == QStringLiteral("41.5");
            // Texts without a type attribute carry no value. XML 1.0 does not allow the bell
            // character; a space takes its place, and with the space already there the note reads
            // back with two.
            if (xml.name() == u"text" && !a.hasAttribute(QLatin1StringView("type")))
                sawBell |= xml.readElementText() == QStringLiteral("Bell  note");
            else if (xml.name() == u"text")
                values << attr(a, "name") + u':' + attr(a, "type") + u':' + attr(a, "value") + u'=' + xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(pages, 3);
    size_t expectedItems = 0;
    for (const RenderedPage& p : report.pages)
        expectedItems += p.items.size();
    EXPECT_EQ(items, static_cast<int>(expectedItems));
    EXPECT_TRUE(sawFill && sawImage && sawLine);
    // Each entry is name:type:value=shown text. The value has a fixed form, an ISO date or a plain
    // number, whatever format is used for display: -45.5 is shown as -45.50.
    EXPECT_EQ(values.value(0), QStringLiteral("Date:date:2026-01-05=01/05/2026"));
    EXPECT_EQ(values.value(2), QStringLiteral("Amount:number:-45.5=-45.50"));
    EXPECT_TRUE(sawBell);
    EXPECT_TRUE(values.contains(QString::fromUtf8("Payee:string:M\xc3\xbcller <Caf\xc3\xa9>="
                                                  "M\xc3\xbcller <Caf\xc3\xa9>")));
}

TEST_F(ReportExport, HtmlAndRtfCarryTheTextsAndRules) {
    const QString html = readText(exportAs("htm"));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Register Report</title>")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\"")), 3);
    EXPECT_EQ(html.count(QStringLiteral("<line ")), 3) << "one rule per page";
    EXPECT_FALSE(html.contains(QStringLiteral("<a "))) << "no page links";
    // Quotes, ampersands and angle brackets must arrive as entities, or the payee names would be
    // read as markup.
    expectInOrder(html, texts({"Register Report", "Corner Grocery",
                               "Smith, &quot;Jr&quot; &amp; Sons", "M\xc3\xbcller &lt;Caf\xc3\xa9&gt;",
                               "Page 1 of 3", "Page 2 of 3", "2,693.58", "Page 3 of 3"}));

    const QString rtf = readText(exportAs("rtf"));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // Groups in RTF must close. Escaped braces are plain text, so they are taken off both counts
    // before comparing.
    EXPECT_EQ(rtf.count(u'{') - rtf.count(QStringLiteral("\\{")),
              rtf.count(u'}') - rtf.count(QStringLiteral("\\}")));
    // Three pages need two breaks. The line end in the pattern keeps longer control words that
    // begin with the same letters from being counted.
    EXPECT_EQ(rtf.count(QStringLiteral("\\page\n")), 2);
    EXPECT_EQ(rtf.count(QStringLiteral("\\brdrb")), 3) << "one rule per page";
    // RTF writes these letters as decimal character codes, 252 for ü and 233 for é, each followed
    // by a "?" for readers that cannot show them. Angle brackets need no escape here.
    expectInOrder(rtf, texts({"Register Report", "Corner Grocery", "M\\u252?ller <Caf\\u233?>",
                              "Page 1 of 3", "\\page", "Electric Company", "\\page", "Total",
                              "2,693.58", "Page 3 of 3"}));
}

TEST_F(ReportExport, UnwritableTargetGivesTheReasonAndLeavesNoFile) {
    const QString missing = path(QStringLiteral("missing/out"));
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    for (const ReportExporter* filter : ExportFilters::all()) {
        const QString ext = QStringLiteral(".") + filter->extension().toLower();
        // A folder that does not exist, and a name that is a folder already:
        // the second fails only when the finished file is put in place.
        const QString taken = path(QStringLiteral("taken")) + ext;
        QDir(dir.path()).mkdir(QStringLiteral("taken") + ext);
        for (const QString& target : QStringList{missing + ext, taken}) {
            try {
                filter->write(report, target);
                // Reached only when write() returns normally, which is a failure for either
                // target.
                ADD_FAILURE() << "no error for " << target.toStdString();
            } catch (const ExportError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write ") + target + u':'))
                    << e.message().toStdString();
                // The words "Cannot write ", the colon and a space make 15 characters around the
                // target, so a longer message has at least one character of reason.
                EXPECT_GT(e.message().size(), target.size() + 15) << "with a reason";
            }
        }
        // The failed export must not have removed or replaced the folder that held the name.
        EXPECT_TRUE(QFileInfo(taken).isDir());
    }
    // With the folders made by this test taken out, anything that remains was left by a filter,
    // such as a temporary file or a further metafile page like "taken_2.wmf".
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("taken"));
    for (const ReportExporter* filter : ExportFilters::all())
        left.removeAll(QStringLiteral("taken.") + filter->extension().toLower());
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}
