#include "transfer/StagingTable.h"

#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace {

enum class SortKind { Date, PayCell, Text, Amount };

SortKind sortKindOf(int column) {
    switch (column) {
    case 0:
    case 7:
        return SortKind::Date;
    case 1:
        return SortKind::PayCell;
    case 2:
    case 3:
        return SortKind::Text;
    default:
        return SortKind::Amount;
    }
}

// Dates sort month first or day first by the first letter of the user's format,
// whatever order a reader wrote them in.
QString sortDatePattern(const Regional& regional) {
    const QChar first = regional.shortDateFormat.isEmpty() ? QChar() : regional.shortDateFormat[0];
    if (first == u'm' || first == u'M')
        return QStringLiteral("m/d/yyyy");
    if (first == u'd' || first == u'D')
        return QStringLiteral("d/m/yyyy");
    return regional.shortDateFormat;
}

// One cell prepared for comparing: cells that do not read sort before those
// that do.
struct SortKey {
    bool valid = false;
    int rank = 0;
    qint64 number = 0;
    QString text;
};

SortKey keyOf(SortKind kind, const QString& cell, const QString& datePattern,
              const Regional& regional) {
    SortKey key;
    switch (kind) {
    case SortKind::Date:
        if (const auto d = RegionalText::parseDate(cell, datePattern, regional.dateSeparator)) {
            key.valid = true;
            key.number = d->toJulianDay();
        }
        break;
    case SortKind::Amount:
        if (const auto m = ReaderText::readAmount(cell, regional)) {
            key.valid = true;
            key.number = m->raw();
        }
        break;
    case SortKind::PayCell: {
        QString stripped = cell;
        const qsizetype at = stripped.indexOf(QLatin1String("Void"));
        if (at >= 0)
            stripped.remove(at, 4);
        const std::optional<int> n = ReaderText::readWholeNumber(stripped);
        key.valid = n && *n != 0;
        key.number = key.valid ? *n : 0;
        key.rank = key.valid ? 1 : (cell.isEmpty() ? 0 : 2);
        key.text = cell;
        break;
    }
    case SortKind::Text:
        key.text = cell;
        break;
    }
    return key;
}

int compareKeys(SortKind kind, const SortKey& a, const SortKey& b) {
    const auto cmp = [](qint64 x, qint64 y) { return x < y ? -1 : (x > y ? 1 : 0); };
    switch (kind) {
    case SortKind::Text:
        return QString::compare(a.text, b.text, Qt::CaseInsensitive);
    case SortKind::PayCell:
        // Check numbers compare as numbers and other cells by their code units.
        // Comparing a number with a name by text as well would not be a
        // consistent order ("100" < "Import" < "Void 12" < "100"), so empty
        // cells come first, then check numbers, then names.
        if (a.rank != b.rank)
            return a.rank < b.rank ? -1 : 1;
        if (a.valid && a.number != b.number)
            return cmp(a.number, b.number);
        return QString::compare(a.text, b.text, Qt::CaseSensitive);
    case SortKind::Date:
    case SortKind::Amount:
        if (a.valid != b.valid)
            return a.valid ? 1 : -1;
        return cmp(a.number, b.number);
    }
    return 0;
}

qint64 numberOf(const SortKey& key) {
    // Cells that do not read sort before every number.
    return key.valid ? key.number : std::numeric_limits<qint64>::min();
}

// Dates and amounts compare by one number each, so those sort as plain
// numbers. A file's rows fall on far fewer days than it has rows, so
// each date text is read once.
std::vector<qint64> numberKeys(SortKind kind, const QList<QStringList>& rows, int column,
                               const QString& pattern, const Regional& regional) {
    std::vector<qint64> keys;
    keys.reserve(rows.size());
    struct Known {
        bool filled = false;
        QString cell;
        qint64 number = 0;
    };
    // By the hash of the cell; a cell of the same hash takes the place.
    QHash<size_t, Known> dates;
    static const QString none;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        const QString& cell = column < row.size() ? row[column] : none;
        if (kind != SortKind::Date) {
            keys.push_back(numberOf(keyOf(kind, cell, pattern, regional)));
            continue;
        }
        Known& known = dates[ReaderText::quickHash(cell)];
        // Rows of one day often share one cell, known then by its address.
        const bool same = known.filled && ((known.cell.constData() == cell.constData() &&
                                            known.cell.size() == cell.size()) ||
                                           ReaderText::sameText(known.cell, cell));
        if (!same) {
            known = {true, cell, 0};
            known.number = numberOf(keyOf(kind, cell, pattern, regional));
        }
        keys.push_back(known.number);
    }
    return keys;
}

