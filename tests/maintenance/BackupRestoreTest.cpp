// Backing up a data directory and restoring it: byte-identical round trips,
// volumes, and damaged or hostile archives that must leave the database alone.
#include "MaintenanceFixture.h"
#include "KeyStretching.h"
#include "MemorySource.h"

#include "maintenance/ArchiveFormat.h"
#include "maintenance/ArchiveReader.h"
#include "maintenance/DatabaseCheck.h"
#include "maintenance/DatabaseRestore.h"
#include "maintenance/Leftovers.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// Gathers whole files for comparison. The date is dropped, so two archives compare equal by names
// and contents alone. The reader must begin a file before it writes.
struct Collect : ArchiveReader::Sink {
    QList<std::pair<QString, QByteArray>> files;
    void beginFile(const QString& name, qint32) override { files.append({name, {}}); }
    void write(const char* data, qint64 n) override { files.last().second.append(data, n); }
    void endFile() override {}
};

// Agrees to every volume prompt, so the volumes have to be in place. An ArchiveError is not caught
// here and fails the calling test.
Collect contents(const QString& archive) {
    Collect c;
    ArchiveReader reader;
    reader.setVolumePrompt([](int, const QString&) { return true; });
    reader.read(archive, c);
    return c;
}

// Everything under a folder, with sizes, to see that nothing else was written.
QStringList tree(const QString& folder) {
    QStringList all;
    QDir d(folder);
    // Hidden entries are included so that a forgotten work folder starting with a dot shows up,
    // and sorting by name makes the lists comparable.
    for (const QFileInfo& f : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                              QDir::Name)) {
        all << f.fileName();
        // A folder is listed itself and then its contents under its name: data, then
        // data/ledgerine.dat.
        if (f.isDir())
            for (const QString& inner : tree(f.filePath()))
                all << f.fileName() + u'/' + inner;
    }
    return all;
}

} // namespace

// Adds a restore in its two steps to the common fixture. Unpacking checks the archive without
// touching the database, and replacing then puts the files in place; the tests judge the outcome
// by the message and by the bytes on disk.
class BackupRestoreTest : public MaintenanceFixture {
protected:
    // Unpacks and replaces; the message of the failure, empty on success.
    QString restore(const QString& archive) {
        // A new object for each call, so nothing carries over from an earlier restore.
        DatabaseRestore r(dataDir(), password());
        r.setVolumePrompt([this](int v, const QString&) {
            restorePrompts << v;
            return true;
        });
        try {
            // False means that a volume prompt was refused. Nothing has been replaced by then.
            if (!r.unpack(archive))
                return QStringLiteral("stopped");
            r.replace();
        } catch (const ArchiveError& e) {
            return e.message();
        }
        return {};
    }
    // Grows over the whole test and is not cleared between restores, so it can be compared with
    // the writer's prompts only after a single restore.
    QList<int> restorePrompts;
};

TEST_F(BackupRestoreTest, RoundTripIsByteIdenticalAndBacksUpTheSameAgain) {
    makeDatabase(300);
    const QString archive = rootPath(QStringLiteral("20240105_1.001"));
    ASSERT_TRUE(backup(archive));
    const QByteArray saved = bytes(databasePath());

    // Later work that the restore takes back.
    addRows(*open(), 50);
    // Without a real difference here, the comparison after the restore would prove nothing.
    ASSERT_NE(bytes(databasePath()), saved);

    ASSERT_EQ(restore(archive), QString());
    EXPECT_EQ(bytes(databasePath()), saved);
    // The whole root is listed, so a work folder left behind would fail the test. The one addition
    // is the replaced database, kept under its own name.
    EXPECT_EQ(tree(root_.path()), (QStringList{QStringLiteral("20240105_1.001"), QStringLiteral("data"),
                                               QStringLiteral("data/ledgerine.dat"),
                                               QStringLiteral("data/ledgerine.dat.before-restore")}));

    const QString again = rootPath(QStringLiteral("20240105_2.001"));
    ASSERT_TRUE(backup(again));
    const Collect a = contents(archive);
    const Collect b = contents(again);
    ASSERT_EQ(a.files.size(), 1);
    // The archive stores the full path in lower case.
    EXPECT_EQ(a.files[0].first, databasePath().toLower());
    EXPECT_EQ(a.files, b.files);
}

