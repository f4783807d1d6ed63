#include "transfer/TxtReader.h"

#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"
#include "transfer/TextDecoding.h"

namespace {

using TextDecoding::trimBlanks;

const QString kImport = QStringLiteral("Import");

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

// The amount cleaning of the deposit and withdrawal fields: a leading "." gets
// its zero, the first "$" and every double quote go, and the commas go (all of
// them for a deposit, only the first for a withdrawal).
QString cleanAmount(const QString& field, bool allCommas) {
    QString v = trimBlanks(field);
    if (v.startsWith(QLatin1String("-.")))
        v.insert(1, u'0');
    else if (v.startsWith(u'.'))
        v.prepend(u'0');
    if (const qsizetype dollar = v.indexOf(u'$'); dollar >= 0)
        v.remove(dollar, 1);
    v.remove(u'"');
    if (allCommas)
        v.remove(u',');
    else if (const qsizetype comma = v.indexOf(u','); comma >= 0)
        v.remove(comma, 1);
    return v;
}

} // namespace

ImportReadResult TxtReader::read(const QString& text, const ImportOptions& options) {
    const Regional& regional = options.regional;
    ImportReadResult result;
    for (TextDecoding::LineCursor lines(text); !lines.atEnd();) {
        const QString line = trimLine(lines.next());
        if (line.isEmpty())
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
            const QString number = cleanAmount(field(deposit ? 5 : 6), deposit);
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
                    ReaderText::isNonZeroWholeNumber(check) ? check : kImport;
            }
        }
        result.table.appendRow(std::move(row));
    }
    return result;
}
