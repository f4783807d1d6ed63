// The bytes of an archive as the writer lays them out, and the reader's answer
// to damaged layouts.
#include "TestValues.h"
#include "maintenance/ArchiveFormat.h"
#include "maintenance/ArchiveReader.h"
#include "maintenance/ArchiveWriter.h"
#include "MemorySource.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Walks the bytes of an archive volume.
struct Cursor {
    QByteArray bytes;
    // Offset of the next unread byte. Both readers move it forward, so the order of the calls in a
    // test has to match the order of the fields in the file.
    qsizetype at = 0;
    // Copies four bytes in the machine's own byte order; memcpy is used because the offset need
    // not be aligned for an integer. The caller must have four bytes left.
    qint32 integer() {
        qint32 v = 0;
        std::memcpy(&v, bytes.constData() + at, 4);
        at += 4;
        return v;
    }
    // Near the end mid() returns fewer bytes than asked for, while the offset still moves by n, so
    // an overrun shows when the offset is compared with the size at the end.
    QByteArray take(qsizetype n) {
        const QByteArray b = bytes.mid(at, n);
        at += n;
        return b;
    }
};

// The size goes in as the room in the buffer and comes back as the length produced. A chunk that
// is damaged, or that would expand beyond one piece, gives an empty array, which the size check of
// the caller then reports.
QByteArray inflateChunk(const QByteArray& chunk) {
    QByteArray out(ArchiveFormat::PieceSize, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(chunk.constData()),
                   static_cast<uLong>(chunk.size())) != Z_OK)
        return {};
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// The fixed seed gives the same bytes on every run. Such data does not shrink under zlib, which is
// what the tests need for stored chunks and for filling volumes.
QByteArray randomBytes(qsizetype n, quint32 seed) {
    QRandomGenerator r(seed);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = static_cast<char>(r.bounded(256));
    return b;
}

// Collects the files the reader hands out.
struct Collect : ArchiveReader::Sink {
    // One pair per beginFile; write appends to the last pair, so the reader must begin a file
    // before it passes on data.
    QList<std::pair<QString, QByteArray>> files;
    // Runs parallel to the files: the date at an index belongs to the file at that index.
    QList<qint32> dates;
    void beginFile(const QString& name, qint32 date) override {
        files.append({name, {}});
        dates << date;
    }
    void write(const char* data, qint64 n) override { files.last().second.append(data, n); }
    void endFile() override {}
};

} // namespace

// Writes an incompressible, a compressible and an empty file, checks the raw bytes field by field,
// then lets the reader confirm the same contents.
TEST(ArchiveLayout, HeaderEntriesPiecesAndEndMarker) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.001"));
    // Exactly one piece long, so the file takes a single chunk in the archive.
    const QByteArray random = randomBytes(ArchiveFormat::PieceSize, 7);
    QByteArray text;
    // The loop overshoots and the cut below sets the exact length: two full pieces and a third of
    // 100 bytes.
    while (text.size() < 2 * ArchiveFormat::PieceSize + 100)
        text += "Payee, Memo, 12.34; ";
    text.truncate(2 * ArchiveFormat::PieceSize + 100);
    // DOS times count in steps of two seconds; the even 30 seconds survive the round trip, an odd
    // value would not.
    const qint32 date = ArchiveFormat::toDosDate(QDateTime(QDate(2004, 1, 31), QTime(13, 45, 30)));

    ArchiveWriter writer(archive, 0);
    // The first name has capitals on purpose: it is expected in lower case further down.
    ASSERT_TRUE(writer.write({memorySource(QStringLiteral("/Data/Random.DAT"), random, date),
                              memorySource(QStringLiteral("/data/text.idx"), text),
                              memorySource(QStringLiteral("/data/empty.blb"), {})}));
    EXPECT_EQ(writer.volumes(), QStringList{archive});
    EXPECT_FALSE(QFile::exists(ArchiveWriter::temporaryName(archive)));

    Cursor c{readAll(archive)};
    EXPECT_EQ(c.integer(), 0); // no title
    // The total counts the bytes before compression: one piece, plus two pieces and 100, plus
    // nothing for the empty file.
    EXPECT_EQ(c.integer(), random.size() + text.size());
    EXPECT_EQ(c.integer(), 3);

    // Random data does not fit compressed: stored with a negative length.
    EXPECT_EQ(c.take(c.integer()), QByteArray("/data/random.dat"));
    EXPECT_EQ(c.integer(), date);
    // The length is given because the mark contains a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(c.take(4), QByteArray("EC2\0", 4));
    EXPECT_EQ(c.integer(), -ArchiveFormat::PieceSize);
    EXPECT_EQ(c.take(ArchiveFormat::PieceSize), random);
    // A length of zero ends the file's data; the next field is the length of the following name.
    EXPECT_EQ(c.integer(), 0);

    // Text: three pieces, each its own complete zlib stream.
    EXPECT_EQ(c.take(c.integer()), QByteArray("/data/text.idx"));
    // The date is passed over, since this source was given none to compare with.
    c.integer();
    EXPECT_EQ(c.take(4), QByteArray("EC2\0", 4));
    QByteArray expanded;
    for (int i = 0; i < 3; ++i) {
        const qint32 n = c.integer();
        // Asserted rather than expected, because the length is used at once to take and inflate
        // the chunk.
        ASSERT_GT(n, 0);
        ASSERT_LT(n, ArchiveFormat::PieceSize);
        const QByteArray piece = inflateChunk(c.take(n));
        EXPECT_EQ(piece.size(), i < 2 ? ArchiveFormat::PieceSize : 100);
        expanded += piece;
    }
    EXPECT_EQ(expanded, text);
    EXPECT_EQ(c.integer(), 0);

    // An empty file: the mark and the block end.
    EXPECT_EQ(c.take(c.integer()), QByteArray("/data/empty.blb"));
    c.integer();
    EXPECT_EQ(c.take(4), QByteArray("EC2\0", 4));
    EXPECT_EQ(c.integer(), 0);

    EXPECT_EQ(c.integer(), 0); // end of archive
    // Nothing may follow the end marker, and no field may have run past the end.
    EXPECT_EQ(c.at, c.bytes.size());

    ArchiveReader reader;
    Collect got;
    ASSERT_TRUE(reader.read(archive, got));
    ASSERT_EQ(got.files.size(), 3);
    EXPECT_EQ(got.files[0].second, random);
    EXPECT_EQ(got.files[1].second, text);
    EXPECT_TRUE(got.files[2].second.isEmpty());
    EXPECT_EQ(ArchiveFormat::fromDosDate(got.dates[0]),
              QDateTime(QDate(2004, 1, 31), QTime(13, 45, 30)));
}