TEST_F(BackupRestoreTest, SmallVolumesPromptForEachAndRestore) {
    makeDatabase(2000);
    const QString archive = rootPath(QStringLiteral("v.001"));
    QList<int> asked;
    ASSERT_TRUE(backup(archive, 60000, [&](int v) {
        asked << v;
        return true;
    }));
    const QByteArray saved = bytes(databasePath());
    // The first volume is written without a prompt, hence one more than the prompts.
    const int volumes = static_cast<int>(asked.size()) + 1;
    ASSERT_GE(volumes, 3);
    for (int v = 1; v <= volumes; ++v) {
        const QString path = ArchiveFormat::volumePath(archive, v);
        EXPECT_LE(QFileInfo(path).size(), 60000) << v;
        // The prompt for volume 2 is the first in the list, so volume v is found at v - 2.
        if (v > 1) {
            EXPECT_EQ(asked[v - 2], v);
        }
    }
    EXPECT_FALSE(QFile::exists(ArchiveFormat::volumePath(archive, volumes + 1)));

    addRows(*open(), 10);
    ASSERT_EQ(restore(archive), QString());
    // The restore asks for the same volumes in the same order as the backup did.
    EXPECT_EQ(restorePrompts, asked);
    EXPECT_EQ(bytes(databasePath()), saved);
}

TEST_F(BackupRestoreTest, CutOrFlippedArchiveNeverChangesTheDatabase) {
    // Four hundred restores, each opening what it restored.
    const CheapKeyStretching cheap;
    // Few rows keep the file small, as it is written and restored again in every round.
    makeDatabase(5);
    const QString archive = rootPath(QStringLiteral("good.001"));
    ASSERT_TRUE(backup(archive));
    const QByteArray good = bytes(archive);
    const QByteArray backedUp = bytes(databasePath());
    // Makes the current database differ from the one in the archive, so that a refused restore can
    // be told from one that went through.
    addRows(*open(), 1);
    const QByteArray current = bytes(databasePath());
    const QStringList before = tree(root_.path());

    // Three places carry nothing that the restore or the program reads: the
    // folder part of the stored name, the file date, and the padding at the
    // end of each encrypted page, after its check code. A change there still
    // restores the backed-up database, unchanged apart from that padding.
    const QByteArray storedName = databasePath().toLower().toUtf8();
    const qsizetype nameAt = good.indexOf(storedName);
    // The header comes before the name, so a position of 0 would be as wrong as the -1 for not
    // found.
    ASSERT_GT(nameAt, 0);
    // Only the part after the last slash decides which file is restored. The slash itself is not
    // counted as harmless, since changing it would change that last part.
    const qsizetype folderEnd = nameAt + storedName.lastIndexOf('/');
    // Two ranges: the folder, and the four date bytes right behind the name. With no title the
    // name starts at 16; for /t/data/ledgerine.dat, 21 bytes long, the folder is 16 to 22 and the
    // date 37 to 40.
    auto inNameOrDate = [&](qsizetype at) {
        return (at >= nameAt && at < folderEnd) ||
               (at >= nameAt + storedName.size() && at < nameAt + storedName.size() + 4);
    };
    constexpr int PageSize = 4096;
    // The last twelve bytes of a page are those at offsets 4084 to 4095.
    constexpr int PagePadding = 12;

    const QString damaged = rootPath(QStringLiteral("damaged.001"));
    // The fixed seed repeats the same positions on every run, so a failure can be reproduced from
    // the place it prints.
    QRandomGenerator random(20240105);
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        QByteArray b = good;
        // Always below the size, so a cut loses at least one byte and may leave an empty file.
        const qsizetype at = random.bounded(static_cast<int>(good.size()));
        const bool cut = i < 200;
        // The mask for a flip runs from 1 to 255 and is never 0, so the byte really changes.
        if (cut)
            b.truncate(at);
        else
            b[at] = static_cast<char>(b[at] ^ (1 + random.bounded(255)));
        writeBytes(damaged, b);
        const QString message = restore(damaged);
        const std::string where = (cut ? "cut at " : "flip at ") + std::to_string(at);
        if (message.isEmpty()) {
            // A shortened archive must not pass at all; the harmless places below concern flips.
            ASSERT_FALSE(cut) << where;
            const QByteArray restored = bytes(databasePath());
            ASSERT_EQ(restored.size(), backedUp.size()) << where;
            QList<qsizetype> changed;
            for (qsizetype k = 0; k < restored.size(); ++k)
                if (restored[k] != backedUp[k])
                    changed << k;
            if (inNameOrDate(at)) {
                EXPECT_TRUE(changed.isEmpty()) << where;
            } else {
                // One flipped byte in the archive may reach one byte of the database and no more,
                // as in a chunk stored uncompressed.
                ASSERT_EQ(changed.size(), 1) << where;
                // For example, a change at 8185 is at 4089 within its page, which is inside the
                // padding.
                EXPECT_GE(changed[0] % PageSize, PageSize - PagePadding) << where;
            }
            // This round did replace the database. The current one is put back and the kept copy
            // removed, so the next round starts from the same state and the listing at the end
            // still matches.
            writeBytes(databasePath(), current);
            QFile::remove(QDir(dataDir()).filePath(QLatin1String(DatabaseRestore::BeforeRestoreName)));
            continue;
        }
        ++refused;
        // Checked in every refused round, because damage in one round would otherwise be carried
        // into the next.
        ASSERT_EQ(bytes(databasePath()), current) << where;
    }
    QFile::remove(damaged);
    EXPECT_EQ(tree(root_.path()), before);
    // Keeps the test from passing by accepting too much: fewer than 20 of the 400 changes may fall
    // on harmless places.
    EXPECT_GT(refused, 380);
}

