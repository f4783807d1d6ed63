/*
 * Drives ledgerine-cli as a child process, one run per command, and judges it by exit status,
 * output text and the files it writes. SetUp fills a register through the same command line, so
 * state passes from one run to the next only through the temporary data directory. The helpers
 * wrap the list and print commands and turn a PDF back into text and word positions with
 * pdftotext. Within a test the commands build on what earlier ones stored, so their order matters.
 */
#include "printing/checks/PositivePay.h"
#include "printing/checks/StockCheckTemplates.h"
#include "printing/report/ReportTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// ledgerine-cli checks and templates over a data directory with one register
// file holding four checks (101 to 104) and a debit card payment.
class CliChecksTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from an empty directory,
    // which is deleted again with the fixture.
    QTemporaryDir data;
    // The tool is looked for one level above the test binary. applicationDirPath needs a
    // QCoreApplication, so one must exist before a fixture is built.
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../ledgerine-cli");

    // out is kept exactly as written, because some tests compare line ends; err is trimmed so that
    // its last line can be compared without the closing newline.
    struct Result {
        int status;
        QString out;
        QString err;
    };

    // Starts the tool, blocks until it ends and collects what it wrote. Every command gets its own
    // process, so nothing survives in memory between two calls.
    Result run(const QStringList& args) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // A password inherited from the developer's shell would make the results depend on the
        // machine.
        e.remove(QStringLiteral("LEDGERINE_PASSWORD"));
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // US regional defaults
        p.setProcessEnvironment(e);
        p.start(program, QStringList{QStringLiteral("--data"), data.path()} + args);
        // A command that reads standard input meets its end at once instead of waiting for input
        // until the timeout.
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    // Shorthand for commands without blanks inside an argument: "Acme Market" would arrive as two
    // arguments, and a double blank as an empty one. Such commands need the list overload.
    Result run(const char* args) { return run(QString::fromLatin1(args).split(u' ')); }

    // A failed ASSERT or a skip in here also keeps the test body from running, so the tests can
    // rely on the complete register.
    void SetUp() override {
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "ledgerine-cli is not built";
        ASSERT_EQ(run("user add Ann").status, 0);
        ASSERT_EQ(run("file add Checking").status, 0);
        // Date, payee, amount, payment type and check number. 1234.56 is the amount that needs a
        // thousands separator in figures and the longer wording in letters.
        const char* rows[][5] = {{"2024-02-01", "Acme Market", "40.00", "Check", "101"},
                                 {"2024-02-02", "Bolt Hardware", "7.25", "Check", "102"},
                                 {"2024-02-03", "Cobalt Roofing", "1234.56", "Check", "103"},
                                 {"2024-02-04", "Delta Dental", "88.00", "Check", "104"},
                                 {"2024-02-05", "Card Shop", "5.00", "Debit Card", ""}};
        for (const auto& r : rows) {
            QStringList args{
                QStringLiteral("add"),       QStringLiteral("--file"),   QStringLiteral("Checking"),
                QStringLiteral("--date"),    QLatin1String(r[0]),        QStringLiteral("--payee"),
                QLatin1String(r[1]),         QStringLiteral("--amount"), QLatin1String(r[2]),
                QStringLiteral("--paytype"), QLatin1String(r[3])};
            // Looks at the first character only: the empty number of the debit card row starts
            // with the terminating zero, so that row is added without --checkno.
            if (*r[4])
                args << QStringLiteral("--checkno") << QLatin1String(r[4]);
            const Result added = run(args);
            ASSERT_EQ(added.status, 0) << added.err.toStdString();
        }
    }

    // Lists either the checks already printed or those still to print, never both. The heading
    // line is included, so a size of 1 means that no check matched.
    QStringList listed(bool printed) {
        QStringList args{QStringLiteral("checks"), QStringLiteral("list"), QStringLiteral("--file"),
                         QStringLiteral("Checking")};
        if (printed)
            args << QStringLiteral("--printed");
        // The output ends in a newline, which would otherwise add an empty last entry and put
        // every size off by one.
        QStringList lines = run(args).out.split(u'\n', Qt::SkipEmptyParts);
        return lines;
    }

    // Prints from the Checking file. numbers is a comma-separated list such as "104,101,103", and
    // extra is appended last for options like --template or --start-label.
    Result print(const QString& numbers, const QString& out, const QStringList& extra = {}) {
        return run(QStringList{QStringLiteral("checks"), QStringLiteral("print"),
                               QStringLiteral("--file"), QStringLiteral("Checking"),
                               QStringLiteral("--checkno"), numbers, QStringLiteral("--out"), out} +
                   extra);
    }

    // The final "-" sends the text to standard output instead of a file, and options have to stand
    // before the file name. If pdftotext cannot start, the result is empty and the checks for
    // expected text fail.
    static QString pdfText(const QString& pdf, const QStringList& options = {}) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
    // Each word of the PDF with its box, in reading order.
    static QStringList words(const QString& pdf) {
        QStringList found;
        // Each match keeps the whole element, coordinates included, so comparing two word lists
        // compares positions as well as text.
        static const QRegularExpression word(QStringLiteral("<word [^>]*>[^<]*</word>"));
        const QString bbox = pdfText(pdf, {QStringLiteral("-bbox")});
        for (auto it = word.globalMatch(bbox); it.hasNext();)
            found << it.next().captured(0);
        return found;
    }
    // Gives the distance in points from the top of the page to the first word that is exactly
    // text, or -1 if there is none. The '>' in front makes the match a whole word, so "270" is not
    // found in "1270".
    static double top(const QStringList& words, const QString& text) {
        static const QRegularExpression y(QStringLiteral("yMin=\"([0-9.]+)\""));
        for (const QString& w : words)
            if (w.endsWith(u'>' + text + QStringLiteral("</word>")))
                return y.match(w).captured(1).toDouble();
        return -1;
    }
};

} // namespace

