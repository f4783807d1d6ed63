// The TxtReader over any bytes.
#include "FuzzSupport.h"
#include "transfer/TxtReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::readImport<TxtReader>(data, size);
}
