// The older version's register files, plain and enciphered: the password is
// given, so an enciphered file is deciphered with it.
#include "FuzzSupport.h"
#include "transfer/LrkCipher.h"
#include "transfer/LrkReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::readImport<LrkReader>(data, size);
    // The cipher on its own, over one field.
    const QString field = TextDecoding::decode(fuzz::bytes(data, size));
    const LrkCipher::Deciphered d = LrkCipher::decipher(field, QStringLiteral("secret"));
    (void)d;
    return 0;
}
