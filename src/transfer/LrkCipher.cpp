/*
 * Turns text into chained hexadecimal pairs and back. Both directions work on Windows-1252 bytes,
 * step through the password at the same pace and carry the previous enciphered byte along, so each
 * pair can be undone from the one before it.
 */
#include "transfer/LrkCipher.h"

#include "transfer/TextDecoding.h"

namespace LrkCipher {

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString invalidHex(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace

QString encipher(const QString& plain, const QString& password, int start) {
    if (plain.isEmpty() || password.isEmpty())
        return plain;
    const QByteArray p = TextDecoding::encodeWindows1252(plain);
    const QByteArray w = TextDecoding::encodeWindows1252(password);
    QString out;
    out.reserve((p.size() + 1) * 2);
    const auto appendHex = [&out](int v) {
        // Padded to two digits because decipher cuts the field into pairs: 5 is written "05".
        out += QString::number(v, 16).toUpper().rightJustified(2, u'0');
    };
    int prev = start & 0xFF;
    appendHex(prev);
    for (qsizetype k = 0; k < p.size(); ++k) {
        const int code = static_cast<unsigned char>(p[k]);
        const int key = static_cast<unsigned char>(w[k % w.size()]);
        // With start 200, "A" (65) and key "K" (75), 265 % 255 is 10 and 10 ^ 75 is 65, so the
        // whole field is "C841".
        prev = ((prev + code) % 255) ^ key;
        appendHex(prev);
    }
    return out;
}

Deciphered decipher(const QString& field, const QString& password) {
    Deciphered result;
    if (field.isEmpty() || password.isEmpty()) {
        result.text = field;
        return result;
    }
    const qsizetype pairs = field.size() / 2;
    QByteArray values(pairs, Qt::Uninitialized);
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexDigit(field[2 * i]);
        const int lo = hexDigit(field[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            result.error = invalidHex(field.mid(2 * i, 2));
            return result;
        }
        values[i] = static_cast<char>(hi * 16 + lo);
    }
    // Checked after the pairs, so a bad pair is reported ahead of a single digit left over at the
    // end.
    if (field.size() % 2 != 0) {
        result.error = invalidHex(field.right(1));
        return result;
    }
    const QByteArray w = TextDecoding::encodeWindows1252(password);
    // The first pair holds just the starting value, so a field of one pair deciphers to empty
    // text.
    QByteArray plain(pairs > 0 ? pairs - 1 : 0, Qt::Uninitialized);
    int prev = pairs > 0 ? static_cast<unsigned char>(values[0]) : 0;
    for (qsizetype k = 1; k < pairs; ++k) {
        const int c = static_cast<unsigned char>(values[k]);
        const int d = c ^ static_cast<unsigned char>(w[(k - 1) % w.size()]);
        // Undoes the sum modulo 255: for "C841" with key "K", prev is 200 and d is 10, and 10 -
        // 200 + 255 gives 65, "A".
        const int code = prev < d ? d - prev : d - prev + 255;
        plain[k - 1] = static_cast<char>(code);
        prev = c;
    }
    result.text = TextDecoding::decodeWindows1252(plain);
    return result;
}

} // namespace LrkCipher
