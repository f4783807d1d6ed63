// A register listing of 1k, 10k and 100k rows through the report engine: the time
// until the first page exists (query, rows, first page, as the preview waits for
// it), the whole report written as PDF page by page, and the peak memory of the
// process.
#include "BenchDatabase.h"
#include "printing/report/ReportDataSource.h"
#include "printing/report/ReportJob.h"
#include "printing/report/exporters/ExportFilters.h"
#include "printing/report/exporters/ReportExporter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// Opens the database for a row count once and hands out the same one afterwards. References stay
// valid when other sizes are added, because a std::map does not move its elements.
BenchDatabase& bench(int n) {
    static std::map<int, BenchDatabase> cache;
    auto it = cache.find(n);
    // The open is done only on a miss; calling emplace without this check would open the database
    // again on each call just to throw it away.
    if (it == cache.end())
        it = cache.emplace(n, BenchDatabase::open(n)).first;
    return it->second;
}

// Builds one element at the top of its band with a fixed height of 4.5, so a band has to be at
// least that high to hold it. Callers pass only the horizontal alignment; the top alignment is
// added here.
ReportElement item(ReportElement::Kind kind, const QString& text, double x, double w,
                   const QString& format = {}, Qt::Alignment align = Qt::AlignLeft) {
    ReportElement e;
    e.kind = kind;
    e.text = text;
    e.rect = QRectF(x, 0, w, 4.5);
    e.format = format;
    e.font.pointSize = 9;
    e.alignment = align | Qt::AlignTop;
    return e;
}

ReportBand band(BandKind kind, double height, std::vector<ReportElement> elements) {
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.elements = std::move(elements);
    return b;
}

// The checkbook register's columns over the whole file, about 50 lines a page.
ReportDescription registerListing() {
    using K = ReportElement::Kind;
    // The bands refer to dataset columns by name, so a column renamed in the SELECT below must
    // also be renamed in the Detail band, in the Summary expression and in the field formats.
    ReportDescription d;
    d.title = QStringLiteral("Checkbook Register Report");
    d.bands.push_back(band(BandKind::Title, 8, {item(K::Text, d.title, 0, 120)}));
    d.bands.push_back(band(BandKind::ColumnHeader, 6,
                           {item(K::Text, QStringLiteral("Date"), 0, 20),
                            item(K::Text, QStringLiteral("Pay Type"), 20, 25),
                            item(K::Text, QStringLiteral("Payee"), 45, 47),
                            item(K::Text, QStringLiteral("Memo"), 92, 42),
                            item(K::Text, QStringLiteral("Amount"), 134, 24, {}, Qt::AlignRight),
                            item(K::Text, QStringLiteral("Cleared"), 160, 30, {}, Qt::AlignRight)}));
    // Each field repeats the x and width of its heading in the ColumnHeader band, for example 134
    // and 24 for Amount. Move both together or the columns no longer line up.
    d.bands.push_back(band(
        BandKind::Detail, 5,
        {item(K::Field, QStringLiteral("TransDate"), 0, 20, QStringLiteral("date")),
         item(K::Field, QStringLiteral("PayType"), 20, 25),
         item(K::Field, QStringLiteral("Payee"), 45, 47),
         item(K::Field, QStringLiteral("Memo"), 92, 42),
         item(K::Field, QStringLiteral("Amount"), 134, 24, QStringLiteral("money"), Qt::AlignRight),
         item(K::Field, QStringLiteral("ClearDate"), 160, 30, QStringLiteral("date"),
              Qt::AlignRight)}));
    d.bands.push_back(band(BandKind::Summary, 6,
                           {item(K::Expression, QStringLiteral("'Total:  ' + MONEY(SUM(Amount))"),
                                 100, 90, {}, Qt::AlignRight)}));
    d.bands.push_back(band(BandKind::PageFooter, 6,
                           {item(K::Expression,
                                 QStringLiteral("'Page ' + PAGE() + ' of ' + PAGECOUNT()"), 60, 70,
                                 {}, Qt::AlignHCenter)}));
    // The outer joins keep rows that have no pay type or memo, which the generated register does
    // contain; inner joins would drop them and shorten the report. RegisterID settles the order of
    // rows with the same date, so the listing comes out the same each time.
    ReportDataset ds;
    ds.sql = {QStringLiteral("SELECT R.TransDate, PT.PayType, P.Payee, M.Memo, R.Amount, R.ClearDate"),
              QStringLiteral("FROM Register R LEFT OUTER JOIN PayType PT ON (PT.PayTypeID = R.PayTypeID)"),
              QStringLiteral("LEFT OUTER JOIN Payee P ON (P.PayeeID = R.PayeeID)"),
              QStringLiteral("LEFT OUTER JOIN Memo M ON (M.MemoID = R.MemoID)"),
              QStringLiteral("WHERE R.FileID = :FileID"),
              QStringLiteral("ORDER BY R.TransDate, R.RegisterID")};
    ds.fields = {{QStringLiteral("Amount"), QStringLiteral("money")},
                 {QStringLiteral("TransDate"), QStringLiteral("date")},
                 {QStringLiteral("ClearDate"), QStringLiteral("date")}};
    d.datasets.push_back(ds);
    return d;
}