TEST(ArchiveLayout, VolumesContinueTheFileAfterNextDisk) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("b.001"));
    // Random data keeps its size in the archive, so it is sure to spread over several volumes.
    const QByteArray data = randomBytes(5 * ArchiveFormat::PieceSize + 10, 3);
    const qint64 limit = 40000;
    QList<int> asked;
    ArchiveWriter writer(archive, limit);
    writer.setVolumePrompt([&](int v) {
        asked << v;
        return true;
    });
    ASSERT_TRUE(writer.write({memorySource(QStringLiteral("x.dat"), data)}));
    ASSERT_GE(writer.volumes().size(), 3);
    // The first volume is not asked for: three volumes mean two prompts, for 2 and 3.
    EXPECT_EQ(asked.size(), writer.volumes().size() - 1);
    EXPECT_EQ(asked.first(), 2);
    EXPECT_EQ(writer.volumes()[1], dir.filePath(QStringLiteral("b.002")));
    for (const QString& v : writer.volumes())
        EXPECT_LE(QFileInfo(v).size(), limit) << v.toStdString();

    // The first volume ends its block and names the next disk; the next one
    // opens with a new data block.
    const QByteArray first = readAll(archive);
    // Twenty bytes: the zero length that ends the block (4), the length 12 (4) and the 12
    // characters of the text. It has the form of a file name, and stands where the next name
    // would.
    EXPECT_TRUE(first.endsWith(QByteArray("\0\0\0\0\x0c\0\0\0NEXT:DISK002", 20)));
    EXPECT_TRUE(readAll(writer.volumes()[1]).startsWith(QByteArray("EC2\0", 4)));

    // The reader asks for each volume, again while it is missing.
    const QString moved = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::rename(writer.volumes()[1], moved));
    QList<int> prompts;
    ArchiveReader reader;
    reader.setVolumePrompt([&](int v, const QString& path) {
        prompts << v;
        // The volume comes back during the second prompt. The first prompt for 2 therefore finds
        // nothing, the second succeeds, and 3 is asked for although it was there all along.
        if (prompts.size() == 2)
            QFile::rename(moved, path);
        return true;
    });
    Collect got;
    ASSERT_TRUE(reader.read(archive, got));
    ASSERT_EQ(got.files.size(), 1);
    EXPECT_EQ(got.files[0].second, data);
    EXPECT_EQ(prompts.mid(0, 3), (QList<int>{2, 2, 3}));

    // Cancel at a volume prompt stops the read.
    ArchiveReader cancelled;
    cancelled.setVolumePrompt([](int, const QString&) { return false; });
    Collect none;
    // A cancelled read returns false; it does not throw.
    EXPECT_FALSE(cancelled.read(archive, none));
}