TEST_F(BackupRestoreTest, StoredFoldersAreDroppedAndOnlyDataFileNamesTaken) {
    makeDatabase(1);
    const QByteArray database = bytes(databasePath());
    const QString archive = rootPath(QStringLiteral("names.001"));
    const QString etcX = QStringLiteral("/etc/x.blb");
    // The check after the restore means something only if this file was not there before.
    ASSERT_FALSE(QFile::exists(etcX));
    ArchiveWriter writer(archive, 0);
    // Backslashes, parent folders and an absolute path all reduce to the last part of the name.
    // Two entries become x.idx, and the later one, holding "three", is the one that stays.
    ASSERT_TRUE(writer.write({memorySource(QStringLiteral("c:\\other\\ledgerine.dat"), database),
                              memorySource(QStringLiteral("../../x.idx"), "one"),
                              memorySource(etcX, "two"), memorySource(QStringLiteral("..\\x.idx"), "three")}));
    ASSERT_EQ(restore(archive), QString());
    EXPECT_EQ(bytes(QDir(dataDir()).filePath(QStringLiteral("x.idx"))), QByteArray("three"));
    EXPECT_FALSE(QFile::exists(etcX));
    EXPECT_EQ(tree(root_.path()),
              (QStringList{QStringLiteral("data"), QStringLiteral("data/ledgerine.dat"),
                           QStringLiteral("data/ledgerine.dat.before-restore"),
                           QStringLiteral("data/x.blb"), QStringLiteral("data/x.idx"),
                           QStringLiteral("names.001")}));

    // Names the backup never writes could replace a file the program relies
    // on: the archive is refused and nothing changes.
    const QByteArray restored = bytes(databasePath());
    // Taken with the archive in place, since each round below overwrites it under the same name.
    const QStringList before = tree(root_.path());
    // The names end in a dot entry or in nothing, belong to the database's journal or its kept
    // copies, start with a dot, or lack a data file's extension.
    for (const char* bad : {"a/..", "..", "/data/.", "dir/", "ledgerine.dat-journal",
                            "ledgerine.dat.before-repair", "ledgerine.dat.before-restore",
                            ".profile", "c:\\x\\.hidden.dat", "notes.txt", "x", ".dat",
                            "x.dat.part"}) {
        ArchiveWriter w(archive, 0);
        // The first entry is a good database, so the refusal can only come from the second name.
        ASSERT_TRUE(w.write({memorySource(QStringLiteral("ledgerine.dat"), database),
                             memorySource(QString::fromLatin1(bad), "x")}));
        const QString message = restore(archive);
        EXPECT_TRUE(message.contains(QStringLiteral("cannot be restored"))) << bad;
        EXPECT_EQ(bytes(databasePath()), restored) << bad;
        EXPECT_EQ(tree(root_.path()), before) << bad;
    }
}

