// The duplicate check of the import wizard's second page: a statement of 10,000
// rows against a register file of 100,000 transactions over ten years. Half of
// the statement repeats register rows (a day later, the payee in capitals, as
// banks write it), half is new.
#include "BenchDatabase.h"
#include "engine/Database.h"
#include "platform/RegionalText.h"
#include "transfer/DuplicateFinder.h"
#include "transfer/StagingTable.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

Regional benchRegional() {
    Regional r;
    r.shortDateFormat = QStringLiteral("mm/dd/yyyy");
    return r;
}

StagingTable statement(const BenchDatabase& b, int rows, const Regional& regional) {
    StagingTable t;
    t.removeBalanceColumn();
    Statement s = b.db->prepare(QStringLiteral(
        "SELECT r.TransDate, r.Expense, r.Amount, r.CheckNo, p.Payee FROM register r "
        "LEFT JOIN payee p ON p.PayeeID = r.PayeeID WHERE r.FileID = ?1 "
        "ORDER BY r.RegisterID"));
    s.bind(1, b.fileId);
    QRandomGenerator rng(7);
    for (int i = 0; i < rows / 2 && s.step(); ++i) {
        // Every twentieth register row, so the statement spans the whole file.
        for (int skip = 0; skip < 19 && s.step(); ++skip) {
        }
        const QDate date = s.date(0).addDays(1);
        const bool expense = s.boolean(1);
        const QString amount = Money::fromRaw(s.integer(2)).toPlainString(2);
        const QString pay = expense ? (s.isNull(3) ? QStringLiteral("Import")
                                                   : QString::number(s.integer(3)))
                                    : QString();
        t.appendRow({RegionalText::formatDate(date, regional), pay, s.text(4).toUpper(),
                     QString(), expense ? QString() : amount, expense ? amount : QString(),
                     QString()});
        // A new transaction beside it: same day, an amount no row has.
        t.appendRow({RegionalText::formatDate(date, regional), QStringLiteral("Import"),
                     QStringLiteral("NEW SHOP %1").arg(rng.bounded(50)), QString(), QString(),
                     QStringLiteral("%1.37").arg(rng.bounded(1, 5000)), QString()});
    }
    return t;
}

void BM_FindDuplicates(benchmark::State& state) {
    const int registerRows = static_cast<int>(state.range(0));
    const int statementRows = static_cast<int>(state.range(1));
    const BenchDatabase b = BenchDatabase::open(registerRows);
    const Regional regional = benchRegional();
    const StagingTable table = statement(b, statementRows, regional);
    const DuplicateFinder finder(*b.db, regional);
    qsizetype marked = 0;
    for (auto _ : state) {
        const QStringList found = finder.find(b.fileId, table, false);
        marked = std::count_if(found.begin(), found.end(),
                               [](const QString& id) { return !id.isEmpty(); });
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(table.rowCount());
    state.counters["marked"] = static_cast<double>(marked);
    state.SetItemsProcessed(state.iterations() * table.rowCount());
}
BENCHMARK(BM_FindDuplicates)
    ->Args({100000, 10000})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
