#include "data/RegisterQuery.h"

#include <algorithm>

namespace {

// The running balance is accumulated in C++ over the ordered rows; the Balance
// column states each row's contribution, which the view works out the same way
// from the row itself.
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
constexpr int kPayTypeJoinLine = 5;
constexpr int kPayeeJoinLine = 6;
constexpr int kMemoJoinLine = 7;
constexpr int kWhereLine = 8;

// The balance of a row without joining its pay type: a Void pay type is found
// through the identifiers of the pay types named so, looked up once per query.
// A row whose pay type is missing is no Void, as with the join.
const char* const kBalanceByPayTypeId[] = {
    "(CASE WHEN Register.Expense = 0 THEN (Register.Amount) ELSE",
    "(CASE WHEN Register.PayTypeID IN (SELECT PayTypeID FROM PayType WHERE PayType = 'Void') "
    "THEN 0 ELSE (Register.Amount - (Register.Amount*2)) END) END) AS Balance",
};

// The text run for the rows: as the lines above without the balance, the
// grouping and the file join (see sql()), and with each name table joined only
// when asked; the name column of a table not joined holds null.
const char* const kRunSelect[] = {
    "SELECT Register.RegisterID, Register.PayTypeID,Register.FileID,Register.TransDate,"
    "%1,Register.MemoID,Register.PayeeID,",
    "Register.CheckNo,%2,%3,Register.Amount,Register.Expense,",
    "Register.ClearDate,Register.Tag,Register.Print",
    "FROM Register",
};

struct NameTableText {
    RegisterQuery::NameTable table;
    const char* column;
    const char* join;
    QLatin1String mention;
};

const NameTableText kNameTables[] = {
    {RegisterQuery::PayTypeNames, "Paytype.PayType",
     "LEFT OUTER JOIN PayType ON (Register.PayTypeID = Paytype.PayTypeID)", QLatin1String("Paytype.")},
    {RegisterQuery::PayeeNames, "Payee.Payee",
     "LEFT OUTER JOIN Payee ON (Payee.PayeeID = Register.PayeeID)", QLatin1String("Payee.")},
    {RegisterQuery::MemoNames, "Memo.Memo", "LEFT OUTER JOIN Memo ON (Memo.MemoID = Register.MemoID)",
     QLatin1String("Memo.")},
};

// The memo join line without the file join it ends with.
QString withoutFileJoin(const QString& memoJoinLine) {
    const QLatin1String fileJoin(", File");
    return memoJoinLine.endsWith(fileJoin) ? memoJoinLine.chopped(fileJoin.size()) : memoJoinLine;
}

bool mentions(const QString& line, QLatin1String table) {
    return line.contains(table, Qt::CaseInsensitive);
}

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

int RegisterQuery::namedTables() const {
    const QString orderBy = orderByLine();
    int named = 0;
    for (const NameTableText& t : kNameTables) {
        if (mentions(orderBy, t.mention) || std::ranges::any_of(filter_, [&](const Condition& c) {
                return mentions(c.line, t.mention);
            }))
            named |= t.table;
    }
    return named;
}

// The grouping line is kept in the text for its structure, but not run: it
// groups on the primary key, so every group is one row, and running it would
// make the engine sort the whole file once more before the ORDER BY. The file
// join is not run either: it only drops the rows of a file that has no file
// row, which the view checks once instead of once per row. Nor is the balance:
// the view works it out from the amount, the expense flag and the pay type.
QString RegisterQuery::sql(int joined) const {
    joined |= namedTables();
    QStringList names;
    for (const NameTableText& t : kNameTables)
        names << QLatin1String(joined & t.table ? t.column : "NULL");
    QStringList out;
    for (const char* line : kRunSelect) {
        QString text = QString::fromLatin1(line);
        for (int i = 0; i < names.size(); ++i)
            text.replace(QStringLiteral("%%1").arg(i + 1), names[i]);
        out << text;
    }
    for (const NameTableText& t : kNameTables)
        if (joined & t.table)
            out << QString::fromLatin1(t.join);
    out << lines_[kWhereLine];
    for (const Condition& c : filter_)
        out << c.line;
    out << withTieBreak(orderByLine());
    return out.join(u'\n');
}

QString RegisterQuery::referenceSql() const {
    // Only the identifier and the balance are read, and the joins are kept
    // only when the order needs them: in the entry order the pass reads the
    // register file index alone.
    const QString orderBy = withTieBreak(orderByLine());
    QStringList out;
    out << QStringLiteral("SELECT Register.RegisterID,");
    if (mentions(orderBy, QLatin1String("Paytype."))) {
        out << lines_.mid(kBalanceLine, kPayTypeJoinLine - kBalanceLine);
        out << lines_[kPayTypeJoinLine];
    } else {
        for (const char* line : kBalanceByPayTypeId)
            out << QString::fromLatin1(line);
        out << QStringLiteral("FROM Register");
    }
    if (mentions(orderBy, QLatin1String("Payee.")))
        out << lines_[kPayeeJoinLine];
    if (mentions(orderBy, QLatin1String("Memo.")))
        out << withoutFileJoin(lines_[kMemoJoinLine]);
    out << lines_[kWhereLine] << orderBy;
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
