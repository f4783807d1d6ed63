// Every write and sync of a writing command fails in turn, once as a passing
// fault and once as a device that stays broken: each step must end with a
// message, a database that passes the integrity check, and exactly the rows
// the command reported as written (none half written).
#include "FaultVfs.h"
#include "KeyStretching.h"
#include "TestDatabase.h"

#include "../transfer/ImportTestSupport.h"
#include "data/DataStore.h"
#include "data/RecordId.h"
#include "data/RegisterView.h"
#include "engine/EngineError.h"
#include "maintenance/DatabaseRepair.h"
#include "recurring/DueList.h"
#include "recurring/DuePosting.h"
#include "transfer/ImportPoster.h"
#include "transfer/SaveTransactionsAs.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kPassword = QString::fromLatin1(TestDatabase::Password);

// What a command reported: its message and the register rows it says it wrote
// (all rows of the file that the check compares against).
struct Outcome {
    QString error;
    QSet<QString> rows;
    bool complete = false; // the command says it finished
};

QString integrity(const Database& db) {
    Statement s = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    return s.step() ? s.text(0) : QStringLiteral("no answer");
}

// The register rows of a file; each must be whole (a date, an amount and a
// payee that exists).
QSet<QString> wholeRows(const Database& db, const QString& fileId, QStringList& broken) {
    Statement s = db.prepare(QStringLiteral(
        "SELECT r.RegisterID, r.TransDate, r.Amount, p.Payee FROM register r "
        "LEFT JOIN payee p ON p.PayeeID = r.PayeeID WHERE r.FileID = ?1"));
    s.bind(1, fileId);
    QSet<QString> ids;
    while (s.step()) {
        ids.insert(s.text(0));
        if (s.isNull(1) || s.isNull(2) || s.isNull(3))
            broken << s.text(0);
    }
    return ids;
}

struct Mode {
    FaultVfs::Kind kind;
    bool persistent;
};

// Each kind of fault is a test of its own, so that the runner spreads them.
std::string modeName(const ::testing::TestParamInfo<Mode>& info) {
    return std::string(info.param.kind == FaultVfs::Kind::DiskFull ? "DiskFull" : "IoError") +
           (info.param.persistent ? "Lasting" : "Passing");
}
const Mode kModes[] = {
    {FaultVfs::Kind::IoError, false},
    {FaultVfs::Kind::DiskFull, false},
    {FaultVfs::Kind::IoError, true},
};

// A database prepared once and copied for every step.
class WriteFaultTest : public ::testing::TestWithParam<Mode> {
protected:
    // Every step opens the database twice.
    static void SetUpTestSuite() { CheapKeyStretching::begin(); }
    static void TearDownTestSuite() { CheapKeyStretching::end(); }

    TestDatabase t;
    QString userId = t.addUser(QStringLiteral("alice"));
    QString fileId = t.addFile(userId, QStringLiteral("Checking"));
    QSet<QString> before; // rows of the file before the command

    void addRows(int n) {
        for (int i = 0; i < n; ++i) {
            TestDatabase::Row row;
            row.payee = QStringLiteral("Payee %1").arg(i % 7);
            row.memo = QStringLiteral("Memo %1").arg(i % 5);
            row.amount = Money::fromUnits(i + 1);
            row.date = QDate(2024, 1, 1).addDays(i);
            t.addRow(fileId, row);
        }
    }

    // Runs the command at every write and sync until one run sees no fault;
    // `target` names the file whose rows are compared. Returns the steps run.
    int stepOver(const std::function<Outcome(const QString& dir)>& command,
                 const std::function<QString(const Database&)>& target) {
        QStringList broken;
        before = wholeRows(t.db(), target(t.db()), broken);
        int steps = 0;
        const Mode mode = GetParam();
        {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(QStringLiteral("%1%2 at write or sync %3")
                                 .arg(FaultVfs::kindName(mode.kind),
                                      mode.persistent ? QStringLiteral(" (lasting)") : QString())
                                 .arg(n)
                                 .toStdString());
                QTemporaryDir dir;
                EXPECT_TRUE(QFile::copy(Database::filePath(t.dir()), Database::filePath(dir.path())));
                FaultVfs vfs;
                vfs.arm(n, mode.kind, mode.persistent);
                Outcome out;
                try {
                    out = command(dir.path());
                } catch (const EngineError& e) {
                    out.error = e.message();
                } catch (const DatabaseRepair::Failed& e) {
                    out.error = e.message();
                }
                vfs.disarm();
                const bool fired = vfs.fired();
                ++steps;

                // The next start of the program sees this.
                auto db = Database::open(dir.path(), kPassword, false);
                EXPECT_EQ(integrity(*db), QStringLiteral("ok"));
                broken.clear();
                const QSet<QString> rows = wholeRows(*db, target(*db), broken);
                EXPECT_TRUE(broken.isEmpty()) << broken.join(u' ').toStdString();
                if (out.complete) {
                    EXPECT_EQ(rows, out.rows);
                } else {
                    EXPECT_FALSE(out.error.isEmpty()) << "a stop without a message";
                    // Either what it reported committed, or nothing changed.
                    EXPECT_TRUE(rows == out.rows || rows == before)
                        << rows.size() << " rows, reported " << out.rows.size();
                }
                if (!fired) {
                    EXPECT_TRUE(out.complete) << out.error.toStdString();
                    break;
                }
                if (::testing::Test::HasFailure())
                    return steps;
            }
        }
        return steps;
    }
};

