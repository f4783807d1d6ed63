/*
 * Builds income and expense summaries per payee or memo as a query, a page layout and a finished
 * job, all steered by one stored kind. run() calls load(), which takes the dataset from
 * description(), has the date condition put into its SQL through a hook, and sorts the groups by
 * name again. run() then adds up the group balances and calls description() once more with the
 * real heading and total. The lines of sql() and the number from dateLine() depend on each other
 * and must change together.
 */
#include "printing/reports/SummaryReport.h"

#include "platform/RegionalText.h"
#include "printing/reports/ReportStyle.h"

#include <algorithm>
#include <numeric>

using namespace ReportStyle;

// Relies on the order of SummaryKind: the memo kinds stand last, from MemoExpense on. A payee kind
// added after them would be taken for a memo one.
bool SummaryReport::byMemo() const {
    return kind_ >= SummaryKind::MemoExpense;
}

// Kinds not listed count as income, so a new expense kind has to be added here or its query would
// select R.Expense = 0.
bool SummaryReport::expense() const {
    switch (kind_) {
    case SummaryKind::PayeeExpense:
    case SummaryKind::PayeeExpenseAll:
    case SummaryKind::MemoExpense:
    case SummaryKind::MemoExpenseAll: return true;
    default: return false;
    }
}

bool SummaryReport::allFiles() const {
    switch (kind_) {
    case SummaryKind::PayeeExpenseAll:
    case SummaryKind::PayeeIncomeAll:
    case SummaryKind::MemoExpenseAll:
    case SummaryKind::MemoIncomeAll: return true;
    default: return false;
    }
}

QString SummaryReport::label() const {
    return QStringLiteral("%1 %2 Report")
        .arg(byMemo() ? QStringLiteral("Memo") : QStringLiteral("Payee"),
             expense() ? QStringLiteral("Expense") : QStringLiteral("Income"));
}

QString SummaryReport::title() const {
    return label() + (allFiles() ? QStringLiteral(" All Files") : QStringLiteral(" Open File"));
}

// Kept as separate lines because load() inserts the date condition by line number. In each variant
// the side line stands directly before the place dateLine() names.
QStringList SummaryReport::sql() const {
    const QString table = byMemo() ? QStringLiteral("Memo") : QStringLiteral("Payee");
    const QString alias = byMemo() ? QStringLiteral("M") : QStringLiteral("P");
    const QString key = table + QStringLiteral("ID");
    const QString name = alias + u'.' + table;
    const QString join = QStringLiteral("FROM Register R LEFT OUTER JOIN %1 %2 ON (%2.%3 = R.%3)")
                             .arg(table, alias, key);
    const QString side = expense() ? QStringLiteral("AND R.Expense = 1")
                                   : QStringLiteral("AND R.Expense = 0");
    const QString payTypeJoin =
        QStringLiteral("LEFT OUTER JOIN PayType PT ON (R.PayTypeID = PT.PayTypeID)");
    // Transactions without a name (none given, or the row is gone) group
    // together under the missing key.
    const QString groupBy = QStringLiteral("GROUP BY %1.%2").arg(alias, key);
    const QString orderBy = QStringLiteral("ORDER BY %1 COLLATE NOCASE").arg(name);
    // An expense whose pay type is missing is not a void one and counts.
    const QString notVoid = QStringLiteral("AND (PT.PayType IS NULL OR PT.PayType <> 'Void')");

    QStringList lines;
    if (!allFiles()) {
        if (!expense()) {
            lines << QStringLiteral("SELECT R.RegisterID, R.FileID, %1, R.Amount,").arg(name)
                  << QStringLiteral("SUM(R.Amount) AS Balance, R.%1, R.Expense, R.TransDate")
                         .arg(key)
                  << join + QStringLiteral(", File F");
        } else {
            lines << QStringLiteral("SELECT R.RegisterID, R.FileID, %1, R.Amount, PT.PayType, "
                                    "R.TransDate,")
                         .arg(name)
                  << QStringLiteral("SUM(R.Amount) AS Balance, R.%1, R.Expense").arg(key) << join
                  << payTypeJoin;
        }
        // The test on F.FileID also drops transactions whose file row is missing, even though
        // expenses reach File by an outer join: a comparison with NULL is not true.
        lines << QStringLiteral("WHERE R.FileID = :FileID")
              << QStringLiteral("AND R.FileID = F.FileID");
        if (expense())
            lines.insert(lines.size() - 2,
                         QStringLiteral("LEFT OUTER JOIN File F ON (R.FileID = F.FileID)"));
    } else {
        lines << QStringLiteral("SELECT R.RegisterID, R.FileID, %1, R.Amount, %2U.UserID, "
                                "R.TransDate,")
                     .arg(name, expense() ? QStringLiteral("PT.PayType, ") : QString())
              << QStringLiteral("SUM(R.Amount) AS Balance, R.%1, R.Expense").arg(key) << join;
        if (expense())
            lines << payTypeJoin;
        lines << QStringLiteral("LEFT OUTER JOIN File F ON (R.FileID = F.FileID)")
              << QStringLiteral("LEFT OUTER JOIN \"User\" U ON (U.UserID = F.UserID)")
              << QStringLiteral("WHERE U.UserID = :UserID");
    }
    lines << side;
    if (expense())
        lines << notVoid;
    lines << groupBy << orderBy;
    return lines;
}

int SummaryReport::dateLine() const {
    if (expense())
        return 8;
    return allFiles() ? 7 : 6;
}

