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
// Their "Data" query reads one row per register transaction; printing narrows
// it to the selected checks.
namespace StockCheckTemplates {

struct Stock {
    QString name;
    ReportDescription description;
};
std::vector<Stock> all();

// The query every stock template reads its rows with: five head lines (select
// list and FROM part), then the grouping and ordering lines.
QStringList dataQuery();

// Adds the stock templates when table "check" has none (a database without
// the table is left alone). Throws EngineError.
void addWhenNone(const Database& db);

} // namespace StockCheckTemplates
