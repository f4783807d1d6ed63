#include "transfer/Lr3Reader.h"

#include "transfer/DelimitedGrid.h"

ImportReadResult Lr3Reader::read(const QString& text, const ImportOptions&) {
    ImportReadResult result;
    result.table = DelimitedGrid::load(text).toTable();
    return result;
}