TEST_F(CliChecksTest, PrintingThreeChecksMarksThoseThreeAndSpellsTheAmount) {
    // The state before printing: all four checks are open, and the debit card payment is not
    // listed because it is no check.
    EXPECT_EQ(listed(false),
              QStringList({QStringLiteral("Date,Chk #,Payee,Amount,Printed"),
                           QStringLiteral("2024-02-01,101,Acme Market,40.00,False"),
                           QStringLiteral("2024-02-02,102,Bolt Hardware,7.25,False"),
                           QStringLiteral("2024-02-03,103,Cobalt Roofing,1234.56,False"),
                           QStringLiteral("2024-02-04,104,Delta Dental,88.00,False")}));
    const QString pdf = data.filePath(QStringLiteral("checks.pdf"));
    // The numbers are out of order on purpose of the case: selection goes by number, not by
    // position in the list.
    const Result r = print(QStringLiteral("104,101,103"), pdf);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), u"Checks printed: " + pdf + u" (3 checks, 1 page)");
    // 102 was not asked for, so it is the one check still open.
    EXPECT_EQ(listed(false),
              QStringList({QStringLiteral("Date,Chk #,Payee,Amount,Printed"),
                           QStringLiteral("2024-02-02,102,Bolt Hardware,7.25,False")}));
    // The heading and three printed checks.
    EXPECT_EQ(listed(true).size(), 4);
    EXPECT_TRUE(
        listed(true).contains(QStringLiteral("2024-02-03,103,Cobalt Roofing,1234.56,True")));

    // pdftotext breaks lines where the layout does; simplified turns each run of white space into
    // one blank, so a phrase can be found across a break.
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "One Thousand, Two Hundred and Thirty Four Dollars and Fifty Six Cents* * *")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("$1,234.56")));
    EXPECT_TRUE(text.contains(QStringLiteral("Delta Dental")));
    // A check left out of the selection must not reach the paper either.
    EXPECT_FALSE(text.contains(QStringLiteral("Bolt Hardware")));

    // Only the last line of the error output is compared, so lines before it do not matter.
    EXPECT_EQ(print(QStringLiteral("999"), pdf).err.split(u'\n').last(),
              u"Check number 999 is not among the checks of this file.");
}

