// Register refresh and view opening on generated files of 1k, 10k and 100k rows,
// beside the plain query that reads the same rows in the same order.
#include "BenchDatabase.h"
#include "SideBySide.h"
#include "data/RegisterView.h"

#include <benchmark/benchmark.h>

namespace {

BenchDatabase& bench(int n) {
    static std::map<int, BenchDatabase> cache;
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, BenchDatabase::open(n)).first;
    return it->second;
}

// The floor: the same joined rows read into nothing, in the order and with the
// condition given.
void plainQuery(BenchDatabase& b, const char* where, const char* orderBy) {
    Statement s = b.db->prepare(
        QStringLiteral("SELECT r.RegisterID, r.PayTypeID, r.FileID, r.TransDate, p.PayType, r.MemoID, "
                       "r.PayeeID, r.CheckNo, y.Payee, m.Memo, r.Amount, r.Expense, r.ClearDate, "
                       "r.Tag, r.Print FROM register r LEFT JOIN paytype p ON p.PayTypeID = "
                       "r.PayTypeID LEFT JOIN payee y ON y.PayeeID = r.PayeeID LEFT JOIN memo m "
                       "ON m.MemoID = r.MemoID WHERE r.FileID = ?1 %1 ORDER BY %2")
            .arg(QLatin1String(where), QLatin1String(orderBy)));
    s.bind(1, b.fileId);
    qint64 n = 0;
    while (s.step())
        n += s.integer(10);
    benchmark::DoNotOptimize(n);
}

const char* const kByDate = "r.TransDate, r.RegisterID";
const char* const kByPayee = "y.Payee ASC, r.Amount DESC, r.RegisterID";
const char* const kUncleared = "AND r.ClearDate IS NULL";

// Each view benchmark also reports "x_plain": its time over the plain query's,
// measured side by side.
void BM_RefreshRegister(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    RegisterView view(*b.db, Regional::defaults());
    view.setFileId(b.fileId);
    view.RefreshRegister(); // warm the page cache, as a running program has it
    for (auto _ : state) {
        view.RefreshRegister();
        benchmark::DoNotOptimize(view.rows().data());
    }
    state.counters["rows"] = static_cast<double>(view.rows().size());
    state.counters["x_plain"] =
        sideBySideRatio([&] { view.RefreshRegister(); }, [&] { plainQuery(b, "", kByDate); });
}

// The main window's refresh: each row's identifier and balance, the totals,
// and the screen of rows the grid shows after it (the last ones).
void BM_RefreshOnDemand(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    RegisterView view(*b.db, Regional::defaults());
    view.setFileId(b.fileId);
    view.setRowsOnDemand(true);
    view.RefreshRegister();
    const auto refreshAndShow = [&] {
        view.RefreshRegister();
        for (int i = std::max(0, view.rowCount() - 40); i < view.rowCount(); ++i)
            benchmark::DoNotOptimize(view.row(i).payee.size());
    };
    for (auto _ : state)
        refreshAndShow();
    state.counters["x_plain"] =
        sideBySideRatio(refreshAndShow, [&] { plainQuery(b, "", kByDate); });
}

void BM_SortedByPayee(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    RegisterView view(*b.db, Regional::defaults());
    view.setFileId(b.fileId);
    view.open();
    const QString setting = QStringLiteral("\"Payee.Payee= ASC\";\"Register.Amount= DESC\"");
    for (auto _ : state)
        view.ApplySortOrder(setting);
    state.counters["x_plain"] = sideBySideRatio([&] { view.ApplySortOrder(setting); },
                                                [&] { plainQuery(b, "", kByPayee); });
}

void BM_FilteredUncleared(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    RegisterView view(*b.db, Regional::defaults());
    view.setFileId(b.fileId);
    view.query().setFilter({{QStringLiteral("AND (Register.ClearDate IS NULL)"), {}}});
    view.open();
    for (auto _ : state)
        view.open();
    state.counters["rows"] = static_cast<double>(view.rows().size());
    state.counters["x_plain"] =
        sideBySideRatio([&] { view.open(); }, [&] { plainQuery(b, kUncleared, kByDate); });
}

void BM_PlainQuery(benchmark::State& state) {
    BenchDatabase& b = bench(static_cast<int>(state.range(0)));
    for (auto _ : state)
        plainQuery(b, "", kByDate);
}

} // namespace

BENCHMARK(BM_RefreshRegister)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOnDemand)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQuery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedByPayee)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredUncleared)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
