/*
 * Picks a cell's two colours by letting later tests overwrite earlier ones, so the order of the
 * tests is their precedence and must be kept.
 */
#include "app/CellColors.h"

CellColor cellColor(const GridColors& c, const CellState& cell) {
    CellColor out{c.color, c.income};
    if (cell.row % 2 == 1)
        out.background = c.alternate;
    if (!cell.cleared)
        out.background = c.uncleared;
    if (cell.tagged)
        out.background = c.tag;
    if (cell.selected)
        out.background = c.highlight;
    out.text = cell.expense ? c.expense : c.income;
    if (cell.balanceColumn && cell.negativeBalance)
        out.text = c.negative;
    return out;
}
