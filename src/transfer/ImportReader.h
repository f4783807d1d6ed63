#pragma once

#include "data/Money.h"
#include "platform/Regional.h"
#include "transfer/CsvColumnMap.h"
#include "transfer/DateOrder.h"
#include "transfer/PayeeRule.h"
#include "transfer/StagingTable.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

struct CsvLayout;

// What a reader needs besides the file: the user's regional settings and the
// date that stands for "today" (a blank date in a file means today).
struct ImportOptions {
    Regional regional;
    QDate today;
    // Asks for the password of an enciphered older-version file; empty when
    // the user declined.
    std::function<std::optional<QString>()> password = {};
    // The order of the file's own dates when it is not the user's (QIF and
    // text files); the cells still show the dates in the user's format.
    std::optional<DateOrder> dateOrder = {};
    // Asked when a QIF or text file stopped at a date and all of its dates
    // read in one other usual order; true reads the file again in that order.
    std::function<bool(DateOrder)> offerDateOrder = {};
    // When set, every date text a reader meets goes here instead (a reading
    // that only gathers the file's dates).
    std::function<std::optional<QDate>(const QString&)> dateReader = {};
    // The column map of a bank's comma-separated file, given its layout (a
    // saved map, the map its header words give, or the user's); none stops
    // the reading with the columns the file has.
    std::function<std::optional<CsvColumnMap>(const CsvLayout&)> csvMap = {};
    // The user's payee rules, applied to the rows of every kind of file.
    QList<PayeeRule> payeeRules = {};

    // A date text of the file: in its own order when one is set, else in the
    // user's short date format.
    std::optional<QDate> readDate(QStringView text) const;
};

// A reader's output: the complete transactions it read, in file order, and the
// message of the conversion that stopped it (empty when it read to the end).
struct ImportReadResult {
    StagingTable table;
    QString error;
    // The user declined the password: nothing was read and the wizard keeps
    // its grid as it was.
    bool cancelled = false;
    // Comma-separated files: the rows whose date or amount does not read
    // ("Line 12: ..."), in file order; they are in the table, and the table
    // says why for each. The lines after the last transaction that were left
    // out. The first line where the statement's own balance column does not
    // follow from the amounts, and the statement's last balance.
    QStringList badRows;
    QStringList leftOut;
    QString balanceBreak;
    std::optional<Money> endingBalance;
    QDate endingDate;
    // The column map the file was read with.
    std::optional<CsvColumnMap> csvMap;
    bool ok() const { return error.isEmpty(); }
};

enum class ImportKind { None, Qif, Ofx, Lrk, Txt, Lr3, Csv };

// The reader for a path's extension: ".qif", ".ofx", ".qfx" and ".ofc" (one
// reader for the three), ".lrk", ".txt", ".lr3" and ".csv"; any other extension has none. The extension
// is compared without regard to case, since file systems here keep the case the
// user's bank chose.
ImportKind importKindOf(const QString& path);

// The wizard's Next: reads the file with the reader of its extension, then, also
// after a failed reading, sorts the rows by date and removes the "Balance"
// column. A row without a date is dated today. Extensions without a reader, and a
// file that cannot be opened, give an error and the empty table.
ImportReadResult readImportFile(const QString& path, const ImportOptions& options);

// The extensions readImportFile reads, as the message for any other names them.
QStringList readableExtensions();
QString unreadableTypeMessage(const QString& path);