TEST_F(BackupRestoreTest, ForeignOrEmptyArchivesRestoreNothing) {
    makeDatabase(1);
    const QByteArray current = bytes(databasePath());
    const QString archive = rootPath(QStringLiteral("f.001"));
    struct Case {
        const char* what;
        QList<ArchiveWriter::Source> files;
        const char* contains;
    };
    // The second case has a plausible size but no database inside; the third has the right name
    // and no bytes.
    const Case cases[] = {
        {"no database", {memorySource(QStringLiteral("other.dat"), "x")}, "holds no Ledgerine database"},
        {"not a database", {memorySource(QStringLiteral("ledgerine.dat"), QByteArray(8192, 'z'))},
         "cannot be used"},
        {"empty file", {memorySource(QStringLiteral("ledgerine.dat"), {})}, "cannot be used"},
    };
    for (const Case& c : cases) {
        ArchiveWriter w(archive, 0);
        ASSERT_TRUE(w.write(c.files));
        // Compares a part of the message, as the rest of the wording is not this test's concern.
        EXPECT_TRUE(restore(archive).contains(QLatin1String(c.contains))) << c.what;
        EXPECT_EQ(bytes(databasePath()), current) << c.what;
    }
    // Another table password.
    ASSERT_TRUE(backup(archive));
    DatabaseRestore other(dataDir(), QStringLiteral("another password"));
    // A wrong password is noticed while unpacking, before the replacing step could touch the
    // database.
    EXPECT_THROW(other.unpack(archive), ArchiveError);
    EXPECT_EQ(restore(rootPath(QStringLiteral("missing.001"))), QStringLiteral("Cannot read archive"));
    EXPECT_EQ(bytes(databasePath()), current);
}

TEST_F(BackupRestoreTest, ProposedNamesCountUpPerDay) {
    const QString folder = root_.path();
    const QDate day(2004, 1, 31);
    EXPECT_EQ(DatabaseBackup::proposedName(folder, day), rootPath(QStringLiteral("20040131_1.001")));
    writeBytes(rootPath(QStringLiteral("20040131_1.001")), "a");
    EXPECT_EQ(DatabaseBackup::proposedName(folder, day), rootPath(QStringLiteral("20040131_2.001")));
    writeBytes(rootPath(QStringLiteral("20040131_2.001")), "b");
    QFile::remove(rootPath(QStringLiteral("20040131_1.001")));
    // The lowest free number is proposed, not the one after the highest: with 1 removed and 2
    // still there, it is 1 again.
    EXPECT_EQ(DatabaseBackup::proposedName(folder, day), rootPath(QStringLiteral("20040131_1.001")));
    EXPECT_EQ(DatabaseBackup::withDefaultExtension(QStringLiteral("/b/mine")), QStringLiteral("/b/mine.001"));
    // An extension the user typed is kept; .001 is added only where there is none.
    EXPECT_EQ(DatabaseBackup::withDefaultExtension(QStringLiteral("/b/mine.bak")), QStringLiteral("/b/mine.bak"));
}

TEST_F(BackupRestoreTest, TakesTheDataFilesButNeverTheArchive) {
    makeDatabase(1);
    const QDir data(dataDir());
    // The first two are data files to be taken. The others are a foreign file, a kept database,
    // and a finished and an unfinished volume of the archive itself.
    for (const char* name : {"b.idx", "c.blb", "notes.txt", "ledgerine.dat.before-restore",
                             "inside.001", "inside.002.part"})
        writeBytes(data.filePath(QString::fromLatin1(name)), "x");
    writeBytes(data.filePath(QStringLiteral("inside.dat")), "x"); // data named like the archive
    writeBytes(data.filePath(QStringLiteral(".hidden.dat")), "x"); // the restore takes no dotfile
    QStringList names;
    for (const QString& f : DatabaseBackup::filesToBackUp(dataDir(), data.filePath(QStringLiteral("inside.001"))))
        names << QFileInfo(f).fileName();
    // Patterns in order; the archive's own volumes never.
    ASSERT_EQ(names.size(), 4);
    // Both .dat files come first, but their order between themselves is left open.
    EXPECT_TRUE(names.mid(0, 2).contains(QStringLiteral("ledgerine.dat")));
    EXPECT_TRUE(names.mid(0, 2).contains(QStringLiteral("inside.dat")));
    EXPECT_EQ(names.mid(2), (QStringList{QStringLiteral("b.idx"), QStringLiteral("c.blb")}));
    // The amount depends on the machine, so the test asks only for some space.
    EXPECT_GT(DatabaseBackup::freeSpace(databasePath()), 0);
}

