// Export of the register view (1k, 10k, 100k rows) to the export file and to
// comma-separated text, and the wizard's Next on generated tab-separated text and
// export files of as many lines; the export file's own posting into a new
// database.
#include "BenchDatabase.h"

#include "data/DataStore.h"
#include "data/RecordId.h"
#include "data/RegisterView.h"
#include "engine/Database.h"
#include "transfer/ImportPoster.h"
#include "transfer/ImportReader.h"
#include "transfer/RegisterExport.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Shared by export, import and posting, so that dates are written and read in one format. The text
// made by generateTxt spells the same month/day/year order by hand and has to change along with
// it.
Regional benchRegional() {
    Regional r;
    r.shortDateFormat = QStringLiteral("mm/dd/yyyy");
    return r;
}

// The refreshed view of a generated register, kept for the whole run.
const std::vector<RegisterRow>& viewRows(int transactions) {
    static std::map<int, std::vector<RegisterRow>> rows;
    auto it = rows.find(transactions);
    if (it == rows.end()) {
        // The database and the view live only in this block; the map keeps its own vector of rows,
        // so the returned reference outlasts both.
        BenchDatabase b = BenchDatabase::open(transactions);
        RegisterView view(*b.db, benchRegional());
        view.setFileId(b.fileId);
        view.RefreshRegister();
        it = rows.emplace(transactions, view.rows()).first;
    }
    return it->second;
}

// Created on first use and deleted with its contents when the program ends normally.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

void exportRows(benchmark::State& state, const char* extension) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<RegisterRow>& rows = viewRows(n);
    // The "export-" prefix keeps these files apart from the "import-" ones in the same folder,
    // which the reading benchmarks depend on.
    const QString path = scratch().filePath(
        QStringLiteral("export-%1.%2").arg(n).arg(QString::fromLatin1(extension)));
    const Regional r = benchRegional();
    for (auto _ : state) {
        // Both callers pass the same kind of rows and settings, so the path's extension is what
        // selects the format.
        const QString error = RegisterExport::save(path, rows, r);
        // An empty string means success. SkipWithError only marks the run as failed, so the loop
        // must be left explicitly.
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}

void BM_ExportLr3(benchmark::State& state) {
    exportRows(state, "lr3");
}
void BM_ExportCsv(benchmark::State& state) {
    exportRows(state, "csv");
}
BENCHMARK(BM_ExportLr3)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

QByteArray generateTxt(int lines) {
    // The accented name is spelled as UTF-8 bytes, which gives the reader some text outside ASCII.
    static const char* payees[] = {"Corner Store", "Caf\xc3\xa9 Ol\xc3\xa9", "Landlord",
                                   "Employer Inc", "City Water"};
    QByteArray out;
    out.reserve(qsizetype(lines) * 48);
    const QDate start(2015, 1, 1);
    for (int i = 0; i < lines; ++i) {
        const QDate d = start.addDays((i * 7919) % 3650);
        const int cents = 100 + (i * 37) % 250000;
        const QByteArray amount = QByteArray::number(cents / 100) + '.' +
                                  QByteArray::number(cents % 100).rightJustified(2, '0');
        const bool deposit = i % 5 == 0;
        // Columns are date, check number, payee, memo, deposit and payment. Every third line has a
        // check number, and exactly one of the two amounts is filled; the empty column keeps its
        // tab so that later columns don't shift.
        out += d.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + '\t' +
               (i % 3 == 0 ? QByteArray::number(1000 + i) : QByteArray()) + '\t' +
               payees[i % std::size(payees)] + '\t' + "Memo " + QByteArray::number(i % 100) + '\t' +
               (deposit ? amount : QByteArray()) + '\t' + (deposit ? QByteArray() : amount) +
               "\r\n";
    }
    return out;
}

// One generated file per kind and size, kept for the whole run.
const QString& importFile(const char* extension, int lines) {
    static std::map<QString, QString> files;
    // Serves both as the map key and as the file name, so kind and size together identify a file.
    const QString key =
        QStringLiteral("import-%1.%2").arg(lines).arg(QString::fromLatin1(extension));
    auto it = files.find(key);
    if (it == files.end()) {
        const QString path = scratch().filePath(key);
        // The view compares the characters; comparing the bare pointers would depend on where the
        // literals are stored.
        if (QByteArrayView(extension) == "txt") {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(generateTxt(lines));
        } else {
            // Goes through viewRows, so the first use of a size may generate its whole database. A
            // file that could not be written shows up later, when the reader's row count does not
            // match.
            RegisterExport::save(path, viewRows(lines), benchRegional());
        }
        it = files.emplace(key, path).first;
    }
    return it->second;
}

void readRows(benchmark::State& state, const char* extension) {
    const int n = static_cast<int>(state.range(0));
    // Generated before the loop, so only reading is timed.
    const QString& path = importFile(extension, n);
    const ImportOptions options{benchRegional(), QDate(2024, 3, 15)};
    for (auto _ : state) {
        ImportReadResult r = readImportFile(path, options);
        // The input has no heading line, so n lines must give n rows. Fewer would make the timing
        // look better for less work.
        if (!r.ok() || r.table.rowCount() != n) {
            state.SkipWithError("reading failed");
            break;
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ReadTxtFile(benchmark::State& state) {
    readRows(state, "txt");
}
void BM_ReadLr3File(benchmark::State& state) {
    readRows(state, "lr3");
}
BENCHMARK(BM_ReadTxtFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLr3File)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The export file's posting into a new database each time.
void BM_PostLr3Rows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ImportOptions options{benchRegional(), QDate(2024, 3, 15)};
    // Read once up front; the loop times the posting alone, always with the same rows.
    const ImportReadResult read = readImportFile(importFile("lr3", n), options);
    for (auto _ : state) {
        // Creating the folder, the database and the file record that the rows are posted to is
        // kept out of the timing.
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
            ImportPoster(*db, options.regional).postExported(fileId, read.table.rows());
        state.PauseTiming();
        // Closes the database while the clock is stopped; left to the end of the scope, closing
        // would be timed.
        db.reset();
        state.ResumeTiming();
        if (!posted.ok() || posted.registerIds.size() != n) {
            state.SkipWithError(QString(u"posting failed: " + posted.error).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostLr3Rows)->Arg(10000)->Unit(benchmark::kMillisecond);
// Limited to two iterations, since each one also needs an untimed new database, and that adds to
// the real running time.
BENCHMARK(BM_PostLr3Rows)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
