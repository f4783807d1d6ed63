#pragma once

#include "platform/Regional.h"
#include "printing/report/ReportDataSource.h"
#include "printing/report/ReportDescription.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportRows.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

// The eight summary reports: income or expenses totalled per payee or per
// memo over a date range, for the open file or for every file of the user.
enum class SummaryKind {
    PayeeExpense,
    PayeeExpenseAll,
    PayeeIncome,
    PayeeIncomeAll,
    MemoExpense,
    MemoExpenseAll,
    MemoIncome,
    MemoIncomeAll,
};

class SummaryReport {
public:
    explicit SummaryReport(SummaryKind kind) : kind_(kind) {}

    SummaryKind kind() const { return kind_; }
    bool byMemo() const;
    bool expense() const;
    bool allFiles() const;

    // "Payee Expense Report Open File": the name of the preview and the job.
    QString title() const;
    // "Payee Expense Report": the first header line, the same for both scopes.
    QString label() const;

    // The query without its date condition: one row per group with the group's
    // name and Balance, the sum of its amounts. Its parameter is :FileID for
    // the open-file reports, :UserID for the all-files reports.
    QStringList sql() const;
    // Where the date condition goes among the WHERE conditions (0-based line).
    int dateLine() const;

    // What the header lines show.
    struct Heading {
        QString userName;
        QString fileName; // the open file's; not shown by the all-files reports
        QDate from;
        QDate to;
    };
    // total: the grand total, which places the "Total:" label beside it.
    ReportDescription description(const Heading& heading, const Regional& regional,
                                  Money total = {}) const;

    // The groups with a transaction between from and to (both included), in
    // name order without regard to case. scopeId is the open file's id, or the
    // user's for the all-files reports. Throws ReportError.
    ReportRows load(const ReportDataSource& source, const QString& scopeId, const QDate& from,
                    const QDate& to) const;

    // The report ready to preview, or null when it has no rows.
    std::unique_ptr<ReportJob> run(const ReportDataSource& source, const QString& scopeId,
                                   const Heading& heading, const Regional& regional) const;

private:
    SummaryKind kind_;
};

// The report forms by their own names.
struct TrptExpense : SummaryReport { TrptExpense() : SummaryReport(SummaryKind::PayeeExpense) {} };
struct TrptExpenseAll : SummaryReport {
    TrptExpenseAll() : SummaryReport(SummaryKind::PayeeExpenseAll) {}
};
struct TrptIncome : SummaryReport { TrptIncome() : SummaryReport(SummaryKind::PayeeIncome) {} };
struct TrptIncomeAll : SummaryReport {
    TrptIncomeAll() : SummaryReport(SummaryKind::PayeeIncomeAll) {}
};
struct TrptMemoExpense : SummaryReport {
    TrptMemoExpense() : SummaryReport(SummaryKind::MemoExpense) {}
};
struct TrptMemoExpenseAll : SummaryReport {
    TrptMemoExpenseAll() : SummaryReport(SummaryKind::MemoExpenseAll) {}
};
struct TrptMemoIncome : SummaryReport {
    TrptMemoIncome() : SummaryReport(SummaryKind::MemoIncome) {}
};
struct TrptMemoIncomeAll : SummaryReport {
    TrptMemoIncomeAll() : SummaryReport(SummaryKind::MemoIncomeAll) {}
};
