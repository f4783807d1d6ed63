/*
 * Checks how a rendered report becomes printer settings, how the print dialog's answer becomes a
 * list of pages, and how exceptions become messages. A Setup is computed without a printer and
 * then applied to one, while a Choice is read back from the printer and expanded separately. The
 * QPrinter objects use PDF output, so no installed printer is needed.
 */
#include "printing/checks/PrintFailure.h"
#include "printing/report/PrintPolicy.h"
#include "printing/ui/ReportPrinterSetup.h"

#include <gtest/gtest.h>

namespace {

// Makes one page per size, in millimetres, and leaves the rest of each page empty, because the
// setup tests look only at sheet sizes, title and duplex.
RenderedReport reportOf(std::vector<QSizeF> sheets, QString title = {},
                        DuplexMode duplex = DuplexMode::None) {
    RenderedReport r;
    r.title = std::move(title);
    r.duplex = duplex;
    for (const QSizeF& s : sheets)
        r.pages.push_back({s, {}});
    return r;
}

TEST(PrintPolicy, PaperIsTheFirstSheetNamedUprightAndTurnedWhenWide) {
    struct Case {
        const char* name;
        std::vector<QSizeF> sheets;
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
    };
    // The first sheet alone decides: 297 x 210 gives A4 landscape though the second sheet is
    // upright. The 100 x 100 sheet matches no standard size and is not wider than tall, so it is
    // custom and portrait.
    const Case cases[] = {
        {"A4 upright", {{210, 297}}, QPageSize::A4, QPageLayout::Portrait},
        {"A4 wide", {{297, 210}, {210, 297}}, QPageSize::A4, QPageLayout::Landscape},
        {"Letter wide", {{279.4, 215.9}}, QPageSize::Letter, QPageLayout::Landscape},
        {"square", {{100, 100}}, QPageSize::Custom, QPageLayout::Portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintPolicy::Setup s = PrintPolicy::setupFor(reportOf(c.sheets), QStringLiteral("W"));
        ASSERT_TRUE(s.paper);
        EXPECT_EQ(s.paper->size.id(), c.size);
        // The size stays upright even for wide sheets, because QPageLayout swaps the sides itself
        // for landscape; a turned size would be turned twice. Equal sides are allowed for the
        // square.
        const QSizeF upright = s.paper->size.size(QPageSize::Millimeter);
        EXPECT_LE(upright.width(), upright.height());
        EXPECT_EQ(s.paper->orientation, c.orientation);
    }
    // Without pages the printer keeps its paper.
    EXPECT_FALSE(PrintPolicy::setupFor(reportOf({}), QString()).paper);
}

TEST(PrintPolicy, NameAndDuplexComeFromTheReportAndReachThePrinter) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::pair<DuplexMode, QPrinter::DuplexMode> modes[] = {
        {DuplexMode::None, QPrinter::DuplexNone},
        {DuplexMode::LongSide, QPrinter::DuplexLongSide},
        {DuplexMode::ShortSide, QPrinter::DuplexShortSide},
    };
    for (const auto& [ours, printers] : modes) {
        const PrintPolicy::Setup s = PrintPolicy::setupFor(
            reportOf({{297, 210}}, QStringLiteral("Summary"), ours), QStringLiteral("Preview"));
        EXPECT_EQ(s.duplex, ours);
        EXPECT_EQ(ReportPrinterSetup::printerDuplex(s.duplex), printers);
        ReportPrinterSetup::apply(printer, s);
        EXPECT_EQ(printer.docName(), QStringLiteral("Summary"));
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        // Full page mode puts the painter's origin at the paper's corner instead of the printable
        // area's.
        EXPECT_TRUE(printer.fullPage());
    }
    // A report without a title prints under the window's.
    EXPECT_EQ(PrintPolicy::setupFor(reportOf({}), QStringLiteral("Preview")).docName,
              QStringLiteral("Preview"));
}

TEST(PrintPolicy, PagesFollowTheDialogsRangeClampedToTheReport) {
    using R = PrintPolicy::Range;
    struct Case {
        const char* name;
        PrintPolicy::Choice choice;
        int count;
        // Zero-based indexes in print order, while from, to and the current page count from 1.
        std::vector<int> pages;
    };
    const int current = 3;
    // A start of 0 means no range was given and prints the whole report, even for the current
    // page, whereas -2 is clamped to page 1. Pages 4 to 9 of five become 4 to 5, indexes 3 and 4,
    // but 7 to 9 lies wholly outside and gives nothing.
    const Case cases[] = {
        {"all, whatever the range", {R::All, 2, 3, 1, false}, 5, {0, 1, 2, 3, 4}},
        {"range without a start", {R::Pages, 0, 0, 1, false}, 5, {0, 1, 2, 3, 4}},
        {"range", {R::Pages, 2, 3, 1, false}, 5, {1, 2}},
        {"copies collated", {R::Pages, 2, 3, 2, true}, 5, {1, 2, 1, 2}},
        {"copies not collated", {R::Pages, 2, 3, 2, false}, 5, {1, 1, 2, 2}},
        {"no copies is one", {R::Pages, 2, 2, 0, false}, 5, {1}},
        {"current page", {R::Current, 1, 5, 1, false}, 5, {2}},
        {"current page, no range given", {R::Current, 0, 0, 1, false}, 5, {0, 1, 2, 3, 4}},
        {"end beyond the report", {R::Pages, 4, 9, 1, false}, 5, {3, 4}},
        {"start before the report", {R::Pages, -2, 1, 1, false}, 5, {0}},
        {"start beyond the report", {R::Pages, 7, 9, 1, false}, 5, {}},
        {"start after end", {R::Pages, 3, 2, 1, false}, 5, {}},
        {"report without pages", {R::All, 0, 0, 1, false}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintPolicy::pagesToPrint(c.choice, c.count, current), c.pages) << c.name;
}

TEST(PrintPolicy, TheDialogsAnswerIsReadFromThePrinter) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::pair<QPrinter::PrintRange, PrintPolicy::Range> ranges[] = {
        {QPrinter::AllPages, PrintPolicy::Range::All},
        {QPrinter::PageRange, PrintPolicy::Range::Pages},
        {QPrinter::Selection, PrintPolicy::Range::Pages},
        {QPrinter::CurrentPage, PrintPolicy::Range::Current},
    };
    // Set once for all ranges: from and to are read back even for AllPages, and it is pagesToPrint
    // that ignores them then.
    printer.setFromTo(2, 4);
    printer.setCopyCount(3);
    printer.setCollateCopies(true);
    for (const auto& [printers, ours] : ranges) {
        printer.setPrintRange(printers);
        const PrintPolicy::Choice c = ReportPrinterSetup::choiceOf(printer);
        EXPECT_EQ(c.range, ours) << int(printers);
        EXPECT_EQ(c.from, 2);
        EXPECT_EQ(c.to, 4);
        EXPECT_EQ(c.copies, 3);
        EXPECT_TRUE(c.collate);
    }
}

TEST(PrintFailure, EachKindGivesItsMessageAndOthersPassThrough) {
    // Throws the error with its concrete type from inside the callable, so the catching is left to
    // messageOf.
    const auto failing = [](auto error) {
        return PrintFailure::messageOf([&] { throw error; });
    };
    EXPECT_EQ(failing(ReportError(QStringLiteral("r"))), QStringLiteral("r"));
    EXPECT_EQ(failing(NumWordsError(QStringLiteral("n"))), QStringLiteral("n"));
    EXPECT_EQ(failing(EngineError(QStringLiteral("e"), 5)), QStringLiteral("e"));
    EXPECT_EQ(failing(ExportError(QStringLiteral("x"))), QStringLiteral("x"));
    int ran = 0;
    // Without an exception there is no message, and the counter shows that the callable ran
    // exactly once.
    EXPECT_EQ(PrintFailure::messageOf([&] { ++ran; }), std::nullopt);
    EXPECT_EQ(ran, 1);
    // A logic_error must escape, so that a programming mistake does not end up as a print message.
    EXPECT_THROW(failing(std::logic_error("bug")), std::logic_error);
}

} // namespace
