#include "transfer/CsvText.h"

#include "transfer/TextDecoding.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace CsvText {

QString encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Auto: return QStringLiteral("auto");
    case Encoding::Utf8: return QStringLiteral("utf-8");
    case Encoding::Utf16: return QStringLiteral("utf-16");
    case Encoding::Windows1252: return QStringLiteral("windows-1252");
    }
    return {};
}

Encoding encodingFromName(const QString& name) {
    for (Encoding e : {Encoding::Utf8, Encoding::Utf16, Encoding::Windows1252})
        if (name.compare(encodingName(e), Qt::CaseInsensitive) == 0)
            return e;
    return Encoding::Auto;
}

Encoding detect(const QByteArray& bytes) {
    Encoding detected = Encoding::Auto;
    decodeDetected(bytes, &detected);
    return detected;
}

QString decodeDetected(const QByteArray& bytes, Encoding* detected) {
    if (TextDecoding::hasUtf16Mark(bytes)) {
        *detected = Encoding::Utf16;
        return TextDecoding::decode(bytes);
    }
    // The UTF-8 reading that tells the encoding is the text itself: a large
    // file is decoded once.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        *detected = Encoding::Utf8;
        return text;
    }
    *detected = Encoding::Windows1252;
    return TextDecoding::decodeWindows1252(bytes);
}

QString decode(const QByteArray& bytes, Encoding encoding) {
    switch (encoding) {
    case Encoding::Auto:
        return TextDecoding::decode(bytes);
    case Encoding::Utf8: {
        QStringDecoder decoder(QStringConverter::Utf8);
        return decoder.decode(bytes);
    }
    case Encoding::Utf16: {
        // Without a mark, little-endian: what the platforms that write
        // UTF-16 files use.
        const bool big = bytes.startsWith("\xFE\xFF");
        QStringDecoder decoder(big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        return decoder.decode(bytes);
    }
    case Encoding::Windows1252:
        return TextDecoding::decodeWindows1252(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3)
                                                                                : bytes);
    }
    return {};
}

bool looksBinary(const QByteArray& bytes) {
    if (TextDecoding::hasUtf16Mark(bytes))
        return false;
    const QByteArray head = bytes.left(4096);
    qsizetype controls = 0;
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return true;
        if (b < 32 && b != '\t' && b != '\r' && b != '\n' && b != '\f')
            ++controls;
    }
    return controls * 20 > head.size();
}

bool Record::isBlank() const {
    for (const QStringView f : fields)
        if (!f.isEmpty())
            return false;
    return true;
}

QStringList Record::texts() const {
    QStringList out;
    for (const QStringView f : fields)
        out << f.toString();
    return out;
}

namespace {

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0xA0);
}

// One field from pos up to the delimiter or the end of its record; pos moves
// past the delimiter or stops on the line break. line counts the line breaks
// met inside quotes.
QStringView field(QStringView text, qsizetype& pos, QChar delimiter, int& line, bool& recordEnds,
                  QStringList& owned) {
    const qsizetype n = text.size();
    while (pos < n && text[pos] != delimiter && isSpace(text[pos]))
        ++pos;
    QStringView value;
    if (pos < n && text[pos] == u'"') {
        ++pos;
        const qsizetype start = pos;
        bool doubled = false;
        while (pos < n) {
            const QChar c = text[pos];
            if (c == u'"') {
                if (pos + 1 < n && text[pos + 1] == u'"') {
                    doubled = true;
                    pos += 2;
                    continue;
                }
                break;
            }
            if (c == u'\n' || (c == u'\r' && (pos + 1 >= n || text[pos + 1] != u'\n')))
                ++line;
            ++pos;
        }
        value = text.sliced(start, pos - start);
        if (pos < n)
            ++pos; // the closing quote
        // Text after the closing quote up to the delimiter belongs to the field.
        const qsizetype rest = pos;
        while (pos < n && text[pos] != delimiter && text[pos] != u'\r' && text[pos] != u'\n')
            ++pos;
        const QStringView tail = TextDecoding::trimBlanks(text.sliced(rest, pos - rest));
        if (doubled || !tail.isEmpty()) {
            QString own = value.toString();
            if (doubled)
                own.replace(QLatin1String("\"\""), QLatin1String("\""));
            owned << own + tail;
            value = owned.last();
        }
    } else {
        const qsizetype start = pos;
        while (pos < n && text[pos] != delimiter && text[pos] != u'\r' && text[pos] != u'\n')
            ++pos;
        qsizetype end = pos;
        while (end > start && isSpace(text[end - 1]))
            --end;
        value = text.sliced(start, end - start);
    }
    if (pos < n && text[pos] == delimiter) {
        ++pos;
        recordEnds = false;
    } else {
        recordEnds = true;
    }
    return value;
}

} // namespace

QList<Record> records(QStringView text, QChar delimiter, QStringList& owned, int limit) {
    QList<Record> out;
    // A large file's list is not grown and copied step by step. Its lines end
    // in LF or CR LF, or else in CR alone: one count of the breaks it uses.
    if (limit <= 0) {
        qsizetype breaks = text.count(u'\n');
        if (breaks == 0)
            breaks = text.count(u'\r');
        out.reserve(breaks + 1);
    }
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = 1;
    while (pos < n && (limit <= 0 || out.size() < limit)) {
        // Made in place: a record's fields are held inside it, so moving one
        // would copy them.
        Record& record = out.emplaceBack();
        record.line = line;
        bool ends = false;
        while (!ends) {
            record.fields.append(field(text, pos, delimiter, line, ends, owned));
        }
        if (pos < n && text[pos] == u'\r')
            ++pos;
        if (pos < n && text[pos] == u'\n')
            ++pos;
        ++line;
    }
    return out;
}

QList<QChar> delimiters() {
    return {QChar(u','), QChar(u';'), QChar(u'\t'), QChar(u'|')};
}

CommonWidth commonWidth(const QList<Record>& records) {
    // Counted by width in a plain array: a record of more fields than it
    // holds is rare and goes to the hash.
    std::array<qsizetype, 64> narrow{};
    QHash<qsizetype, qsizetype> wide;
    for (const Record& r : records)
        if (r.fields.size() > 1 && !r.isBlank()) {
            if (r.fields.size() < qsizetype(narrow.size()))
                ++narrow[size_t(r.fields.size())];
            else
                ++wide[r.fields.size()];
        }
    CommonWidth common;
    const auto consider = [&common](qsizetype fields, qsizetype count) {
        if (count > common.records || (count == common.records && count > 0 && fields > common.fields)) {
            common.records = count;
            common.fields = fields;
        }
    };
    for (size_t w = 0; w < narrow.size(); ++w)
        consider(qsizetype(w), narrow[w]);
    for (auto it = wide.cbegin(); it != wide.cend(); ++it)
        consider(it.key(), it.value());
    return common;
}

QChar detectDelimiter(QStringView text) {
    QChar best = u',';
    qsizetype bestScore = 0;
    for (const QChar d : delimiters()) {
        QStringList owned;
        const qsizetype score = commonWidth(records(text, d, owned, 60)).records;
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

QString delimiterName(QChar delimiter) {
    switch (delimiter.unicode()) {
    case u',': return QStringLiteral("comma");
    case u';': return QStringLiteral("semicolon");
    case u'\t': return QStringLiteral("tab");
    case u'|': return QStringLiteral("bar");
    default: return QString(delimiter);
    }
}

QChar delimiterFromName(const QString& name) {
    for (const QChar d : delimiters())
        if (name == delimiterName(d) || name == QString(d))
            return d;
    return {};
}

} // namespace CsvText
