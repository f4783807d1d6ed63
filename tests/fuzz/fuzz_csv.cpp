// A bank's comma-separated statement over any bytes, read as the import reads
// it: encoding, layout, the column map from the header, then the rows.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InputFile file(data, size, "statement.csv");
    const ImportOptions options{fuzz::regional(size), QDate(2024, 3, 15)};
    fuzz::checkTable(readImportFile(file.path(), options));
    return 0;
}
