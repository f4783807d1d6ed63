#include "transfer/StagingTable.h"

#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"

#include <QDate>
#include <QHash>
#include <functional>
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

// A column's cells by row: references, and the texts they name.
struct ColumnCells {
    std::vector<CellTexts::Ref> refs;
    std::function<QStringView(CellTexts::Ref)> text;
};

// Dates and amounts compare by one number each, so those sort as plain
// numbers. A file's rows fall on far fewer days than it has rows, and a
// day's cells share one text: each date text is read once.
std::vector<qint64> numberKeys(SortKind kind, const ColumnCells& column, const QString& pattern,
                               const Regional& regional) {
    std::vector<qint64> keys;
    keys.reserve(column.refs.size());
    QHash<CellTexts::Ref, qint64> dates;
    for (const CellTexts::Ref ref : column.refs) {
        if (kind == SortKind::Date) {
            if (const auto known = dates.constFind(ref); known != dates.cend()) {
                keys.push_back(*known);
                continue;
            }
        }
        const qint64 number =
            numberOf(keyOf(kind, column.text(ref).toString(), pattern, regional));
        if (kind == SortKind::Date)
            dates.insert(ref, number);
        keys.push_back(number);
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
bool reorder(SortKind kind, const ColumnCells& column, Qt::SortOrder order,
             const Regional& regional, QList<qsizetype>& index) {
    const bool ascending = order == Qt::AscendingOrder;
    const QString pattern = sortDatePattern(regional);
    if (kind == SortKind::Date || kind == SortKind::Amount) {
        const std::vector<qint64> keys = numberKeys(kind, column, pattern, regional);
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
    keys.reserve(qsizetype(column.refs.size()));
    for (const CellTexts::Ref ref : column.refs)
        keys.append(keyOf(kind, column.text(ref).toString(), pattern, regional));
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

// The same for rows of stride references each, laid one after another.
void permuteRows(std::vector<CellTexts::Ref>& cells, qsizetype stride,
                 const QList<qsizetype>& from) {
    std::vector<bool> placed(size_t(from.size()));
    std::vector<CellTexts::Ref> held(static_cast<size_t>(stride));
    const auto rowAt = [&](qsizetype r) { return cells.begin() + r * stride; };
    for (qsizetype start = 0; start < from.size(); ++start) {
        if (placed[size_t(start)])
            continue;
        std::copy_n(rowAt(start), stride, held.begin());
        for (qsizetype at = start;;) {
            placed[size_t(at)] = true;
            const qsizetype next = from[at];
            if (next == start) {
                std::copy_n(held.begin(), stride, rowAt(at));
                break;
            }
            std::copy_n(rowAt(next), stride, rowAt(at));
            at = next;
        }
    }
}

} // namespace

StagingTable::StagingTable()
    : titles_{QStringLiteral("Date"),    QStringLiteral("Pay Type"), QStringLiteral("Payee"),
              QStringLiteral("Memo"),    QStringLiteral("Deposit"),  QStringLiteral("Withdraw"),
              QStringLiteral("Balance"), QStringLiteral("Cleared")},
      slots_{0, 1, 2, 3, 4, 5, 6, 7}, stride_(ReaderColumnCount) {}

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
    if (titles_.size() != qsizetype(slots_.size()))
        restride();
}

void StagingTable::restride() {
    const qsizetype columns = titles_.size();
    std::vector<CellTexts::Ref> cells(size_t(rowCount_ * columns), CellTexts::Empty);
    for (qsizetype r = 0; r < rowCount_; ++r) {
        const qsizetype kept = std::min(columns, qsizetype(slots_.size()));
        for (qsizetype c = 0; c < kept; ++c)
            cells[size_t(r * columns + c)] = cells_[size_t(r * stride_ + slots_[size_t(c)])];
    }
    cells_ = std::move(cells);
    slots_.resize(size_t(columns));
    std::iota(slots_.begin(), slots_.end(), 0);
    stride_ = columns;
}

QList<QStringList> StagingTable::rows() const {
    QList<QStringList> all;
    all.reserve(rowCount_);
    for (qsizetype r = 0; r < rowCount_; ++r)
        all.append(row(r));
    return all;
}

QStringList StagingTable::row(qsizetype index) const {
    QStringList cells;
    rowInto(index, cells);
    return cells;
}

void StagingTable::rowInto(qsizetype index, QStringList& cells) const {
    cells.resize(columnCount());
    for (int c = 0; c < columnCount(); ++c) {
        const QStringView text = cellView(index, c);
        // A text still shared (kept by whoever read the last row) is left to
        // it: resizing gives this list a copy of its own.
        QString& to = cells[c];
        to.resize(text.size());
        if (!text.isEmpty())
            std::copy_n(text.data(), text.size(), to.data());
    }
}

QStringView StagingTable::cellView(qsizetype row, int column) const {
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount())
        return {};
    return texts_.view(cells_[size_t(row * stride_ + slots_[size_t(column)])]);
}

void StagingTable::setCell(qsizetype row, int column, QStringView text) {
    if (row >= 0 && row < rowCount_ && column >= 0 && column < columnCount())
        ref(row, column) = texts_.add(text);
}

void StagingTable::appendRow(QStringList cells, QString transactionId) {
    // Most files give no identifiers: the list is only kept from the first one.
    if (!transactionId.isEmpty() || !transactionIds_.isEmpty()) {
        transactionIds_.resize(rowCount_);
        transactionIds_.append(std::move(transactionId));
    }
    cells_.resize(cells_.size() + size_t(stride_), CellTexts::Empty);
    ++rowCount_;
    const int n = std::min(columnCount(), int(cells.size()));
    for (int c = 0; c < n; ++c)
        ref(rowCount_ - 1, c) = texts_.add(cells[c]);
}

void StagingTable::setBankText(qsizetype row, const QString& text) {
    bankTexts_.resize(rowCount_);
    bankTexts_[row] = text;
}

void StagingTable::setRowProblem(qsizetype row, const QString& text) {
    problems_.resize(rowCount_);
    problems_[row] = text;
}

void StagingTable::removeBalanceColumn() {
    if (titles_.size() != ReaderColumnCount)
        return;
    // The column's references stay in the rows, unread.
    titles_.removeAt(Balance);
    slots_.erase(slots_.begin() + Balance);
}

int StagingTable::compareCells(int column, const QString& a, const QString& b,
                               const Regional& regional) {
    const SortKind kind = sortKindOf(column);
    const QString pattern = sortDatePattern(regional);
    return compareKeys(kind, keyOf(kind, a, pattern, regional), keyOf(kind, b, pattern, regional));
}

QList<qsizetype> StagingTable::sortByColumn(int column, Qt::SortOrder order,
                                            const Regional& regional) {
    QList<qsizetype> index(rowCount_);
    std::iota(index.begin(), index.end(), qsizetype(0));
    if (column < 0 || column >= columnCount() || rowCount_ < 2)
        return index;
    ColumnCells cells;
    cells.refs.reserve(size_t(rowCount_));
    for (qsizetype r = 0; r < rowCount_; ++r)
        cells.refs.push_back(ref(r, column));
    cells.text = [this](CellTexts::Ref r) { return texts_.view(r); };
    const bool moved = reorder(sortKindOf(column), cells, order, regional, index);
    cells.refs = {};
    if (!moved)
        return index;
    permuteRows(cells_, stride_, index);
    for (QStringList* list : {&transactionIds_, &bankTexts_, &problems_}) {
        if (!list->isEmpty()) {
            list->resize(rowCount_);
            permute(*list, index);
        }
    }
    return index;
}