TEST_F(BackupRestoreTest, RestoreKeepsTheReplacedDatabaseAndUndoGivesItBackWhole) {
    makeDatabase(20);
    const QString archive = rootPath(QStringLiteral("old.001"));
    ASSERT_TRUE(backup(archive));
    const QByteArray old = bytes(databasePath());
    addRows(*open(), 30); // work that a mistaken restore would lose
    const QByteArray later = bytes(databasePath());
    // Filled by the restore and read by the undo; the two share nothing but this file.
    const QString kept = QDir(dataDir()).filePath(QLatin1String(DatabaseRestore::BeforeRestoreName));

    DatabaseRestore r(dataDir(), password());
    ASSERT_TRUE(r.unpack(archive));
    r.replace();
    EXPECT_EQ(bytes(databasePath()), old);
    EXPECT_EQ(bytes(kept), later);
    EXPECT_EQ(r.keptDatabase(), kept);
    EXPECT_TRUE(DatabaseRestore::restoredText(archive, r.keptDatabase()).contains(kept));

    // A new object without an unpack: undo works from what is in the data directory and needs
    // nothing from the restore before it.
    DatabaseRestore u(dataDir(), password());
    u.undo();
    EXPECT_EQ(bytes(databasePath()), later);
    // The undo exchanges the two files, so no version is lost.
    EXPECT_EQ(bytes(kept), old); // a second undo takes the restore again
    // An empty text means that the check found no problem.
    EXPECT_EQ(DatabaseCheck::problems(databasePath(), password()), QString());

    // The next restore replaces the kept file; a damaged kept file is refused.
    ASSERT_EQ(restore(archive), QString());
    // After the undo the later database was the current one, so this restore has moved it to the
    // kept place, over the older copy.
    EXPECT_EQ(bytes(kept), later);
    writeBytes(kept, QByteArray(8192, 'z'));
    DatabaseRestore damaged(dataDir(), password());
    EXPECT_THROW(damaged.undo(), ArchiveError);
    // The garbage was refused before the exchange, and the database of the last restore is still
    // in use.
    EXPECT_EQ(bytes(databasePath()), old);
    QFile::remove(kept);
    DatabaseRestore none(dataDir(), password());
    try {
        none.undo();
        ADD_FAILURE() << "undo without a kept database";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.message(), DatabaseRestore::nothingKeptText(dataDir()));
    }
    EXPECT_EQ(bytes(databasePath()), old);
}

TEST_F(BackupRestoreTest, AFileThatCannotBePlacedLeavesThePreviousDatabase) {
    makeDatabase(3);
    const QString archive = rootPath(QStringLiteral("two.001"));
    {
        ArchiveWriter w(archive, 0);
        // The database is sound, so what fails below is the placing of the second file.
        ASSERT_TRUE(w.write({memorySource(QStringLiteral("ledgerine.dat"), bytes(databasePath())),
                             memorySource(QStringLiteral("names.idx"), "index")}));
    }
    addRows(*open(), 2);
    const QByteArray current = bytes(databasePath());
    // A folder under the second file's name: that file cannot be put in place.
    ASSERT_TRUE(QDir(dataDir()).mkpath(QStringLiteral("names.idx/inner")));
    // The folder has something in it, so it cannot simply give way to a file of the same name.
    const QString message = restore(archive);
    EXPECT_TRUE(message.contains(QStringLiteral("names.idx"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("left as it was"))) << message.toStdString();
    // The files go in together or not at all: a new database beside the old index must not remain.
    EXPECT_EQ(bytes(databasePath()), current);
}

TEST_F(BackupRestoreTest, AnotherProgramWritingKeepsItsDatabase) {
    makeDatabase(3);
    const QString archive = rootPath(QStringLiteral("a.001"));
    ASSERT_TRUE(backup(archive));
    auto other = open();
    // Takes SQLite's write lock at once and holds it until the commit, so the restore meets
    // another writer.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    addRows(*other, 1); // a write not yet committed: its journal is live
    const QString journal = databasePath() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::exists(journal));
    const QByteArray current = bytes(databasePath());

    DatabaseRestore r(dataDir(), password());
    // A short wait, because the lock is not released while the test waits for it.
    r.setLockWait(100);
    // Unpacking succeeds under the lock, as the database is not replaced until the next step.
    ASSERT_TRUE(r.unpack(archive));
    try {
        r.replace();
        ADD_FAILURE() << "restored under another program's write";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.message(), DatabaseRestore::lockedText());
    }
    EXPECT_EQ(bytes(databasePath()), current);
    // SQLite needs the journal to roll back the unfinished write. Removing it would leave the
    // other program without a way back.
    EXPECT_TRUE(QFile::exists(journal));
    other->exec(QStringLiteral("COMMIT"));
    Statement count = other->prepare(QStringLiteral("SELECT count(*) FROM register"));
    ASSERT_TRUE(count.step());
    // Three rows from the start and the one written under the lock: the other program's work is
    // complete.
    EXPECT_EQ(count.integer(0), 4);
}

