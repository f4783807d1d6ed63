/*
 * Turns a bank line into filled rectangles. line gives each character a position counted from the
 * band's right edge, and character looks up its grid with pattern and merges the inked squares
 * into larger rectangles. Characters without a form yield no rectangles but still use up their
 * position, so printable is the way to find them beforehand.
 */
#include "printing/report/MicrShapes.h"

namespace MicrShapes {

namespace {

// Each form is 7 squares wide and 9 high; the heavy lower strokes are what
// set the E-13B forms apart from one another for a magnetic reader.
struct Form {
    // The character looked up by pattern, as a UTF-16 code unit.
    char16_t c;
    const char* rows[Rows];
};

// Each form needs all 9 rows of exactly 7 characters, because character() reads the full grid
// without checking lengths. Blank rows at the bottom count as well: they hold a symbol such as
// Dash above the foot line.
constexpr Form kForms[] = {
    {u'0', {".#####.", ".#...#.", ".#...#.", ".#...#.", "##...##", "##...##", "##...##",
            "##...##", ".#####."}},
    {u'1', {"..##...", "...#...", "...#...", "...#...", "...#...", "...##..", "..###..",
            "..###..", "..####."}},
    {u'2', {"#######", "......#", "......#", "......#", "#######", "###....", "###....",
            "###....", "#######"}},
    {u'3', {"######.", ".....#.", ".....#.", ".....#.", ".######", "....###", "....###",
            "....###", "#######"}},
    {u'4', {"##.....", "##.....", "##.....", "##..##.", "##..##.", "#######", "....##.",
            "....###", "....###"}},
    {u'5', {"#######", "#......", "#......", "#......", "#######", "....###", "....###",
            "....###", "#######"}},
    {u'6', {"##.....", "##.....", "##.....", "##.....", "#######", "###...#", "###...#",
            "###...#", "#######"}},
    {u'7', {"#######", "......#", "......#", ".....##", ".....##", "....###", "....###",
            "....###", "....###"}},
    {u'8', {".#####.", ".#...#.", ".#...#.", ".#####.", "#######", "##...##", "##...##",
            "##...##", "#######"}},
    {u'9', {"#######", "#.....#", "#.....#", "#.....#", "#######", "....###", "....###",
            "....###", "....###"}},
    {Transit, {"##.....", "##.....", "##..###", "##..###", "##.....", "##..###", "##..###",
               "##.....", "##....."}},
    {Amount, {"##.....", "##.....", "..##...", "..##...", "..##...", "..##...", "....##.",
              "....##.", "......."}},
    {OnUs, {"##.##..", "##.##..", "##.##..", "##.##..", "##.##..", "##.##..", ".....##",
            ".....##", "......."}},
    {Dash, {".......", ".......", ".......", ".......", "###.###", "###.###", ".......",
            ".......", "......."}},
};

} // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const char* const* pattern(QChar c) {
    for (const Form& f : kForms)
        if (f.c == c.unicode())
            return f.rows;
    return nullptr;
}

// A blank has no form and is let through by name. Empty text passes too.
bool printable(const QString& text) {
    for (const QChar c : text)
        if (c != u' ' && !pattern(c))
            return false;
    return true;
}

std::vector<QRectF> character(QChar c, double right, double foot) {
    std::vector<QRectF> out;
    const char* const* rows = pattern(c);
    if (!rows)
        return out;
    // The grid is set against the right edge of the position. Its 7 squares take about 2.31 mm of
    // the 3.175 mm pitch, and the remainder is the gap on the left.
    const double left = right - Columns * ModuleMm;
    const double top = foot - Rows * ModuleMm;
    // One rectangle per run of inked squares in a row, grown downwards while
    // the rows below repeat the run: few shapes, no seams inside a stroke.
    bool used[Rows][Columns] = {};
    for (int r = 0; r < Rows; ++r)
        for (int col = 0; col < Columns; ++col) {
            if (rows[r][col] != '#' || used[r][col])
                continue;
            // Extends the run to the right up to the last inked square not yet covered.
            int end = col;
            while (end + 1 < Columns && rows[r][end + 1] == '#' && !used[r][end + 1])
                ++end;
            // A lower row continues the run only if it has the same squares and no further
            // uncovered ink on either side. A wider run is left whole for its own rectangle.
            auto sameRun = [&](int row) {
                for (int k = col; k <= end; ++k)
                    if (rows[row][k] != '#' || used[row][k])
                        return false;
                return (col == 0 || rows[row][col - 1] != '#' || used[row][col - 1]) &&
                       (end == Columns - 1 || rows[row][end + 1] != '#' || used[row][end + 1]);
            };
            int bottom = r;
            while (bottom + 1 < Rows && sameRun(bottom + 1))
                ++bottom;
            // Marks the squares as covered so that later rows skip them. The form for 7 ends up as
            // four rectangles, with heights of 1, 2, 2 and 4 rows.
            for (int rr = r; rr <= bottom; ++rr)
                for (int k = col; k <= end; ++k)
                    used[rr][k] = true;
            out.emplace_back(left + col * ModuleMm, top + r * ModuleMm,
                             (end - col + 1) * ModuleMm, (bottom - r + 1) * ModuleMm);
        }
    return out;
}

std::vector<QRectF> line(const QString& text, const QRectF& band) {
    std::vector<QRectF> out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The last character gets offset 0. In a text of three, the first ends two pitches, 6.35
        // mm, left of the band's right edge. band.left() is not consulted, so longer text simply
        // reaches further left.
        const double right = band.right() - double(n - 1 - i) * PitchMm;
        for (const QRectF& r : character(text[i], right, band.bottom()))
            out.push_back(r);
    }
    return out;
}

} // namespace MicrShapes
