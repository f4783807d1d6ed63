/*
 * Rewrites a zipped workbook so that the numbers in its sheets take their shortest form. tidy()
 * reads the zip directory, then copies the entries in order to a new file: sheets are inflated,
 * tidied and deflated again by copySheet(), and other entries are copied in their compressed form.
 * Each Entry is updated on the way with its new offset, checksum and sizes, and the new directory
 * is built from these at the end. The original is replaced by the final commit, so a failure
 * before it leaves the workbook as it was.
 */
#include "printing/report/exporters/WorkbookNumbers.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <vector>
#include <zlib.h>

namespace WorkbookNumbers {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr qsizetype kChunk = 1 << 16;

// Zip numbers are little-endian: the bytes 50 4b read as 0x4b50. Going through uchar keeps a byte
// above 0x7f from turning negative and spoiling the upper bits.
quint16 u16(const char* p) {
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}
quint32 u32(const char* p) {
    return quint32(u16(p)) | quint32(u16(p + 2)) << 16;
}
void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff)).append(char(v >> 8));
}
void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// What the directory says of one file in the zip. The fields start as read and are overwritten as
// the entry is copied, while central keeps the old record as a template for the new one.
struct Entry {
    QByteArray central; // the central directory record as read
    QByteArray name;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 compressed = 0;
    quint32 size = 0;
    quint32 offset = 0; // of the local header
};

// Matches "xl/worksheets/sheet1.xml" but not "xl/worksheets/_rels/sheet1.xml.rels", which holds no
// cells.
bool isSheet(const QByteArray& name) {
    return name.startsWith("xl/worksheets/sheet") && name.endsWith(".xml");
}

// The entries of a zip file without multi-disk or 64-bit records; empty when
// the file is not such a zip.
std::vector<Entry> entriesOf(QFile& in) {
    // The end record is looked for in the last 22 bytes alone, so a zip with a trailing comment
    // counts as a file to leave alone.
    const qint64 size = in.size();
    if (size < 22 || !in.seek(size - 22))
        return {};
    const QByteArray end = in.read(22);
    if (end.size() != 22 || u32(end.constData()) != kEndOfDirectory)
        return {};
    const quint16 count = u16(end.constData() + 10);
    const quint32 directorySize = u32(end.constData() + 12);
    const quint32 directoryOffset = u32(end.constData() + 16);
    if (directoryOffset == 0xffffffff || !in.seek(directoryOffset))
        return {};
    const QByteArray directory = in.read(directorySize);
    std::vector<Entry> entries;
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        // The fixed 46 bytes must be present before the fields are read from them. A record that
        // is cut short or has the wrong signature rejects the whole zip, since the position of the
        // next one depends on it.
        if (at + 46 > directory.size() || u32(directory.constData() + at) != kCentralHeader)
            return {};
        const char* p = directory.constData() + at;
        Entry e;
        e.method = u16(p + 10);
        e.crc = u32(p + 16);
        e.compressed = u32(p + 20);
        e.size = u32(p + 24);
        const quint16 nameLength = u16(p + 28);
        // The record's length varies with its name, extra field and comment. With the 15
        // characters of "xl/workbook.xml" and nothing else it is 46 + 15 = 61 bytes.
        const qsizetype length = 46 + nameLength + u16(p + 30) + u16(p + 32);
        e.offset = u32(p + 42);
        // All bits set in a size or offset means that the real value stands in a 64-bit record,
        // which this code does not read.
        if (at + length > directory.size() || e.compressed == 0xffffffff ||
            e.size == 0xffffffff || e.offset == 0xffffffff)
            return {};
        e.name = directory.mid(at + 46, nameLength);
        e.central = directory.mid(at, length);
        entries.push_back(std::move(e));
        at += length;
    }
    return entries;
}

// Its length depends on the name alone, so tidy() can write it once before the sizes are known and
// again over the same bytes afterwards. The extra field is left out and its length given as 0.
QByteArray localHeader(const Entry& e) {
    QByteArray h;
    put32(h, kLocalHeader);
    put16(h, 20);
    put16(h, 0);
    put16(h, e.method);
    h.append(e.central.mid(12, 4)); // time and date as they were
    put32(h, e.crc);
    put32(h, e.compressed);
    put32(h, e.size);
    put16(h, quint16(e.name.size()));
    put16(h, 0);
    h.append(e.name);
    return h;
}

