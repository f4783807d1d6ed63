#pragma once

#include <QString>
#include <optional>

// The field cipher of the older version's register files. An enciphered field
// is a string of hexadecimal digit pairs: a starting value, then one pair per
// character, each chained to the pair before it and mixed with the password's
// characters in turn (from the first again after the last). Characters are
// those of Windows-1252, the code page those files were written in. An empty
// field stays empty.
namespace LrkCipher {

// start: the starting value, 0 to 255 (random when a file is written).
QString encipher(const QString& plain, const QString& password, int start);

struct Deciphered {
    QString text;
    QString error; // the conversion error when the field is not hex pairs
    bool ok() const { return error.isEmpty(); }
};
Deciphered decipher(const QString& field, const QString& password);

} // namespace LrkCipher