// Dates span far fewer days than a large file has rows: counted into their
// places, in file order within each number, the rows need no comparison sort.
// Puts the order in index; false, leaving it as it was, when the numbers spread
// too wide for that.
bool countingSort(const std::vector<qint64>& keys, bool ascending, QList<qsizetype>& index) {
    constexpr qint64 kUnread = std::numeric_limits<qint64>::min();
    qint64 lo = std::numeric_limits<qint64>::max();
    qint64 hi = kUnread;
    for (const qint64 k : keys) {
        if (k != kUnread) {
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
    }
    // Unsigned: amounts may span more than a signed difference holds.
    if (hi == kUnread || quint64(hi) - quint64(lo) > quint64(keys.size()) * 4)
        return false;
    // Bucket 0 holds the cells that do not read, which sort first.
    const qsizetype buckets = qsizetype(quint64(hi) - quint64(lo)) + 2;
    const auto bucketOf = [&](qint64 v) {
        const qsizetype b = v == kUnread ? 0 : qsizetype(quint64(v) - quint64(lo)) + 1;
        return ascending ? b : buckets - 1 - b;
    };
    std::vector<qsizetype> next(buckets + 1, 0);
    for (const qint64 k : keys)
        ++next[bucketOf(k) + 1];
    for (qsizetype b = 0; b < buckets; ++b)
        next[b + 1] += next[b];
    for (qsizetype row = 0; row < qsizetype(keys.size()); ++row)
        index[next[bucketOf(keys[row])]++] = row;
    return true;
}

// Puts the row positions in index into the order of the column's cells; false
// when they are in that order already.
bool reorder(SortKind kind, const QList<QStringList>& rows, int column, Qt::SortOrder order,
             const Regional& regional, QList<qsizetype>& index) {
    const bool ascending = order == Qt::AscendingOrder;
    const QString pattern = sortDatePattern(regional);
    if (kind == SortKind::Date || kind == SortKind::Amount) {
        const std::vector<qint64> keys = numberKeys(kind, rows, column, pattern, regional);
        const auto before = [ascending](qint64 x, qint64 y) { return ascending ? x < y : x > y; };
        if (std::is_sorted(keys.begin(), keys.end(), before))
            return false;
        if (countingSort(keys, ascending, index))
            return true;
        std::stable_sort(index.begin(), index.end(),
                         [&](qsizetype x, qsizetype y) { return before(keys[x], keys[y]); });
        return true;
    }
    QList<SortKey> keys;
    keys.reserve(rows.size());
    for (const QStringList& r : rows)
        keys.append(keyOf(kind, r.value(column), pattern, regional));
    const auto before = [&](qsizetype x, qsizetype y) {
        const int c = compareKeys(kind, keys[x], keys[y]);
        return ascending ? c < 0 : c > 0;
    };
    if (std::is_sorted(index.begin(), index.end(), before))
        return false;
    std::stable_sort(index.begin(), index.end(), before);
    return true;
}

// Moves the items in place so that position i holds the one that was at
// from[i]; a large table is not copied into a second one.
template <typename T>
void permute(QList<T>& items, const QList<qsizetype>& from) {
    std::vector<bool> placed(items.size());
    for (qsizetype start = 0; start < items.size(); ++start) {
        if (placed[start])
            continue;
        T held = std::move(items[start]);
        for (qsizetype at = start;;) {
            placed[at] = true;
            const qsizetype next = from[at];
            if (next == start) {
                items[at] = std::move(held);
                break;
            }
            items[at] = std::move(items[next]);
            at = next;
        }
    }
}

} // namespace

StagingTable::StagingTable()
    : titles_{QStringLiteral("Date"),    QStringLiteral("Pay Type"), QStringLiteral("Payee"),
              QStringLiteral("Memo"),    QStringLiteral("Deposit"),  QStringLiteral("Withdraw"),
              QStringLiteral("Balance"), QStringLiteral("Cleared")} {}

void StagingTable::setTitle(int column, const QString& title) {
    if (column >= 0 && column < titles_.size())
        titles_[column] = title;
}

void StagingTable::setFileTitles(const QStringList& titles) {
    for (qsizetype c = 0; c < titles.size(); ++c) {
        if (c < titles_.size())
            titles_[c] = titles[c];
        else
            titles_.append(titles[c]);
    }
    for (QStringList& r : rows_)
        r.resize(titles_.size());
}

void StagingTable::appendRow(QStringList cells, QString transactionId) {
    const qsizetype n = titles_.size();
    if (cells.size() > n)
        cells.resize(n);
    while (cells.size() < n)
        cells.append(QString());
    // Most files give no identifiers: the list is only kept from the first one.
    if (!transactionId.isEmpty() || !transactionIds_.isEmpty()) {
        transactionIds_.resize(rows_.size());
        transactionIds_.append(std::move(transactionId));
    }
    rows_.append(std::move(cells));
}

void StagingTable::setBankText(qsizetype row, const QString& text) {
    bankTexts_.resize(rows_.size());
    bankTexts_[row] = text;
}

void StagingTable::setRowProblem(qsizetype row, const QString& text) {
    problems_.resize(rows_.size());
    problems_[row] = text;
}

void StagingTable::removeBalanceColumn() {
    if (titles_.size() != ReaderColumnCount)
        return;
    titles_.removeAt(Balance);
    for (QStringList& r : rows_)
        r.removeAt(Balance);
}

int StagingTable::compareCells(int column, const QString& a, const QString& b,
                               const Regional& regional) {
    const SortKind kind = sortKindOf(column);
    const QString pattern = sortDatePattern(regional);
    return compareKeys(kind, keyOf(kind, a, pattern, regional), keyOf(kind, b, pattern, regional));
}

QList<qsizetype> StagingTable::sortByColumn(int column, Qt::SortOrder order,
                                            const Regional& regional) {
    QList<qsizetype> index(rows_.size());
    std::iota(index.begin(), index.end(), qsizetype(0));
    if (column < 0 || column >= columnCount() || rows_.size() < 2)
        return index;
    if (!reorder(sortKindOf(column), rows_, column, order, regional, index))
        return index;
    permute(rows_, index);
    for (QStringList* list : {&transactionIds_, &bankTexts_, &problems_}) {
        if (!list->isEmpty()) {
            list->resize(rows_.size());
            permute(*list, index);
        }
    }
    return index;
}
