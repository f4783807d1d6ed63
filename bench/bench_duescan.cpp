// The due scan of one timer tick when nothing is due: one user with 1,000
// recurring items spread over 20 register files, and a history of reviewed due
// rows in each file. The tick scans only the open file's 50 items.
#include "data/DataStore.h"
#include "data/RecordId.h"
#include "recurring/DueScan.h"
#include "recurring/Schedule.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 20;
// The items are dealt out in turn, so each file gets 1,000 / 20 = 50.
constexpr int kItems = 1000;
constexpr int kReviewedPerFile = 100;
// A fixed day, from which the item and due dates below are counted, so the real date has no effect
// on what is due.
const QDate kToday(2025, 3, 14);

// Fills a new database in a temporary directory with one user, the files, one payee, the items and
// the reviewed due rows. The order of the members matters: db is declared after dir, so it is
// destroyed first and the database is closed before its directory is removed.
struct ScanDatabase {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QString userId;
    QStringList fileIds;

    ScanDatabase() {
        db = DataStore::open(dir.path(), QStringLiteral("bench"));
        // One transaction spans all 3,022 inserts: 1 user, 20 files, 1 payee, 1,000 items and
        // 2,000 due rows.
        Transaction tx(*db);
        userId = NewRecordId();
        db->prepare(QStringLiteral("INSERT INTO \"user\" (UserID, \"User\") VALUES (?1, 'Bench')"))
            .bind(1, userId)
            .exec();
        // Prepared once and bound anew for each row; the item and due statements below work the
        // same way.
        Statement file = db->prepare(
            QStringLiteral("INSERT INTO \"file\" (FileID, FileName, FileDate, BeginBal, UserID) "
                           "VALUES (?1, ?2, '2020-01-01', 0, ?3)"));
        for (int i = 0; i < kFiles; ++i) {
            fileIds << NewRecordId();
            file.bind(1, fileIds.last())
                .bind(2, QStringLiteral("File %1").arg(i))
                .bind(3, userId)
                .exec();
        }
        const QString payeeId = NewRecordId();
        db->prepare(QStringLiteral("INSERT INTO payee (PayeeID, Payee, Expense) "
                                   "VALUES (?1, 'Landlord', 1)"))
            .bind(1, payeeId)
            .exec();

        // The fixed seed gives the same items in each run, so timings can be compared.
        QRandomGenerator rng(7);
        const QStringList& kinds = Schedule::repeatKinds();
        Statement item = db->prepare(QStringLiteral(
            "INSERT INTO reoccur (ReoccurID, UserID, FileID, NextDate, \"Repeat\", PayeeID, "
            "Amount, Expense, DaysBefore, Cleared) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, 0)"));
        for (int i = 0; i < kItems; ++i) {
            // 0 to 10, as the upper bound is excluded.
            const int daysBefore = rng.bounded(11);
            // Every item lies beyond its days-before window: nothing is due.
            item.bind(1, NewRecordId())
                .bind(2, userId)
                .bind(3, fileIds[i % kFiles])
                .bind(4, kToday.addDays(daysBefore + 1 + rng.bounded(365)))
                .bind(5, kinds[rng.bounded(kinds.size())])
                .bind(6, payeeId)
                .bind(7, Money::fromUnits(rng.bounded(1, 2000)))
                .bind(8, daysBefore)
                .exec();
        }
        // Reviewed is 1 in these rows: an unreviewed one would be found by the tick, which is
        // meant to find nothing.
        Statement due = db->prepare(QStringLiteral(
            "INSERT INTO due (DueID, UserID, FileID, DueDate, PayeeID, Amount, Expense, Cleared, "
            "Reviewed) VALUES (?1, ?2, ?3, ?4, ?5, 1000000, 1, 0, 1)"));
        // The rows of a file lie a week apart going back from kToday: i = 0 is 2025-03-14 and i =
        // 99 is 693 days earlier, 2023-04-21.
        for (const QString& fileId : fileIds)
            for (int i = 0; i < kReviewedPerFile; ++i)
                due.bind(1, NewRecordId())
                    .bind(2, userId)
                    .bind(3, fileId)
                    .bind(4, kToday.addDays(-i * 7))
                    .bind(5, payeeId)
                    .exec();
        tx.commit();
    }
};

// Built on the first call and then shared by both benchmarks, which call it before their timed
// loops so that the filling is not measured.
ScanDatabase& data() {
    static ScanDatabase d;
    return d;
}

// What the timer's tick runs: the scan and the look for unreviewed due rows.
void BM_DueScanTickNothingDue(benchmark::State& state) {
    ScanDatabase& d = data();
    DueScan scan(*d.db);
    const QString fileId = d.fileIds[kFiles / 2];
    for (auto _ : state) {
        // True means there was something to show, so the time would belong to another case; the
        // run is then marked as failed.
        const bool open = scan.tick(d.userId, fileId, kToday);
        benchmark::DoNotOptimize(open);
        if (open)
            state.SkipWithError("something was due");
    }
    state.counters["items_in_file"] = kItems / kFiles;
}

// Times the scan without the tick's look for unreviewed rows. The result holds what the scan made,
// so it must be empty here.
void BM_DueScanRunNothingDue(benchmark::State& state) {
    ScanDatabase& d = data();
    DueScan scan(*d.db);
    const QString fileId = d.fileIds[kFiles / 2];
    for (auto _ : state) {
        const auto made = scan.run(d.userId, fileId, kToday);
        if (!made.empty())
            state.SkipWithError("something was due");
    }
}

} // namespace

BENCHMARK(BM_DueScanTickNothingDue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueScanRunNothingDue)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
