#include "transfer/ImportPoster.h"

#include "data/RecordId.h"
#include "data/Schema.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "platform/RegionalText.h"
#include "transactions/ListCommon.h"
#include "transactions/MemoList.h"
#include "transactions/PayTypeList.h"
#include "transactions/PayeeList.h"
#include "transactions/RegisterWriter.h"
#include "transfer/DeferredIndexes.h"
#include "transfer/Lr3Reader.h"
#include "transfer/ReaderText.h"
#include "transfer/StagingTable.h"
#include "transfer/TextDecoding.h"

#include <QSet>
#include <cmath>
#include <optional>

using TextDecoding::trimBlanks;

namespace {

// A row converted from its cells before anything is written, so that a cell
// that does not read leaves no payee, memo or pay type behind.
struct PostRow {
    QDate date;
    QDate cleared;
    bool expense = false;
    bool deposit = false;
    Money amount;
    std::optional<int> checkNo;
    QString payTypeName; // empty: no pay type
};

// The date and the clear date (blank: not cleared) of a row, in the user's
// short date format; the message of the one that does not read.
QString readDates(const QString& dateText, const QString& clearedText, const Regional& regional,
                  PostRow& out) {
    const std::optional<QDate> date = RegionalText::parseDate(dateText, regional);
    if (!date)
        return ReaderText::invalidDateMessage(dateText);
    out.date = *date;
    if (!trimBlanks(clearedText).isEmpty()) {
        const std::optional<QDate> cleared = RegionalText::parseDate(clearedText, regional);
        if (!cleared)
            return ReaderText::invalidDateMessage(clearedText);
        out.cleared = *cleared;
    }
    return {};
}

QString convert(const QStringList& cells, const Regional& regional, PostRow& out) {
    const auto cell = [&cells](int c) { return cells.value(c); };
    if (QString error = readDates(cell(StagingTable::PostDate), cell(StagingTable::PostCleared),
                                  regional, out);
        !error.isEmpty())
        return error;

    const QString pay = cell(StagingTable::PostPayCell);
    const QString t = trimBlanks(pay);
    out.expense = !t.isEmpty();

    const auto readMoney = [&regional](const QString& text, Money& amount) {
        if (trimBlanks(text).isEmpty()) {
            amount = Money();
            return true;
        }
        const std::optional<Money> m = ReaderText::readAmount(text, regional);
        if (m)
            amount = *m;
        return m.has_value();
    };
    const QString deposit = cell(StagingTable::PostDeposit);
    if (!trimBlanks(deposit).isEmpty()) {
        // A deposit is income even when a reader left a number in its pay cell;
        // otherwise the balance and the totals would take opposite sides.
        out.deposit = true;
        out.expense = false;
        if (!readMoney(deposit, out.amount))
            return ReaderText::invalidNumberMessage(deposit);
        return {};
    }
    const QString withdraw = cell(StagingTable::PostWithdraw);
    if (!readMoney(withdraw, out.amount))
        return ReaderText::invalidNumberMessage(withdraw);

    const std::optional<int> number = ReaderText::readWholeNumber(t);
    const qsizetype voidAt = pay.indexOf(QLatin1String("Void"));
    if (number && *number != -1) {
        out.checkNo = *number;
        out.payTypeName = PayTypeList::Check;
    } else if (voidAt >= 0) {
        const QString rest = trimBlanks(QString(pay).remove(voidAt, 4));
        if (!rest.isEmpty()) {
            const std::optional<int> voided = ReaderText::readWholeNumber(rest);
            if (!voided)
                return QStringLiteral("'%1' is not a valid integer value").arg(rest);
            out.checkNo = *voided;
        }
        out.payTypeName = PayTypeList::Void;
    } else {
        out.payTypeName = t;
    }
    return {};
}

// A row of an export file (Lr3Reader's columns): a pay type name makes it an
// expense; its check number is kept when it has a pay type.
QString convertExported(const QStringList& cells, const Regional& regional, PostRow& out) {
    const auto cell = [&cells](int c) { return cells.value(c); };
    if (QString error = readDates(cell(Lr3Reader::Date), cell(Lr3Reader::Cleared), regional, out);
        !error.isEmpty())
        return error;
    out.payTypeName = trimBlanks(cell(Lr3Reader::PayType));
    out.expense = !out.payTypeName.isEmpty();
    out.deposit = !out.expense;
    const QString amount = cell(Lr3Reader::Amount);
    if (!trimBlanks(amount).isEmpty()) {
        const std::optional<Money> m = ReaderText::readAmount(trimBlanks(amount), regional);
        if (!m)
            return ReaderText::invalidNumberMessage(amount);
        out.amount = *m;
    }
    if (out.expense) {
        const std::optional<int> number =
            ReaderText::readWholeNumber(trimBlanks(cell(Lr3Reader::CheckNo)));
        if (number && *number != -1)
            out.checkNo = *number;
    }
    return {};
}

} // namespace

