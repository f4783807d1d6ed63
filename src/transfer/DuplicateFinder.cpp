#include "transfer/DuplicateFinder.h"

#include "engine/Database.h"
#include "platform/IniFile.h"
#include "transactions/ListCommon.h"
#include "transfer/FitidStore.h"
#include "transfer/ImportPoster.h"
#include "transfer/Lr3Reader.h"
#include "transfer/StagingTable.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

const QString kSection = QStringLiteral("Import");
const QString kKey = QStringLiteral("MarkDuplicates");

constexpr int kNoPayee = -1;
// A register payee whose name no staged row uses.
constexpr int kOtherPayee = -2;

struct Candidate {
    bool expense = false;
    qint64 amount = 0;
    qint64 day = 0;
    int payee = kNoPayee;
    std::optional<int> checkNo;
    QString registerId;
    bool used = false;
};

bool before(const Candidate& a, const Candidate& b) {
    if (a.expense != b.expense)
        return a.expense < b.expense;
    if (a.amount != b.amount)
        return a.amount < b.amount;
    return a.day < b.day;
}

// "yyyy-mm-dd" as stored; a value of another shape gives no day.
std::optional<qint64> storedDay(QByteArrayView text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

// A name as the payee table would hold it, folded for comparing.
QString payeeKey(const QString& name) {
    return ListCommon::fitted(QStringLiteral("payee"), QStringLiteral("Payee"), name)
        .toCaseFolded();
}

struct Staged {
    ImportPoster::RowFacts facts;
    int payee = kNoPayee;
};

} // namespace

DuplicateFinder::DuplicateFinder(const Database& db, const Regional& regional)
    : db_(db), regional_(regional) {}

bool DuplicateFinder::isOn(const IniFile& settings) {
    return settings.readBool(kSection, kKey, true);
}

void DuplicateFinder::setOn(IniFile& settings, bool on) {
    settings.writeBool(kSection, kKey, on);
}

QStringList DuplicateFinder::find(const QString& fileId, const StagingTable& table,
                                  bool exported) const {
    const qsizetype n = table.rowCount();
    QStringList found(n);
    if (n == 0)
        return found;

    // The staged rows as they would post; payee names numbered for comparing.
    const int payeeColumn = exported ? int(Lr3Reader::Payee) : int(StagingTable::PostPayee);
    QHash<QString, int> payeeNumbers;
    std::vector<std::optional<Staged>> staged(static_cast<size_t>(n));
    QDate first;
    QDate last;
    bool anyTransactionId = false;
    for (qsizetype r = 0; r < n; ++r) {
        anyTransactionId = anyTransactionId || !table.transactionId(r).isEmpty();
        const std::optional<ImportPoster::RowFacts> facts =
            ImportPoster::rowFacts(table.row(r), exported, regional_);
        if (!facts)
            continue;
        Staged s{*facts, kNoPayee};
        const QString name = table.cell(r, payeeColumn);
        if (!name.isEmpty()) {
            const QString key = payeeKey(name);
            auto it = payeeNumbers.find(key);
            if (it == payeeNumbers.end())
                it = payeeNumbers.insert(key, static_cast<int>(payeeNumbers.size()));
            s.payee = *it;
        }
        staged[static_cast<size_t>(r)] = s;
        if (!first.isValid() || facts->date < first)
            first = facts->date;
        if (!last.isValid() || facts->date > last)
            last = facts->date;
    }
    if (!first.isValid())
        return found;

    // Rows posted from the same statement transaction before.
    QSet<QString> takenByFitid;
    if (anyTransactionId) {
        const QHash<QString, QString> posted = FitidStore(db_).postedIn(fileId);
        for (qsizetype r = 0; r < n && !posted.isEmpty(); ++r) {
            const auto it = posted.constFind(table.transactionId(r));
            if (!table.transactionId(r).isEmpty() && it != posted.constEnd()) {
                found[r] = *it;
                takenByFitid.insert(*it);
            }
        }
    }

    // The register's payees by number; only names that some staged row uses.
    QHash<QString, int> registerPayees;
    if (!payeeNumbers.isEmpty()) {
        Statement s = db_.prepare(QStringLiteral("SELECT PayeeID, Payee FROM payee"));
        while (s.step()) {
            const auto it = payeeNumbers.constFind(s.text(1).toCaseFolded());
            if (it != payeeNumbers.constEnd())
                registerPayees.insert(s.text(0), *it);
        }
    }

    // The file's rows in the statement's dates and the window around them,
    // through the index on file and date.
    std::vector<Candidate> candidates;
    {
        Statement s = db_.prepare(QStringLiteral(
            "SELECT RegisterID, TransDate, Expense, Amount, CheckNo, PayeeID FROM register "
            "WHERE FileID = ?1 AND TransDate >= ?2 AND TransDate <= ?3"));
        s.bind(1, fileId).bind(2, first.addDays(-DayWindow)).bind(3, last.addDays(DayWindow));
        while (s.step()) {
            const std::optional<qint64> day = storedDay(s.utf8(1));
            if (!day)
                continue;
            Candidate c;
            c.registerId = s.text(0);
            if (!takenByFitid.isEmpty() && takenByFitid.contains(c.registerId))
                continue;
            c.day = *day;
            c.expense = s.boolean(2);
            c.amount = s.integer(3);
            if (const std::optional<qint64> check = s.optInteger(4))
                c.checkNo = static_cast<int>(*check);
            if (!s.isNull(5))
                c.payee = registerPayees.value(s.text(5), kOtherPayee);
            candidates.push_back(std::move(c));
        }
    }
    std::sort(candidates.begin(), candidates.end(), before);

    // Every staged row with every register row it could repeat; the closest
    // dates pair first, so that two like statement rows and one register row
    // leave the farther statement row new.
    struct Pair {
        qint64 distance;
        qsizetype row;
        size_t candidate;
    };
    std::vector<Pair> pairs;
    for (qsizetype r = 0; r < n; ++r) {
        const std::optional<Staged>& s = staged[static_cast<size_t>(r)];
        if (!s || !found[r].isEmpty())
            continue;
        const qint64 day = s->facts.date.toJulianDay();
        Candidate low;
        low.expense = s->facts.expense;
        low.amount = s->facts.amount.raw();
        low.day = day - DayWindow;
        for (auto it = std::lower_bound(candidates.begin(), candidates.end(), low, before);
             it != candidates.end() && it->expense == low.expense && it->amount == low.amount &&
             it->day <= day + DayWindow;
             ++it) {
            const bool samePayee = it->payee == s->payee;
            const bool sameCheck = s->facts.checkNo && it->checkNo == s->facts.checkNo;
            if (samePayee || sameCheck)
                pairs.push_back({std::abs(it->day - day), r,
                                 static_cast<size_t>(it - candidates.begin())});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    for (const Pair& p : pairs) {
        Candidate& c = candidates[p.candidate];
        if (c.used || !found[p.row].isEmpty())
            continue;
        c.used = true;
        found[p.row] = c.registerId;
    }
    return found;
}
