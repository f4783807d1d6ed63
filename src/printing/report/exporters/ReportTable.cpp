#include "printing/report/exporters/ReportTable.h"

#include <QHash>
#include <algorithm>

namespace {

struct Instance {
    BandKind band;
    std::vector<const PageItem*> texts;
};

struct Column {
    QString key;
    double left;
    double right;
};

QString columnKey(const PageItem& item) {
    if (!item.name.isEmpty())
        return item.name;
    return QStringLiteral("@%1").arg(qRound(item.rect.left() * 10));
}

double overlap(const Column& c, const QRectF& r) {
    return std::min(c.right, r.right()) - std::max(c.left, r.left());
}

// Band instances in report order, each with its text items left to right.
std::vector<Instance> instancesOf(const RenderedReport& report) {
    std::vector<Instance> instances;
    QHash<quint64, size_t> index;
    for (const RenderedPage& page : report.pages)
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Kind::Text)
                continue;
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

} // namespace

ReportTable ReportTable::from(const RenderedReport& report) {
    const std::vector<Instance> instances = instancesOf(report);

    std::vector<Column> columns;
    QHash<QString, size_t> byKey;
    for (const Instance& i : instances) {
        if (i.band != BandKind::Detail)
            continue;
        for (const PageItem* item : i.texts) {
            const QString key = columnKey(*item);
            if (!byKey.contains(key)) {
                byKey.insert(key, columns.size());
                columns.push_back({key, item->rect.left(), item->rect.right()});
            }
        }
    }
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.left < b.left; });
    byKey.clear();
    for (size_t c = 0; c < columns.size(); ++c)
        byKey.insert(columns[c].key, c);

    ReportTable table;
    for (const Column& c : columns)
        table.columnTitles.push_back(c.key.startsWith(u'@') ? QString() : c.key);

    // Lines outside the detail band: each text under the column it overlaps
    // most, or the next free one. Titles, and every line when there are no
    // columns, run left to right from the first cell.
    const auto placed = [&](const Instance& i, bool leftToRight) {
        Row row;
        row.band = i.band;
        for (const PageItem* item : i.texts) {
            size_t best = row.cells.size();
            if (!columns.empty() && !leftToRight) {
                double most = 0;
                best = columns.size();
                for (size_t c = 0; c < columns.size(); ++c) {
                    const double o = overlap(columns[c], item->rect);
                    if (o > most) {
                        most = o;
                        best = c;
                    }
                }
                if (best == columns.size())
                    best = item->rect.left() < columns.front().left ? 0 : columns.size() - 1;
            }
            if (row.cells.size() < std::max(columns.size(), best + 1))
                row.cells.resize(std::max(columns.size(), best + 1));
            while (best < row.cells.size() && !row.cells[best].text.isEmpty())
                ++best;
            if (best == row.cells.size())
                row.cells.emplace_back();
            row.cells[best] = {item->text, item->value};
        }
        return row;
    };

    bool titlesDone = false;
    for (const Instance& i : instances) {
        switch (i.band) {
        case BandKind::PageHeader:
        case BandKind::PageFooter:
            break;
        case BandKind::ColumnHeader:
            if (!titlesDone && !columns.empty()) {
                titlesDone = true;
                Row row = placed(i, false);
                row.isColumnTitles = true;
                for (size_t c = 0; c < columns.size() && c < row.cells.size(); ++c)
                    if (!row.cells[c].text.isEmpty())
                        table.columnTitles[c] = row.cells[c].text;
                row.cells.resize(columns.size());
                for (size_t c = 0; c < columns.size(); ++c)
                    row.cells[c] = {table.columnTitles[c], {}};
                table.rows.push_back(std::move(row));
            }
            break;
        case BandKind::Detail: {
            const bool named = std::any_of(table.columnTitles.begin(), table.columnTitles.end(),
                                           [](const QString& t) { return !t.isEmpty(); });
            if (!titlesDone && named) {
                // No column header: the field names title the columns.
                Row titles;
                titles.band = BandKind::ColumnHeader;
                titles.isColumnTitles = true;
                for (const QString& t : table.columnTitles)
                    titles.cells.push_back({t, {}});
                table.rows.push_back(std::move(titles));
            }
            titlesDone = true;
            Row row;
            row.cells.resize(columns.size());
            for (const PageItem* item : i.texts)
                row.cells[byKey.value(columnKey(*item))] = {item->text, item->value};
            table.rows.push_back(std::move(row));
            break;
        }
        default:
            table.rows.push_back(placed(i, i.band == BandKind::Title));
            break;
        }
    }
    return table;
}
