// The Lr3Reader over any bytes.
#include "FuzzSupport.h"
#include "transfer/Lr3Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::readImport<Lr3Reader>(data, size);
}
