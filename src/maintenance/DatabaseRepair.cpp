/*
 * Rebuilds the database into a second file attached to the same connection, checks the copy and
 * then puts it in the original's place. The work runs in two locked stages: the first reads and
 * copies the rows, the second swaps the files. Between them the lock is free, so the data version
 * noted in the first is compared in the second. Until the swap, the failures caught along the way
 * go through discard, which drops the new file and leaves the old one alone.
 */
#include "maintenance/DatabaseRepair.h"

#include "data/Schema.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "maintenance/FileSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace DatabaseRepair {

namespace {

QString quoted(const QString& name) {
    // Quotes inside a name are doubled, so a"b becomes "a""b" and cannot end the identifier early.
    // The inner QString is a copy because replace works in place.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString firstIntegrityProblem(const Database& db, const QString& schema) {
    // The schema name goes into the statement unquoted; the callers pass the fixed names main and
    // repaired.
    Statement s = db.prepare(u"PRAGMA " + schema + u".integrity_check");
    if (!s.step())
        return QStringLiteral("no answer from the integrity check");
    const QString first = s.text(0);
    return first == QLatin1String("ok") ? QString() : first;
}

// The number changes when another connection commits, not when this one does. Two values can be
// compared only if they come from the same connection, so run keeps db open from the first reading
// to the second.
qint64 dataVersion(const Database& db) {
    Statement s = db.prepare(QStringLiteral("PRAGMA data_version"));
    s.step();
    return s.integer(0);
}

} // namespace

QString statusText(int percent) { return QStringLiteral("Repairing %1%").arg(percent); }

Result run(const QString& dataDirectory, const QString& password, const Progress& progress) {
    const QDir dir(dataDirectory);
    const QString target = Database::filePath(dataDirectory);
    const QString rebuilt = target + QStringLiteral(".repair");
    const QString before = dir.filePath(QString::fromLatin1(BeforeRepairName));
    Result result;
    if (progress)
        progress(0);

    // Must come before the open, which may create files and could otherwise start a new, empty
    // database.
    if (!QFileInfo::exists(target))
        throw EngineError(QStringLiteral("The database %1 does not exist.").arg(target));
    // Opened with the right to create files: the new file is attached to it.
    std::unique_ptr<Database> db = Database::open(dataDirectory, password, true);
    // Remains of an interrupted run would get in the way: old tables would clash with the export,
    // and an old journal could be rolled back into the new file.
    QFile::remove(rebuilt);
    QFile::remove(rebuilt + QStringLiteral("-journal"));
    // The rollback comes first, since a database cannot be detached in the middle of a
    // transaction. Errors are swallowed so that the files are removed in any case, also when the
    // new file is already detached and DETACH fails.
    auto discard = [&] {
        try {
            if (db->inTransaction())
                db->exec(QStringLiteral("ROLLBACK"));
            db->exec(QStringLiteral("DETACH DATABASE repaired"));
        } catch (const EngineError&) {
        }
        QFile::remove(rebuilt);
        QFile::remove(rebuilt + QStringLiteral("-journal"));
    };

    {
        // Path and password are bound as values, so quotes in them need no escaping.
        Statement attach = db->prepare(QStringLiteral("ATTACH DATABASE ?1 AS repaired KEY ?2"));
        attach.bind(1, QDir::toNativeSeparators(rebuilt)).bind(2, password).exec();
    }
    qint64 version = 0;
    try {
        // Has to be set before the first page is written; the program's connections expect this
        // page size when they open the file after the swap.
        db->exec(QStringLiteral("PRAGMA repaired.cipher_page_size = 4096"));
        // Nobody writes while the tables are read.
        db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        // A fault found here does not stop the repair. It is kept for the result, and it decides
        // below how a failed export is reported.
        result.problemBefore = firstIntegrityProblem(*db, QStringLiteral("main"));
        // Read inside the transaction, so the number belongs to exactly the rows that are copied.
        version = dataVersion(*db);
        // Tables, indexes, triggers and rows into the new file.
        db->exec(QStringLiteral("SELECT sqlcipher_export('repaired')"));
        QStringList tables;
        {
            Statement s = db->prepare(QStringLiteral(
                "SELECT name FROM repaired.sqlite_master WHERE type = 'table' "
                "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
            while (s.step())
                tables << s.text(0);
        }
        double position = 0;
        for (const QString& table : tables) {
            db->exec(u"REINDEX repaired." + quoted(table));
            // Three tables report 33, 67 and 100. The sum is of rounded fractions, hence the cap
            // at 100. With no tables the loop does not run, so nothing is divided by 0.
            position += 100.0 / static_cast<double>(tables.size());
            if (progress)
                progress(qMin(100, static_cast<int>(std::lround(position))));
        }
        // Completes the new file and releases the old one; from here until BEGIN EXCLUSIVE other
        // programs may write again.
        db->exec(QStringLiteral("COMMIT"));
        const QString after = firstIntegrityProblem(*db, QStringLiteral("repaired"));
        if (!after.isEmpty())
            throw Failed(QStringLiteral("The database cannot be repaired: %1. It was left as "
                                        "it was.")
                             .arg(after));
        // Closes the connection's hold on the new file before it is synced and moved.
        db->exec(QStringLiteral("DETACH DATABASE repaired"));
    } catch (const EngineError& e) {
        discard();
        // If the old file was already known to be faulty, the engine's error is reported as a
        // failed repair; otherwise it is passed on unchanged, as with a full disk.
        if (!result.problemBefore.isEmpty())
            throw Failed(QStringLiteral("The database cannot be repaired: %1. It was left as it "
                                        "was.")
                             .arg(e.message()));
        throw;
    } catch (const Failed&) {
        discard();
        throw;
    }

    // Swap the files under an exclusive lock, unless another program wrote
    // since the rows were read.
    try {
        db->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        if (dataVersion(*db) != version)
            throw Failed(QStringLiteral("Another copy of Ledgerine changed the database during "
                                        "the repair. Nothing was replaced; repair it again."));
    } catch (...) {
        discard();
        throw;
    }
    {
        // The new file's contents must reach the disk before it takes the old name, or a power cut
        // could leave the database's name on an incomplete file.
        QFile check(rebuilt);
        if (!check.open(QIODevice::ReadWrite) || !FileSync::syncHandle(check.handle())) {
            discard();
            throw Failed(QStringLiteral("The repaired database cannot be written. It was left "
                                        "as it was."));
        }
    }
    if (!FileSync::replaceKeepingOld(rebuilt, target, before)) {
        discard();
        throw Failed(QStringLiteral("The repaired database cannot replace the old one. It was "
                                    "left as it was."));
    }
    FileSync::syncDirectory(dir.absolutePath());
    try {
        // Nothing was changed in this transaction; ending it just gives up the lock. The swap is
        // already done, so an error here must not be reported as a failed repair.
        db->exec(QStringLiteral("ROLLBACK"));
    } catch (const EngineError&) {
    }
    // This connection still has the old file open under its new name, so it is closed before the
    // repaired one is opened.
    db.reset();

    // The columns of earlier versions, each on its own, errors ignored.
    try {
        std::unique_ptr<Database> repaired = Database::open(dataDirectory, password, false);
        Schema::addMissingColumns(*repaired);
    } catch (const EngineError&) {
    }
    if (progress)
        progress(100);
    return result;
}

} // namespace DatabaseRepair
