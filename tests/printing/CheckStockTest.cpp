/*
 * Prints the voucher and blank check templates and inspects the result as paper would show it. The
 * fixture runs a print job, exports it to PDF and hands it to the poppler tools: pdftotext gives
 * the place of words, pdftoppm gives pixels in which readBankLine() recognises the magnetic ink
 * characters one by one. Both tools must be installed for those tests. Other tests look at the
 * job's page items or call the bank line, template and signature functions directly. Bank details
 * are absent until a test calls setBank(), and blank stock cannot be printed without them.
 */
#include "TestDatabase.h"

#include "printing/checks/CheckBankFields.h"
#include "printing/checks/CheckList.h"
#include "printing/checks/CheckPrinting.h"
#include "printing/checks/CheckSignature.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/checks/StockCheckTemplates.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/MicrShapes.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportJob.h"
#include "printing/report/exporters/ExportFilters.h"
#include "users/BankDetails.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// At this resolution one 0.013 inch module of a character is 7.8 pixels, and the 1/8 inch from one
// position to the next is 75 pixels.
constexpr double kDpi = 600;
constexpr double kMmPerInch = 25.4;

// The bank line as a reader finds it on the printed sheet: the sheet is
// rasterised from the PDF by poppler, and each position 1/8 inch wide,
// counted leftwards from 5/16 inch inside the check's right edge, is read on
// the 0.013 inch grid of the E-13B forms.
struct ReadLine {
    QString text;          // position 1 last, blanks between fields
    double footInch = -1;  // lowest ink of the line above the check's bottom edge
    double worstPitchPx = 0; // how far any character's right edge is off its position
};

// The sheet holds the strip of the page from topInch down.
ReadLine readBankLine(const QImage& sheet, double topInch, double checkRightInch,
                      double pageBottomInch) {
    ReadLine out;
    // The other vertical measures are taken in the strip, not on the page, so the check's bottom
    // edge is first moved by the strip's start.
    const double checkBottomInch = pageBottomInch - topInch;
    const int bottom = int(checkBottomInch * kDpi);
    const int bandTop = int((checkBottomInch - 0.5) * kDpi);
    // Points outside the picture count as blank, so the loops need no bounds of their own. Mid
    // grey is the limit between ink and paper, which settles the softened edges.
    auto ink = [&](int x, int y) {
        return sheet.valid(x, y) && qGray(sheet.pixel(x, y)) < 128;
    };
    // The foot: the lowest row with ink in the lower half inch of the check.
    for (int y = bottom - 1; y > bandTop && out.footInch < 0; --y)
        for (int x = 0; x < int(checkRightInch * kDpi); ++x)
            if (ink(x, y)) {
                // Row y covers the pixels down to y + 1, so the lower edge of the ink is at y + 1.
                // The bottom-up search ends at the first row with ink, which makes this the
                // lowest.
                out.footInch = checkBottomInch - double(y + 1) / kDpi;
                break;
            }
    // With no ink at all the result keeps footInch at -1 and an empty text, which a caller can
    // tell from a real line.
    if (out.footInch < 0)
        return out;
    const double module = 0.013 * kDpi;
    const double foot = (checkBottomInch - out.footInch) * kDpi;
    QString reversed;
    for (int n = 1; n <= 64; ++n) {
        // Right edge of position n. On a sheet 8.5 inches wide, position 1 ends at 8.1875 inches,
        // or pixel 4912.5, and position 2 lies 75 pixels to the left. The loop stops when a
        // character seven modules wide would cross the left edge.
        const double right = (checkRightInch - 5.0 / 16 - (n - 1) / 8.0) * kDpi;
        if (right - 7 * module < 0)
            break;
        // Each cell is sampled once, at its centre, hence the 0.5. That leaves almost half a
        // module, nearly 4 pixels, for rounding before a neighbouring cell is read.
        QByteArray grid;
        for (int r = 0; r < MicrShapes::Rows; ++r)
            for (int c = 0; c < MicrShapes::Columns; ++c)
                grid += ink(int(right - (MicrShapes::Columns - c - 0.5) * module),
                            int(foot - (MicrShapes::Rows - r - 0.5) * module))
                            ? '#'
                            : '.';
        // A question mark stands for ink that fits no known form, so a damaged character shows up
        // in the text instead of vanishing. An empty cell grid is a blank.
        QChar found = u'?';
        if (!grid.contains('#'))
            found = u' ';
        for (const QChar c : QStringLiteral("0123456789\u2446\u2447\u2448\u2449")) {
            // The rows of the form are joined into one string laid out like the grid, and only an
            // exact match counts.
            QByteArray form;
            for (int r = 0; r < MicrShapes::Rows; ++r)
                form += MicrShapes::pattern(c)[r];
            if (form == grid)
                found = c;
        }
        if (found != u' ' && found != u'?') {
            // The character's rightmost ink against where its form puts it.
            int formRight = 0;
            for (int r = 0; r < MicrShapes::Rows; ++r)
                for (int c = 0; c < MicrShapes::Columns; ++c)
                    if (MicrShapes::pattern(found)[r][c] == '#')
                        formRight = qMax(formRight, c);
            // Forms need not fill the last column, so the expected edge is moved left by the empty
            // modules. If the rightmost ink is in the last column, it is the right edge itself.
            const double expected = right - (MicrShapes::Columns - 1 - formRight) * module;
            int inkRight = -1;
            // The search reaches 8 pixels past the position's right edge so that a character set
            // too far right is measured and not cut off. The next position's ink starts about 20
            // pixels away, beyond that margin.
            for (int y = int(foot - 9 * module); y < int(foot); ++y)
                for (int x = int(right - 8 * module); x < int(right + 8); ++x)
                    if (ink(x, y))
                        inkRight = qMax(inkRight, x);
            out.worstPitchPx = qMax(out.worstPitchPx, std::abs(inkRight + 1 - expected));
        }
        reversed += found;
    }
    // Characters were collected from right to left. After turning them round, only the blanks on
    // the left are dropped; those on the right stay, because positions are counted from that end.
    for (qsizetype i = reversed.size() - 1; i >= 0; --i)
        out.text += reversed[i];
    while (out.text.startsWith(u' '))
        out.text.remove(0, 1);
    return out;
}

