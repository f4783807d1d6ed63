// The OfxReader over any bytes.
#include "FuzzSupport.h"
#include "transfer/OfxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::readImport<OfxReader>(data, size);
}
