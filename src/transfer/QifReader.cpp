#include "transfer/QifReader.h"

#include "platform/RegionalText.h"
#include "transfer/ReaderText.h"
#include "transfer/TextDecoding.h"

#include <array>

using TextDecoding::trimBlanks;

namespace {

const QString kImport = QStringLiteral("Import");

// Whether the value's first characters, blanks around them left out, are the
// upper-case word in any case. Runs for every N line against each word, so it
// compares in place.
bool headIs(const QString& value, QLatin1String word) {
    QStringView head = QStringView(value).left(word.size());
    while (!head.isEmpty() && head.front().unicode() <= 32)
        head = head.mid(1);
    while (!head.isEmpty() && head.back().unicode() <= 32)
        head.chop(1);
    if (head.size() != word.size())
        return false;
    for (qsizetype i = 0; i < head.size(); ++i)
        if (head[i].toUpper() != QLatin1Char(word[i]))
            return false;
    return true;
}

class QifParse {
public:
    explicit QifParse(const ImportOptions& options) : options_(options) { startRow(); }

    ImportReadResult run(const QString& text) {
        const QStringList lines = sectionLines(text);
        // The "!Type:" line opens the section and is not read.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (!readLine(lines[i]))
                break;
        }
        // A deposit never carries a pay cell, whatever its N line said.
        StagingTable& table = result_.table;
        for (qsizetype r = 0; r < table.rowCount(); ++r) {
            if (!trimBlanks(table.cell(r, StagingTable::Deposit)).isEmpty())
                table.setCell(r, StagingTable::PayCell, QString());
        }
        return std::move(result_);
    }

private:
    // The lines from the first "!Type:" on, trimmed, empty ones removed. A file
    // without any "!Type:" line is read from its first line.
    static QStringList sectionLines(const QString& text) {
        const QStringList raw = TextDecoding::splitLines(text);
        qsizetype first = -1;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i].contains(QLatin1String("!Type:"))) {
                first = i;
                break;
            }
        }
        QStringList lines;
        lines.reserve(raw.size() - (first < 0 ? -1 : first));
        if (first < 0) {
            lines << QStringLiteral("!Type:");
            first = 0;
        }
        for (qsizetype i = first; i < raw.size(); ++i) {
            QString t = trimBlanks(raw[i]);
            if (!t.isEmpty())
                lines << std::move(t);
        }
        return lines;
    }

    void startRow() {
        row_ = QStringList();
        row_.resize(StagingTable::ReaderColumnCount);
    }

    bool fail(const QString& message) {
        result_.error = message;
        return false;
    }

    bool readLine(const QString& line) {
        if (inAccountList_) {
            // The account list of an auto-switch block ends at its clear line or
            // at the next transaction section.
            if (line.startsWith(QLatin1String("!Clear:AutoSwitch"), Qt::CaseInsensitive) ||
                line.startsWith(QLatin1String("!Type:"), Qt::CaseInsensitive))
                inAccountList_ = false;
            return true;
        }
        if (inAccount_) {
            if (line == u'^')
                inAccount_ = false;
            return true;
        }
        if (line == u'^') {
            result_.table.appendRow(std::move(row_));
            startRow();
            return true;
        }
        const QChar tag = line[0];
        if (tag == u'!') {
            // An account header describes the account, not a transaction; a
            // record left open before it is incomplete and dropped.
            if (line.compare(QLatin1String("!Account"), Qt::CaseInsensitive) == 0) {
                inAccount_ = true;
                startRow();
            } else if (line.startsWith(QLatin1String("!Option:AutoSwitch"), Qt::CaseInsensitive)) {
                inAccountList_ = true;
                startRow();
            }
            return true;
        }
        const QString value = line.mid(1);
        switch (tag.unicode()) {
        case u'D':
            return readDate(value);
        case u'T':
            return readAmount(line);
        case u'N':
            readNumber(value);
            return true;
        case u'P':
            row_[StagingTable::Payee] = value;
            return true;
        case u'M':
            row_[StagingTable::Memo] = value;
            return true;
        default:
            return true;
        }
    }

    bool readDate(const QString& value) {
        const Regional& regional = options_.regional;
        if (trimBlanks(value).isEmpty()) {
            row_[StagingTable::Date] = RegionalText::formatDate(options_.today, regional);
            return true;
        }
        QString v = value;
        // Eight digits are mmddyyyy.
        if (v.size() == 8 && ReaderText::isNonZeroWholeNumber(v))
            v = v.left(2) + u'/' + v.mid(2, 2) + u'/' + v.mid(4);
        v.replace(u'\'', u'/');
        v.replace(u'-', u'/');
        v.replace(u' ', u'0');
        const std::optional<QDate> date = RegionalText::parseDate(v, regional);
        if (!date)
            return fail(ReaderText::invalidDateMessage(v));
        row_[StagingTable::Date] = RegionalText::formatDate(*date, regional);
        return true;
    }

    bool readAmount(const QString& line) {
        QString l = line;
        l.remove(u' ');
        l.remove(u',');
        l.remove(u'$');
        // A trailing minus becomes a leading one.
        if (l.endsWith(u'-')) {
            l.remove(l.indexOf(u'-'), 1);
            l.insert(1, u'-');
        }
        QString value = l.mid(1);
        if (value.startsWith(u'-')) {
            if (value.size() > 1 && value[1] == u'.')
                value.insert(1, u'0');
            const QString number = value.mid(1);
            const std::optional<QString> cell =
                ReaderText::formatFixed72(number, options_.regional);
            if (!cell)
                return fail(ReaderText::invalidNumberMessage(number));
            row_[StagingTable::Withdraw] = *cell;
        } else {
            if (value.startsWith(u'.'))
                value.prepend(u'0');
            value.remove(u'-');
            if (trimBlanks(value).isEmpty()) {
                row_[StagingTable::Deposit] = QStringLiteral("0.00");
            } else {
                const std::optional<QString> cell =
                    ReaderText::formatFixed72(value, options_.regional);
                if (!cell)
                    return fail(ReaderText::invalidNumberMessage(value));
                row_[StagingTable::Deposit] = *cell;
            }
        }
        if (!ReaderText::isNonZeroWholeNumber(trimBlanks(row_[StagingTable::PayCell])))
            row_[StagingTable::PayCell] = kImport;
        return true;
    }

    void readNumber(const QString& v) {
        QString& pay = row_[StagingTable::PayCell];
        if (trimBlanks(v).isEmpty()) {
            pay = row_[StagingTable::Withdraw].isEmpty() ? QString() : kImport;
            return;
        }
        static const std::array<QLatin1String, 5> expenseWords = {
            QLatin1String("WITHDRAWAL"), QLatin1String("DEBIT"), QLatin1String("FEE"),
            QLatin1String("-"), QLatin1String("EFT")};
        static const std::array<QLatin1String, 4> incomeWords = {
            QLatin1String("DEPOSIT"), QLatin1String("INTEREST"), QLatin1String("CREDIT"),
            QLatin1String("INT")};
        const auto any = [&v](const auto& words) {
            return std::any_of(words.begin(), words.end(),
                               [&v](QLatin1String w) { return headIs(v, w); });
        };
        if (any(expenseWords) || trimBlanks(v) == u'0')
            pay = kImport;
        else if (any(incomeWords))
            pay.clear();
        else if (ReaderText::isNonZeroWholeNumber(v))
            pay = v;
        else
            pay = kImport;
    }

    const ImportOptions& options_;
    ImportReadResult result_;
    QStringList row_;
    bool inAccount_ = false;
    bool inAccountList_ = false;
};

} // namespace

ImportReadResult QifReader::read(const QString& text, const ImportOptions& options) {
    return QifParse(options).run(text);
}