// One register file with three checks, for the voucher and blank stock
// templates; the blank stock tests give it its bank details.
class CheckStockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString user = t.addUser(QStringLiteral("Ann"));
        fileId = t.addFile(user, QStringLiteral("Operating"));
        const std::pair<int, const char*> checks[] = {{4507, "Acme"}, {4508, "Bolt"}, {88, "Cobalt"}};
        for (const auto& [number, payee] : checks) {
            TestDatabase::Row r;
            r.payType = QStringLiteral("Check");
            r.checkNo = number;
            r.payee = QString::fromLatin1(payee);
            // Raw amounts have four decimal places, so this is 125.00, the amount the voucher test
            // looks for.
            r.amount = Money::fromRaw(1250000);
            ids[number] = t.addRow(fileId, r);
        }
        source = ReportDataSource::open(t.dir(), QString::fromLatin1(TestDatabase::Password));
    }

    void setBank(const QString& routing, const QString& account) {
        BankDetails b;
        b.holder = QStringLiteral("Ann Smith Rentals");
        b.bankName = QStringLiteral("First Sample Bank");
        b.fractionalRouting = QStringLiteral("1-2/210");
        b.routingNumber = routing;
        b.accountNumber = account;
        BankDetailsStore(t.db()).save(fileId, b);
    }

    std::unique_ptr<ReportJob> print(const QString& templateName, int number) {
        CheckPrinting::Request request;
        request.templateDocument =
            CheckTemplates::document(t.db(), CheckTemplates::find(t.db(), templateName)->id);
        request.registerIds << ids[number];
        // The file's ID goes along as a parameter besides the chosen row, so that a template's
        // data can refer to the register file.
        request.parameters.insert(QStringLiteral("FileID"), fileId);
        auto job = CheckPrinting::run(t.db(), *source, request, regional, words);
        job->renderAll();
        return job;
    }

    // The strip of the first page from topInch to bottomInch.
    // The words of the first page as pdftotext places them: text and the
    // third of the Letter sheet (0 top, 1 middle, 2 bottom) it stands in.
    QMultiHash<QString, int> wordsByThird(const ReportJob& job) {
        const QString pdf = out.filePath(QStringLiteral("voucher.pdf"));
        ExportFilters::forFileName(pdf)->write(job.report(), pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                              QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // Captures yMin, the top of the word, and the word itself. The attributes must come in the
        // order pdftotext writes them.
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\"[^>]*>([^<]*)</word>"));
        QMultiHash<QString, int> words;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // A Letter page is 792 points high, so a third is 264. A word at y = 300 gives 1.13,
            // cut to 1, the middle third. The container keeps several entries per word, as the
            // same word may stand on the check and on both stubs.
            words.insert(m.captured(2), int(m.captured(1).toDouble() / (792.0 / 3)));
        }
        return words;
    }

    // Offsets and sizes go to pdftoppm in pixels at the chosen resolution. Only the wanted strip
    // is drawn, which keeps the picture small; 6000 pixels are 10 inches, wider than the sheet, so
    // nothing is lost on the right.
    QImage rasterise(const ReportJob& job, double topInch, double bottomInch) {
        const QString pdf = out.filePath(QStringLiteral("check.pdf"));
        ExportFilters::forFileName(pdf)->write(job.report(), pdf);
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                 QStringLiteral("1"), QStringLiteral("-y"), QString::number(int(topInch * kDpi)),
                 QStringLiteral("-H"), QString::number(int((bottomInch - topInch) * kDpi)),
                 QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-W"),
                 QStringLiteral("6000"), pdf, out.filePath(QStringLiteral("sheet"))});
        p.waitForFinished(60000);
        QImage sheet(out.filePath(QStringLiteral("sheet-1.pgm")));
        // pdftoppm pads the page number to the digits of the page count, so a longer document
        // gives 01 instead of 1. If neither file can be read, the result is a null image, and the
        // caller has to test for it.
        if (sheet.isNull())
            sheet.load(out.filePath(QStringLiteral("sheet-01.pgm")));
        return sheet;
    }

    TestDatabase t;
    QTemporaryDir out;
    Regional regional = Regional::defaults();
    TNumWords words{Regional::defaults()};
    QString fileId;
    QHash<int, QString> ids;
    std::unique_ptr<ReportDataSource> source;
};

} // namespace

