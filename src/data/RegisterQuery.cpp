#include "data/RegisterQuery.h"

namespace {

// The running balance is accumulated in C++ over the ordered rows; the Balance
// column carries each row's contribution.
const char* const kLines[] = {
    "SELECT Register.RegisterID, Register.PayTypeID,Register.FileID,Register.TransDate,"
    "Paytype.PayType,Register.MemoID,Register.PayeeID,",
    "Register.CheckNo,Payee.Payee,Memo.Memo,Register.Amount,Register.Expense,",
    "(CASE WHEN Register.Expense = 0 THEN (Register.Amount) ELSE",
    "(CASE WHEN Paytype.PayType = 'Void' THEN 0 ELSE (Register.Amount - (Register.Amount*2)) "
    "END) END) AS Balance,",
    "Register.ClearDate,Register.Tag,Register.Print",
    "FROM Register LEFT OUTER JOIN PayType ON (Register.PayTypeID = Paytype.PayTypeID)",
    "LEFT OUTER JOIN Payee ON (Payee.PayeeID = Register.PayeeID)",
    "LEFT OUTER JOIN Memo ON (Memo.MemoID = Register.MemoID), File",
    "WHERE Register.FileID = :FileID",
    "AND Register.FileID = File.FileID",
    "GROUP BY Register.RegisterID",
    "ORDER BY Register.TransDate",
};

constexpr int kBalanceLine = 2;
constexpr int kPayeeJoinLine = 6;
constexpr int kMemoJoinLine = 7;
constexpr int kGroupByLine = 10;

} // namespace

RegisterQuery::RegisterQuery() {
    for (const char* line : kLines)
        lines_ << QString::fromLatin1(line);
}

void RegisterQuery::setFilter(const QVector<Condition>& conditions) { filter_ = conditions; }

QString RegisterQuery::withTieBreak(const QString& orderBy) {
    if (orderBy.contains(QLatin1String("Register.RegisterID")))
        return orderBy;
    return orderBy + QStringLiteral(", Register.RegisterID");
}

// The grouping line is kept in the text for its structure, but not run: it
// groups on the primary key, so every group is one row, and running it would
// make the engine sort the whole file once more before the ORDER BY.
QString RegisterQuery::sql() const {
    QStringList out = lines_.mid(0, kGroupByLine);
    for (const Condition& c : filter_)
        out << c.line;
    out << withTieBreak(orderByLine());
    return out.join(u'\n');
}

QString RegisterQuery::referenceSql() const {
    // Only the identifier and the balance are read. The payee and memo joins
    // cost a lookup per row, so they are kept only when the order needs them.
    const QString orderBy = withTieBreak(orderByLine());
    QStringList out;
    out << QStringLiteral("SELECT Register.RegisterID,");
    out << lines_.mid(kBalanceLine, kPayeeJoinLine - kBalanceLine);
    const bool payeeOrder = orderBy.contains(QLatin1String("Payee."));
    const bool memoOrder = orderBy.contains(QLatin1String("Memo."));
    if (payeeOrder)
        out << lines_[kPayeeJoinLine];
    out << (memoOrder ? lines_[kMemoJoinLine] : QStringLiteral(", File"));
    out << lines_.mid(kMemoJoinLine + 1, kGroupByLine - kMemoJoinLine - 1);
    out << orderBy;
    return out.join(u'\n');
}

bool RegisterQuery::isSortColumn(const QString& column) {
    static const QStringList columns = {
        QStringLiteral("Register.TransDate"), QStringLiteral("Paytype.PayType"),
        QStringLiteral("Register.CheckNo"),   QStringLiteral("Payee.Payee"),
        QStringLiteral("Memo.Memo"),          QStringLiteral("Register.Amount"),
        QStringLiteral("Register.ClearDate"), QStringLiteral("Register.RegisterID")};
    return columns.contains(column);
}

QString RegisterQuery::orderByFromSetting(const QString& setting) {
    if (setting.isEmpty())
        return {};
    QStringList items;
    for (QString item : setting.split(u';')) {
        item.remove(u'"');
        const QStringList parts = item.split(u'=');
        const QString column = parts.value(0).trimmed();
        const QString direction = parts.value(1).trimmed().toUpper();
        // The setting comes from a file the user can edit: only the view's own
        // columns and the two directions ever reach the query text.
        if (!isSortColumn(column) ||
            !(direction == QLatin1String("ASC") || direction == QLatin1String("DESC")))
            continue;
        items << column + u' ' + direction;
    }
    if (items.isEmpty())
        return {};
    return QStringLiteral("ORDER BY ") + items.join(QStringLiteral(", "));
}
