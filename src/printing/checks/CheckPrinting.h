#pragma once

#include "data/Money.h"
#include "platform/Regional.h"
#include "printing/report/ReportDataSource.h"
#include "printing/report/ReportJob.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class Database;
class TNumWords;

// Printing checks with a template: the template's "Data" query narrowed to the
// chosen checks, the amount in words and in currency filled for every row, and
// those checks marked printed once their job is whole.
namespace CheckPrinting {

// What follows the amount in words: 54 asterisks one blank apart, so that
// whatever the line does not need is filled.
QString asteriskFill();

// The amount line: the amount in words, then the fill. Throws NumWordsError.
QString amountInWords(Money amount, TNumWords& words);
// The same line for the element that shows it: on a single line, the fill
// ends with the last asterisk that fits whole, so none is cut in half.
QString amountInWords(Money amount, TNumWords& words, const ReportElement& shownIn);
// The element of a template that shows the amount in words (the narrowest,
// when there are several), or none.
std::optional<ReportElement> amountLineElement(const ReportDescription& description);

// Whether dataset names a template's "Data" query, the one printing narrows
// to the chosen checks and fills the amounts of (names compare without case).
bool isData(const QString& dataset);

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
// print or export, every page laid out. db is the program's own connection (it
// marks the rows); source reads the template's data. The checks are marked
// printed only once the whole job stands: the rows read, every amount spelled,
// every page laid out and deliver (when given: writing the output) done. They
// are marked in one transaction with the reading, which holds other writers
// off the register meanwhile. Anything that fails before throws (ReportError,
// NumWordsError, or what deliver throws) and marks nothing.
std::unique_ptr<ReportJob> run(const Database& db, const ReportDataSource& source,
                               const Request& request, const Regional& regional,
                               TNumWords& words,
                               const std::function<void(const ReportJob&)>& deliver = {});

} // namespace CheckPrinting
