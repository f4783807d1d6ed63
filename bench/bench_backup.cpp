// Backup and restore of the generated 100k-transaction database (another size
// with --transactions=N, e.g. 1000000), side by side
// with plain zlib level-1 loops over the same bytes in 16384-byte pieces (one
// deflate state reset per piece; inflate of those pieces). After the runs the
// throughput ratios are printed, with the restore's database check on its own
// (the part of a restore that is not archive work).
#include "BenchDatabase.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/ArchiveReader.h"
#include "maintenance/DatabaseCheck.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/DatabaseRestore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <zlib.h>

namespace {

int transactions = 100000;
constexpr int kPiece = ArchiveFormat::PieceSize;

BenchDatabase& bench() {
    static BenchDatabase b = BenchDatabase::open(transactions);
    return b;
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

const QByteArray& databaseBytes() {
    static const QByteArray bytes = [] {
        QFile f(Database::filePath(bench().dir));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    return bytes;
}

// The archive made once, for the restore runs.
const QString& archive() {
    static const QString path = [] {
        const QString p = QDir(scratch().path()).filePath(QStringLiteral("bench.001"));
        DatabaseBackup::run(*bench().db, p, 0, {}, {});
        return p;
    }();
    return path;
}

// Bytes per second of each run, for the ratios.
std::map<std::string, double>& rates() {
    static std::map<std::string, double> r;
    return r;
}

void record(benchmark::State& state, const char* name, qint64 bytesPerIteration, qint64 ns) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytesPerIteration);
    if (ns > 0)
        rates()[name] = static_cast<double>(bytesPerIteration) * static_cast<double>(state.iterations()) /
                        (static_cast<double>(ns) / 1e9);
}

void BM_Backup(benchmark::State& state) {
    const QString out = QDir(scratch().path()).filePath(QStringLiteral("run.001"));
    const qint64 size = databaseBytes().size();
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        DatabaseBackup::run(*bench().db, out, 0, {}, {});
        ns += t.nsecsElapsed();
    }
    record(state, "backup", size, ns);
}

void BM_DeflateLoop(benchmark::State& state) {
    const QByteArray& in = databaseBytes();
    QByteArray out(kPiece, Qt::Uninitialized);
    z_stream z{};
    deflateInit(&z, 1);
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        qint64 packed = 0;
        for (qsizetype at = 0; at < in.size(); at += kPiece) {
            deflateReset(&z);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData() + at));
            z.avail_in = static_cast<uInt>(qMin<qsizetype>(kPiece, in.size() - at));
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = kPiece;
            deflate(&z, Z_FINISH);
            packed += kPiece - z.avail_out;
        }
        benchmark::DoNotOptimize(packed);
        ns += t.nsecsElapsed();
    }
    deflateEnd(&z);
    record(state, "deflate loop", in.size(), ns);
}

// Unpacking and checking (no replacing: the benchmark's database stays).
void BM_Restore(benchmark::State& state) {
    const QString path = archive();
    QTemporaryDir target;
    QDir().mkpath(QDir(target.path()).filePath(QStringLiteral("data")));
    const qint64 size = databaseBytes().size();
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        DatabaseRestore r(QDir(target.path()).filePath(QStringLiteral("data")),
                          QString::fromLatin1(BenchDatabase::Password));
        if (!r.unpack(path))
            state.SkipWithError("restore stopped");
        ns += t.nsecsElapsed();
    }
    record(state, "restore", size, ns);
}

// The reader alone into no file: the archive work of a restore.
void BM_ReadArchive(benchmark::State& state) {
    struct Null : ArchiveReader::Sink {
        qint64 n = 0;
        void beginFile(const QString&, qint32) override {}
        void write(const char*, qint64 k) override { n += k; }
        void endFile() override {}
    };
    const QString path = archive();
    const qint64 size = databaseBytes().size();
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        Null sink;
        ArchiveReader reader;
        reader.read(path, sink);
        benchmark::DoNotOptimize(sink.n);
        ns += t.nsecsElapsed();
    }
    record(state, "read archive", size, ns);
}

// The check that a restore runs on the unpacked database before it replaces
// anything: every page deciphered and its check code verified, then the
// engine's integrity check. The rest of a restore is the archive work above.
void BM_CheckDatabase(benchmark::State& state) {
    const QString path = Database::filePath(bench().dir);
    const qint64 size = databaseBytes().size();
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        if (!DatabaseCheck::problems(path, QString::fromLatin1(BenchDatabase::Password)).isEmpty())
            state.SkipWithError("the database has faults");
        ns += t.nsecsElapsed();
    }
    record(state, "database check", size, ns);
}

void BM_InflateLoop(benchmark::State& state) {
    // The pieces as the plain deflate loop makes them.
    const QByteArray& in = databaseBytes();
    QList<QByteArray> packed;
    {
        z_stream z{};
        deflateInit(&z, 1);
        QByteArray out(kPiece + 64, Qt::Uninitialized);
        for (qsizetype at = 0; at < in.size(); at += kPiece) {
            deflateReset(&z);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData() + at));
            z.avail_in = static_cast<uInt>(qMin<qsizetype>(kPiece, in.size() - at));
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, Z_FINISH);
            packed << out.left(out.size() - static_cast<qsizetype>(z.avail_out));
        }
        deflateEnd(&z);
    }
    QByteArray piece(kPiece, Qt::Uninitialized);
    z_stream z{};
    inflateInit(&z);
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        qint64 total = 0;
        for (const QByteArray& p : packed) {
            inflateReset(&z);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.constData()));
            z.avail_in = static_cast<uInt>(p.size());
            z.next_out = reinterpret_cast<Bytef*>(piece.data());
            z.avail_out = kPiece;
            inflate(&z, Z_FINISH);
            total += kPiece - z.avail_out;
        }
        benchmark::DoNotOptimize(total);
        ns += t.nsecsElapsed();
    }
    inflateEnd(&z);
    record(state, "inflate loop", in.size(), ns);
}

} // namespace

BENCHMARK(BM_DeflateLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--transactions=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            transactions = std::atoi(argv[i] + std::strlen(prefix));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto ratio = [](const char* a, const char* b) {
        const auto& r = rates();
        if (r.count(a) && r.count(b) && r.at(b) > 0)
            std::printf("%s / %s throughput: %.2f\n", a, b, r.at(a) / r.at(b));
    };
    std::printf("database of %d transactions: %lld bytes\n", transactions,
                static_cast<long long>(databaseBytes().size()));
    ratio("backup", "deflate loop");
    ratio("read archive", "inflate loop");
    ratio("restore", "inflate loop");
    ratio("database check", "inflate loop");
    return 0;
}
