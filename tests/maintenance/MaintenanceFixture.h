/*
 * Gives each maintenance test its own temporary root and the helpers to fill, back up and inspect
 * a database in it. makeDatabase opens the store and passes it to addRows, while bytes and
 * writeBytes reach the file itself without the engine. makeDatabase and backup each hold their own
 * connection and drop it on return, so a test can then work on the closed file.
 */
#pragma once

#include "data/DataStore.h"
#include "data/RecordId.h"
#include "engine/Database.h"
#include "maintenance/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A data directory "data" inside a temporary root, so that the test sees
// everything written beside it too.
class MaintenanceFixture : public ::testing::Test {
protected:
    static constexpr const char* Password = "maintenance-test";

    QString password() const { return QString::fromLatin1(Password); }
    QString dataDir() const { return root_.filePath(QStringLiteral("data")); }
    QString databasePath() const { return Database::filePath(dataDir()); }
    QString rootPath(const QString& name) const { return root_.filePath(name); }

    std::unique_ptr<Database> open() const { return DataStore::open(dataDir(), password()); }

    // A database with one user, one file and rows transactions.
    void makeDatabase(int rows) const {
        auto db = open();
        addRows(*db, rows);
    }
    static void addRows(const Database& db, int rows) {
        // One transaction spans the user, the file and the rows, so the commit has to stay after
        // the last insert.
        Transaction tx(db);
        QString userId;
        {
            // The inner block ends this read before the inserts begin. If no user is found, the
            // user and F0000001 are created; a later call finds the user and just adds rows to the
            // same file.
            Statement s = db.prepare(QStringLiteral("SELECT UserID FROM user"));
            if (s.step())
                userId = s.text(0);
        }
        if (userId.isEmpty()) {
            userId = NewRecordId();
            db.prepare(QStringLiteral("INSERT INTO user (UserID, User) VALUES (?1, 'Ann')"))
                .bind(1, userId)
                .exec();
            db.prepare(QStringLiteral("INSERT INTO file (FileID, FileName, FileDate, BeginBal, "
                                      "UserID) VALUES ('F0000001', 'Checking', '2024-01-01', 0, "
                                      "?1)"))
                .bind(1, userId)
                .exec();
        }
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO register (RegisterID, FileID, TransDate, Expense, Amount) "
            "VALUES (?1, 'F0000001', ?2, ?3, ?4)"));
        // The day stays within 1 to 28, so it is valid in February too. For i = 13 the row is
        // dated 2024-02-14, is an expense because 13 % 3 is 1, and has the amount 16042.
        for (int i = 0; i < rows; ++i)
            insert.bind(1, NewRecordId())
                .bind(2, QStringLiteral("2024-%1-%2")
                             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                             .arg(i % 28 + 1, 2, 10, QLatin1Char('0')))
                .bind(3, i % 3 != 0)
                .bind(4, static_cast<qint64>(i) * 1234)
                .exec();
        tx.commit();
    }

    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString& path, const QByteArray& data) {
        QFile f(path);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    // Backs up the data directory with the program's own code.
    bool backup(const QString& archive, qint64 volumeSize = 0,
                const ArchiveWriter::VolumePrompt& prompt = {}) const {
        auto db = open();
        // An empty result from run counts as failure.
        return !DatabaseBackup::run(*db, archive, volumeSize, prompt, {}).isEmpty();
    }

    QTemporaryDir root_;
};