// The checks are marked once their PDF is in place: a PDF that cannot be
// written leaves them unprinted.
TEST_F(CliChecksTest, ChecksWhosePdfCannotBeWrittenStayUnprinted) {
    // A directory already sitting at the output path makes writing fail for any user, even one
    // whose rights would override a read-only file.
    const QString taken = data.filePath(QStringLiteral("taken.pdf"));
    ASSERT_TRUE(QDir().mkdir(taken));
    const Result r = print(QStringLiteral("101,102"), taken);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(taken)) << r.err.toStdString();
    // Just the heading is left among the printed checks, and the heading plus all four among the
    // open ones, so neither 101 nor 102 was marked.
    EXPECT_EQ(listed(true).size(), 1);
    EXPECT_EQ(listed(false).size(), 5);
}

// Compares the copy with the stock template in three ways: its place in the list, the bytes of a
// second export, and the words and positions on a printed sheet.
TEST_F(CliChecksTest, ExportedTemplateImportedUnderAnotherNamePrintsTheSame) {
    const QString ctf = data.filePath(QStringLiteral("business.ctf"));
    ASSERT_EQ(run(QStringList{QStringLiteral("templates"), QStringLiteral("export"),
                              QStringLiteral("Business 3 Per Pg Laser"), ctf})
                  .status,
              0);
    const Result imported =
        run(QStringList{QStringLiteral("templates"), QStringLiteral("import"), ctf,
                        QStringLiteral("--name"), QStringLiteral("My Copy")});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // The expected order is the heading, the stock templates as StockCheckTemplates::all() returns
    // them, then the imported one.
    QStringList names{QStringLiteral("Name")};
    for (const auto& s : StockCheckTemplates::all())
        names << s.name;
    names << QStringLiteral("My Copy");
    EXPECT_EQ(run("templates list").out.split(u'\n', Qt::SkipEmptyParts), names);
    const QString again = data.filePath(QStringLiteral("again.ctf"));
    ASSERT_EQ(run(QStringList{QStringLiteral("templates"), QStringLiteral("export"),
                              QStringLiteral("My Copy"), again})
                  .status,
              0);
    // Equal bytes show that export and import lose nothing and that the new name leaves no trace
    // in the file.
    QFile a(ctf), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    const QString stock = data.filePath(QStringLiteral("stock.pdf"));
    const QString copy = data.filePath(QStringLiteral("copy.pdf"));
    // The first run marks 101 and 103 as printed, yet the second still succeeds: checks named by
    // number can be printed again.
    ASSERT_EQ(print(QStringLiteral("101,103"), stock).status, 0);
    ASSERT_EQ(print(QStringLiteral("101,103"), copy,
                    {QStringLiteral("--template"), QStringLiteral("My Copy")})
                  .status,
              0);
    const QStringList stockWords = words(stock);
    // Two failed extractions would give two empty lists, which compare equal; this keeps the next
    // check from passing on nothing.
    EXPECT_GT(stockWords.size(), 20);
    EXPECT_EQ(words(copy), stockWords);

    // The second slot of the sheet: one check's height further down.
    const QString second = data.filePath(QStringLiteral("second.pdf"));
    ASSERT_EQ(
        print(QStringLiteral("101"), second, {QStringLiteral("--start-label"), QStringLiteral("2")})
            .status,
        0);
    const double first = top(stockWords, QStringLiteral("Acme"));
    // top returns -1 for a missing word, which would make the difference below meaningless.
    ASSERT_GT(first, 0);
    // A letter sheet is 11 inches or 792 points high, so one of its three checks takes 264 points.
    EXPECT_NEAR(top(words(second), QStringLiteral("Acme")) - first, 11 * 72 / 3.0, 0.5);
}

