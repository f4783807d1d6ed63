/*
 * Turns a register file's numbered checks of a period into a CSV export, in a column order and
 * date form kept in the settings. The write function drives the rest: it looks up the account
 * number, has issuedChecks query the database, passes the rows through csv and saves the bytes in
 * one step. Layout::read hands out only layouts that pass valid, and csv counts on that when it
 * picks each value by column name.
 */
#include "printing/checks/PositivePay.h"

#include "engine/Database.h"
#include "platform/IniFile.h"
#include "transfer/CsvWriter.h"
#include "users/BankDetails.h"

#include <QSaveFile>

namespace PositivePay {

namespace {

const QString kPositivePaySection = QStringLiteral("Positive Pay");

} // namespace

QStringList allColumns() {
    return {AccountColumn, CheckColumn, DateColumn, AmountColumn, PayeeColumn, VoidColumn};
}

QStringList dateFormats() {
    return {QStringLiteral("mm/dd/yyyy"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("mmddyyyy"),
            QStringLiteral("yyyymmdd"),   QStringLiteral("mm/dd/yy"),   QStringLiteral("mmddyy")};
}

// Qt reads lower-case mm as minutes, so the month letters are raised first: 5 March 2024 under
// mm/dd/yyyy is formatted with MM/dd/yyyy and gives 03/05/2024.
QString formatDate(const QDate& date, const QString& format) {
    QString qt = format;
    qt.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    return date.toString(qt);
}

Layout Layout::defaults() {
    return {allColumns(), dateFormats().first()};
}

bool Layout::valid() const {
    // Sorting copies of both lists lets any order pass, while a missing, repeated or unknown name
    // fails.
    QStringList sorted = columns;
    QStringList all = allColumns();
    sorted.sort();
    all.sort();
    return sorted == all && dateFormats().contains(dateFormat);
}

Layout Layout::read(const IniFile& settings) {
    const Layout d = defaults();
    Layout l{settings.readString(kPositivePaySection, QStringLiteral("Columns"), d.columns.join(u','))
                 .split(u','),
             settings.readString(kPositivePaySection, QStringLiteral("DateFormat"), d.dateFormat)};
    // One bad half discards both: a sound column order stored with an unknown date form still
    // yields the full defaults.
    return l.valid() ? l : d;
}

void Layout::write(IniFile& settings) const {
    settings.writeString(kPositivePaySection, QStringLiteral("Columns"), columns.join(u','));
    settings.writeString(kPositivePaySection, QStringLiteral("DateFormat"), dateFormat);
}

std::vector<IssuedCheck> issuedChecks(const Database& db, const QString& fileId, const QDate& from,
                                      const QDate& to) {
    // The payee join is an outer one, so a check without a payee stays in the list with an empty
    // name. Checks that share a number follow by date.
    Statement s = db.prepare(QStringLiteral(
        "SELECT r.CheckNo, r.TransDate, r.Amount, COALESCE(p.Payee, ''), pt.PayType = 'Void' "
        "FROM register r JOIN paytype pt ON pt.PayTypeID = r.PayTypeID "
        "LEFT OUTER JOIN payee p ON p.PayeeID = r.PayeeID "
        "WHERE r.FileID = ?1 AND pt.PayType IN ('Check', 'Void') AND r.CheckNo IS NOT NULL "
        "AND r.TransDate >= ?2 AND r.TransDate <= ?3 ORDER BY r.CheckNo, r.TransDate"));
    s.bind(1, fileId).bind(2, from).bind(3, to);
    std::vector<IssuedCheck> out;
    while (s.step())
        out.push_back({s.integer(0), s.date(1), moneyAt(s, 2), s.text(3), s.integer(4) != 0});
    return out;
}

QByteArray csv(const std::vector<IssuedCheck>& checks, const QString& accountNumber,
               const Layout& layout) {
    QList<QStringList> rows;
    for (const IssuedCheck& c : checks) {
        QStringList row;
        // The last branch takes whatever name is left, so a name outside the six would be filled
        // like the Void column.
        for (const QString& column : layout.columns) {
            if (column == AccountColumn)
                row << accountNumber;
            else if (column == CheckColumn)
                row << QString::number(c.checkNo);
            else if (column == DateColumn)
                row << formatDate(c.date, layout.dateFormat);
            else if (column == AmountColumn)
                row << c.amount.toPlainString(2);
            else if (column == PayeeColumn)
                row << c.payee;
            else
                row << (c.voided ? VoidMark : QString());
        }
        rows << row;
    }
    return CsvWriter::write(layout.columns, rows);
}

int write(const Database& db, const QString& fileId, const QDate& from, const QDate& to,
          const Layout& layout, const QString& path) {
    const QString account = BankDetailsStore(db).load(fileId).accountNumber;
    if (account.isEmpty())
        throw PositivePayError(NoAccountMessage);
    const std::vector<IssuedCheck> checks = issuedChecks(db, fileId, from, to);
    // QSaveFile replaces the target only at commit, so a failed write leaves an existing file at
    // path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv(checks, account, layout)) < 0 ||
        !file.commit())
        throw PositivePayError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return int(checks.size());
}

} // namespace PositivePay
