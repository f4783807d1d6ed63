// The nine printed reports over generated files of 1k, 10k and 100k rows: a
// summary report until its rows are totalled and ordered (the query over the
// whole file), and the checkbook register report until its first page exists
// (the register view opened, its rows handed over, page one rendered).
#include "BenchDatabase.h"
#include "data/RegisterView.h"
#include "printing/report/ReportDataSource.h"
#include "printing/reports/SummaryReport.h"
#include "printing/reports/TrptCheckbookRegister.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// Keeps one open database per row count, shared by the summary and register benchmarks, so only
// the first use of a size pays for opening or generating it.
BenchDatabase& bench(int n) {
    static std::map<int, BenchDatabase> cache;
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, BenchDatabase::open(n)).first;
    return it->second;
}

void BM_SummaryReport(benchmark::State& state, SummaryKind kind) {
    BenchDatabase& b = bench(int(state.range(0)));
    // Opened once, outside the loop, so the timings cover running the report and not connecting to
    // the database.
    const auto source = ReportDataSource::open(b.dir, QString::fromLatin1(BenchDatabase::Password),
                                               ReportDataSource::Limits::program());
    const SummaryReport report(kind);
    // The range is wider than the generated dates, which start at 2015-01-01 and span less than
    // 3650 days.
    const SummaryReport::Heading heading{QStringLiteral("Bench"), QStringLiteral("Checking"),
                                         QDate(1990, 1, 1), QDate(2100, 1, 1)};
    for (auto _ : state) {
        // The identifier depends on the kind: reports over all files take the user's, the others a
        // single file's.
        auto job = report.run(*source, report.allFiles() ? b.userId : b.fileId, heading,
                              Regional::defaults());
        job->renderFor(0);
        benchmark::DoNotOptimize(job);
    }
}

void BM_RegisterReportFirstPage(benchmark::State& state) {
    BenchDatabase& b = bench(int(state.range(0)));
    for (auto _ : state) {
        // A new view in each iteration, because opening the register is part of what is measured.
        // The file must be set and the rows refreshed before the report takes them from the view.
        RegisterView view(*b.db, Regional::defaults());
        view.setFileId(b.fileId);
        view.RefreshRegister();
        auto job = TrptCheckbookRegister::run(view, QStringLiteral("Bench"),
                                              QStringLiteral("Checking"), Regional::defaults());
        job->renderFor(0);
        benchmark::DoNotOptimize(job);
    }
}

} // namespace

// The second argument becomes part of the benchmark's name, as in
// BM_SummaryReport/PayeeIncome/1000, and can be used in a filter.
BENCHMARK_CAPTURE(BM_SummaryReport, PayeeIncome, SummaryKind::PayeeIncome)
    ->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SummaryReport, PayeeExpenseAll, SummaryKind::PayeeExpenseAll)
    ->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SummaryReport, MemoExpense, SummaryKind::MemoExpense)
    ->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SummaryReport, MemoIncomeAll, SummaryKind::MemoIncomeAll)
    ->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterReportFirstPage)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Set before the application is built, which reads it, and without regard to a value already
    // in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