// Streams a deflated sheet from in to out, tidying its values on the way.
// Fills the entry's new checksum and sizes.
QString copySheet(QFile& in, QIODevice& out, Entry& e) {
    z_stream inflater{};
    z_stream deflater{};
    // Negative window bits select raw deflate data without the zlib header and trailer, which is
    // how a zip stores it.
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        return QStringLiteral("The workbook could not be read back.");
    if (deflateInit2(&deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        // The inflater is already set up here and would leak on this return.
        inflateEnd(&inflater);
        return QStringLiteral("The workbook could not be written.");
    }
    QString error;
    quint32 crc = crc32(0, nullptr, 0);
    quint64 written = 0, size = 0;
    QByteArray pending;
    std::vector<char> inBuffer(kChunk), outBuffer(kChunk);
    // Deflates one piece of tidied text and writes the result. The checksum and size are taken
    // from the text before compression, as the zip headers want them. With last set, the stream is
    // finished, which must happen exactly once and at the end. False means that the write failed.
    const auto pass = [&](const QByteArray& text, bool last) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size()));
        size += quint64(text.size());
        deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
        deflater.avail_in = uInt(text.size());
        int rc = Z_OK;
        do {
            deflater.next_out = reinterpret_cast<Bytef*>(outBuffer.data());
            deflater.avail_out = uInt(outBuffer.size());
            rc = deflate(&deflater, last ? Z_FINISH : Z_NO_FLUSH);
            const qint64 n = qint64(outBuffer.size()) - deflater.avail_out;
            if (out.write(outBuffer.data(), n) != n)
                return false;
            // A full output buffer may mean that more is waiting, so deflate is called again. The
            // last piece goes on until the stream reports its end.
            written += quint64(n);
        } while (deflater.avail_out == 0 || (last && rc != Z_STREAM_END));
        return true;
    };
    qint64 left = e.compressed;
    int rc = Z_OK;
    while (error.isEmpty() && rc != Z_STREAM_END) {
        if (inflater.avail_in == 0) {
            // Limited to what is left of this entry, so the read does not run into the header of
            // the next one.
            const qint64 n = in.read(inBuffer.data(), std::min<qint64>(left, kChunk));
            if (n <= 0) {
                error = QStringLiteral("The workbook could not be read back.");
                break;
            }
            left -= n;
            inflater.next_in = reinterpret_cast<Bytef*>(inBuffer.data());
            inflater.avail_in = uInt(n);
        }
        inflater.next_out = reinterpret_cast<Bytef*>(outBuffer.data());
        inflater.avail_out = uInt(outBuffer.size());
        rc = inflate(&inflater, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            error = QStringLiteral("The workbook could not be read back.");
            break;
        }
        // The inflated bytes must be copied out before pass() runs, because it uses the same
        // outBuffer for deflated data.
        pending.append(outBuffer.data(), qsizetype(outBuffer.size()) - inflater.avail_out);
        // Hand on what ends at a cell boundary; keep the rest for the next piece.
        const qsizetype cut = pending.lastIndexOf("</c>");
        // A number can be split between two pieces. If one ends in "<v>12.50", nothing after the
        // last "</c>" is handed on until the rest of the cell has arrived.
        if (cut >= 0) {
            if (!pass(tidySheetText(pending.left(cut + 4)), false))
                error = out.errorString();
            pending.remove(0, cut + 4);
        }
    }
    // What follows the last cell goes out as it is. This call is needed even with nothing pending,
    // because it finishes the deflate stream.
    if (error.isEmpty() && !pass(pending, true))
        error = out.errorString();
    inflateEnd(&inflater);
    deflateEnd(&deflater);
    // One below the 32-bit limit, since 0xffffffff itself is the mark for a 64-bit size.
    if (error.isEmpty() && (written > 0xfffffffeULL || size > 0xfffffffeULL))
        error = QStringLiteral("The workbook is too large.");
    e.method = Z_DEFLATED;
    e.crc = crc;
    e.compressed = quint32(written);
    e.size = quint32(size);
    return error;
}

} // namespace

