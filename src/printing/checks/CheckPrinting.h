#pragma once

#include "data/Money.h"
#include "platform/Regional.h"
#include "printing/report/ReportDataSource.h"
#include "printing/report/ReportJob.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class Database;
class TNumWords;

// Printing checks with a template: the template's "Data" query narrowed to the
// chosen checks, those checks marked printed as their rows are fetched, and
// the amount in words and in currency filled for every row.
namespace CheckPrinting {

// What follows the amount in words: 54 asterisks one blank apart, so that
// whatever the line does not need is filled.
QString asteriskFill();

// The amount line: the amount in words, then the fill. Throws NumWordsError.
QString amountInWords(Money amount, TNumWords& words);

// Narrows a "Data" query to the register rows of ids (in the order chosen):
// "WHERE ((Register.RegisterID = :p1)" goes in at line 5, each further row's
// "OR (Register.RegisterID = :pN)" at line 6, and ")" ahead of the last two
// lines. Each identifier is a bound parameter. Throws ReportError when the
// query is too short for those lines.
void selectRows(DatasetQuery& query, const QStringList& ids);

// Sets the printed mark of the register rows, in one transaction.
void markPrinted(const Database& db, const QStringList& ids);

struct Request {
    QByteArray templateDocument;
    QStringList registerIds; // in the order they were chosen
    int startLabel = 1;      // the sheet's first check to print on
    QVariantMap parameters;  // for templates that ask for :FileID or :UserID
};

inline const QString NoSelectionMessage =
    QStringLiteral("No checks selected.  Use Ctrl + Click to select multiple checks.");

// Runs the template over the chosen checks and returns the job to preview,
// print or export. db is the program's own connection (it marks the rows);
// source reads the template's data. A template that cannot be read, or whose
// query is refused, throws ReportError before anything is marked; an amount
// that cannot be spelled throws NumWordsError after the rows were marked.
std::unique_ptr<ReportJob> run(const Database& db, const ReportDataSource& source,
                               const Request& request, const Regional& regional,
                               TNumWords& words);

} // namespace CheckPrinting
