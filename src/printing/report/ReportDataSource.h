#pragma once

#include "printing/report/ReportDescription.h"
#include "printing/report/ReportRows.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class Database;

// A dataset's query as it is about to run: its SQL lines and the values of
// its named parameters. A caller narrows the query by inserting lines that
// refer to parameters, never by writing values into the SQL:
//
//     query.insertLine(5, "WHERE ((Register.RegisterID = " + query.bindValue(id) + ")");
struct DatasetQuery {
    QString dataset;
    QStringList lines;
    QVariantMap parameters; // by name without ':'

    // Inserts text as line at (0-based; at == size appends). Throws
    // ReportError when at lies outside the lines.
    void insertLine(int at, const QString& text);
    // A fresh parameter holding value; returns its placeholder (":p1").
    QString bindValue(const QVariant& value);
};

// What a caller adds to a report run.
struct ReportHooks {
    // Before a dataset's query opens: row selections and parameters.
    std::function<void(DatasetQuery&)> beforeOpen;
    // Once the query has been accepted and its parameters bound, just before
    // its first row is read (a caller that records what was fetched does it
    // here, so a refused query records nothing).
    std::function<void(const DatasetQuery&)> beforeFetch;
    // Per row: the values of the dataset's calculated fields, by name. The row
    // holds the query's columns (look them up with rows.indexOf).
    std::function<void(const QString& dataset, const ReportRows& rows,
                       const std::vector<ReportValue>& row, QHash<QString, ReportValue>& values)>
        calcFields;
};

// The rows of report datasets, read on a read-only connection that allows
// only reading the program's tables. A description's SQL comes from a file,
// so it may neither write nor reach anything but those tables.
// Users' passwords read as empty. A query also has a budget, so that one that
// never ends or makes huge values stops with a message instead of holding the
// window until memory runs out.
class ReportDataSource {
public:
    struct Limits {
        qint64 workSteps;   // the engine's instructions per query; 0: any
        qint64 memoryBytes; // what a query and its rows may add to the process; 0: any
        int valueBytes;     // longest text or blob
        qint64 rows;        // rows per dataset; 0: any
        // For descriptions from outside (templates, files): a few seconds of
        // work on an ordinary machine.
        static Limits outside() { return {50'000'000, 256 << 20, 1'000'000, 100'000}; }
        // For the program's own reports, which grow with the register.
        static Limits program() { return {0, 0, 1'000'000, 0}; }
    };

    // Opens DIR's database read-only under that rule. Throws EngineError.
    static std::unique_ptr<ReportDataSource> open(const QString& directory,
                                                  const QString& password,
                                                  Limits limits = Limits::outside());
    explicit ReportDataSource(std::unique_ptr<Database> readOnly,
                              Limits limits = Limits::outside());
    ~ReportDataSource();

    // Runs the dataset's query with the given parameters (by name without
    // ':'), then fills the calculated fields through the hooks. A refused or
    // failing query throws ReportError naming the dataset and the reason,
    // before any row is read.
    ReportRows load(const ReportDataset& dataset, const QVariantMap& parameters,
                    const ReportHooks& hooks = {}) const;

private:
    std::unique_ptr<Database> db_;
    Limits limits_;
};