TEST_F(CliChecksTest, TemplatesThatAreNotTemplatesOrReachBeyondTheTablesAreRefused) {
    const QString notes = data.filePath(QStringLiteral("notes.ctf"));
    {
        // The inner scope closes the file, and so flushes it, before the tool reads it.
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a template");
    }
    Result r = run(QStringList{QStringLiteral("templates"), QStringLiteral("import"), notes,
                               QStringLiteral("--name"), QStringLiteral("Notes")});
    // Status 1 stands for a command that was understood but refused; wrong usage gives 2 in the
    // other tests.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(u'"' + notes + QStringLiteral("\" is not a check template: ")))
        << r.err.toStdString();
    // The title line and the stock templates: nothing was added.
    EXPECT_EQ(run("templates list").out.count(u'\n'), 1 + qsizetype(StockCheckTemplates::all().size()));

    // A template whose query writes: refused before a row is read or marked.
    const QString ctf = data.filePath(QStringLiteral("business.ctf"));
    ASSERT_EQ(run(QStringList{QStringLiteral("templates"), QStringLiteral("export"),
                              QStringLiteral("Business 3 Per Pg Laser"), ctf})
                  .status,
              0);
    // Starts from a valid exported template and changes nothing but its query, so the refusal can
    // only come from the SQL.
    ReportDescription d = ReportTemplate::load(ctf);
    // The lines after the first hold only an SQL comment mark, so the DELETE is the whole
    // statement.
    d.datasets[0].sql = {QStringLiteral("DELETE FROM Register"),
                         QStringLiteral("--"),
                         QStringLiteral("--"),
                         QStringLiteral("--"),
                         QStringLiteral("--"),
                         QStringLiteral("--"),
                         QStringLiteral("--")};
    const QString writing = data.filePath(QStringLiteral("writing.ctf"));
    ReportTemplate::save(d, writing);
    // The import succeeds: the query is judged when the template is used for printing, not when it
    // is stored.
    ASSERT_EQ(run(QStringList{QStringLiteral("templates"), QStringLiteral("import"), writing,
                              QStringLiteral("--name"), QStringLiteral("Writing")})
                  .status,
              0);
    const QString pdf = data.filePath(QStringLiteral("refused.pdf"));
    r = print(QStringLiteral("101"), pdf,
              {QStringLiteral("--template"), QStringLiteral("Writing")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("it may only read"))) << r.err.toStdString();
    // The refusal comes before any output file is created.
    EXPECT_FALSE(QFile::exists(pdf));
    // No check was marked, and all four are still in the register, so the DELETE did not run.
    EXPECT_EQ(listed(true).size(), 1);
    EXPECT_EQ(listed(false).size(), 5);
}

