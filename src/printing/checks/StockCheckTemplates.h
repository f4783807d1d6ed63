#pragma once

#include "printing/report/ReportDescription.h"

#include <QByteArray>
#include <QString>
#include <vector>

class Database;

// The check templates every database starts with, laid out for common US
// check stock:
//  - "Business 3 Per Pg Laser": three business checks (8.5 x 3.667 in, no
//    voucher) on a Letter sheet, labels 1 to 3 from the top;
//  - "Personal Wallet Single": one personal check (6 x 2.75 in) per sheet of
//    that size, for printers that feed single checks.
//  - "Voucher - Check on Top", "Voucher - Check in Middle", "Voucher - Check
//    at Bottom": one business check and two stubs on a Letter sheet; the
//    stubs repeat the check's number, date, payee, amount and memo and the
//    register file's name;
//  - "Blank Business Check" (Letter, check on top, two stubs) and "Blank
//    Personal Check" (6 x 2.75 in): everything printed on blank stock, the
//    account holder, the bank, the check number and the bank line included.
// Their "Data" query reads one row per register transaction; printing narrows
// it to the selected checks.
namespace StockCheckTemplates {

inline const QString VoucherTop = QStringLiteral("Voucher - Check on Top");
inline const QString VoucherMiddle = QStringLiteral("Voucher - Check in Middle");
inline const QString VoucherBottom = QStringLiteral("Voucher - Check at Bottom");
inline const QString BlankBusiness = QStringLiteral("Blank Business Check");
inline const QString BlankPersonal = QStringLiteral("Blank Personal Check");

struct Stock {
    QString name;
    ReportDescription description;
};
std::vector<Stock> all();
// The stock templates that came after the first two (the voucher and blank
// stock templates).
std::vector<Stock> added();

// The query every stock template reads its rows with: five head lines (select
// list and FROM part), then the grouping and ordering lines.
QStringList dataQuery();
// The same with the register file's name (FileName) for the stubs.
QStringList voucherQuery();

// Adds the stock templates when table "check" has none, and once to a database
// made before the voucher and blank stock templates, those of them it lacks
// by name (a database without the table is left alone). Throws EngineError.
void addWhenNone(const Database& db);

} // namespace StockCheckTemplates
