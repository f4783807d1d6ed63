/*
 * Turns chosen register rows and a template into a finished print job. run parses the template,
 * checks the bank details and sets two hooks: one narrows the "Data" query through selectRows, the
 * other computes the amount texts and bank fields for a row. Reading, layout, delivery and marking
 * then follow in that order inside one transaction, so an exception on the way leaves before the
 * commit.
 */
#include "printing/checks/CheckPrinting.h"

#include "engine/Database.h"
#include "printing/checks/CheckBankFields.h"
#include "platform/RegionalText.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportPainter.h"
#include "printing/report/ReportTemplate.h"

#include <cmath>

namespace CheckPrinting {

namespace {

const QString kWhere = QStringLiteral("WHERE ((Register.RegisterID =");

// Amount as the template's query delivered it: money when the template
// declares the column so, else the stored ten-thousandths.
Money amountOf(const ReportValue& v) {
    // A double is rounded to the nearest whole ten-thousandth, so 125000.0 gives 12.50. A value of
    // another type, such as an empty one, counts as zero.
    if (const Money* m = std::get_if<Money>(&v))
        return *m;
    if (const qint64* i = std::get_if<qint64>(&v))
        return Money::fromRaw(*i);
    if (const double* d = std::get_if<double>(&v))
        return Money::fromRaw(std::llround(*d));
    return {};
}

// Gives no number when the template's query has no CheckNo column or the column holds something
// other than a number; the bank fields are then filled without one.
std::optional<qint64> checkNumberOf(const ReportRows& rows, const std::vector<ReportValue>& row) {
    const int column = rows.indexOf(QStringLiteral("CheckNo"));
    if (column < 0)
        return std::nullopt;
    const ReportValue& v = row[size_t(column)];
    if (const qint64* i = std::get_if<qint64>(&v))
        return *i;
    if (const double* d = std::get_if<double>(&v))
        return std::llround(*d);
    return std::nullopt;
}

} // namespace

bool isData(const QString& dataset) {
    return dataset.compare(QStringLiteral("Data"), Qt::CaseInsensitive) == 0;
}

QString asteriskFill() {
    QString fill = QStringLiteral("*");
    // The first asterisk stands alone and 53 more follow with a blank before each, which makes 107
    // characters.
    for (int i = 1; i < 54; ++i)
        fill += QStringLiteral(" *");
    return fill;
}

QString amountInWords(Money amount, TNumWords& words) {
    return words.SpellAmount(amount, false) + asteriskFill();
}

QString amountInWords(Money amount, TNumWords& words, const ReportElement& shownIn) {
    const QString spelled = words.SpellAmount(amount, false);
    const QString fill = asteriskFill();
    // A wrapping element can carry the whole fill over to further lines, so nothing is measured.
    if (shownIn.wordWrap)
        return spelled + fill;
    // n asterisks with blanks between them take 2n - 1 characters: 3 give "* * *", 5 characters.
    // qMax covers n = 0, which would otherwise ask for -1 characters.
    auto withStars = [&](int stars) { return spelled + fill.left(qMax(0, 2 * stars - 1)); };
    auto fits = [&](int stars) {
        return ReportPainter::textSize(withStars(stars), shownIn.font, shownIn.rect.width(), false)
                   .width() <= shownIn.rect.width();
    };
    // The most asterisks that fit, found by halving: lines are laid out a few
    // times per check, not once per asterisk.
    int low = 0;
    // Recovers the number of asterisks from the length of the fill: (107 + 1) / 2 = 54.
    int high = int(fill.size() + 1) / 2;
    if (fits(high))
        return withStars(high);
    // Throughout the loop high is a count that does not fit and low is one that does, or 0. From
    // 54 the first middle is 27, and the gap closes in at most six measurements. Zero itself is
    // not measured, so words wider than the element come back whole, without asterisks.
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return withStars(low);
}

std::optional<ReportElement> amountLineElement(const ReportDescription& description) {
    std::optional<ReportElement> found;
    // Only a strictly narrower element replaces the one found, so the first of several equally
    // narrow ones is kept. Fitting the fill to the narrowest keeps it from running past the others
    // when they share its font.
    for (const ReportBand& band : description.bands)
        for (const ReportElement& e : band.elements)
            if ((e.kind == ReportElement::Kind::CalculatedField ||
                 e.kind == ReportElement::Kind::Field) &&
                e.text.compare(u"AmountInWords", Qt::CaseInsensitive) == 0 &&
                (!found || e.rect.width() < found->rect.width()))
                found = e;
    return found;
}

void selectRows(DatasetQuery& query, const QStringList& ids) {
    if (ids.isEmpty())
        return;
    for (const QString& id : ids) {
        const QString value = query.bindValue(id);
        if (query.lines.size() <= 5 || !query.lines[5].contains(kWhere))
            query.insertLine(5, kWhere + u' ' + value + u')');
        else
            query.insertLine(6, QStringLiteral("OR (Register.RegisterID = ") + value + u')');
    }
    // Closes the outer parenthesis that kWhere opened, after the last OR.
    query.insertLine(int(query.lines.size()) - 2, QStringLiteral(")"));
}

void markPrinted(const Database& db, const QStringList& ids) {
    // run calls this while its own transaction is open, so Transaction has to allow nesting.
    Transaction tx(db);
    Statement s = db.prepare(QStringLiteral("UPDATE register SET Print = 1 WHERE RegisterID = ?1"));
    for (const QString& id : ids) {
        s.bind(1, id).exec();
        s.reset();
    }
    tx.commit();
}

std::unique_ptr<ReportJob> run(const Database& db, const ReportDataSource& source,
                               const Request& request, const Regional& regional,
                               TNumWords& words,
                               const std::function<void(const ReportJob&)>& deliver) {
    if (request.registerIds.isEmpty())
        throw ReportError(NoSelectionMessage);
    ReportDescription description = ReportTemplate::fromJson(request.templateDocument);
    // Labels count from 1, so a start of 0 or less becomes 1.
    description.labels.firstLabel = qMax(1, request.startLabel);
    const BankDetails bank =
        BankDetailsStore(db).load(request.parameters.value(QStringLiteral("FileID")).toString());
    if (CheckBankFields::printsBankLine(description) && !bank.hasBankLine())
        throw ReportError(CheckBankFields::NoBankLineMessage);
    // An account number too long for its field is refused before any check is
    // marked printed.
    if (CheckBankFields::printsBankLine(description))
        CheckBankFields::micrLine(bank, std::nullopt, false);

    // Copied out now because description is moved into the job below.
    const std::optional<ReportElement> amountLine = amountLineElement(description);
    bool selected = false;
    ReportHooks hooks;
    // The hooks hold local variables of this function by reference, so they must not be called
    // after it returns.
    hooks.beforeOpen = [&](DatasetQuery& q) {
        if (isData(q.dataset)) {
            selectRows(q, request.registerIds);
            selected = true;
        }
    };
    hooks.calcFields = [&](const QString& dataset, const ReportRows& rows,
                           const std::vector<ReportValue>& row,
                           QHash<QString, ReportValue>& values) {
        if (!isData(dataset))
            return;
        const int column = rows.indexOf(QStringLiteral("Amount"));
        // A query without an Amount column yields a zero amount, not an error.
        const Money amount = column < 0 ? Money() : amountOf(row[size_t(column)]);
        values.insert(QStringLiteral("AmountInWords"),
                      amountLine ? amountInWords(amount, words, *amountLine)
                                 : amountInWords(amount, words));
        values.insert(QStringLiteral("AmountInCurrency"),
                      RegionalText::formatCurrency(amount, regional));
        CheckBankFields::fill(values, bank, checkNumberOf(rows, row));
    };
    // Taken before the rows are read, so the checks marked are the ones read.
    Transaction tx(db);
    auto job = ReportJob::run(std::move(description), source, request.parameters, hooks, regional);
    // Every page is laid out before deliver runs, so a layout error comes before any output is
    // written.
    job->renderAll();
    if (deliver)
        deliver(*job);
    // Stays false when the template opened no "Data" dataset; the chosen checks were then not what
    // it printed, and their marks are left alone.
    if (selected)
        markPrinted(db, request.registerIds);
    tx.commit();
    return job;
}

} // namespace CheckPrinting
