// The QifReader over any bytes.
#include "FuzzSupport.h"
#include "transfer/QifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::readImport<QifReader>(data, size);
}
