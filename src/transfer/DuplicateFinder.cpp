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

const QString kDuplicatesSection = QStringLiteral("Import");
const QString kKey = QStringLiteral("MarkDuplicates");

constexpr int kNoPayee = -1;
// A register payee whose name no staged row uses.
constexpr int kOtherPayee = -2;

// Kept small and free of allocations: a file's rows are many.
struct Candidate {
    bool expense = false;
    bool used = false;
    int payee = kNoPayee;
    qint64 amount = 0;
    qint64 day = 0;
    std::optional<int> checkNo;
    // The identifier's 8 characters packed, or its place among the longer ones.
    quint64 packedId = 0;
    int longId = -1;
};

// Identifiers are 8 ASCII characters: one 64-bit word each.
std::optional<quint64> packed(QByteArrayView id) {
    if (id.size() != 8)
        return std::nullopt;
    quint64 v = 0;
    for (char c : id)
        v = (v << 8) | static_cast<unsigned char>(c);
    return v;
}

QString unpacked(quint64 v) {
    char text[8];
    for (int i = 7; i >= 0; --i) {
        text[i] = static_cast<char>(v & 0xff);
        v >>= 8;
    }
    return QString::fromUtf8(text, 8);
}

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
    return settings.readBool(kDuplicatesSection, kKey, true);
}

void DuplicateFinder::setOn(IniFile& settings, bool on) {
    settings.writeBool(kDuplicatesSection, kKey, on);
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
    // The amounts of each side that the statement holds: a register row of any
    // other amount repeats nothing and is passed over unread.
    QSet<qint64> amounts[2];
    for (const std::optional<Staged>& st : staged)
        if (st)
            amounts[st->facts.expense ? 1 : 0].insert(st->facts.amount.raw());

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
    QHash<quint64, int> registerPayees;
    QHash<QString, int> otherPayees; // identifiers of another length
    if (!payeeNumbers.isEmpty()) {
        Statement s = db_.prepare(QStringLiteral("SELECT PayeeID, Payee FROM payee"));
        while (s.step()) {
            const auto it = payeeNumbers.constFind(s.text(1).toCaseFolded());
            if (it == payeeNumbers.constEnd())
                continue;
            if (const std::optional<quint64> id = packed(s.utf8(0)))
                registerPayees.insert(*id, *it);
            else
                otherPayees.insert(s.text(0), *it);
        }
    }

    // The file's rows in the statement's dates and the window around them,
    // through the index on file and date.
    std::vector<Candidate> candidates;
    QStringList longIds;
    {
        Statement s = db_.prepare(QStringLiteral(
            "SELECT RegisterID, TransDate, Expense, Amount, CheckNo, PayeeID FROM register "
            "WHERE FileID = ?1 AND TransDate >= ?2 AND TransDate <= ?3"));
        s.bind(1, fileId).bind(2, first.addDays(-DayWindow)).bind(3, last.addDays(DayWindow));
        while (s.step()) {
            const bool expense = s.boolean(2);
            const qint64 amount = s.integer(3);
            if (!amounts[expense ? 1 : 0].contains(amount))
                continue;
            const std::optional<qint64> day = storedDay(s.utf8(1));
            if (!day)
                continue;
            Candidate c;
            c.expense = expense;
            c.amount = amount;
            if (const std::optional<quint64> id = packed(s.utf8(0))) {
                c.packedId = *id;
            } else {
                c.longId = static_cast<int>(longIds.size());
                longIds << s.text(0);
            }
            if (!takenByFitid.isEmpty() &&
                takenByFitid.contains(c.longId < 0 ? unpacked(c.packedId) : longIds.last()))
                continue;
            c.day = *day;
            if (const std::optional<qint64> check = s.optInteger(4))
                c.checkNo = static_cast<int>(*check);
            if (!s.isNull(5)) {
                const std::optional<quint64> payee = packed(s.utf8(5));
                c.payee = payee ? registerPayees.value(*payee, kOtherPayee)
                                : otherPayees.value(s.text(5), kOtherPayee);
            }
            candidates.push_back(c);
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
        found[p.row] = c.longId < 0 ? unpacked(c.packedId) : longIds[c.longId];
    }
    return found;
}
