#pragma once

#include "data/Money.h"
#include "engine/Database.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// A fresh database in a temporary directory, made by the same code that makes a
// new database for the program, with small builders for fixture rows.
class TestDatabase {
public:
    static constexpr const char* Password = "test-password";

    TestDatabase();
    const Database& db() const { return *db_; }
    QString dir() const { return dir_.path(); }
    // Closes and opens the database again (as a second start would).
    void reopen();

    QString addUser(const QString& name, const std::optional<QString>& password = std::nullopt);
    QString addFile(const QString& userId, const QString& name, Money beginBal = {},
                    QDate date = QDate(2024, 1, 1));
    QString payTypeId(const QString& name) const;
    QString addPayType(const QString& name, bool cleared = false);
    QString addPayee(const QString& name, bool expense = true);
    QString addMemo(const QString& name, bool expense = true);

    struct Row {
        QDate date = QDate(2024, 1, 1);
        QString payType; // name; empty for none
        QString payee = QStringLiteral("Payee");
        QString memo;
        Money amount;
        bool expense = true;
        std::optional<int> checkNo;
        QDate cleared;
        bool tag = false;
    };
    // Adds a register row, making the payee and memo when missing; returns its id.
    QString addRow(const QString& fileId, const Row& row);

    qint64 count(const QString& table) const;

private:
    QString findOrAdd(const QString& table, const QString& column, const QString& name,
                      bool expense);

    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};