// An import file of n rows with payees and memos of their own.
QString qifFile(const QTemporaryDir& dir, int n) {
    QByteArray text = "!Type:Bank\n";
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("D01/%1/2024\nT-%2.25\nPImported payee %3\nMNote %4\n^\n")
                    .arg(i % 28 + 1)
                    .arg(i + 3)
                    .arg(i)
                    .arg(i % 9)
                    .toUtf8();
    const QString path = dir.filePath(QStringLiteral("import.qif"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

TEST_P(WriteFaultTest, ImportLeavesItsCommittedRowsOrNone) {
    addRows(20);
    QTemporaryDir files;
    const ImportReadResult read =
        readImportFile(qifFile(files, 150), importtest::options(importtest::regional("mm/dd/yyyy")));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.table.rows().size(), 150);
    const int steps = stepOver(
        [&](const QString& dir) {
            auto db = Database::open(dir, kPassword, false);
            ImportPoster poster(*db, importtest::regional("mm/dd/yyyy"));
            const ImportPostResult r = poster.post(fileId, read.table.rows());
            Outcome out{r.error, before, r.ok()};
            for (const QString& id : r.registerIds)
                out.rows.insert(id);
            return out;
        },
        [&](const Database&) { return fileId; });
    EXPECT_GT(steps, 5);
    std::cout << "import: " << steps << " fault steps\n";
}

TEST_P(WriteFaultTest, DuePostLeavesPostedRowsOrNone) {
    addRows(10);
    const QString payee = t.addPayee(QStringLiteral("Landlord"));
    for (int i = 0; i < 40; ++i)
        t.db()
            .prepare(QStringLiteral("INSERT INTO due (DueID, UserID, FileID, DueDate, PayTypeID, "
                                    "PayeeID, Amount, Expense) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                                    "?7, 1)"))
            .bind(1, NewRecordId())
            .bind(2, userId)
            .bind(3, fileId)
            .bind(4, QDate(2024, 2, 1).addDays(i))
            .bind(5, t.payTypeId(i % 2 ? QStringLiteral("Check") : QStringLiteral("Debit Card")))
            .bind(6, payee)
            .bind(7, Money::fromUnits(10 + i))
            .exec();
    const int steps = stepOver(
        [&](const QString& dir) {
            auto db = Database::open(dir, kPassword, false);
            const auto entries = DueList(*db, userId, fileId).load(false);
            const DuePosting::Result r = DuePosting(*db, fileId).post(entries, importtest::kToday);
            Outcome out{r.error.value_or(QString()), before, !r.error.has_value()};
            for (const QString& id : r.registerIds)
                out.rows.insert(id);
            if (out.complete && r.registerIds.size() != 40)
                out.error = QStringLiteral("posted %1 of 40").arg(r.registerIds.size());
            return out;
        },
        [&](const Database&) { return fileId; });
    EXPECT_GT(steps, 5);
    std::cout << "due post: " << steps << " fault steps\n";
}

TEST_P(WriteFaultTest, SaveAsLeavesAWholeFileOrNone) {
    addRows(120);
    const auto fileOf = [](const Database& db) {
        Statement s =
            db.prepare(QStringLiteral("SELECT FileID FROM file WHERE FileName = 'Copy'"));
        return s.step() ? s.text(0) : QStringLiteral("none");
    };
    const int steps = stepOver(
        [&](const QString& dir) {
            auto db = Database::open(dir, kPassword, false);
            RegisterView view(*db, importtest::regional("mm/dd/yyyy"));
            view.setFileId(fileId);
            view.open();
            FileEntry entry{QStringLiteral("Copy"), QDate(2024, 6, 1), Money::fromUnits(5)};
            const SaveAsResult r =
                SaveTransactionsAs(*db).save(userId, entry, view.rows(), {}, importtest::kToday);
            Outcome out{r.error, {}, r.ok()};
            // A whole copy: as many rows as the view showed, in the new file.
            if (r.ok()) {
                QStringList broken;
                out.rows = wholeRows(*db, r.fileId, broken);
                if (out.rows.size() != static_cast<qsizetype>(view.rows().size()))
                    out.error = QStringLiteral("copied %1 rows").arg(out.rows.size());
            }
            return out;
        },
        fileOf);
    EXPECT_GT(steps, 5);
    std::cout << "saveas: " << steps << " fault steps\n";
}

TEST_P(WriteFaultTest, RepairLeavesTheDatabaseWholeAndUnchanged) {
    addRows(200);
    const int steps = stepOver(
        [&](const QString& dir) {
            Outcome out;
            DatabaseRepair::run(dir, kPassword, {});
            out.complete = true;
            out.rows = before;
            return out;
        },
        [&](const Database&) { return fileId; });
    EXPECT_GT(steps, 5);
    std::cout << "repair: " << steps << " fault steps\n";
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, ::testing::ValuesIn(kModes), modeName);

} // namespace