// Copies the text and replaces just what stands between "<v>" and "</v>". A "<v>" without its end
// is copied unchanged with the tail.
QByteArray tidySheetText(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = text.indexOf("<v>", at);
        const qsizetype close = open < 0 ? -1 : text.indexOf("</v>", open + 3);
        if (close < 0)
            break;
        out.append(text.constData() + at, open + 3 - at);
        const QByteArray value = text.mid(open + 3, close - open - 3);
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Whole numbers such as 12 and values that are not numbers pass through byte for byte;
        // "0.5000000000000000" becomes "0.5".
        if (ok && (value.contains('.') || value.contains('E') || value.contains('e')))
            out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
        else
            out.append(value);
        // Continues at the closing tag, which is copied together with the text up to the next
        // value.
        at = close;
    }
    out.append(text.constData() + at, text.size() - at);
    return out;
}

QString tidy(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    std::vector<Entry> entries = entriesOf(in);
    // Not a zip that this code handles, so the file stays untouched and that counts as success.
    if (entries.empty())
        return {};
    // Writes to a temporary file that replaces the workbook on commit. The early returns below
    // drop it, and in can go on reading the old workbook meanwhile.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    for (Entry& e : entries) {
        if (!in.seek(e.offset))
            return QStringLiteral("The workbook could not be read back.");
        const QByteArray local = in.read(30);
        if (local.size() != 30 || u32(local.constData()) != kLocalHeader)
            return QStringLiteral("The workbook could not be read back.");
        // The name and extra lengths come from the local header, because its extra field may
        // differ in length from the one in the directory.
        if (!in.seek(e.offset + 30 + u16(local.constData() + 26) + u16(local.constData() + 28)))
            return QStringLiteral("The workbook could not be read back.");
        const qint64 headerAt = out.pos();
        // From here on the offset means the place in the new file. The old one has served its
        // purpose in the seeks above.
        e.offset = quint32(headerAt);
        if (out.write(localHeader(e)) < 0)
            return out.errorString();
        if (isSheet(e.name) && e.method == Z_DEFLATED) {
            if (const QString error = copySheet(in, out, e); !error.isEmpty())
                return error;
            const qint64 end = out.pos();
            // The first header still held the old checksum and sizes. The new one is written over
            // it, and the position goes back to the end for the next entry.
            if (!out.seek(headerAt) || out.write(localHeader(e)) < 0 || !out.seek(end))
                return out.errorString();
        } else {
            for (qint64 left = e.compressed; left > 0;) {
                const QByteArray piece = in.read(std::min<qint64>(left, kChunk));
                if (piece.isEmpty() || out.write(piece) != piece.size())
                    return QStringLiteral("The workbook could not be copied.");
                left -= piece.size();
            }
        }
    }
    const qint64 directoryAt = out.pos();
    QByteArray directory;
    for (const Entry& e : entries) {
        // The old record is patched in place with fields of the same width, so its name, extra
        // field and comment keep their positions.
        QByteArray c = e.central;
        QByteArray fields;
        put16(fields, 0); // sizes stand in the local header: no data descriptor
        put16(fields, e.method);
        c.replace(8, 4, fields);
        fields.clear();
        put32(fields, e.crc);
        put32(fields, e.compressed);
        put32(fields, e.size);
        c.replace(16, 12, fields);
        fields.clear();
        put32(fields, e.offset);
        c.replace(42, 4, fields);
        directory.append(c);
    }
    QByteArray end;
    put32(end, kEndOfDirectory);
    put16(end, 0);
    put16(end, 0);
    // The count appears twice, for this disk and for the whole archive, which are the same in a
    // single-file zip.
    put16(end, quint16(entries.size()));
    put16(end, quint16(entries.size()));
    put32(end, quint32(directory.size()));
    put32(end, quint32(directoryAt));
    put16(end, 0);
    if (out.write(directory) != directory.size() || out.write(end) != end.size())
        return out.errorString();
    // Closed before the commit renames the new file over this path, as Windows refuses to replace
    // a file that is still open.
    in.close();
    if (!out.commit())
        return out.errorString();
    return {};
}

} // namespace WorkbookNumbers
