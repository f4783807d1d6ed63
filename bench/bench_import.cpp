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

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

QByteArray generateQif(int transactions) {
    static const char* payees[] = {"Corner Store", "Caf\xc3\xa9 Ol\xc3\xa9",
                                   "Landlord",     "Employer Inc",
                                   "City Water",   "Gas Station",
                                   "Pharmacy"};
    static const char* kinds[] = {"DEBIT", "EFT", "DEP", "", "INT"};
    QByteArray out = "!Type:Bank\n";
    out.reserve(qsizetype(transactions) * 64);
    const QDate start(2015, 1, 1);
    for (int i = 0; i < transactions; ++i) {
        const QDate d = start.addDays((i * 7919) % 3650);
        out += "D" + d.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + '\n';
        const bool deposit = i % 5 == 0;
        const int cents = 100 + (i * 37) % 250000;
        out += QByteArray("T") + (deposit ? "" : "-") + QByteArray::number(cents / 100) + '.' +
               QByteArray::number(cents % 100).rightJustified(2, '0') + '\n';
        if (i % 3 == 0)
            out += "N" + QByteArray::number(1000 + i) + '\n';
        else
            out += QByteArray("N") + kinds[i % std::size(kinds)] + '\n';
        out += QByteArray("P") + payees[i % std::size(payees)] + '\n';
        out += "MMemo " + QByteArray::number(i % 100) + "\nLHousehold:Misc\nCX\n^\n";
    }
    return out;
}

// One generated file per size, kept for the whole run.
const QString& qifFile(int transactions) {
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto it = files.find(transactions);
    if (it == files.end()) {
        const QString path = dir.filePath(QStringLiteral("bench-%1.qif").arg(transactions));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(generateQif(transactions));
        it = files.emplace(transactions, path).first;
    }
    return it->second;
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
