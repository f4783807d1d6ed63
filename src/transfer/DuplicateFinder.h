#pragma once

#include "platform/Regional.h"

#include <QString>
#include <QStringList>

class Database;
class IniFile;
class StagingTable;

// Finds the staged rows that a register file holds already, so that a
// statement imported twice, or one overlapping transactions typed by hand, is
// not posted twice. A row repeats a register row of the same side and amount,
// dated at most three days apart, with the same payee ignoring case or the
// same check number; a row whose statement identifier was posted into the file
// before repeats the row it became.
class DuplicateFinder {
public:
    static constexpr int DayWindow = 3;

    DuplicateFinder(const Database& db, const Regional& regional);

    // For each row of the table (the posting columns, or the export file's
    // columns when exported), the identifier of the register row it repeats,
    // or empty. Each register row answers for one staged row at most, the
    // nearest in date; rows whose cells do not read repeat nothing. One
    // indexed read of the file's rows in the statement's date range.
    QStringList find(const QString& fileId, const StagingTable& table, bool exported) const;

    // Whether the wizard marks such rows: on unless the settings file turns it
    // off.
    static bool isOn(const IniFile& settings);
    static void setOn(IniFile& settings, bool on);

private:
    const Database& db_;
    Regional regional_;
};
