#include "transfer/QifReader.h"

#include "platform/RegionalText.h"
#include "transfer/LineReader.h"
#include "transfer/ReaderText.h"
#include "transfer/TextDecoding.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>

using TextDecoding::trimBlanks;

namespace {

const QString kQifImport = QStringLiteral("Import");

// Whether the value's first characters, blanks around them left out, are the
// upper-case word in any case. Runs for every N line against each word, so it
// compares in place.
bool headIs(QStringView value, QLatin1String word) {
    // The word has no blanks, so a head that matches it had none to leave out.
    if (value.size() < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = value[i].unicode();
        // ASCII is raised by hand; other letters can raise to ASCII ones too.
        const QChar upper = c < 128 ? QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c)
                                    : value[i].toUpper();
        if (upper != QLatin1Char(word[i]))
            return false;
    }
    return true;
}

bool isChar(QStringView line, char16_t c) {
    return line.size() == 1 && line[0] == c;
}

// The lines are read as views into the decoded text: a large file is then
// held once, not once more as a list of lines.
class QifParse {
public:
    explicit QifParse(const ImportOptions& options) : options_(options) { startRow(); }

    // Reads the lines left in a LineCursor or a LineReader.
    template <typename Lines>
    ImportReadResult run(Lines& lines) {
        while (!lines.atEnd()) {
            const QStringView line = trimBlanks(lines.next());
            if (!line.isEmpty() && !readLine(line))
                break;
        }
        return std::move(result_);
    }

private:

    void startRow() { row_ = QStringList(StagingTable::ReaderColumnCount); }

    bool fail(const QString& message) {
        result_.error = message;
        return false;
    }

    bool readLine(QStringView line) {
        if (inAccountList_) {
            // The account list of an auto-switch block ends at its clear line or
            // at the next transaction section.
            if (line.startsWith(QLatin1String("!Clear:AutoSwitch"), Qt::CaseInsensitive) ||
                line.startsWith(QLatin1String("!Type:"), Qt::CaseInsensitive))
                inAccountList_ = false;
            return true;
        }
        if (inAccount_) {
            if (isChar(line, u'^'))
                inAccount_ = false;
            return true;
        }
        if (isChar(line, u'^')) {
            // A deposit never carries a pay cell, whatever its N line said.
            if (!trimBlanks(QStringView(row_[StagingTable::Deposit])).isEmpty())
                row_[StagingTable::PayCell] = QString();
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
        const QStringView value = line.mid(1);
        switch (tag.unicode()) {
        case u'D':
            return readDate(value);
        case u'T':
            return readAmount(line);
        case u'N':
            readNumber(value);
            return true;
        case u'P':
            row_[StagingTable::Payee] = shared(value);
            return true;
        case u'M':
            row_[StagingTable::Memo] = shared(value);
            return true;
        default:
            return true;
        }
    }

    bool readDate(QStringView value) {
        // The same date line comes again for every row of that day; a date
        // read into its cell once is reused. A reading that only gathers the
        // file's dates must see every one.
        const size_t hash = ReaderText::quickHash(value);
        const bool gathering = bool(options_.dateReader);
        if (!gathering) {
            const auto known = dateLines_.constFind(hash);
            if (known != dateLines_.cend() && ReaderText::sameText(known->text, value)) {
                row_[StagingTable::Date] = known->cell;
                return true;
            }
        }
        if (!readNewDate(value))
            return false;
        if (!gathering)
            dateLines_.insert(hash, {value.toString(), row_[StagingTable::Date]});
        return true;
    }

    bool readNewDate(QStringView value) {
        if (trimBlanks(value).isEmpty()) {
            row_[StagingTable::Date] = dateText(options_.today);
            return true;
        }
        QVarLengthArray<QChar, 32> v;
        // Eight digits are mmddyyyy.
        if (value.size() == 8 && ReaderText::isNonZeroWholeNumber(value)) {
            v.append(value.data(), 2);
            v.append(u'/');
            v.append(value.data() + 2, 2);
            v.append(u'/');
            v.append(value.data() + 4, 4);
        } else {
            v.append(value.data(), value.size());
        }
        for (QChar& c : v) {
            if (c == u'\'' || c == u'-')
                c = u'/';
            else if (c == u' ')
                c = u'0';
        }
        const QStringView text(v.constData(), v.size());
        const std::optional<QDate> date = options_.readDate(text);
        if (!date)
            return fail(ReaderText::invalidDateMessage(text.toString()));
        row_[StagingTable::Date] = dateText(*date);
        return true;
    }

    QString shared(QStringView value) { return recent_.shared(value); }

    // A file's rows fall on far fewer days: each day's cell is formatted once
    // and shared by its rows.
    QString dateText(const QDate& date) {
        QString& text = dateTexts_[date.toJulianDay()];
        if (text.isNull())
            text = RegionalText::formatDate(date, options_.regional);
        return text;
    }

    bool readAmount(QStringView line) {
        if (!readPlainAmount(line.mid(1)) && !readAmountAsWritten(line.toString()))
            return false;
        if (!ReaderText::isNonZeroWholeNumber(trimBlanks(QStringView(row_[StagingTable::PayCell]))))
            row_[StagingTable::PayCell] = kQifImport;
        return true;
    }

    // The usual amount, a minus, digits, commas and one point, read without
    // copying the line. False leaves the amount to readAmountAsWritten.
    bool readPlainAmount(QStringView value) {
        const bool negative = value.startsWith(u'-');
        QVarLengthArray<QChar, 32> number;
        bool anyDigit = false;
        bool point = false;
        for (const QChar c : value.mid(negative ? 1 : 0)) {
            if (c == u',')
                continue;
            if (c >= u'0' && c <= u'9')
                anyDigit = true;
            else if (c == u'.' && !point)
                point = true;
            else
                return false;
            number.append(c);
        }
        if (!anyDigit)
            return false;
        std::optional<QString> cell = ReaderText::formatFixed72(
            QStringView(number.constData(), number.size()), options_.regional);
        if (!cell)
            return false;
        row_[negative ? StagingTable::Withdraw : StagingTable::Deposit] = std::move(*cell);
        return true;
    }

    // Any other amount: blanks, commas and "$" go, a trailing minus counts as
    // a leading one.
    bool readAmountAsWritten(QString l) {
        l.remove(u' ');
        l.remove(u',');
        l.remove(u'$');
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
            return true;
        }
        if (value.startsWith(u'.'))
            value.prepend(u'0');
        value.remove(u'-');
        if (trimBlanks(value).isEmpty()) {
            row_[StagingTable::Deposit] = QStringLiteral("0.00");
            return true;
        }
        const std::optional<QString> cell = ReaderText::formatFixed72(value, options_.regional);
        if (!cell)
            return fail(ReaderText::invalidNumberMessage(value));
        row_[StagingTable::Deposit] = *cell;
        return true;
    }