TEST_F(CheckStockTest, BankLineReadsBackFromThePrintedSheet) {
    // The hyphen in the account number is there on purpose: on the printed line it must come out
    // as the dash symbol.
    setBank(QStringLiteral("021000021"), QStringLiteral("9876-54321"));
    const QChar T(MicrShapes::Transit), U(MicrShapes::OnUs), D(MicrShapes::Dash);
    const struct {
        QString templateName;
        double rightInch, bottomInch; // the check's edges on the sheet
        QString line;                 // position 1 last
    } cases[] = {
        // Business: the check number in the auxiliary on-us field ending at
        // 45, the routing field in 43 to 33, the account and its on-us symbol
        // ending at 14, 13 and the amount field blank.
        {StockCheckTemplates::BlankBusiness, 8.5, 11.0 / 3,
         U + QStringLiteral("4507") + U + u' ' + T + QStringLiteral("021000021") + T +
             QString(8, u' ') + QStringLiteral("9876") + D + QStringLiteral("54321") + U},
        // Personal: the check number after the account in the on-us field.
        {StockCheckTemplates::BlankPersonal, 6, 2.75,
         T + QStringLiteral("021000021") + T + QString(3, u' ') + QStringLiteral("9876") + D +
             QStringLiteral("54321") + U + QStringLiteral(" 4507")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName.toStdString());
        // Three quarters of an inch is enough, since the foot of the line is searched for in the
        // lowest half inch.
        const double top = c.bottomInch - 0.75;
        const QImage sheet = rasterise(*print(c.templateName, 4507), top, c.bottomInch);
        ASSERT_FALSE(sheet.isNull()) << "pdftoppm gave no picture";
        const ReadLine read = readBankLine(sheet, top, c.rightInch, c.bottomInch);
        // Position 1 is the line's last character; 1 to 13 stay blank.
        EXPECT_EQ(read.text, c.line + QString(13, u' '));
        // The foot belongs 3/16 inch above the check's edge. The allowance of 1.5 pixels, or
        // 0.0025 inch, covers the rounding to whole pixels here and in the pitch below.
        EXPECT_NEAR(read.footInch, 3.0 / 16, 1.5 / kDpi);
        EXPECT_LE(read.worstPitchPx, 1.5);
    }
}