// load() calls this with an empty heading just to get the dataset, so the SQL and the field types
// must not depend on the heading, the regional settings or the total.
ReportDescription SummaryReport::description(const Heading& heading, const Regional& regional,
                                             Money total) const {
    ReportDescription d = newReport(title());
    const double w = printableWidth;
    const double amountWidth = 45;
    const QString nameColumn = byMemo() ? QStringLiteral("Memo") : QStringLiteral("Payee");

    ReportBand titleBand;
    titleBand.kind = BandKind::Title;
    const QStringList header = {
        label(),
        QStringLiteral("User: ") + heading.userName,
        allFiles() ? QStringLiteral("File: All Files")
                   : QStringLiteral("File: ") + heading.fileName,
        QStringLiteral("Date Range: ") + RegionalText::formatDate(heading.from, regional) +
            QStringLiteral(" to ") + RegionalText::formatDate(heading.to, regional),
    };
    double y = 0;
    // Four lines of 5 mm bring y to 20; the column titles follow at 21, the rule at 26.5, and the
    // band ends at 28.
    for (const QString& line : header) {
        titleBand.elements.push_back(text(line, 0, y, w, headerPoints));
        y += lineHeight;
    }
    y += 1;
    titleBand.elements.push_back(text(nameColumn, 0, y, w - amountWidth, dataPoints));
    titleBand.elements.push_back(
        text(QStringLiteral("Amount"), w - amountWidth, y, amountWidth, dataPoints, Qt::AlignRight));
    y += lineHeight + 0.5;
    titleBand.elements.push_back(rule(y));
    titleBand.height = y + 1.5;
    d.bands.push_back(titleBand);

    // One row per group: the query has already added up each group.
    ReportBand line;
    line.kind = BandKind::Detail;
    line.height = lineHeight + 1.5;
    line.elements.push_back(field(nameColumn, 0, w - amountWidth - 2));
    ReportElement amount =
        field(QStringLiteral("Balance"), w - amountWidth, amountWidth, QStringLiteral("money"),
              Qt::AlignRight);
    // The element reads Balance, the group's sum, but is named after its heading. The query's own
    // Amount column holds the amount of a single transaction.
    amount.name = QStringLiteral("Amount");
    line.elements.push_back(amount);
    line.elements.push_back(rule(lineHeight + 0.5, true));
    d.bands.push_back(line);

    ReportBand summary;
    summary.kind = BandKind::Summary;
    summary.height = lineHeight + 3;
    summary.elements.push_back(rule(1));
    // The formula and the text must agree: run() sums total from the same Balance column that the
    // formula adds up.
    addTotal(summary, QStringLiteral("Total:"), QStringLiteral("  "), QStringLiteral("SUM(Balance)"),
             RegionalText::formatCurrency(total, regional),
             QRectF(w - 90, 2, 90, lineHeight));
    d.bands.push_back(summary);

    ReportDataset data;
    data.sql = sql();
    data.fields = {{QStringLiteral("Amount"), QStringLiteral("money")},
                   {QStringLiteral("Balance"), QStringLiteral("money")},
                   {QStringLiteral("TransDate"), QStringLiteral("date")},
                   {QStringLiteral("Expense"), QStringLiteral("boolean")}};
    d.datasets.push_back(data);
    return d;
}

ReportRows SummaryReport::load(const ReportDataSource& source, const QString& scopeId,
                               const QDate& from, const QDate& to) const {
    ReportDataset data = description({}, Regional::defaults()).datasets.front();
    ReportHooks hooks;
    const int at = dateLine();
    // The condition acts before grouping, so it limits which transactions are summed, and a payee
    // or memo with none in the range yields no row. A transaction whose date is NULL passes
    // neither test.
    hooks.beforeOpen = [&](DatasetQuery& q) {
        q.insertLine(at, QStringLiteral("AND (R.TransDate >= %1 AND R.TransDate <= %2)")
                             .arg(q.bindValue(RegionalText::isoDate(from)),
                                  q.bindValue(RegionalText::isoDate(to))));
    };
    QVariantMap parameters;
    parameters.insert(allFiles() ? QStringLiteral("UserID") : QStringLiteral("FileID"), scopeId);
    const ReportRows loaded = source.load(data, parameters, hooks);

    // The engine's case folding knows ASCII only; names in other scripts must
    // order as the user reads them.
    const int nameColumn = loaded.indexOf(byMemo() ? QStringLiteral("Memo") : QStringLiteral("Payee"));
    // A group without a name has no string here and counts as an empty name, which puts it first.
    auto nameOf = [&](size_t i) {
        const ReportValue& v = loaded.row(i)[size_t(nameColumn)];
        return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
    };
    std::vector<size_t> order(loaded.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<QString> names(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        names[i] = nameOf(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Names equal but for case are ordered by character code: "Anna" comes before "anna",
        // since A is 65 and a is 97. Identical names can occur, as groups are formed by ID; the
        // stable sort keeps them in the query's order.
        const int c = names[a].compare(names[b], Qt::CaseInsensitive);
        return c != 0 ? c < 0 : names[a] < names[b];
    });
    ReportRows rows(loaded.columns());
    rows.reserve(loaded.size());
    for (size_t i : order)
        rows.append(loaded.row(i));
    return rows;
}

std::unique_ptr<ReportJob> SummaryReport::run(const ReportDataSource& source,
                                              const QString& scopeId, const Heading& heading,
                                              const Regional& regional) const {
    ReportRows rows = load(source, scopeId, heading.from, heading.to);
    if (rows.empty())
        return {};
    Money total;
    const int balance = rows.indexOf(QStringLiteral("Balance"));
    // Values that are not money are passed over; without a Balance column the loop does not run
    // and the total stays at its initial value.
    for (size_t i = 0; i < rows.size() && balance >= 0; ++i)
        if (const auto* m = std::get_if<Money>(&rows.row(i)[size_t(balance)]))
            total += *m;
    return std::make_unique<ReportJob>(description(heading, regional, total), std::move(rows),
                                       regional);
}
