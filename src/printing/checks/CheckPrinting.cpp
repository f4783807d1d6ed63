#include "printing/checks/CheckPrinting.h"

#include "engine/Database.h"
#include "printing/checks/CheckBankFields.h"
#include "platform/RegionalText.h"
#include "printing/numwords/NumWords.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportTemplate.h"

#include <cmath>

namespace CheckPrinting {

namespace {

const QString kDataset = QStringLiteral("Data");
const QString kWhere = QStringLiteral("WHERE ((Register.RegisterID =");

bool isData(const QString& dataset) {
    return dataset.compare(kDataset, Qt::CaseInsensitive) == 0;
}

// Amount as the template's query delivered it: money when the template
// declares the column so, else the stored ten-thousandths.
Money amountOf(const ReportValue& v) {
    if (const Money* m = std::get_if<Money>(&v))
        return *m;
    if (const qint64* i = std::get_if<qint64>(&v))
        return Money::fromRaw(*i);
    if (const double* d = std::get_if<double>(&v))
        return Money::fromRaw(std::llround(*d));
    return {};
}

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

QString asteriskFill() {
    QString fill = QStringLiteral("*");
    for (int i = 1; i < 54; ++i)
        fill += QStringLiteral(" *");
    return fill;
}

QString amountInWords(Money amount, TNumWords& words) {
    return words.SpellAmount(amount, false) + asteriskFill();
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
    query.insertLine(int(query.lines.size()) - 2, QStringLiteral(")"));
}

void markPrinted(const Database& db, const QStringList& ids) {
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
                               TNumWords& words) {
    if (request.registerIds.isEmpty())
        throw ReportError(NoSelectionMessage);
    ReportDescription description = ReportTemplate::fromJson(request.templateDocument);
    description.labels.firstLabel = qMax(1, request.startLabel);
    const BankDetails bank =
        BankDetailsStore(db).load(request.parameters.value(QStringLiteral("FileID")).toString());
    if (CheckBankFields::printsBankLine(description) && !bank.hasBankLine())
        throw ReportError(CheckBankFields::NoBankLineMessage);
    // An account number too long for its field is refused before any check is
    // marked printed.
    if (CheckBankFields::printsBankLine(description))
        CheckBankFields::micrLine(bank, std::nullopt, false);

    ReportHooks hooks;
    hooks.beforeOpen = [&](DatasetQuery& q) {
        if (isData(q.dataset))
            selectRows(q, request.registerIds);
    };
    hooks.beforeFetch = [&](const DatasetQuery& q) {
        if (isData(q.dataset))
            markPrinted(db, request.registerIds);
    };
    hooks.calcFields = [&](const QString& dataset, const ReportRows& rows,
                           const std::vector<ReportValue>& row,
                           QHash<QString, ReportValue>& values) {
        if (!isData(dataset))
            return;
        const int column = rows.indexOf(QStringLiteral("Amount"));
        const Money amount = column < 0 ? Money() : amountOf(row[size_t(column)]);
        values.insert(QStringLiteral("AmountInWords"), amountInWords(amount, words));
        values.insert(QStringLiteral("AmountInCurrency"),
                      RegionalText::formatCurrency(amount, regional));
        CheckBankFields::fill(values, bank, checkNumberOf(rows, row));
    };
    return ReportJob::run(std::move(description), source, request.parameters, hooks, regional);
}

} // namespace CheckPrinting
