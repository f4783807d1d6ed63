#include "transfer/OfxReader.h"

#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"
#include "transfer/TextDecoding.h"

#include <utility>

using TextDecoding::trimBlanks;

namespace {

bool isNameChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
           u == u'.' || u == u'_' || u == u':' || u == u'-';
}

// The first ">" at or after a position. A line is walked from left to right, so
// the last answer is kept: a line full of "<?" or "<!" without ">" is searched
// once instead of once per "<", and reading stays linear in the line's length.
class CloseFinder {
public:
    explicit CloseFinder(const QString& s) : s_(s) {}
    qsizetype from(qsizetype j) {
        if (found_ == kNone)
            return -1;
        if (found_ < j) {
            found_ = s_.indexOf(u'>', j);
            if (found_ < 0) {
                found_ = kNone;
                return -1;
            }
        }
        return found_;
    }

private:
    static constexpr qsizetype kNone = -2;
    const QString& s_;
    qsizetype found_ = -1;
};

// The position after the tag that starts at i ("<NAME>", "</NAME>", "<?...?>" or
// "<!...>"), or -1 when no tag starts there. A "<" inside a value that is not
// followed by a tag name and ">" is text. Calls on one finder go left to right.
qsizetype tagEnd(const QString& s, qsizetype i, CloseFinder& closer) {
    const qsizetype n = s.size();
    if (i >= n || s[i] != u'<')
        return -1;
    qsizetype j = i + 1;
    if (j < n && (s[j] == u'?' || s[j] == u'!')) {
        const qsizetype close = closer.from(j);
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

qsizetype tagEnd(const QString& s, qsizetype i) {
    CloseFinder closer(s);
    return tagEnd(s, i, closer);
}

// The element name of a piece that starts with "<NAME>" or "</NAME>".
QStringView tagName(const QString& piece, qsizetype end) {
    const qsizetype from = piece.size() > 1 && piece[1] == u'/' ? 2 : 1;
    return QStringView(piece).mid(from, end - 1 - from);
}

const QString kOfxImport = QStringLiteral("Import");

// A check number as the pay cell holds it: digits lose their leading zeros
// ("0000001001" is check 1001); a number of only zeros is no check number
// (empty). Any other text stays as written.
QString checkNumberCell(const QString& value) {
    const QString t = trimBlanks(value);
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        return value;
    qsizetype first = 0;
    while (first < t.size() && t[first] == u'0')
        ++first;
    return t.mid(first);
}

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
    for (TextDecoding::LineCursor lines(text); !lines.atEnd();) {
        const QString line = trimBlanks(lines.next()).toString();
        CloseFinder closer(line);
        qsizetype start = 0;
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (line[i] == u'<' && tagEnd(line, i, closer) > 0) {
                add(line.mid(start, i - start));
                start = i;
            }
        }
        add(start == 0 ? line : line.mid(start));
    }
    return pieces;
}

namespace {

// The eight date digits yyyymmdd at the start of a posting date; a time and
// time zone after them are ignored.
std::optional<QDate> statementDate(const QString& value) {
    if (value.size() < 8)
        return std::nullopt;
    for (qsizetype i = 0; i < 8; ++i)
        if (value[i] < u'0' || value[i] > u'9')
            return std::nullopt;
    const QDate date(value.left(4).toInt(), value.mid(4, 2).toInt(), value.mid(6, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

ImportReadResult OfxReader::read(const QString& text, const ImportOptions& options) {
    const Regional& regional = options.regional;
    ImportReadResult result;
    QStringList row;
    row.resize(StagingTable::ReaderColumnCount);
    // The statement's identifier of the transaction, kept beside its row.
    QString fitid;
    const auto value = [](const QString& line, qsizetype tagLength) {
        return TextDecoding::decodeCharacterReferences(line.mid(tagLength));
    };
    const QStringList lines = elementLines(text);
    // The first line is the file header.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line == QLatin1String("</STMTTRN>")) {
            // A deposit is income whatever number came with it.
            if (!row[StagingTable::Deposit].isEmpty())
                row[StagingTable::PayCell].clear();
            result.table.appendRow(std::move(row), std::exchange(fitid, QString()));
            row = QStringList();
            row.resize(StagingTable::ReaderColumnCount);
        } else if (line.startsWith(QLatin1String("<DTPOSTED>"))) {
            // The file's date is unambiguous; the cell holds it in the user's
            // own format, so that it reads back whatever that format is.
            const QString digits = line.mid(10);
            QDate date = options.today;
            if (!digits.isEmpty()) {
                const std::optional<QDate> posted = statementDate(digits);
                if (!posted) {
                    result.error = ReaderText::invalidDateMessage(digits);
                    break;
                }
                date = *posted;
            }
            row[StagingTable::Date] = RegionalText::formatDate(date, regional);
        } else if (line.startsWith(QLatin1String("<FITID>"))) {
            fitid = trimBlanks(value(line, 7));
        } else if (const bool shortTag = line.startsWith(QLatin1String("<CHKNUM>"));
                   shortTag || line.startsWith(QLatin1String("<CHECKNUM>"))) {
            // CHECKNUM is the standard's tag, CHKNUM an older program's.
            const QString number = checkNumberCell(value(line, shortTag ? 8 : 10));
            if (!number.isEmpty())
                row[StagingTable::PayCell] = number;
        } else if (line.startsWith(QLatin1String("<NAME>"))) {
            row[StagingTable::Payee] = value(line, 6);
        } else if (line.startsWith(QLatin1String("<MEMO>"))) {
            row[StagingTable::Memo] = value(line, 6);
        } else if (line.startsWith(QLatin1String("<TRNAMT>"))) {
            const QString amountText = value(line, 8);
            const bool withdrawal = amountText.startsWith(u'-');
            const QString amount = withdrawal ? amountText.mid(1) : amountText;
            // Taken as written; checked here so that a bad amount stops the
            // reading instead of the posting.
            if (!ReaderText::readAmount(amount, regional)) {
                result.error = ReaderText::invalidNumberMessage(amount);
                break;
            }
            if (withdrawal) {
                row[StagingTable::Withdraw] = amount;
                row[StagingTable::PayCell] = kOfxImport;
            } else {
                row[StagingTable::Deposit] = amount;
                row[StagingTable::PayCell].clear();
            }
        }
    }
    return result;
}