    void readNumber(QStringView v) {
        QString& pay = row_[StagingTable::PayCell];
        const QStringView trimmed = trimBlanks(v);
        if (trimmed.isEmpty()) {
            pay = row_[StagingTable::Withdraw].isEmpty() ? QString() : kQifImport;
            return;
        }
        static const std::array<QLatin1String, 5> expenseWords = {
            QLatin1String("WITHDRAWAL"), QLatin1String("DEBIT"), QLatin1String("FEE"),
            QLatin1String("-"), QLatin1String("EFT")};
        static const std::array<QLatin1String, 4> incomeWords = {
            QLatin1String("DEPOSIT"), QLatin1String("INTEREST"), QLatin1String("CREDIT"),
            QLatin1String("INT")};
        const auto any = [v](const auto& words) {
            return std::any_of(words.begin(), words.end(),
                               [v](QLatin1String w) { return headIs(v, w); });
        };
        if (any(expenseWords) || isChar(trimmed, u'0'))
            pay = kQifImport;
        else if (any(incomeWords))
            pay.clear();
        else if (ReaderText::isNonZeroWholeNumber(v))
            pay = v.toString();
        else
            pay = kQifImport;
    }

    const ImportOptions& options_;
    ImportReadResult result_;
    QStringList row_;
    QHash<qint64, QString> dateTexts_;
    ReaderText::RecentTexts recent_;
    struct DateLine {
        QString text;
        QString cell;
    };
    // By the hash of the line's text; a text of the same hash takes the place.
    QHash<size_t, DateLine> dateLines_;
    bool inAccount_ = false;
    bool inAccountList_ = false;
};

} // namespace

// The first "!Type:" line opens the section and is not read; a file without
// any is read from its first line.
ImportReadResult QifReader::read(const QString& text, const ImportOptions& options) {
    qsizetype start = text.indexOf(QLatin1String("!Type:"));
    if (start < 0)
        start = 0;
    else
        TextDecoding::nextLine(text, start);
    TextDecoding::LineCursor lines(text, start);
    return QifParse(options).run(lines);
}

ImportReadResult QifReader::read(QIODevice& device, const ImportOptions& options) {
    if (device.isSequential())
        return read(TextDecoding::decode(device.readAll()), options);
    const qint64 start = device.pos();
    {
        LineReader lines(device);
        while (!lines.atEnd()) {
            if (lines.next().contains(QLatin1String("!Type:")))
                return QifParse(options).run(lines);
        }
    }
    device.seek(start);
    LineReader lines(device);
    return QifParse(options).run(lines);
}
