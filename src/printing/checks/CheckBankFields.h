#pragma once

#include "printing/report/ReportDescription.h"
#include "printing/report/ReportValue.h"
#include "users/BankDetails.h"

#include <QHash>
#include <QStringList>
#include <optional>

// What a check template on blank stock prints of the register file's bank
// details. Template queries cannot read those details (they live outside the
// tables a template may read); the program hands them to the template as
// calculated fields of its "Data" dataset:
//   AccountHolder, AccountHolderAddress, BankName, BankAddress,
//   FractionalRouting, RoutingNumber: as entered;
//   AccountNumber: masked but for its last four digits (for stubs; the whole
//     number reaches paper only in the bank line);
//   MicrLine: the bank line of a personal check, the check number in the
//     on-us field; MicrLineBusiness: that of a business check, the check
//     number in the auxiliary on-us field. Shown by a field in the "micr"
//     format.
namespace CheckBankFields {

inline const QString MicrLine = QStringLiteral("MicrLine");
inline const QString MicrLineBusiness = QStringLiteral("MicrLineBusiness");

// Every field name above.
QStringList names();

// The bank line as its characters from left to right, the last one standing
// in position 1 (counted from the check's right edge): positions 1 to 12 (the
// amount field, encoded by the bank) and 13 blank, the on-us field from 14 to
// 32, the routing number between transit symbols in 33 to 43, and for a
// business check the auxiliary on-us field from 45 on. Throws ReportError when
// the numbers do not fit their fields.
QString micrLine(const BankDetails& bank, std::optional<qint64> checkNo, bool business);

// Whether the description prints a bank line (its datasets declare one of the
// two bank line fields).
bool printsBankLine(const ReportDescription& description);

inline const QString NoBankLineMessage = QStringLiteral(
    "This template prints the bank line, but the register file has no routing and account "
    "number. Enter them in the file's properties first.");

// Sets the fields for one check.
void fill(QHash<QString, ReportValue>& values, const BankDetails& bank,
          std::optional<qint64> checkNo);

} // namespace CheckBankFields