// Opens the data source afresh for each job by directory and password, apart from the connection
// held in b.db. The benchmarks call this inside their timed loops, so the opening and the query
// both count. The :FileID parameter of the query is filled here.
std::unique_ptr<ReportJob> start(const BenchDatabase& b) {
    const auto source = ReportDataSource::open(
        b.dir, QString::fromLatin1(BenchDatabase::Password), ReportDataSource::Limits::program());
    return ReportJob::run(registerListing(), *source, {{QStringLiteral("FileID"), b.fileId}}, {},
                          Regional::defaults());
}

// Peak resident memory of the process, in megabytes.
double peakMegabytes() {
    // This file exists on Linux; where it can't be opened the result is 0, which means unknown
    // rather than no memory.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The line holds a label, blanks, a number and a unit. Dropping the six characters of the
    // label and trimming leaves "204800 kB", whose first word divided by 1024 gives 200.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void BM_ReportFirstPage(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        auto job = start(b);
        PagedReport& paged = job->paged();
        // Only page 0 is asked for, so this measures the wait before a reader sees something, not
        // the work for the whole report.
        paged.layOutFor(0);
        benchmark::DoNotOptimize(paged.page(0));
        pages = paged.pageCount();
    }
    state.counters["pages"] = pages;
}

// Every page laid out and rendered, nothing written: the part of the PDF time
// that is ours.
void BM_ReportAllPages(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        auto job = start(b);
        PagedReport& paged = job->paged();
        // All pages are laid out before the loop reads the page count, so the loop visits the full
        // report.
        paged.layOutAll();
        for (int i = 0; i < paged.pageCount(); ++i)
            benchmark::DoNotOptimize(paged.page(i));
        pages = paged.pageCount();
    }
    state.counters["pages"] = pages;
}

void BM_ReportWholePdf(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    // Every size writes to this same path, and the file is removed at the end, so two runs at the
    // same time would disturb each other.
    const QString out = QDir::temp().filePath(QStringLiteral("ledgerine-bench-report.pdf"));
    // The exporter is picked by file name, so the name's ending has to stay .pdf for this to
    // measure PDF output.
    const ReportExporter* pdf = ExportFilters::forFileName(out);
    int pages = 0;
    for (auto _ : state) {
        auto job = start(b);
        PagedReport& paged = job->paged();
        paged.layOutAll();
        pdf->writePages(paged, out);
        pages = paged.pageCount();
    }
    state.counters["pages"] = pages;
    // This is the high-water mark of the whole process, so it includes whatever ran before. For
    // the figure of a single size, run that size alone with a benchmark filter.
    state.counters["peak_MB"] = peakMegabytes();
    // Read before the file is removed below; afterwards the size would be 0.
    state.counters["pdf_MB"] = double(QFile(out).size()) / (1024.0 * 1024.0);
    QFile::remove(out);
}

BENCHMARK(BM_ReportFirstPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportAllPages)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// One iteration per size, so the library does not repeat a whole export to fill its minimum time.
BENCHMARK(BM_ReportWholePdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// Written out instead of BENCHMARK_MAIN because the application object must exist before any
// benchmark runs. The platform is chosen before that object is built, since Qt reads the variable
// then, and a value already set in the environment is kept.
int main(int argc, char** argv) {
    // The PDF writer lays out text with fonts, which needs the GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built before benchmark::Initialize, so Qt takes its own options out of argv first and the
    // benchmark library sees the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