TEST_F(CheckStockTest, FieldsAndPositionsOfTheLine) {
    BankDetails b;
    b.routingNumber = QStringLiteral("123456780");
    b.accountNumber = QStringLiteral("12345678901234567");
    // 17 account digits and the symbol fit the business on-us field (19)...
    const QString business = CheckBankFields::micrLine(b, 123456, true);
    EXPECT_EQ(business.size(), 45 + 7);
    // Positions 32 to 14.
    EXPECT_EQ(business.mid(business.size() - 32, 19), QStringLiteral(" 12345678901234567") + QChar(MicrShapes::OnUs));
    // ...not with the check number of a personal check.
    EXPECT_THROW(CheckBankFields::micrLine(b, 123456, false), ReportError);
    // Without an account number there is no line at all, not even the routing part, and no
    // exception is thrown. Printing turns that empty line into an error, as the next test shows.
    b.accountNumber.clear();
    EXPECT_TRUE(CheckBankFields::micrLine(b, 1, false).isEmpty());
}

TEST_F(CheckStockTest, BlankStockWithoutBankDetailsIsRefusedBeforeMarking) {
    try {
        print(StockCheckTemplates::BlankBusiness, 4507);
        FAIL() << "printed without a bank line";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), CheckBankFields::NoBankLineMessage);
    }
    EXPECT_TRUE(CheckList::load(t.db(), fileId, CheckList::View::Printed).empty());
}

TEST_F(CheckStockTest, StubsMaskTheAccountAndTheCheckShowsTheBank) {
    setBank(QStringLiteral("021000021"), QStringLiteral("000123456789"));
    const auto job = print(StockCheckTemplates::BlankBusiness, 88);
    QStringList texts;
    for (const PageItem& item : job->report().pages[0].items)
        if (item.kind == PageItem::Kind::Text)
            texts << item.text;
    // Twelve digits become eight asterisks and the last four digits, once on each stub. The
    // leading zeros are masked like the other digits, so the length stays the same.
    EXPECT_EQ(texts.count(QStringLiteral("********6789")), 2);
    EXPECT_FALSE(texts.join(u' ').contains(QStringLiteral("000123456789")));
    EXPECT_TRUE(texts.contains(QStringLiteral("First Sample Bank")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ann Smith Rentals")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1-2/210")));
    EXPECT_EQ(texts.count(QStringLiteral("88")), 3); // the check and both stubs
}

TEST_F(CheckStockTest, OlderDatabaseGetsTheNewStockTemplatesOnce) {
    for (const auto& s : StockCheckTemplates::added())
        CheckTemplates::remove(t.db(), CheckTemplates::find(t.db(), s.name)->id);
    const QString marker = QString::fromLatin1(Database::OwnTablePrefix) + u"stock_templates";
    // Removing the templates and setting the marker back to 0 imitates a database made before they
    // were introduced. On reopening they are added and the marker is raised, so a template the
    // user removes afterwards stays away.
    t.db().setTableVersion(marker, {0, 0});
    t.reopen();
    EXPECT_TRUE(CheckTemplates::find(t.db(), StockCheckTemplates::VoucherMiddle));
    CheckTemplates::remove(t.db(),
                           CheckTemplates::find(t.db(), StockCheckTemplates::VoucherMiddle)->id);
    t.reopen();
    EXPECT_FALSE(CheckTemplates::find(t.db(), StockCheckTemplates::VoucherMiddle));
    // One fewer than the full set: the other added templates did come back, and nothing was
    // doubled.
    EXPECT_EQ(CheckTemplates::list(t.db()).size(), StockCheckTemplates::all().size() - 1);
}