// The stopped writers share one archive path, so a single look at the folder afterwards covers
// them together.
TEST(ArchiveLayout, StoppedBackupLeavesNoArchive) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("c.001"));
    const QByteArray data = randomBytes(4 * ArchiveFormat::PieceSize, 5);
    // Cancelled at the second volume, stopped by the progress, failed reading.
    ArchiveWriter atVolume(archive, 30000);
    atVolume.setVolumePrompt([](int) { return false; });
    EXPECT_FALSE(atVolume.write({memorySource(QStringLiteral("x.dat"), data)}));
    ArchiveWriter atProgress(archive, 0);
    // Returning false stops the writer, here once two of the four pieces are done.
    atProgress.setProgress([](qint64 done, qint64) { return done < 2 * ArchiveFormat::PieceSize; });
    EXPECT_FALSE(atProgress.write({memorySource(QStringLiteral("x.dat"), data)}));
    ArchiveWriter::Source unreadable = memorySource(QStringLiteral("x.dat"), data);
    // The read at offset 0 succeeds and later ones fail, so the error comes in the middle of the
    // file.
    unreadable.read = [](qint64 offset, char*, qint64) { return offset == 0; };
    ArchiveWriter atRead(archive, 0);
    try {
        atRead.write({unreadable});
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot read file"));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    ArchiveWriter toMissingFolder(dir.filePath(QStringLiteral("no/such/d.001")), 0);
    try {
        toMissingFolder.write({memorySource(QStringLiteral("x.dat"), data)});
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot write to archive"));
    }
}

TEST(ArchiveLayout, DamagedLayoutsGiveTheirTexts) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("d.001"));
    // Repeated letters compress, so the first chunk is a zlib stream that can be damaged; the
    // random file after it fills the further volumes.
    QByteArray text(3 * ArchiveFormat::PieceSize, 'a');
    const QByteArray random = randomBytes(3 * ArchiveFormat::PieceSize, 9);
    ArchiveWriter writer(archive, 30000);
    ASSERT_TRUE(writer.write({memorySource(QStringLiteral("t.dat"), text),
                              memorySource(QStringLiteral("r.dat"), random)}));
    ASSERT_GE(writer.volumes().size(), 2);
    const QByteArray first = readAll(archive);
    const qsizetype firstMark = first.indexOf(QByteArray("EC2\0", 4));
    const qsizetype firstChunk = firstMark + 8; // after the mark and the length

    struct Case {
        const char* what;
        int volume;      // 1 or 2
        qsizetype at;    // byte to change; -1: cut the volume to `cut` bytes
        qsizetype cut;
        const char* text;
    };
    // The header holds title length, total and file count, four bytes each. Cutting at 6 ends
    // inside the total; byte 8 is the low byte of the count, where 2 becomes 88 after the XOR with
    // 0x5A. Byte 1 of the second volume lies in its opening mark.
    const Case cases[] = {
        {"first block mark", 1, firstMark, 0, "Cannot read file"},
        {"continued block mark", 2, 1, 0, "Invalid archive type"},
        {"zlib stream", 1, firstChunk + 20, 0, "Compression error"},
        {"header cut", 1, -1, 6, "Cannot read archive"},
        {"file count", 1, 8, 0, "Cannot read archive"},
    };
    for (const Case& c : cases) {
        const QString path = writer.volumes()[c.volume - 1];
        const QByteArray original = readAll(path);
        QByteArray damaged = original;
        // XOR with a constant other than zero changes the byte whatever its value was.
        if (c.at < 0)
            damaged.truncate(c.cut);
        else
            damaged[c.at] = static_cast<char>(damaged[c.at] ^ 0x5A);
        {
            // The inner block closes the file, so the damaged bytes are on disk before the reader
            // opens it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        ArchiveReader reader;
        reader.setVolumePrompt([](int, const QString&) { return true; });
        Collect got;
        try {
            reader.read(archive, got);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.text)) << c.what;
        }
        // Puts the volume back, so that the next case has one damage and not two.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
    }
}

TEST(ArchiveLayout, DosDatesAndVolumeNames) {
    const QDateTime t(QDate(2004, 1, 31), QTime(23, 59, 58));
    EXPECT_EQ(ArchiveFormat::fromDosDate(ArchiveFormat::toDosDate(t)), t);
    // The date is in the upper half: year 0 after 1980, month 1 shifted by 5 bits, and day 1 make
    // 0x21. Midnight leaves the lower half at zero.
    EXPECT_EQ(static_cast<quint32>(ArchiveFormat::toDosDate(QDateTime(QDate(1980, 1, 1), QTime(0, 0)))),
              0x00210000u);
    // Zero would be month 0 and day 0, which is no date.
    EXPECT_FALSE(ArchiveFormat::fromDosDate(0).isValid());
    // The extension is replaced by the volume number in three digits; the _2 in the name belongs
    // to the backup and stays.
    EXPECT_EQ(ArchiveFormat::volumePath(QStringLiteral("/b/20040131_2.001"), 12),
              QStringLiteral("/b/20040131_2.012"));
    EXPECT_EQ(ArchiveFormat::volumePath(QStringLiteral("/b/backup"), 2), QStringLiteral("/b/backup.002"));
    EXPECT_EQ(ArchiveFormat::insertDiskText(2),
              QStringLiteral("Please insert disk 2 and click OK to continue."));
}
