/*
 * Turns positioned text items back into rows and columns. Items are first grouped into band
 * instances; a first pass over the detail instances fixes the columns, and a second pass over all
 * instances, in report order, fills headings, titles and rows. The columns must be complete before
 * the second pass, because titles and group lines are matched to them by horizontal overlap.
 * Instances only point into the report, which must outlive the building, while the finished table
 * holds its own cells.
 */
#include "printing/report/exporters/ReportTable.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// One printing of a band; the pointers refer to items owned by the report.
struct Instance {
    BandKind band;
    std::vector<const PageItem*> texts;
};

// The horizontal extent comes from the first detail item seen with this key; later items with the
// same key do not widen it.
struct Column {
    QString key;
    double left;
    double right;
};

// Texts of one band instance whose tops lie this close share a printed line.
constexpr double kSameLineMm = 1.0;

// Unnamed items are told apart by their left edge in tenths of a millimetre: 12.34 mm gives
// "@123". Items of one unnamed field therefore share a column as long as they round to the same
// tenth.
QString columnKey(const PageItem& item) {
    if (!item.name.isEmpty())
        return item.name;
    return QStringLiteral("@%1").arg(qRound(item.rect.left() * 10));
}

// Shared width in mm, negative when the two lie apart: a column from 10 to 30 and a text from 25
// to 50 give 5, a text from 40 to 50 gives -10.
double overlap(const Column& c, const QRectF& r) {
    return std::min(c.right, r.right()) - std::max(c.left, r.left());
}

ReportTable::Cell cellOf(const PageItem& item) {
    return {item.text, item.value, item.format};
}

// Band instances in report order, each with its text items left to right.
std::vector<Instance> instancesOf(const RenderedReport& report) {
    std::vector<Instance> instances;
    // Maps to positions rather than pointers, since the vector moves its elements as it grows.
    QHash<quint64, size_t> index;
    for (const RenderedPage& page : report.pages)
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Kind::Text)
                continue;
            // Band kind in the upper half, instance number in the lower, so items of one instance
            // meet again even when other items come between. The cast to 32 bits keeps a negative
            // number from spilling into the band's half.
            const quint64 key = (static_cast<quint64>(item.band) << 32) |
                                static_cast<quint32>(item.bandIndex);
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.insert(key, instances.size());
                instances.push_back({item.band, {}});
            }
            instances[*it].texts.push_back(&item);
        }
    for (Instance& i : instances)
        std::stable_sort(i.texts.begin(), i.texts.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.left() < b->rect.left();
        });
    return instances;
}

// The printed lines of a band instance, top to bottom, each left to right.
std::vector<std::vector<const PageItem*>> linesOf(const Instance& instance) {
    std::vector<const PageItem*> items = instance.texts;
    std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const PageItem*>> lines;
    for (const PageItem* item : items) {
        // Measured from the line's first item, not its latest, so small steps cannot chain: tops
        // of 10.0, 10.6 and 11.2 mm give two lines, as 11.2 is 1.2 from the first. This relies on
        // the sort by top above.
        if (lines.empty() ||
            std::abs(item->rect.top() - lines.back().front()->rect.top()) >= kSameLineMm)
            lines.emplace_back();
        lines.back().push_back(item);
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.left() < b->rect.left();
        });
    return lines;
}

class Builder {
public:
    explicit Builder(const std::vector<Instance>& instances) {
        for (const Instance& i : instances) {
            if (i.band != BandKind::Detail)
                continue;
            for (const PageItem* item : i.texts) {
                const QString key = columnKey(*item);
                if (!byKey_.contains(key)) {
                    byKey_.insert(key, columns_.size());
                    columns_.push_back({key, item->rect.left(), item->rect.right()});
                }
            }
        }
        std::stable_sort(columns_.begin(), columns_.end(),
                         [](const Column& a, const Column& b) { return a.left < b.left; });
        // Sorting moved the columns, so the positions stored in the first pass no longer hold.
        byKey_.clear();
        for (size_t c = 0; c < columns_.size(); ++c)
            byKey_.insert(columns_[c].key, c);
        // Starting titles are the field names; position keys are not fit to show and give an empty
        // title. setTitles() later replaces them where the report prints better ones.
        for (const Column& c : columns_)
            table_.columnTitles.push_back(c.key.startsWith(u'@') ? QString() : c.key);

        for (const Instance& i : instances)
            add(i);
    }