TEST_F(BackupRestoreTest, EachVolumeIsFinishedBeforeTheNextDisk) {
    makeDatabase(2000);
    const QByteArray saved = bytes(databasePath());
    const QString archive = rootPath(QStringLiteral("disk.001"));
    const QString removed = rootPath(QStringLiteral("taken-out"));
    ASSERT_TRUE(QDir().mkpath(removed));
    // The disk leaves the drive when the next one is asked for.
    int asked = 0;
    // The prompt names the next volume, so the one just written is volume - 1: at the prompt for
    // 2, disk.001 must already have its final name and no temporary file.
    ASSERT_TRUE(backup(archive, 60000, [&](int volume) {
        ++asked;
        const QString done = ArchiveFormat::volumePath(archive, volume - 1);
        EXPECT_TRUE(QFile::exists(done)) << volume;
        EXPECT_FALSE(QFile::exists(ArchiveWriter::temporaryName(done))) << volume;
        // Moving the volume away shows that the writer does not go back to it, for instance to
        // fill in a total later.
        EXPECT_TRUE(QFile::rename(done, QDir(removed).filePath(QFileInfo(done).fileName())));
        return true;
    }));
    ASSERT_GE(asked, 2);
    // The last volume was never moved, as no prompt follows it, so after this the set is complete.
    for (const QFileInfo& f : QDir(removed).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::rename(f.filePath(), rootPath(f.fileName())));
    addRows(*open(), 1);
    ASSERT_EQ(restore(archive), QString());
    EXPECT_EQ(bytes(databasePath()), saved);

    // Stopped at the second disk: the first volume, still in reach, goes.
    const QString stopped = rootPath(QStringLiteral("stop.001"));
    EXPECT_FALSE(backup(stopped, 60000, [](int) { return false; }));
    EXPECT_FALSE(QFile::exists(stopped));
    // Stopping at the prompt leaves no started second volume either.
    EXPECT_FALSE(QFile::exists(ArchiveWriter::temporaryName(ArchiveFormat::volumePath(stopped, 2))));
}

TEST_F(BackupRestoreTest, ATotalBeyondTheHeaderIsRefusedBeforeWriting) {
    const QString archive = rootPath(QStringLiteral("big.001"));
    // Makes a source that claims a size without holding any data, so a total of gigabytes costs no
    // memory.
    auto huge = [](const QString& name, qint64 size) {
        ArchiveWriter::Source s;
        s.name = name;
        s.size = size;
        s.read = [](qint64, char* buffer, qint64 n) {
            std::memset(buffer, 0, static_cast<size_t>(n));
            return false; // nothing may be read
        };
        return s;
    };
    // Two halves make 2147483648, one more than the largest signed 32-bit number that the total in
    // the header can hold.
    const qint64 half = (ArchiveWriter::MaxTotal + 1) / 2; // 1 GiB
    ArchiveWriter w(archive, 0);
    try {
        w.write({huge(QStringLiteral("ledgerine.dat"), half), huge(QStringLiteral("b.blb"), half)});
        ADD_FAILURE() << "a 2 GiB archive was started";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.message(), ArchiveWriter::tooLargeText(2 * half));
    }
    // Not even a temporary file: the sizes are added up before anything is created.
    EXPECT_TRUE(tree(root_.path()).isEmpty());
    // One byte less fits the header: the writer starts (and fails at the read).
    EXPECT_THROW(w.write({huge(QStringLiteral("ledgerine.dat"), half),
                          huge(QStringLiteral("b.blb"), half - 1)}),
                 ArchiveError);
    EXPECT_TRUE(tree(root_.path()).isEmpty());
    // The same call again, now for its message, which shows that it failed at the read and not at
    // the size.
    try {
        w.write({huge(QStringLiteral("ledgerine.dat"), half), huge(QStringLiteral("b.blb"), half - 1)});
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.message(), ArchiveFormat::cannotReadFile());
    }
}

