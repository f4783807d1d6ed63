#include "transfer/TextDecoding.h"

#include <QStringDecoder>
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace TextDecoding {

namespace {

// Windows-1252 codes 0x80 to 0x9F; the five undefined codes map to the C1
// control of the same number, as Windows itself does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool startsWith(const QByteArray& bytes, const char* prefix, qsizetype n) {
    return bytes.size() >= n && std::equal(prefix, prefix + n, bytes.constData());
}

} // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArray encodeWindows1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                if (kHighControls[i] == u) {
                    b = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        *dst++ = b;
    }
    return out;
}

QString decode(const QByteArray& bytes) {
    if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2)) {
        QStringDecoder decoder(bytes[0] == '\xFF' ? QStringConverter::Utf16LE
                                                  : QStringConverter::Utf16BE);
        QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    return decodeWindows1252(bytes);
}


namespace {

// Where the bytes end short of a whole UTF-8 sequence: the start of a lead byte
// whose sequence runs past the end, else the end.
qsizetype wholeSequencesEnd(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(bytes[n - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

} // namespace

bool hasUtf16Mark(const QByteArray& head) {
    return startsWith(head, "\xFF\xFE", 2) || startsWith(head, "\xFE\xFF", 2);
}

qint64 readPiece(QIODevice& device, QByteArray& into, qint64 chunk) {
    into.resize(chunk);
    const qint64 got = device.read(into.data(), chunk);
    into.resize(std::max<qint64>(got, 0));
    return got;
}

bool isUtf8(QIODevice& device, qint64 chunk) {
    const qint64 start = device.pos();
    QStringDecoder utf8(QStringConverter::Utf8);
    // Room for a piece and a sequence carried over from the one before.
    QString scratch(chunk + 4, Qt::Uninitialized);
    QByteArray tail;
    bool valid = true;
    QByteArray piece;
    while (valid && readPiece(device, piece, chunk) > 0) {
        utf8.appendToBuffer(scratch.data(), piece);
        valid = !utf8.hasError();
        tail = QByteArray(tail + piece.right(4)).right(4);
    }
    device.seek(start);
    return valid && wholeSequencesEnd(tail) == tail.size();
}

QString decode(QIODevice& device, qint64 chunk) {
    const qint64 size = device.size() - device.pos();
    // UTF-16 files and devices of unknown length take the whole-bytes way.
    if (device.isSequential() || size <= 0 || hasUtf16Mark(device.peek(2)))
        return decode(device.readAll());
    const qint64 start = device.pos();
    // UTF-8 gives at most one UTF-16 unit per byte, Windows-1252 exactly one.
    QString text(size, Qt::Uninitialized);
    QChar* const begin = text.data();
    QStringDecoder utf8(QStringConverter::Utf8);
    QChar* out = begin;
    // The file's last bytes: a sequence cut short there is not UTF-8, though
    // the decoder, which carries sequences from piece to piece, waits for more.
    QByteArray tail;
    qint64 total = 0;
    QByteArray piece;
    while (readPiece(device, piece, chunk) > 0) {
        total += piece.size();
        if (total > size) {
            // The file grew while read: read it again as a whole.
            device.seek(start);
            return decode(device.readAll());
        }
        out = utf8.appendToBuffer(out, piece);
        if (utf8.hasError())
            break;
        tail = QByteArray(tail + piece.right(4)).right(4);
    }
    const bool whole = wholeSequencesEnd(tail) == tail.size();
    if (whole && !utf8.hasError()) {
        text.truncate(out - begin);
        return text;
    }
    device.seek(start);
    out = begin;
    while (readPiece(device, piece, chunk) > 0) {
        if (out - begin + piece.size() > size) {
            device.seek(start);
            return decode(device.readAll());
        }
        const QString part = decodeWindows1252(piece);
        out = std::copy(part.cbegin(), part.cend(), out);
    }
    text.truncate(out - begin);
    return text;
}

QStringView nextLine(QStringView text, qsizetype& pos) {
    const qsizetype n = text.size();
    const qsizetype start = pos;
    const char16_t* const data = text.utf16();
    qsizetype i = start;
    // Four characters at a time: a lane below 14 (CR is 13) sets its top bit
    // in seen, and the first such lane is looked at alone. Lines are short but
    // many, so this spares most of the per-character tests.
    constexpr quint64 kOnes = 0x0001000100010001ULL;
    constexpr quint64 kTops = 0x8000800080008000ULL;
    while (i + 4 <= n) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        const quint64 seen = (word - 14 * kOnes) & ~word & kTops;
        if (!seen) {
            i += 4;
            continue;
        }
        i += std::countr_zero(seen) / 16;
        if (data[i] == u'\n' || data[i] == u'\r')
            break;
        ++i;
    }
    while (i < n && data[i] != u'\n' && data[i] != u'\r')
        ++i;
    pos = i + 1;
    if (i + 1 < n && data[i] == u'\r' && data[i + 1] == u'\n')
        ++pos;
    return text.sliced(start, i - start);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    for (LineCursor cursor(text); !cursor.atEnd();)
        lines << cursor.next().toString();
    return lines;
}

QString trimBlanks(const QString& text) {
    const QStringView t = trimBlanks(QStringView(text));
    // The text itself when nothing goes, so that it stays shared.
    return t.size() == text.size() ? text : t.toString();
}

QString decodeCharacterReferences(const QString& text) {
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;
    static const struct {
        QLatin1StringView name;
        char16_t c;
    } kNamed[] = {{QLatin1StringView("amp"), u'&'},
                  {QLatin1StringView("lt"), u'<'},
                  {QLatin1StringView("gt"), u'>'},
                  {QLatin1StringView("quot"), u'"'},
                  {QLatin1StringView("apos"), u'\''}};
    // Longer than any reference: a lone "&" costs a short look, never a scan.
    constexpr qsizetype kLongest = 10;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (; amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
        qsizetype semi = amp + 1;
        const qsizetype last = std::min(text.size(), amp + kLongest);
        while (semi < last && text[semi] != u';')
            ++semi;
        if (semi >= last)
            continue;
        const QStringView ref = QStringView(text).mid(amp + 1, semi - amp - 1);
        std::optional<char32_t> code;
        if (ref.startsWith(u'#')) {
            const bool hex = ref.size() > 1 && (ref[1] == u'x' || ref[1] == u'X');
            const QStringView digits = ref.mid(hex ? 2 : 1);
            bool ok = !digits.isEmpty();
            for (QChar c : digits) {
                const char16_t u = c.unicode();
                ok = ok && ((u >= u'0' && u <= u'9') ||
                            (hex && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))));
            }
            const uint v = ok ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
            if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                code = char32_t(v);
        } else {
            for (const auto& n : kNamed)
                if (ref == n.name)
                    code = n.c;
        }
        if (!code)
            continue;
        out += QStringView(text).mid(copied, amp - copied);
        out += QString::fromUcs4(&*code, 1);
        copied = semi + 1;
        amp = semi;
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace TextDecoding
