// Writers of files outside the database on a disk that fills up at any byte:
// each ends with its message and leaves nothing under the chosen name, or a
// complete file when the space sufficed.
#include "maintenance/ArchiveFormat.h"
#include "maintenance/ArchiveReader.h"
#include "maintenance/ArchiveWriter.h"
#include "transfer/RegisterExport.h"
#include "MemorySource.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// While alive, no file of this process grows beyond `bytes`: the write that
// would pass the limit fails as on a full disk.
class SpaceLimit {
public:
    explicit SpaceLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. With the signal ignored, the write fails with an
        // error that the code under test can handle.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // The soft limit alone is lowered. An unprivileged process may raise it again up to the
        // hard limit, which the destructor depends on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SpaceLimit() {
        // The limit goes back first: were the signal's old handling restored before it, a write in
        // between could end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the saved limit a second time, perhaps while another limit is in force.
    SpaceLimit(const SpaceLimit&) = delete;
    SpaceLimit& operator=(const SpaceLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Byte limits from nothing to beyond the whole output, dense at the start.
QList<qint64> limitsUpTo(qint64 size) {
    QList<qint64> limits{0, 1, 3, 4, 5, 8, 16, 100};
    // For a size of 400000 the step is 10000, giving 512, 10512 and so on to below 404096. Small
    // outputs use steps of 512.
    for (qint64 at = 512; at < size + 4096; at += qMax<qint64>(512, size / 40))
        limits << at;
    // One byte short, exactly enough and one to spare: the border where failure must turn into
    // success.
    limits << size - 1 << size << size + 1;
    return limits;
}

QStringList filesIn(const QString& dir) {
    // Hidden files are listed too, so a leftover temporary file with a leading dot is noticed.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class CollectSink : public ArchiveReader::Sink {
public:
    QMap<QString, QByteArray> files;
    QString current;
    void beginFile(const QString& name, qint32) override {
        current = name;
        // Pieces are appended under the current name, so a file that begins again starts empty.
        files[name].clear();
    }
    void write(const char* data, qint64 n) override { files[current].append(data, n); }
    void endFile() override {}
};

TEST(FullDisk, ArchiveWriterLeavesAWholeArchiveOrNone) {
    // Half random, half repeating: some pieces pack, some are stored.
    QByteArray data(600 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = i < data.size() / 2 ? char(QRandomGenerator::global()->generate())
                                       : char('a' + i % 7);
    // The size the whole archive takes, for the steps.
    qint64 whole = 0;
    {
        // A run without a limit measures the archive, since its size depends on how well the data
        // packs.
        QTemporaryDir dir;
        ArchiveWriter w(dir.filePath(QStringLiteral("size.001")), 0);
        ASSERT_TRUE(w.write({memorySource(QStringLiteral("ledgerine.dat"), data)}));
        whole = QFileInfo(dir.filePath(QStringLiteral("size.001"))).size();
    }
    int failed = 0;
    for (const bool volumes : {false, true}) {
        for (const qint64 limit : limitsUpTo(whole)) {
            SCOPED_TRACE(limit);
            QTemporaryDir dir;
            const QString first = dir.filePath(QStringLiteral("20240105_1.001"));
            // The limit holds for each file, not for their sum, so an archive split into volumes
            // can succeed under a limit smaller than the whole.
            ArchiveWriter w(first, volumes ? 200 * 1024 : 0);
            QString error;
            bool written = false;
            {
                // The limit applies to the whole process, so it is lifted before the checks, which
                // may themselves write output.
                SpaceLimit space(static_cast<rlim_t>(limit));
                try {
                    written = w.write({memorySource(QStringLiteral("ledgerine.dat"), data)});
                } catch (const ArchiveError& e) {
                    error = e.message();
                }
            }
            if (!written) {
                ++failed;
                EXPECT_EQ(error, ArchiveFormat::cannotWriteArchive());
                EXPECT_EQ(filesIn(dir.path()), QStringList()) << "left behind";
                continue;
            }
            CollectSink sink;
            ArchiveReader reader;
            // Stands in for the user: a requested volume is confirmed if its file exists.
            reader.setVolumePrompt([](int, const QString& path) { return QFileInfo::exists(path); });
            ASSERT_TRUE(reader.read(first, sink));
            EXPECT_EQ(sink.files.value(QStringLiteral("ledgerine.dat")), data);
        }
    }
    // Guards the test itself. If the limit had no effect, each write would succeed and the failure
    // branch would never run.
    EXPECT_GT(failed, 20);
}

TEST(FullDisk, ExportLeavesAWholeFileOrNone) {
    std::vector<RegisterRow> rows(3000);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].transDate = QDate(2024, 1, 1).addDays(static_cast<qint64>(i % 300));
        rows[i].payee = QStringLiteral("Payee number %1").arg(i);
        // The comma and the quotes make the CSV writer quote and escape the field.
        rows[i].memo = QStringLiteral("A memo, \"quoted\"");
        rows[i].amount = Money::fromUnits(static_cast<qint64>(i));
        rows[i].expense = i % 2 == 0;
    }
    Regional regional;
    for (const char* name : {"out.lr3", "out.csv"}) {
        SCOPED_TRACE(name);
        // Built in memory, this gives both the content to compare with and the size around which
        // the limits are laid.
        const QByteArray expected =
            RegisterExport::bytes(RegisterExport::formatOf(QString::fromLatin1(name)), rows,
                                  regional, RegisterExport::defaultCsvColumns());
        for (const qint64 limit : limitsUpTo(expected.size())) {
            SCOPED_TRACE(limit);
            QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(name));
            // A previous export of the same name survives a failed one.
            {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("previous");
            }
            QString error;
            {
                SpaceLimit space(static_cast<rlim_t>(limit));
                // Errors come back as text here, not as an exception; an empty string means
                // success.
                error = RegisterExport::save(path, rows, regional);
            }
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            if (limit >= expected.size()) {
                EXPECT_EQ(error, QString());
                EXPECT_EQ(f.readAll(), expected);
            } else {
                EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create file"))) << error.toStdString();
                // The old content must still be there, so the target cannot be truncated before
                // the new file is complete.
                EXPECT_EQ(f.readAll(), QByteArray("previous"));
                EXPECT_EQ(filesIn(dir.path()), QStringList{QString::fromLatin1(name)});
            }
        }
    }
}

} // namespace
