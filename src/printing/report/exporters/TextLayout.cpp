/*
 * Turns a page's positioned texts and horizontal rules into lines of characters. The data passes
 * through three stages: fragments() makes one positioned piece per shown line, rows() sorts the
 * pieces by height and groups them, and lines() converts millimetres to character cells and joins
 * each row into a string. A fragment keeps a pointer to its page item, so the page must outlive
 * the fragments and rows made from it.
 */
#include "printing/report/exporters/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double mmPerPoint = 25.4 / 72;

// The top of a block of lines inside its item. A block taller than the item may start above it:
// three 4 mm lines aligned to the bottom of a 10 mm item start 2 mm higher than the item does.
double anchorY(const PageItem& item, int lines, double lineMm) {
    const double height = lines * lineMm;
    if (item.alignment & Qt::AlignBottom)
        return item.rect.bottom() - height;
    if (item.alignment & Qt::AlignVCenter)
        return item.rect.center().y() - height / 2;
    return item.rect.top();
}

} // namespace

// A paragraph that fits keeps its blanks as typed, while a wrapped one is rebuilt with single
// blanks. With 10 columns, "one two three four" gives "one two" and "three four", the latter
// filling the width exactly. A word longer than the width gets a line to itself, uncut.
QStringList TextLayout::shownLines(const QString& text, bool wrap, int columns) {
    QStringList out;
    for (const QString& paragraph : text.split(u'\n')) {
        if (!wrap || paragraph.size() <= columns) {
            out << paragraph;
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > columns) {
                out << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        out << line;
    }
    return out;
}

std::vector<TextLayout::Fragment> TextLayout::fragments(const RenderedPage& page) {
    std::vector<Fragment> out;
    for (const PageItem& item : page.items) {
        // Steeper lines, boxes and images have no place on the grid and fall out at the kind check
        // below.
        if (item.kind == PageItem::Kind::Line && std::abs(item.rect.height()) < 0.5) {
            // A rule drawn from right to left has a negative width, which would otherwise give a
            // single dash at the wrong end.
            const QRectF r = item.rect.normalized();
            const int n = std::max(1, static_cast<int>(std::lround(r.width() / charWidth)));
            out.push_back({r.top(), r.left(), Qt::AlignLeft, QString(n, u'-'), &item});
            continue;
        }
        if (item.kind != PageItem::Kind::Text || item.text.isEmpty())
            continue;
        const int columns = std::max(1, static_cast<int>(item.rect.width() / charWidth));
        const QStringList shown = shownLines(item.text, item.wordWrap, columns);
        // Line pitch follows the font and not the grid: 10 points give 10 * 1.2 * 25.4 / 72 = 4.23
        // mm, about one grid row.
        const double lineMm = std::max(item.font.pointSize, 1.0) * 1.2 * mmPerPoint;
        const double top = anchorY(item, static_cast<int>(shown.size()), lineMm);
        double x = item.rect.left();
        Qt::Alignment h = Qt::AlignLeft;
        if (item.alignment & Qt::AlignRight) {
            x = item.rect.right();
            h = Qt::AlignRight;
        } else if (item.alignment & Qt::AlignHCenter) {
            x = item.rect.center().x();
            h = Qt::AlignHCenter;
        }
        for (int k = 0; k < shown.size(); ++k)
            out.push_back({top + k * lineMm, x, h, shown[k], &item});
    }
    return out;
}

std::vector<TextLayout::Row> TextLayout::rows(const RenderedPage& page) {
    std::vector<Fragment> all = fragments(page);
    // The grouping below compares a fragment with the last row alone, so it needs them in order of
    // height. The stable sort keeps page order among equals.
    std::stable_sort(all.begin(), all.end(),
                     [](const Fragment& a, const Fragment& b) { return a.y < b.y; });
    std::vector<Row> out;
    for (Fragment& f : all) {
        if (out.empty()) {
            out.push_back({f.y, 0, {}});
        } else if (f.y - out.back().y >= lineHeight / 2) {
            // Larger gaps leave empty rows: 8.5 mm below the last row rounds to a step of 2, so
            // one blank line appears between them. The distance is taken from the row's first
            // fragment, so a row cannot creep downwards as fragments join it.
            const int step = std::max(1, static_cast<int>(std::lround((f.y - out.back().y) / lineHeight)));
            out.push_back({f.y, out.back().index + step, {}});
        }
        out.back().fragments.push_back(std::move(f));
    }
    for (Row& r : out)
        std::stable_sort(r.fragments.begin(), r.fragments.end(),
                         [](const Fragment& a, const Fragment& b) { return a.x < b.x; });
    return out;
}

QStringList TextLayout::lines(const RenderedPage& page) {
    QStringList out;
    for (const Row& row : rows(page)) {
        while (out.size() < row.index)
            out << QString();
        struct Placed {
            int start;
            const QString* text;
        };
        // The start cells are sorted again because rows() ordered by alignment point. A
        // right-aligned text of 7 characters at 100 mm has its point at cell 50 but starts at cell
        // 43.
        std::vector<Placed> placed;
        for (const Fragment& f : row.fragments) {
            const int len = static_cast<int>(f.text.size());
            int start = static_cast<int>(std::lround(f.x / charWidth));
            if (f.alignment == Qt::AlignRight)
                start -= len;
            else if (f.alignment == Qt::AlignHCenter)
                start -= len / 2;
            placed.push_back({std::max(0, start), &f.text});
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed& a, const Placed& b) { return a.start < b.start; });
        QString line;
        for (const Placed& p : placed) {
            int start = p.start;
            // At least one blank stays between neighbours: after 10 characters, a text meant for
            // cell 10 or earlier starts at cell 11. This also keeps the blank count below from
            // going negative.
            if (!line.isEmpty() && start <= line.size())
                start = static_cast<int>(line.size()) + 1;
            line += QString(start - line.size(), u' ') + *p.text;
        }
        out << line;
    }
    return out;
}