TEST_F(CheckStockTest, VoucherSheetsRepeatTheCheckOnBothStubs) {
    const struct {
        QString templateName;
        int checkThird;
    } cases[] = {{StockCheckTemplates::VoucherTop, 0},
                 {StockCheckTemplates::VoucherMiddle, 1},
                 {StockCheckTemplates::VoucherBottom, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName.toStdString());
        const QMultiHash<QString, int> words = wordsByThird(*print(c.templateName, 4507));
        auto thirds = [&](const char* w) {
            // values() returns the entries in no useful order, so they are sorted before the
            // comparison. Duplicates stay, so a word printed twice in one third would fail the
            // test.
            QList<int> t = words.values(QString::fromLatin1(w));
            std::sort(t.begin(), t.end());
            return t;
        };
        // Date, payee and amount on the check and on both stubs.
        for (const char* w : {"1/1/2024", "Acme", "$125.00"})
            EXPECT_EQ(thirds(w), QList<int>({0, 1, 2})) << w;
        // The stubs carry the number (pre-printed on the check itself) and
        // the register file's name; the amount in words is the check's.
        QList<int> stubs{0, 1, 2};
        // Leaves the two thirds that are stubs. For the check in the middle, that is 0 and 2.
        stubs.removeOne(c.checkThird);
        EXPECT_EQ(thirds("4507"), stubs);
        EXPECT_EQ(thirds("Operating"), stubs);
        EXPECT_EQ(thirds("Hundred"), QList<int>{c.checkThird});
    }
}

TEST_F(CheckStockTest, SignaturePictureIsKeptInTheTemplateOnItsSignatureLine) {
    // Four times as wide as high, so that the later comparison of width and height reveals any
    // stretching.
    QImage scan(300, 75, QImage::Format_RGB32);
    scan.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "PNG");

    const QString id = CheckTemplates::find(t.db(), StockCheckTemplates::BlankBusiness)->id;
    CheckTemplates::update(t.db(), id,
                           CheckSignature::withPicture(CheckTemplates::document(t.db(), id), png));
    // Set twice, kept once.
    CheckTemplates::update(t.db(), id,
                           CheckSignature::withPicture(CheckTemplates::document(t.db(), id), png));
    setBank(QStringLiteral("021000021"), QStringLiteral("1234"));
    const auto job = print(StockCheckTemplates::BlankBusiness, 4507);
    std::vector<PageItem> pictures, lines;
    for (const PageItem& item : job->report().pages[0].items) {
        if (item.kind == PageItem::Kind::Image)
            pictures.push_back(item);
        if (item.kind == PageItem::Kind::Line && item.name == CheckSignature::LineName)
            lines.push_back(item);
    }
    // The sizes are asserted, not just expected, because the lines below index the first element
    // and must not run on an empty list.
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(pictures[0].image, png);
    EXPECT_NEAR(pictures[0].rect.bottom(), lines[0].rect.top(), 0.01);
    EXPECT_NEAR(pictures[0].rect.width(), 4 * pictures[0].rect.height(), 0.01); // not stretched

    const QByteArray cleared =
        CheckSignature::withPicture(CheckTemplates::document(t.db(), id), QByteArray());
    // The template holds the picture as base64 text, so its absence there shows that an empty
    // picture removes the old one.
    EXPECT_FALSE(cleared.contains(png.toBase64()));
    const QByteArray business = CheckTemplates::document(
        t.db(), CheckTemplates::find(t.db(), CheckTemplates::DefaultName)->id);
    try {
        CheckSignature::withPicture(business, png);
        FAIL() << "a template without a signature line took a picture";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(), CheckSignature::NoLineMessage);
    }
    // The cleared document is used here because the default template would be refused for its
    // missing signature line whatever the bytes. This way the GIF header is what is put to the
    // test.
    EXPECT_THROW(CheckSignature::withPicture(cleared, QByteArray("GIF89a")), ReportError);
}
