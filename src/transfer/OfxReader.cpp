#include "transfer/OfxReader.h"

#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"
#include "transfer/TextDecoding.h"

using TextDecoding::trimBlanks;

namespace {

bool isNameChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
           u == u'.' || u == u'_' || u == u':' || u == u'-';
}

// The position after the tag that starts at i ("<NAME>", "</NAME>", "<?...?>" or
// "<!...>"), or -1 when no tag starts there. A "<" inside a value that is not
// followed by a tag name and ">" is text.
qsizetype tagEnd(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    if (i >= n || s[i] != u'<')
        return -1;
    qsizetype j = i + 1;
    if (j < n && (s[j] == u'?' || s[j] == u'!')) {
        const qsizetype close = s.indexOf(u'>', j);
        return close < 0 ? -1 : close + 1;
    }
    if (j < n && s[j] == u'/')
        ++j;
    if (j >= n || !((s[j] >= u'A' && s[j] <= u'Z') || (s[j] >= u'a' && s[j] <= u'z')))
        return -1;
    while (j < n && isNameChar(s[j]))
        ++j;
    return j < n && s[j] == u'>' ? j + 1 : -1;
}

// The element name of a piece that starts with "<NAME>" or "</NAME>".
QStringView tagName(const QString& piece, qsizetype end) {
    const qsizetype from = piece.size() > 1 && piece[1] == u'/' ? 2 : 1;
    return QStringView(piece).mid(from, end - 1 - from);
}

const QString kImport = QStringLiteral("Import");

} // namespace

QStringList OfxReader::elementLines(const QString& text) {
    QStringList pieces;
    const auto add = [&pieces](const QString& piece) {
        const QString t = trimBlanks(piece);
        if (t.isEmpty())
            return;
        // An element's own closing tag right after its value ends nothing.
        const qsizetype end = tagEnd(t, 0);
        if (end == t.size() && t.size() > 2 && t[1] == u'/' && !pieces.isEmpty()) {
            const QString& prev = pieces.constLast();
            const qsizetype prevEnd = tagEnd(prev, 0);
            if (prevEnd > 0 && prevEnd < prev.size() && prev[1] != u'/' && prev[1] != u'?' &&
                prev[1] != u'!' &&
                tagName(prev, prevEnd).compare(tagName(t, end), Qt::CaseInsensitive) == 0)
                return;
        }
        pieces << t;
    };
    for (const QString& raw : TextDecoding::splitLines(text)) {
        const QString line = trimBlanks(raw);
        qsizetype start = 0;
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (line[i] == u'<' && tagEnd(line, i) > 0) {
                add(line.mid(start, i - start));
                start = i;
            }
        }
        add(start == 0 ? line : line.mid(start));
    }
    return pieces;
}

ImportReadResult OfxReader::read(const QString& text, const ImportOptions& options) {
    const Regional& regional = options.regional;
    const bool monthFirst = regional.shortDateFormat == QLatin1String("mm/dd/yyyy");
    const QString outFormat =
        monthFirst ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("dd/mm/yyyy");

    ImportReadResult result;
    QStringList row;
    row.resize(StagingTable::ReaderColumnCount);
    const QStringList lines = elementLines(text);
    // The first line is the file header.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line == QLatin1String("</STMTTRN>")) {
            result.table.appendRow(std::move(row));
            row = QStringList();
            row.resize(StagingTable::ReaderColumnCount);
        } else if (line.startsWith(QLatin1String("<DTPOSTED>"))) {
            // yyyymmdd by position; a time and time zone after it are ignored.
            QString built;
            if (line.size() == 10) {
                built = RegionalText::formatDate(options.today, regional);
            } else {
                const QString year = line.mid(10, 4);
                const QString month = line.mid(14, 2);
                const QString day = line.mid(16, 2);
                built = monthFirst ? month + u'/' + day + u'/' + year
                                   : day + u'/' + month + u'/' + year;
            }
            const std::optional<QDate> date = RegionalText::parseDate(built, regional);
            if (!date) {
                result.error = ReaderText::invalidDateMessage(built);
                break;
            }
            row[StagingTable::Date] =
                RegionalText::formatDate(*date, outFormat, regional.dateSeparator);
        } else if (line.startsWith(QLatin1String("<CHKNUM>"))) {
            row[StagingTable::PayCell] = line.mid(8);
        } else if (line.startsWith(QLatin1String("<NAME>"))) {
            row[StagingTable::Payee] = line.mid(6);
        } else if (line.startsWith(QLatin1String("<MEMO>"))) {
            row[StagingTable::Memo] = line.mid(6);
        } else if (line.startsWith(QLatin1String("<TRNAMT>"))) {
            const QString value = line.mid(8);
            const bool withdrawal = value.startsWith(u'-');
            const QString amount = withdrawal ? value.mid(1) : value;
            // Taken as written; checked here so that a bad amount stops the
            // reading instead of the posting.
            if (!ReaderText::readAmount(amount, regional)) {
                result.error = ReaderText::invalidNumberMessage(amount);
                break;
            }
            if (withdrawal) {
                row[StagingTable::Withdraw] = amount;
                row[StagingTable::PayCell] = kImport;
            } else {
                row[StagingTable::Deposit] = amount;
                row[StagingTable::PayCell].clear();
            }
        }
    }
    return result;
}
