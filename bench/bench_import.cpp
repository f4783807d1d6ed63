// Reading generated QIF files of 1k, 10k and 100k transactions (decoding, the
// reader, the date sort and the column removal, as the wizard's Next runs them)
// and posting every row into an empty register file, as Finish does.
#include "data/DataStore.h"
#include "data/RecordId.h"
#include "engine/Database.h"
#include "transfer/ImportPoster.h"
#include "transfer/ImportReader.h"
#include "transfer/QifReader.h"
#include "transfer/TextDecoding.h"
#include "SideBySide.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// The generated transactions, one call per transaction, the same for every
// format so that readers are compared on the same rows.
struct BenchTransaction {
    QDate date;
    bool deposit;
    int cents;
    QByteArray kind; // a check number or a QIF kind word
    const char* payee;
    int memo;
};

template <typename Write>
void forEachTransaction(int transactions, Write write) {
    static const char* payees[] = {"Corner Store", "Caf\xc3\xa9 Ol\xc3\xa9",
                                   "Landlord",     "Employer Inc",
                                   "City Water",   "Gas Station",
                                   "Pharmacy"};
    static const char* kinds[] = {"DEBIT", "EFT", "DEP", "", "INT"};
    const QDate start(2015, 1, 1);
    for (int i = 0; i < transactions; ++i)
        write(BenchTransaction{start.addDays((i * 7919) % 3650), i % 5 == 0,
                               100 + (i * 37) % 250000,
                               i % 3 == 0 ? QByteArray::number(1000 + i)
                                          : QByteArray(kinds[i % std::size(kinds)]),
                               payees[i % std::size(payees)], i % 100});
}

QByteArray amountText(const BenchTransaction& t) {
    return QByteArray::number(t.cents / 100) + '.' +
           QByteArray::number(t.cents % 100).rightJustified(2, '0');
}

QByteArray generateQif(int transactions) {
    QByteArray out = "!Type:Bank\n";
    out.reserve(qsizetype(transactions) * 64);
    forEachTransaction(transactions, [&out](const BenchTransaction& t) {
        out += "D" + t.date.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + '\n';
        out += QByteArray("T") + (t.deposit ? "" : "-") + amountText(t) + '\n';
        out += "N" + t.kind + '\n';
        out += QByteArray("P") + t.payee + '\n';
        out += "MMemo " + QByteArray::number(t.memo) + "\nLHousehold:Misc\nCX\n^\n";
    });
    return out;
}

// A bank's CSV of the same transactions: quoted text, "$" amounts in
// withdrawal and deposit columns with grouping, check numbers, newest first
// as many banks write them.
QByteArray generateCsv(int transactions) {
    QList<QByteArray> lines;
    lines.reserve(transactions);
    forEachTransaction(transactions, [&lines](const BenchTransaction& t) {
        QByteArray amount = "\"$" + amountText(t) + '"';
        if (t.cents >= 100000)
            amount.insert(amount.size() - 7, ',');
        const bool check = !t.kind.isEmpty() && t.kind[0] >= '0' && t.kind[0] <= '9';
        lines << t.date.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + ",\"" + t.payee +
                     "\",\"Memo " + QByteArray::number(t.memo) + "\"," +
                     (check ? t.kind : QByteArray()) + ',' + (t.deposit ? "" : amount) + ',' +
                     (t.deposit ? amount : "") + '\n';
    });
    QByteArray out = "Date,Description,Memo,Check Number,Withdrawal,Deposit\n";
    out.reserve(qsizetype(transactions) * 64);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        out += *it;
    return out;
}

// One generated file per size and format, kept for the whole run.
const QString& benchFile(int transactions, const char* extension) {
    static QTemporaryDir dir;
    static std::map<std::pair<int, QByteArray>, QString> files;
    const auto key = std::make_pair(transactions, QByteArray(extension));
    auto it = files.find(key);
    if (it == files.end()) {
        const QString path = dir.filePath(
            QStringLiteral("bench-%1.%2").arg(transactions).arg(QLatin1String(extension)));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(key.second == "csv" ? generateCsv(transactions) : generateQif(transactions));
        it = files.emplace(key, path).first;
    }
    return it->second;
}

const QString& qifFile(int transactions) {
    return benchFile(transactions, "qif");
}

ImportOptions benchOptions() {
    Regional r;
    r.shortDateFormat = QStringLiteral("mm/dd/yyyy");
    return ImportOptions{r, QDate(2024, 3, 15)};
}

