#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Which automatic backups to keep: every backup of the last few days, the
// newest of each of the last weeks (Monday to Sunday, the current one
// included) and the newest of each of the last months (the current one
// included). The newest automatic backup is always kept. Only names that the
// automatic backup gives are ever looked at, so archives made by hand stay.
namespace AutoBackupRotation {

struct Policy {
    int days = 7;
    int weeks = 8;
    int months = 12;
    // All three at 0 turn automatic backups off.
    bool enabled() const { return days > 0 || weeks > 0 || months > 0; }
};

// What an automatic backup's name tells: "auto-20261216-2215-exit.001", with
// "-2", "-3" ... after the reason for a second one in the same minute.
struct Stamp {
    QDateTime when;
    QString reason;
    int counter = 1;
    bool newerThan(const Stamp& o) const {
        return when != o.when ? when > o.when : counter > o.counter;
    }
};

// The first volume's name of an automatic backup; reason is lower-case letters.
QString fileName(const QDateTime& when, const QString& reason, int counter = 1);
// The stamp of an automatic backup's first volume; nothing for any other name.
std::optional<Stamp> parse(const QString& fileName);

// The positions of stamps to keep at now, in the order given.
QList<qsizetype> toKeep(const QList<Stamp>& stamps, const QDateTime& now, const Policy& policy);

} // namespace AutoBackupRotation
