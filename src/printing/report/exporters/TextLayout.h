#pragma once

#include "printing/report/RenderedPage.h"

#include <QString>
#include <QStringList>
#include <vector>

// A page laid out on a grid of characters for the text-shaped formats. Texts
// keep their order and their alignment at their position: a character cell is
// `charWidth` mm wide, and lines whose positions differ by less than half a
// line share a row. Horizontal rules become runs of "-". A text that would run
// into its neighbour pushes the neighbour right rather than being cut.
class TextLayout {
public:
    static constexpr double charWidth = 2.0;   // mm
    static constexpr double lineHeight = 4.233; // mm, six lines to the inch

    struct Fragment {
        double y;      // mm, where the line sits
        double x;      // mm, the alignment point (left edge, centre or right edge)
        Qt::Alignment alignment;
        QString text;
        const PageItem* item;
    };
    struct Row {
        double y;      // mm of the row's first fragment
        int index;     // row number from the first row of the page
        std::vector<Fragment> fragments; // left to right
    };

    // The page's texts and horizontal rules, one fragment per shown line.
    static std::vector<Fragment> fragments(const RenderedPage& page);
    // Fragments gathered into rows, top to bottom.
    static std::vector<Row> rows(const RenderedPage& page);
    // The page as lines of text, the first row on the first line.
    static QStringList lines(const RenderedPage& page);

    // Splits a text into the lines it shows, wrapping at blanks when asked.
    static QStringList shownLines(const QString& text, bool wrap, int columns);
};
