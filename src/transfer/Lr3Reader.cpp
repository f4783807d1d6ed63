#include "transfer/Lr3Reader.h"

#include "transfer/DelimitedGrid.h"
#include "transfer/ReaderText.h"
#include "transfer/TextDecoding.h"

ImportReadResult Lr3Reader::read(const QString& text, const ImportOptions&) {
    ImportReadResult result;
    DelimitedGrid grid = DelimitedGrid::load(text);
    // A row without an amount would post as a transaction of nothing: the
    // reading stops there, keeping the rows before it.
    for (qsizetype r = 1; r < grid.rows.size(); ++r) {
        if (TextDecoding::trimBlanks(grid.rows[r].value(Amount)).isEmpty()) {
            result.error = ReaderText::noAmountMessage(grid.lines[r]);
            grid.rows.resize(r);
            break;
        }
    }
    result.table = grid.toTable();
    return result;
}
