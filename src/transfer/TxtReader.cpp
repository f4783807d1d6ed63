#include "transfer/TxtReader.h"

#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"
#include "transfer/TextDecoding.h"

namespace {

using TextDecoding::trimBlanks;

const QString kTxtImport = QStringLiteral("Import");

// Blanks and control characters go from both ends of a line, TABs stay: a
// line whose first fields are empty keeps its fields in place.
QString trimLine(QStringView line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    const auto blank = [](QChar c) { return c.unicode() <= 32 && c != u'\t'; };
    while (begin < end && blank(line[begin]))
        ++begin;
    while (end > begin && blank(line[end - 1]))
        --end;
    return line.mid(begin, end - begin).toString();
}

// Whether the thousands separator at i groups digits: a digit before it and
// exactly three digits after it, up to the next separator or the end.
bool groups(const QString& v, qsizetype i, QChar thousands, QChar decimal) {
    const auto digit = [&v](qsizetype k) { return k >= 0 && k < v.size() && v[k] >= u'0' && v[k] <= u'9'; };
    if (!digit(i - 1) || !digit(i + 1) || !digit(i + 2) || !digit(i + 3))
        return false;
    const qsizetype after = i + 4;
    return after == v.size() || v[after] == thousands || v[after] == decimal;
}

// The amount cleaning of the deposit and withdrawal fields: a leading decimal
// separator gets its zero, the first "$" and every double quote go, and the
// user's thousands separators go where they group digits (all of them for a
// deposit, only the first for a withdrawal). A separator that does not group
// stays, so that a number written for other settings does not read as another
// number: "12.50" under "." grouping is 12.50, not 1250.
QString cleanAmount(const QString& field, bool allGroups, const Regional& regional) {
    QString v = trimBlanks(field);
    for (const QChar point : {QChar(u'.'), regional.decimalSeparator}) {
        if (v.startsWith(u'-') && v.mid(1).startsWith(point))
            v.insert(1, u'0');
        else if (v.startsWith(point))
            v.prepend(u'0');
    }
    if (const qsizetype dollar = v.indexOf(u'$'); dollar >= 0)
        v.remove(dollar, 1);
    v.remove(u'"');
    const QChar thousands = regional.thousandSeparator;
    if (thousands.isNull() || thousands == regional.decimalSeparator)
        return v;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == thousands && groups(v, i, thousands, regional.decimalSeparator)) {
            v.remove(i, 1);
            if (!allGroups)
                break;
        }
    }
    return v;
}

} // namespace

ImportReadResult TxtReader::read(const QString& text, const ImportOptions& options) {
    const Regional& regional = options.regional;
    ImportReadResult result;
    int lineNumber = 0;
    for (TextDecoding::LineCursor lines(text); !lines.atEnd();) {
        const QString line = trimLine(lines.next());
        ++lineNumber;
        // A line of nothing but TABs is what spreadsheets write for an empty row.
        if (trimBlanks(QStringView(line)).isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        const auto field = [&fields](int n) { return fields.value(n - 1); };
        QStringList row;
        row.resize(StagingTable::ReaderColumnCount);

        // Dates are read as they stand; two-digit years fall into 1950..2049.
        QDate date = options.today;
        const QString dateField = field(1);
        if (dateField.size() > 1) {
            QString v = dateField;
            v.replace(u'\'', u'/');
            v.replace(u'-', u'/');
            const std::optional<QDate> read = options.readDate(v);
            if (!read) {
                result.error = ReaderText::invalidDateMessage(v);
                break;
            }
            date = *read;
        }
        // In the user's short date format, the one the posting reads.
        row[StagingTable::Date] = RegionalText::formatDate(date, regional);
        row[StagingTable::Payee] = field(3);
        row[StagingTable::Memo] = field(4);

        const bool deposit = !trimBlanks(field(5)).isEmpty();
        const bool withdrawal = !deposit && !trimBlanks(field(6)).isEmpty();
        if (deposit || withdrawal) {
            const QString number = cleanAmount(field(deposit ? 5 : 6), deposit, regional);
            const std::optional<QString> cell = ReaderText::formatFixed72(number, regional);
            if (!cell) {
                result.error = ReaderText::invalidNumberMessage(number);
                break;
            }
            if (deposit) {
                row[StagingTable::Deposit] = *cell;
            } else {
                row[StagingTable::Withdraw] = *cell;
                const QString check = trimBlanks(field(2));
                row[StagingTable::PayCell] =
                    ReaderText::isNonZeroWholeNumber(check) ? check : kTxtImport;
            }
        } else {
            // A row without an amount would post as a transaction of nothing.
            result.error = ReaderText::noAmountMessage(lineNumber);
            break;
        }
        result.table.appendRow(std::move(row));
    }
    return result;
}