    // Moves the table out, so the builder can be asked only once.
    ReportTable take() { return std::move(table_); }

private:
    // The column an item overlaps most; columns_.size() when it overlaps none.
    size_t bestColumn(const PageItem& item) const {
        double most = 0;
        size_t best = columns_.size();
        for (size_t c = 0; c < columns_.size(); ++c) {
            const double o = overlap(columns_[c], item.rect);
            // Starting from 0 with a strict comparison means that merely touching a column does
            // not count, and that a tie goes to the column further left.
            if (o > most) {
                most = o;
                best = c;
            }
        }
        return best;
    }

    // Column titles printed in the title band: several texts on one line,
    // each over a column of its own (or the one column's own name).
    bool isTitleLine(const std::vector<const PageItem*>& line) const {
        if (columns_.empty())
            return false;
        // A lone text over a table of several columns is more likely a heading than a title, so it
        // counts only when it names the single column.
        if (line.size() == 1)
            return columns_.size() == 1 &&
                   line.front()->text.compare(table_.columnTitles.front(), Qt::CaseInsensitive) ==
                       0;
        std::vector<bool> taken(columns_.size(), false);
        for (const PageItem* item : line) {
            const size_t c = bestColumn(*item);
            if (c == columns_.size() || taken[c])
                return false;
            taken[c] = true;
        }
        return true;
    }

    void setTitles(const std::vector<const PageItem*>& texts) {
        for (const PageItem* item : texts) {
            const size_t c = bestColumn(*item);
            // Texts that are empty or lie over no column leave the earlier title standing.
            if (c < columns_.size() && !item->text.isEmpty())
                table_.columnTitles[c] = item->text;
        }
        titlesDone_ = true;
    }

    static ReportTable::Row leftToRight(BandKind band, const std::vector<const PageItem*>& texts) {
        ReportTable::Row row;
        row.band = band;
        for (const PageItem* item : texts)
            row.cells.push_back(cellOf(*item));
        return row;
    }

    // Each text under the column it overlaps most, or the next free one.
    ReportTable::Row placed(BandKind band, const std::vector<const PageItem*>& texts) const {
        if (columns_.empty())
            return leftToRight(band, texts);
        ReportTable::Row row;
        row.band = band;
        row.cells.resize(columns_.size());
        for (const PageItem* item : texts) {
            size_t best = bestColumn(*item);
            // A text beside all columns goes to the nearer end: the first column if it starts left
            // of it, otherwise the last.
            if (best == columns_.size())
                best = item->rect.left() < columns_.front().left ? 0 : columns_.size() - 1;
            // A taken cell pushes the text to the right, past the last column if need be, so a row
            // can have more cells than there are titles. Cells with empty text count as free.
            while (best < row.cells.size() && !row.cells[best].text.isEmpty())
                ++best;
            if (best == row.cells.size())
                row.cells.emplace_back();
            row.cells[best] = cellOf(*item);
        }
        return row;
    }

    void add(const Instance& i) {
        switch (i.band) {
        case BandKind::PageHeader:
        case BandKind::PageFooter:
            break;
        case BandKind::Title: {
            const auto lines = linesOf(i);
            // Column titles are the last such line above the data.
            size_t titleLine = lines.size();
            // The first source in report order settles the titles. Once they are settled, a line
            // that looks like titles is kept as a heading.
            if (!titlesDone_)
                for (size_t l = lines.size(); l-- > 0;)
                    if (isTitleLine(lines[l])) {
                        titleLine = l;
                        break;
                    }
            for (size_t l = 0; l < lines.size(); ++l) {
                // When no line qualified, titleLine equals lines.size() and every line becomes a
                // heading.
                if (l == titleLine)
                    setTitles(lines[l]);
                else
                    table_.heading.push_back(leftToRight(i.band, lines[l]));
            }
            break;
        }
        case BandKind::ColumnHeader:
            if (!titlesDone_ && !columns_.empty())
                setTitles(i.texts);
            break;
        case BandKind::Detail: {
            titlesDone_ = true; // no header: the field names title the columns
            ReportTable::Row row;
            row.cells.resize(columns_.size());
            // The first pass registered the key of each detail text, so the lookup finds a column;
            // fields not printed in this instance leave empty cells.
            for (const PageItem* item : i.texts)
                row.cells[byKey_.value(columnKey(*item))] = cellOf(*item);
            table_.rows.push_back(std::move(row));
            break;
        }
        default:
            for (const auto& line : linesOf(i))
                table_.rows.push_back(placed(i.band, line));
            break;
        }
    }

    std::vector<Column> columns_;
    QHash<QString, size_t> byKey_;
    bool titlesDone_ = false;
    ReportTable table_;
};

} // namespace

ReportTable ReportTable::from(const RenderedReport& report) {
    return Builder(instancesOf(report)).take();
}
