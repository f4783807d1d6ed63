// Drawing one page for the preview, and writing a 2,000-page rendered report (about 50 items a page: 16 detail lines
// of three fields, column headers under a rule, a page footer) through each
// export filter.
#include "printing/report/ReportPainter.h"
#include "printing/report/exporters/ExportFilters.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// With 16 lines a page this makes 32,000 detail lines.
constexpr int kPages = 2000;
constexpr int kLinesPerPage = 16;

// Makes a text item with the default kind; the detail fields get their value and name from the
// caller afterwards.
PageItem textItem(const QRectF& r, const QString& s, BandKind band, int index,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    PageItem item;
    item.rect = r;
    item.text = s;
    item.band = band;
    item.bandIndex = index;
    item.alignment = align;
    return item;
}

// Built on the first call and kept, so the benchmarks share one report and fetch it before their
// timed loops.
const RenderedReport& bigReport() {
    static const RenderedReport report = [] {
        RenderedReport r;
        r.title = QStringLiteral("Register");
        // Runs on across the pages, so each detail line has its own band index: page p starts at p
        // * 16.
        int line = 0;
        const QDate start(2020, 1, 1);
        for (int p = 0; p < kPages; ++p) {
            RenderedPage page;
            // A4 in millimetres; the item rectangles use the same unit.
            page.size = QSizeF(210, 297);
            const char* heads[] = {"Date", "Payee", "Amount"};
            // Left edges and widths of the columns: 15 to 45, 50 to 140 and 145 to 195. The detail
            // fields below repeat these numbers, so both must be changed together.
            const double xs[] = {15, 50, 145}, ws[] = {30, 90, 50};
            for (int c = 0; c < 3; ++c)
                page.items.push_back(textItem(QRectF(xs[c], 20, ws[c], 6), QString::fromLatin1(heads[c]),
                                              BandKind::ColumnHeader, p));
            PageItem rule;
            rule.kind = PageItem::Kind::Line;
            // No height makes it a horizontal line. It spans the columns from 15 to 195 and lies
            // between the headers, which end at 26, and the first detail line at 28.
            rule.rect = QRectF(15, 26.5, 180, 0);
            rule.band = BandKind::ColumnHeader;
            rule.bandIndex = p;
            page.items.push_back(rule);
            for (int i = 0; i < kLinesPerPage; ++i, ++line) {
                const double y = 28 + i * 6;
                // Fifty lines share a date, so the last line, 31,999, falls 639 days after the
                // start, on 2021-10-01.
                const QDate d = start.addDays(line / 50);
                const double amount = ((line * 7919) % 200000 - 100000) / 100.0;
                PageItem date = textItem(QRectF(15, y, 30, 6), d.toString(QStringLiteral("MM/dd/yyyy")),
                                         BandKind::Detail, line);
                // The typed value goes along with the formatted text, here a QDate and for the
                // amount a double.
                date.value = d;
                date.name = QStringLiteral("Date");
                PageItem payee = textItem(QRectF(50, y, 90, 6), QStringLiteral("Payee %1").arg(line % 97),
                                          BandKind::Detail, line);
                payee.value = payee.text;
                payee.name = QStringLiteral("Payee");
                PageItem money = textItem(QRectF(145, y, 50, 6), QString::number(amount, 'f', 2),
                                          BandKind::Detail, line, Qt::AlignRight | Qt::AlignVCenter);
                money.value = amount;
                money.name = QStringLiteral("Amount");
                page.items.push_back(date);
                page.items.push_back(payee);
                page.items.push_back(money);
            }
            page.items.push_back(textItem(QRectF(15, 280, 180, 6),
                                          QStringLiteral("Page %1 of %2").arg(p + 1).arg(kPages),
                                          BandKind::PageFooter, p, Qt::AlignHCenter | Qt::AlignVCenter));
            // Moved, so that the page's 53 items (3 headers, the rule, 48 fields and the footer)
            // are not copied.
            r.pages.push_back(std::move(page));
        }
        return r;
    }();
    return report;
}

// Writes the shared report through the filter at the given position, which must be one that
// ExportFilters has. The temporary directory removes the output when the benchmark ends.
void exportWith(benchmark::State& state, int position) {
    const ReportExporter* filter = ExportFilters::atPosition(position);
    const RenderedReport& report = bigReport();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.") + filter->extension().toLower());
    for (auto _ : state)
        filter->write(report, file);
    state.SetLabel(filter->description().toStdString());
}

// Drawing pages for the preview at 100 % on a 96 dpi screen, per page.
void paintPage(benchmark::State& state) {
    const RenderedReport& report = bigReport();
    // 210 mm * 96 / 25.4 rounds to 794 pixels and 297 mm to 1123.
    QImage image(qRound(210 * 96 / 25.4), qRound(297 * 96 / 25.4), QImage::Format_RGB32);
    ReportPainter drawer;
    size_t page = 0;
    for (auto _ : state) {
        // Clears the page drawn before; this and the painter's setup count in the time per page.
        image.fill(Qt::white);
        QPainter painter(&image);
        // Each pass takes the next page and starts again after the last. The scale is 96 / 25.4,
        // about 3.78 pixels per millimetre.
        drawer.drawPage(painter, report.pages[page++ % report.pages.size()], 96 / 25.4);
    }
}

} // namespace

BENCHMARK(paintPage)->Unit(benchmark::kMillisecond);
// The word names the benchmark in the output and the number picks the filter. One iteration is set
// because a single pass already writes all 2,000 pages.
BENCHMARK_CAPTURE(exportWith, pdf, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(exportWith, xml, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(exportWith, xlsx, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(exportWith, htm, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(exportWith, wmf, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(exportWith, csv, 6)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(exportWith, txt, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(exportWith, rtf, 8)->Unit(benchmark::kMillisecond)->Iterations(1);

// PDF output needs the GUI application for its fonts; offscreen needs no display.
int main(int argc, char** argv) {
    // Must come before the application object, which loads its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
