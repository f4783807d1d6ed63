#pragma once

#include "data/Money.h"
#include "platform/Regional.h"
#include "printing/report/ReportDescription.h"
#include "printing/report/ReportRows.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Database;
class ReportJob;

// "Check Number Audit": over a range of check numbers of a register file, the
// numbers that no check or voided check carries, the numbers carried more than
// once, and the voided numbers. Numbers count when a transaction of pay type
// "Check" or "Void" carries them.
namespace CheckAudit {

inline const QString Title = QStringLiteral("Check Number Audit");

enum class Finding { Missing, Duplicate, Void };
QString findingText(Finding finding);

struct Line {
    qint64 first = 0; // a run of missing numbers is one line, first to last
    qint64 last = 0;
    Finding finding = Finding::Missing;
    // The transaction, for a duplicate or void line.
    QDate date;
    QString payee;
    Money amount;

    QString numberText() const;
};

struct Result {
    qint64 first = 0;
    qint64 last = 0;
    std::vector<Line> lines; // by number; at one number, missing, then duplicates, then void
    int missingNumbers = 0;
    int duplicateNumbers = 0;
    int voidNumbers = 0;
};

// Audits the numbers first..last; without them, from the file's lowest check
// number to its highest. A file without numbered checks gives no lines.
Result run(const Database& db, const QString& fileId, std::optional<qint64> first = std::nullopt,
           std::optional<qint64> last = std::nullopt);

// A range typed as "first-last" (blanks allowed) or a single number; none
// when it is not one, or first is above last.
struct Range {
    qint64 first;
    qint64 last;
};
std::optional<Range> parseRange(const QString& text);
QString rangeText(const Result& result);
inline const QString RangePrompt = QStringLiteral("Check numbers to audit (first-last):");
inline const QString RangeRefused =
    QStringLiteral("Enter the check numbers as first-last, such as 1001-1050.");

// The printed report: the file and range at the top, one line per finding,
// the counts at the end.
ReportDescription description(const QString& fileName, const Result& result);
ReportRows rows(const Result& result);
std::unique_ptr<ReportJob> job(const QString& fileName, const Result& result,
                               const Regional& regional);

} // namespace CheckAudit