TEST_F(BackupRestoreTest, LeftoversOfKilledRunsGoAtTheNextBackupOrRestore) {
    makeDatabase(2);
    const QDir root(root_.path());
    const QDir data(dataDir());
    // Called twice, because the backup and the restore each have to clean up on their own.
    auto plant = [&] {
        // Twelve zero bytes are as long as the three numbers of an archive header, and the second
        // file opens with the block mark of a continued volume. Both thus look like volumes begun
        // by the writer.
        writeBytes(root.filePath(QStringLiteral("killed.001.part")), QByteArray(12, '\0'));
        writeBytes(root.filePath(QStringLiteral("killed.002.part")), QByteArray("EC2\0xyz", 7));
        // A work folder with contents beside the data directory, and below an empty one inside it.
        EXPECT_TRUE(root.mkpath(QStringLiteral("data.restore-Ab12Cd/sub")));
        writeBytes(root.filePath(QStringLiteral("data.restore-Ab12Cd/ledgerine.dat")), "copy");
        EXPECT_TRUE(data.mkpath(QStringLiteral(".restore-Zz99Yy")));
    };
    // A user's own files, and a run of another copy still going on.
    writeBytes(root.filePath(QStringLiteral("movie.mkv.part")), QByteArray(12, '\0'));
    // The film has the bytes but not the name of a volume; the letter has the name but not the
    // bytes. Either one is reason enough to leave a file alone.
    writeBytes(root.filePath(QStringLiteral("letter.001.part")), "Dear Sir");
    writeBytes(root.filePath(QStringLiteral("running.001.part")), QByteArray(12, '\0'));
    ASSERT_TRUE(root.mkpath(QStringLiteral("data.restore-Ru1234")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("data.restore-mine"))); // not a work folder's name
    // These marks last as long as the objects, so they must stay in scope to the end of the test.
    Leftovers::InUse runningPart(root.filePath(QStringLiteral("running.001.part")));
    Leftovers::InUse runningRestore(root.filePath(QStringLiteral("data.restore-Ru1234")));
    // In the order in which the listing returns them, since the last comparison is exact.
    const QStringList kept{QStringLiteral("data"),
                           QStringLiteral("data/ledgerine.dat"),
                           QStringLiteral("data.restore-Ru1234"),
                           QStringLiteral("data.restore-mine"),
                           QStringLiteral("letter.001.part"),
                           QStringLiteral("movie.mkv.part"),
                           QStringLiteral("running.001.part")};

    plant();
    const QString archive = rootPath(QStringLiteral("next.001"));
    ASSERT_TRUE(backup(archive));
    QStringList afterBackup = tree(root_.path());
    afterBackup.removeAll(QStringLiteral("next.001"));
    // Only the unfinished files are compared here; the work folders are checked after the restore.
    EXPECT_EQ(afterBackup.filter(QStringLiteral(".part")),
              kept.filter(QStringLiteral(".part")));
    QFile::remove(archive);

    plant();
    // The restore fails, yet the leftovers must be gone: cleaning up does not depend on a good
    // archive.
    writeBytes(archive, "not an archive");
    EXPECT_EQ(restore(archive), QStringLiteral("Cannot read archive"));
    QFile::remove(archive);
    QStringList afterRestore = tree(root_.path());
    for (const QString& part : afterRestore.filter(QStringLiteral("killed.")))
        afterRestore.removeAll(part); // a restore looks only at its own folders
    EXPECT_EQ(afterRestore, kept);
}