TEST_F(CliChecksTest, OffsetMovesEveryPrintedWordAndTheAlignmentPageShowsGridAndSamples) {
    // This sheet has to be printed before the offset is set, as it is the reference for all later
    // positions.
    const QString plain = data.filePath(QStringLiteral("plain.pdf"));
    ASSERT_EQ(print(QStringLiteral("101,103"), plain).status, 0);
    Result r = run(QStringList{QStringLiteral("templates"), QStringLiteral("offset"),
                               QStringLiteral("Business 3 Per Pg Laser"), QStringLiteral("--x"),
                               QStringLiteral("4"), QStringLiteral("--y"), QStringLiteral("-2.5")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), u"Offset of Business 3 Per Pg Laser: 4.0 mm right, -2.5 mm down");
    // 90 mm is refused as wrong usage. The positions measured below also show that the 4 and -2.5
    // stored before it stay in force.
    EXPECT_EQ(run(QStringList{QStringLiteral("templates"), QStringLiteral("offset"),
                              QStringLiteral("Business 3 Per Pg Laser"), QStringLiteral("--x"),
                              QStringLiteral("90")})
                  .status,
              2);

    const QString moved = data.filePath(QStringLiteral("moved.pdf"));
    ASSERT_EQ(print(QStringLiteral("101,103"), moved).status, 0);
    // Captures the left edge, the top edge and the text of a word.
    static const QRegularExpression box(
        QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)<"));
    auto boxes = [](const QStringList& words) {
        std::vector<std::tuple<double, double, QString>> out;
        // The asterisk fill runs past the sheet's edge: how many of them are
        // still on it depends on the offset.
        for (const QString& w : words) {
            const auto m = box.match(w);
            if (m.captured(3) != u"*")
                out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble(),
                                 m.captured(3));
        }
        return out;
    };
    const auto before = boxes(words(plain));
    const auto after = boxes(words(moved));
    ASSERT_GT(before.size(), 20u);
    // The loop pairs words by index, so a different count has to end the test here, before
    // after[i] could run past its end.
    ASSERT_EQ(after.size(), before.size());
    // Points per millimetre: 72 points and 25.4 mm to the inch, about 2.835.
    const double points = 72 / 25.4;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(std::get<2>(after[i]), std::get<2>(before[i]));
        // 4 mm to the right is about 11.34 points.
        EXPECT_NEAR(std::get<0>(after[i]) - std::get<0>(before[i]), 4 * points, 0.05) << i;
        // y grows downwards, so -2.5 mm moves a word up by about 7.09 points.
        EXPECT_NEAR(std::get<1>(after[i]) - std::get<1>(before[i]), -2.5 * points, 0.05) << i;
    }

    const QString align = data.filePath(QStringLiteral("align.pdf"));
    r = run(QStringList{QStringLiteral("checks"), QStringLiteral("align"),
                        QStringLiteral("--template"), QStringLiteral("Business 3 Per Pg Laser"),
                        QStringLiteral("--out"), align});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString text = pdfText(align);
    // One sample for each of the three checks on the sheet, and the same for the amount.
    EXPECT_EQ(text.count(QStringLiteral("Sample Payee")), 3);
    EXPECT_EQ(text.count(QStringLiteral("$1,234.56")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Fifty Six Cents* * *")));
    const QStringList alignWords = words(align);
    // The grid's numbers sit at their millimetre from the sheet's corner,
    // unmoved by the offset; the fields move with it.
    const double ten = top(alignWords, QStringLiteral("270"));
    // 270.5 mm is about 766.8 points. The tolerance of 1.5 is well below the 7.09 points of the
    // offset, so a grid that moved with the fields would fail.
    EXPECT_NEAR(ten, 270.5 * points, 1.5);
    // The payee of the first check: where "Acme" printed without an offset,
    // moved up by it.
    EXPECT_NEAR(top(alignWords, QStringLiteral("Sample")),
                top(words(plain), QStringLiteral("Acme")) - 2.5 * points, 0.05);
    EXPECT_EQ(run(QStringList{QStringLiteral("checks"), QStringLiteral("align"),
                              QStringLiteral("--template"), QStringLiteral("Nope"),
                              QStringLiteral("--out"), align})
                  .err.split(u'\n')
                  .last(),
              QStringLiteral("There is no check template named \"Nope\"."));
}

TEST_F(CliChecksTest, PositivePayAndCheckNumberAudit) {
    // 101 to 104 in February; a void 106 and a second 102 in March: 105 is
    // missing and 102 used twice.
    for (const char* line : {"add --file Checking --date 2024-03-02 --payee Spoiled --amount 1 "
                             "--paytype Void --checkno 106",
                             "add --file Checking --date 2024-03-03 --payee Again --amount 2 "
                             "--paytype Check --checkno 102"})
        ASSERT_EQ(run(line).status, 0);
    const QString csv = data.filePath(QStringLiteral("march.csv"));
    // Kept in a variable because the same command runs twice, before and after the file has a bank
    // account number.
    const QStringList pp{QStringLiteral("checks"),     QStringLiteral("positive-pay"),
                         QStringLiteral("--file"),     QStringLiteral("Checking"),
                         QStringLiteral("--from"),     QStringLiteral("2024-03-01"),
                         QStringLiteral("--to"),       QStringLiteral("2024-03-31"),
                         QStringLiteral("--out"),      csv};
    // The account number is part of every exported row, so the export is refused while the file
    // has none.
    const Result refused = run(pp);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.endsWith(PositivePay::NoAccountMessage)) << refused.err.toStdString();
    ASSERT_EQ(run("file bank Checking --account 4321").status, 0);
    const Result written = run(pp);
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    // The range leaves out the February checks; the void one counts along with the second 102.
    EXPECT_TRUE(written.out.contains(QStringLiteral("(2 checks)")));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // mid(1) drops the heading. Lines end in CR LF, so splitting at LF leaves a CR on each row and
    // an empty last piece. Rows go by check number: 102 of 3 March stands before 106 of 2 March.
    EXPECT_EQ(f.readAll().split('\n').mid(1),
              QList<QByteArray>({"\"4321\",\"102\",\"03/03/2024\",\"2.00\",\"Again\",\"\"\r",
                                 "\"4321\",\"106\",\"03/02/2024\",\"1.00\",\"Spoiled\",\"V\"\r",
                                 ""}));

    // Only numbers with a finding are reported, so 101, 103 and 104 do not appear. Both uses of
    // 102 are listed, and the missing 105 has no date, payee or amount.
    const Result audit = run("report check-audit --file Checking");
    ASSERT_EQ(audit.status, 0) << audit.err.toStdString();
    EXPECT_EQ(audit.out, QStringLiteral("Chk #,Finding,Date,Payee,Amount\n"
                                        "102,Duplicate,2024-02-02,Bolt Hardware,7.25\n"
                                        "102,Duplicate,2024-03-03,Again,2.00\n"
                                        "105,Missing,,,\n"
                                        "106,Void,2024-03-02,Spoiled,1.00\n"));
    // Both limits are inclusive: a range from 105 to 105 still examines that one number.
    EXPECT_EQ(run("report check-audit --file Checking --first 105 --last 105").out,
              QStringLiteral("Chk #,Finding,Date,Payee,Amount\n105,Missing,,,\n"));
}