ImportPoster::NameCache::NameCache(const char* table, const char* column)
    : width(Schema::columnWidth(QLatin1String(table), QLatin1String(column))) {}

ImportPoster::ImportPoster(const Database& db, const Regional& regional)
    : db_(db), regional_(regional), payeeList_(db), memoList_(db) {}

QString ImportPoster::progressText(int percent) {
    return QStringLiteral("Importing %1%").arg(percent);
}

// Names repeat row after row: the text as spelled is looked up first, and only
// a text not met before is cut and case-folded to find its entry.
template <typename Make>
QString ImportPoster::cached(NameCache& cache, const QString& name, Make make) {
    if (name.isEmpty())
        return {};
    if (const auto known = cache.exact.constFind(name); known != cache.exact.constEnd())
        return *known;
    // Names that match ignoring case share one entry; the name is cut to its
    // column first, as the table would store it.
    const QString key = ListCommon::nameKey(ListCommon::fitted(cache.width, name));
    auto it = cache.folded.constFind(key);
    if (it == cache.folded.constEnd())
        it = cache.folded.insert(key, make(key));
    cache.exact.insert(name, *it);
    return *it;
}

QString ImportPoster::FindOrCreatePayType(const QString& name) {
    return cached(payTypes_, name,
                  [&](const QString&) { return PayTypeList(db_).findOrCreate(name); });
}

// The entry findByName would find, from the table read once per posting rather
// than searched per name; made when there is none (its identifier now, its row
// with the others before the posting commits).
template <typename List>
QString ImportPoster::storedOrMade(NameCache& cache, const List& list, const QString& key,
                                   const QString& name, bool expense) {
    if (!cache.stored)
        cache.stored = list.idsByNameKey();
    if (const QString found = cache.stored->value(key); !found.isEmpty())
        return found;
    cache.made.push_back({NewRecordId(), name, expense, {}});
    return cache.made.back().id;
}

void ImportPoster::endPosting(bool committed) {
    for (NameCache* cache : {&payees_, &memos_}) {
        // Entries of a posting that was rolled back do not exist: their names
        // are looked up again next time.
        if (!committed && !cache->made.empty()) {
            QSet<QString> gone;
            for (const SidedList::Entry& e : cache->made)
                gone.insert(e.id);
            cache->exact.removeIf([&gone](auto it) { return gone.contains(it.value()); });
            cache->folded.removeIf([&gone](auto it) { return gone.contains(it.value()); });
        }
        cache->stored.reset();
        cache->made.clear();
    }
}

QString ImportPoster::payeeFor(const QString& name, bool expense) {
    return cached(payees_, name, [&](const QString& key) {
        return storedOrMade(payees_, payeeList_, key, name, expense);
    });
}

QString ImportPoster::memoFor(const QString& text, bool expense) {
    return cached(memos_, text, [&](const QString& key) {
        return storedOrMade(memos_, memoList_, key, text, expense);
    });
}

