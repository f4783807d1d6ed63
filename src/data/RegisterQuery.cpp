#include "data/RegisterQuery.h"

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
constexpr int kFromLine = 5;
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

// The name tables a line of the query names.
int tablesNamedIn(const QString& line) {
    int named = 0;
    for (const NameTableText& t : kNameTables)
        if (line.contains(t.mention, Qt::CaseInsensitive))
            named |= t.table;
    return named;
}

void addJoins(QStringList& out, int joined) {
    for (const NameTableText& t : kNameTables)
        if (joined & t.table)
            out << QString::fromLatin1(t.join);
}

// The selected columns and the FROM part of the text run for the rows.
QStringList runSelect(int joined) {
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
    addJoins(out, joined);
    return out;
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
    int named = tablesNamedIn(orderByLine());
    for (const Condition& c : filter_)
        named |= tablesNamedIn(c.line);
    return named;
}

// The grouping line is kept in the text for its structure, but not run: it
// groups on the primary key, so every group is one row, and running it would
// make the engine sort the whole file once more before the ORDER BY. The file
// join is not run either: it only drops the rows of a file that has no file
// row, which the view checks once instead of once per row. Nor is the balance:
// the view works it out from the amount, the expense flag and the pay type.
QString RegisterQuery::sql(int joined) const {
    QStringList out = runSelect(joined | namedTables());
    out << lines_[kWhereLine];
    for (const Condition& c : filter_)
        out << c.line;
    out << withTieBreak(orderByLine());
    return out.join(u'\n');
}

QString RegisterQuery::rowSql(QLatin1String keyColumn) {
    QStringList out = runSelect(AllNames);
    out << u"WHERE Register." + keyColumn + u" = :Key AND Register.FileID = :FileID";
    return out.join(u'\n');
}

QString RegisterQuery::referenceSql() const {
    // Only the identifier and the balance are read, and the joins are kept
    // only when the order needs them: in the entry order the pass reads the
    // register file index alone.
    const QString orderBy = withTieBreak(orderByLine());
    const int joined = tablesNamedIn(orderBy);
    QStringList out;
    out << QStringLiteral("SELECT Register.RegisterID, Register.rowid,");
    if (joined & PayTypeNames) {
        out << lines_.mid(kBalanceLine, kFromLine - kBalanceLine);
    } else {
        for (const char* line : kBalanceByPayTypeId)
            out << QString::fromLatin1(line);
    }
    out << QStringLiteral("FROM Register");
    addJoins(out, joined);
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