void BM_ReadQifFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString& path = qifFile(n);
    const ImportOptions options = benchOptions();
    for (auto _ : state) {
        ImportReadResult r = readImportFile(path, options);
        if (!r.ok() || r.table.rowCount() != n)
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadQifFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A bank's CSV of the same 100,000 rows into the staging grid, and its time
// over the QIF reader's, run side by side.
void BM_ReadCsvFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString& csv = benchFile(n, "csv");
    const QString& qif = qifFile(n);
    const ImportOptions options = benchOptions();
    const auto read = [&options, &state, n](const QString& path) {
        ImportReadResult r = readImportFile(path, options);
        if (!r.ok() || r.table.rowCount() != n || !r.badRows.isEmpty())
            state.SkipWithError(QString(u"reading failed: " + r.error).toStdString().c_str());
        benchmark::DoNotOptimize(r);
    };
    for (auto _ : state)
        read(csv);
    // Measured after the timed loop, so it does not count in its time.
    if (!state.error_occurred())
        state.counters["over_qif"] = sideBySideRatio([&] { read(csv); }, [&] { read(qif); }, 3);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadCsvFile)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reader alone, on text already decoded.
void BM_QifReaderOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QString text = TextDecoding::decode(generateQif(n));
    const ImportOptions options = benchOptions();
    for (auto _ : state) {
        ImportReadResult r = QifReader::read(text, options);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QifReaderOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

// 10 MB OFX files read as the wizard's Next reads them: ordinary statements,
// and one line of unclosed "<?" that would make a rescanning reader quadratic.
constexpr qsizetype kOfxBytes = 10 * 1024 * 1024;

QByteArray generateOfx(bool crafted) {
    QByteArray out = "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX>\n<BANKTRANLIST>\n";
    out.reserve(kOfxBytes + 4096);
    if (crafted) {
        out += "<MEMO>";
        while (out.size() < kOfxBytes)
            out += "<?<?<?<?<?<?<?<?";
        out += '\n';
        return out;
    }
    const QDate start(2015, 1, 1);
    for (int i = 0; out.size() < kOfxBytes; ++i) {
        const QDate d = start.addDays(i % 3650);
        const bool deposit = i % 5 == 0;
        const int cents = 100 + (i * 37) % 250000;
        out += "<STMTTRN>\n<TRNTYPE>" + QByteArray(deposit ? "CREDIT" : "DEBIT") + "\n<DTPOSTED>" +
               d.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "120000.000[-5:EST]\n<TRNAMT>" +
               (deposit ? "" : "-") + QByteArray::number(cents / 100) + '.' +
               QByteArray::number(cents % 100).rightJustified(2, '0') + "\n<FITID>" +
               QByteArray::number(i) + "\n<NAME>Corner Store &amp; Caf&#233;\n<MEMO>Memo " +
               QByteArray::number(i % 100) + "\n</STMTTRN>\n";
    }
    out += "</BANKTRANLIST>\n</OFX>\n";
    return out;
}

void BM_ReadOfx10MB(benchmark::State& state) {
    static QTemporaryDir dir;
    const bool crafted = state.range(0) != 0;
    const QString path =
        dir.filePath(crafted ? QStringLiteral("crafted.ofx") : QStringLiteral("statements.ofx"));
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(generateOfx(crafted));
    }
    const ImportOptions options = benchOptions();
    qsizetype rows = 0;
    for (auto _ : state) {
        ImportReadResult r = readImportFile(path, options);
        if (!r.ok())
            state.SkipWithError("reading failed");
        rows = r.table.rowCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * kOfxBytes);
}
BENCHMARK(BM_ReadOfx10MB)->ArgName("crafted")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Posting into a new database each time: payees, memos and pay types are made
// by the first rows and found in the cache afterwards.
void BM_PostQifRows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ImportOptions options = benchOptions();
    const ImportReadResult read = readImportFile(qifFile(n), options);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        std::unique_ptr<Database> db = DataStore::open(dir.path(), QStringLiteral("bench"));
        const QString fileId = NewRecordId();
        db->prepare(QStringLiteral("INSERT INTO file (FileID, FileName, BeginBal) "
                                   "VALUES (?1, 'Bench', 0)"))
            .bind(1, fileId)
            .exec();
        state.ResumeTiming();
        const ImportPostResult posted =
            ImportPoster(*db, options.regional).post(fileId, read.table.rows());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
        if (!posted.ok() || posted.registerIds.size() != n) {
            state.SkipWithError(QString(u"posting failed: " + posted.error).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostQifRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostQifRows)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