namespace {

ImportPoster::RowAt listRows(const QList<QStringList>& rows) {
    return [&rows](qsizetype i, QStringList& cells) { cells = rows[i]; };
}

} // namespace

ImportPostResult ImportPoster::post(const QString& fileId, const QList<QStringList>& rows,
                                    const Progress& progress) {
    return postEach(fileId, rows.size(), listRows(rows), false, progress);
}

ImportPostResult ImportPoster::postExported(const QString& fileId, const QList<QStringList>& rows,
                                            const Progress& progress) {
    return postEach(fileId, rows.size(), listRows(rows), true, progress);
}

ImportPostResult ImportPoster::postEach(const QString& fileId, qsizetype count, const RowAt& rowAt,
                                        bool exported, const Progress& progress,
                                        const Written& written) {
    ImportPostResult result;
    if (count <= 0)
        return result;
    QStringList kept;
    if (!written)
        kept.reserve(count);
    qsizetype posted = 0;
    // The tables are read inside the posting's transaction, so the entries are
    // those it writes beside.
    endPosting(true);
    bool committed = false;
    try {
        Transaction tx(db_);
        DeferredIndexes indexes(db_, count);
        RegisterWriter writer(db_, fileId);
        const double step = 100.0 / static_cast<double>(count);
        double percent = 0;
        QStringList cells;
        for (qsizetype at = 0; at < count; ++at) {
            rowAt(at, cells);
            percent += step;
            if (progress)
                progress(static_cast<int>(exported ? std::lround(percent) : percent));
            PostRow row;
            const QString error =
                exported ? convertExported(cells, regional_, row) : convert(cells, regional_, row);
            if (!error.isEmpty()) {
                result.error = error;
                break;
            }
            try {
                const int payeeColumn =
                    exported ? int(Lr3Reader::Payee) : int(StagingTable::PostPayee);
                const int memoColumn =
                    exported ? int(Lr3Reader::Memo) : int(StagingTable::PostMemo);
                const QString payeeId = payeeFor(cells.value(payeeColumn), row.expense);
                const QString memoId = memoFor(cells.value(memoColumn), row.expense);
                const QString payTypeId =
                    row.deposit ? QString() : FindOrCreatePayType(row.payTypeName);
                NewRegisterRow out;
                out.date = row.date;
                out.checkNo = row.deposit ? std::nullopt : row.checkNo;
                out.cleared = row.cleared;
                out.payTypeId = payTypeId;
                out.payeeId = payeeId;
                out.memoId = memoId;
                out.expense = row.expense;
                out.amount = row.amount;
                const QString id = writer.insert(out);
                if (written)
                    written(at, id);
                else
                    kept << id;
                ++posted;
            } catch (const EngineError& e) {
                result.error = e.message();
                break;
            }
        }
        // Rows written before a failure stay, with the entries they name. A
        // failure the engine ended the transaction for (a full disk) leaves
        // nothing to add them to: they are not written on their own, and the
        // indexes were never dropped.
        if (db_.inTransaction()) {
            indexes.restore();
            payeeList_.createMany(payees_.made);
            memoList_.createMany(memos_.made);
        }
        tx.commit();
        committed = true;
        result.registerIds = kept;
        result.posted = posted;
    } catch (const EngineError& e) {
        if (result.error.isEmpty())
            result.error = e.message();
    }
    endPosting(committed);
    if (progress && result.ok())
        progress(100);
    return result;
}

std::optional<ImportPoster::RowFacts> ImportPoster::rowFacts(const QStringList& cells,
                                                             bool exported,
                                                             const Regional& regional) {
    PostRow row;
    const QString error =
        exported ? convertExported(cells, regional, row) : convert(cells, regional, row);
    if (!error.isEmpty())
        return std::nullopt;
    return RowFacts{row.date, row.expense, row.amount, row.deposit ? std::nullopt : row.checkNo};
}