TEST_F(CliChecksTest, ConfirmReprintsASpoiledCheckUnderTheNextNumber) {
    const QString first = data.filePath(QStringLiteral("first.pdf"));
    const QString again = data.filePath(QStringLiteral("again.pdf"));
    // 104 is left out so that an unprinted check remains for the refusal below.
    ASSERT_EQ(print(QStringLiteral("101,102,103"), first).status, 0);
    // Only printed checks can be spoiled; the choice must be one of three.
    EXPECT_EQ(run("checks confirm --file Checking --spoiled 104 --reprint next").status, 1);
    // An unknown choice is wrong usage and gives 2, while the unprinted 104 above was refused with
    // 1.
    EXPECT_EQ(run("checks confirm --file Checking --spoiled 102 --reprint later").status, 2);
    // The highest number in use is 104, so the reprint of 102 gets 105.
    const Result r = run(QStringList{QStringLiteral("checks"), QStringLiteral("confirm"),
                                     QStringLiteral("--file"), QStringLiteral("Checking"),
                                     QStringLiteral("--spoiled"), QStringLiteral("102"),
                                     QStringLiteral("--reprint"), QStringLiteral("next"),
                                     QStringLiteral("--out"), again});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("To print again: 105\n"))) << r.out.toStdString();
    // The reprinted check keeps the date, payee and amount of 102. It comes after 103 although its
    // date is earlier, so the list goes by check number.
    EXPECT_EQ(listed(true).mid(1),
              QStringList({QStringLiteral("2024-02-01,101,Acme Market,40.00,True"),
                           QStringLiteral("2024-02-03,103,Cobalt Roofing,1234.56,True"),
                           QStringLiteral("2024-02-02,105,Bolt Hardware,7.25,True")}));
    EXPECT_TRUE(pdfText(again).contains(QStringLiteral("Bolt Hardware")));
    // The spoiled number stays in the register as a Void check.
    EXPECT_TRUE(run("report check-audit --file Checking")
                    .out.contains(QStringLiteral("\n102,Void,2024-02-02,Bolt Hardware,7.25\n")));
}
