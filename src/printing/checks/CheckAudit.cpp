/*
 * Finds gaps, repeats and voids in the check numbers of one register file and lays them out as a
 * report. run() groups the transactions by number in an ordered map, then walks the range once in
 * rising order, writing lines and counting as it goes. rows() and description() turn the same
 * Result into the data and the layout, and job() joins the two. parseRange() and rangeText()
 * convert between a range and its typed form.
 */
#include "printing/checks/CheckAudit.h"

#include "engine/Database.h"
#include "printing/report/ReportJob.h"
#include "printing/reports/ReportStyle.h"

#include <map>

namespace CheckAudit {

namespace {

// One transaction that carries a check number; a number with several of them is a duplicate.
struct Use {
    QDate date;
    QString payee;
    Money amount;
    bool voided;
};

} // namespace

QString findingText(Finding f) {
    switch (f) {
    case Finding::Missing: return QStringLiteral("Missing");
    case Finding::Duplicate: return QStringLiteral("Duplicate");
    case Finding::Void: return QStringLiteral("Void");
    }
    return {};
}

// A single number prints as "1001", a run of missing ones as "1002-1004".
QString Line::numberText() const {
    return first == last ? QString::number(first)
                         : QStringLiteral("%1-%2").arg(first).arg(last);
}

Result run(const Database& db, const QString& fileId, std::optional<qint64> first,
           std::optional<qint64> last) {
    // The outer join keeps transactions without a payee, with an empty name. The sort by date and
    // RegisterID sets the order of lines that share a number, because the map keeps each number's
    // uses as they arrive.
    Statement s = db.prepare(QStringLiteral(
        "SELECT r.CheckNo, r.TransDate, COALESCE(p.Payee, ''), r.Amount, pt.PayType = 'Void' "
        "FROM register r JOIN paytype pt ON pt.PayTypeID = r.PayTypeID "
        "LEFT OUTER JOIN payee p ON p.PayeeID = r.PayeeID "
        "WHERE r.FileID = ?1 AND pt.PayType IN ('Check', 'Void') AND r.CheckNo IS NOT NULL "
        "ORDER BY r.CheckNo, r.TransDate, r.RegisterID"));
    s.bind(1, fileId);
    std::map<qint64, std::vector<Use>> uses;
    while (s.step())
        uses[s.integer(0)].push_back({s.date(1), s.text(2), moneyAt(s, 3), s.integer(4) != 0});
    Result r;
    if (uses.empty() && (!first || !last))
        return r;
    r.first = first.value_or(uses.begin()->first);
    r.last = last.value_or(uses.rbegin()->first);
    qint64 expected = r.first;
    auto missingUpTo = [&](qint64 next) {
        if (next > expected) {
            r.lines.push_back({expected, next - 1, Finding::Missing, {}, {}, {}});
            r.missingNumbers += int(next - expected);
        }
    };
    for (auto it = uses.lower_bound(r.first); it != uses.end() && it->first <= r.last; ++it) {
        const qint64 n = it->first;
        missingUpTo(n);
        expected = n + 1;
        const std::vector<Use>& u = it->second;
        // Each use gets its own line, but the number counts once. A number on one check and one
        // voided check gives two duplicate lines, then a void line, and adds 1 to both counts.
        if (u.size() > 1) {
            ++r.duplicateNumbers;
            for (const Use& one : u)
                r.lines.push_back({n, n, Finding::Duplicate, one.date, one.payee, one.amount});
        }
        // Keeps a number voided twice from counting twice, although both uses are listed.
        bool counted = false;
        for (const Use& one : u)
            if (one.voided) {
                r.lines.push_back({n, n, Finding::Void, one.date, one.payee, one.amount});
                if (!counted)
                    ++r.voidNumbers;
                counted = true;
            }
    }
    // The gap after the last used number: with expected at 1006 and a range ending at 1008, this
    // adds 1006-1008. It is skipped when the range ends on a used number.
    if (r.last >= expected)
        missingUpTo(r.last + 1);
    return r;
}

// Splitting at the hyphen also refuses negative input: "-5" becomes an empty part and "5", and the
// empty part does not parse. "5-" fails the same way on its second part. A single "1001" becomes
// the range 1001 to 1001.
std::optional<Range> parseRange(const QString& text) {
    const QStringList parts = text.split(u'-');
    if (parts.size() > 2)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const qint64 first = parts[0].trimmed().toLongLong(&ok1);
    const qint64 last = parts.size() == 2 ? parts[1].trimmed().toLongLong(&ok2) : first;
    if (!ok1 || (parts.size() == 2 && !ok2) || first < 0 || last < first)
        return std::nullopt;
    return Range{first, last};
}

QString rangeText(const Result& result) {
    return QStringLiteral("%1-%2").arg(result.first).arg(result.last);
}

ReportRows rows(const Result& result) {
    // These names must match those given to field() in description(), which is how the columns
    // find their data.
    ReportRows rows({QStringLiteral("CheckNo"), QStringLiteral("Finding"),
                     QStringLiteral("TransDate"), QStringLiteral("Payee"),
                     QStringLiteral("Amount")});
    for (const Line& l : result.lines) {
        // A missing number has no transaction, so its last three cells stay empty and do not show
        // a zero amount.
        const bool missing = l.finding == Finding::Missing;
        rows.append({l.numberText(), findingText(l.finding),
                     missing ? ReportValue() : ReportValue(l.date),
                     missing ? ReportValue() : ReportValue(l.payee),
                     missing ? ReportValue() : ReportValue(l.amount)});
    }
    return rows;
}

ReportDescription description(const QString& fileName, const Result& result) {
    using namespace ReportStyle;
    ReportDescription d = newReport(Title);
    ReportBand title;
    title.kind = BandKind::Title;
    title.elements = {
        text(Title, 0, 0, printableWidth, headerPoints),
        text(QStringLiteral("File: ") + fileName, 0, lineHeight, printableWidth, headerPoints),
        text(QStringLiteral("Check Numbers: %1 to %2").arg(result.first).arg(result.last), 0,
             2 * lineHeight, printableWidth, headerPoints),
        text(QStringLiteral("Chk #"), 0, 3.5 * lineHeight, 30, dataPoints),
        text(QStringLiteral("Finding"), 32, 3.5 * lineHeight, 30, dataPoints),
        text(QStringLiteral("Date"), 64, 3.5 * lineHeight, 25, dataPoints),
        text(QStringLiteral("Payee"), 92, 3.5 * lineHeight, 70, dataPoints),
        text(QStringLiteral("Amount"), printableWidth - 28, 3.5 * lineHeight, 28, dataPoints,
             Qt::AlignRight),
        rule(4.5 * lineHeight + 0.5),
    };
    title.height = 4.5 * lineHeight + 2;
    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = lineHeight;
    // Positions and widths repeat those of the headings in the title band; change both together to
    // keep the columns aligned.
    detail.elements = {
        field(QStringLiteral("CheckNo"), 0, 30),
        field(QStringLiteral("Finding"), 32, 30),
        field(QStringLiteral("TransDate"), 64, 25, QStringLiteral("date")),
        field(QStringLiteral("Payee"), 92, 70),
        field(QStringLiteral("Amount"), printableWidth - 28, 28, QStringLiteral("money"),
              Qt::AlignRight),
    };
    ReportBand summary;
    summary.kind = BandKind::Summary;
    summary.height = 2 * lineHeight;
    summary.elements = {
        rule(0.5),
        text(QStringLiteral("Missing numbers: %1   Numbers used twice or more: %2   Void numbers: %3")
                 .arg(result.missingNumbers)
                 .arg(result.duplicateNumbers)
                 .arg(result.voidNumbers),
             0, 2, printableWidth, dataPoints),
    };
    // Placed ahead of any bands that newReport() has already put in.
    d.bands.insert(d.bands.begin(), {title, detail, summary});
    return d;
}

std::unique_ptr<ReportJob> job(const QString& fileName, const Result& result,
                               const Regional& regional) {
    return std::make_unique<ReportJob>(description(fileName, result), rows(result), regional);
}

} // namespace CheckAudit
