#include "transfer/CsvReader.h"

#include "platform/RegionalText.h"
#include "transfer/CsvValues.h"
#include "transfer/ReaderText.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <memory>

using Role = CsvColumnMap::Role;

namespace {

const QString kCsvImport = QStringLiteral("Import");
const QString kLeftOut =
    QStringLiteral("Left out after the last transaction: this line is not imported.");

// Whether a field reads as a value rather than a title: a date in some order,
// or digits with the marks of an amount.
bool isValue(QStringView field) {
    bool digit = false;
    bool amountMarks = true;
    for (const QChar c : field) {
        if (c.isDigit())
            digit = true;
        else if (!(c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'(' || c == u')' ||
                   c == u'\'' || c == u' ' || c.category() == QChar::Symbol_Currency))
            amountMarks = false;
    }
    if (digit && amountMarks)
        return true;
    for (DateOrder o : {DateOrder::Dmy, DateOrder::Mdy, DateOrder::Ymd})
        if (CsvValues::readDate(field, o))
            return true;
    return false;
}

qsizetype filled(const CsvText::Record& r) {
    qsizetype n = 0;
    for (const QStringView f : r.fields)
        if (!f.isEmpty())
            ++n;
    return n;
}

// The words of a debit/credit column, lower case.
enum class Side { Unknown, Debit, Credit };

Side sideOf(QStringView word) {
    static const QSet<QString> debit = {
        QStringLiteral("debit"), QStringLiteral("dr"),  QStringLiteral("d"),
        QStringLiteral("db"),    QStringLiteral("af"),  QStringLiteral("s"),
        QStringLiteral("soll"),  QStringLiteral("withdrawal"), QStringLiteral("débit"),
        QStringLiteral("cargo"), QStringLiteral("dare"), QStringLiteral("-"),
        QStringLiteral("out")};
    static const QSet<QString> credit = {
        QStringLiteral("credit"), QStringLiteral("cr"),  QStringLiteral("c"),
        QStringLiteral("bij"),    QStringLiteral("h"),   QStringLiteral("haben"),
        QStringLiteral("deposit"), QStringLiteral("crédit"), QStringLiteral("abono"),
        QStringLiteral("avere"),  QStringLiteral("+"),   QStringLiteral("in")};
    const QString w = word.trimmed().toString().toLower();
    if (debit.contains(w))
        return Side::Debit;
    if (credit.contains(w))
        return Side::Credit;
    return Side::Unknown;
}

QString describeOrders(const QList<DateOrder>& orders) {
    QStringList names;
    for (DateOrder o : orders)
        names << DateOrders::describe(o);
    return names.join(QLatin1String(" and "));
}

// The date texts of a file's transactions, each distinct one read once in
// every order: a statement's rows fall on far fewer days than it has rows, so
// the order is judged and the rows are dated from these readings, and each
// day's cell is made once.
class DistinctDates {
public:
    struct Entry {
        std::array<std::optional<QDate>, 3> read; // by order
        qsizetype rows = 0;
        bool blank = false;
        mutable QString cell; // the staging cell, once the order is known
    };

    DistinctDates(const CsvLayout& layout, qsizetype begin, qsizetype end, int column)
        : begin_(begin) {
        QHash<QStringView, int> index;
        ofRecord_.reserve(end - begin);
        for (qsizetype i = begin; i < end; ++i) {
            const CsvText::Record& r = layout.records[i];
            if (r.isBlank()) {
                ofRecord_ << -1;
                continue;
            }
            const QStringView text = r.fields.value(column);
            auto it = index.constFind(text);
            if (it == index.cend()) {
                Entry e;
                for (DateOrder o : kOrders)
                    e.read[at(o)] = CsvValues::readDate(text, o);
                e.blank = text.trimmed().isEmpty();
                entries_ << e;
                it = index.insert(text, int(entries_.size() - 1));
            }
            ++entries_[it.value()].rows;
            ofRecord_ << it.value();
        }
    }

    // The readings of a record's date; none for a record outside the rows.
    const Entry* of(qsizetype record) const {
        const int e = ofRecord_.value(record - begin_, -1);
        return e >= 0 ? &entries_[e] : nullptr;
    }
    static std::optional<QDate> read(const Entry& e, DateOrder order) { return e.read[at(order)]; }

    // The orders that read every date, in the order Dmy, Mdy, Ymd.
    QList<DateOrder> ordersReadingAll() const {
        QList<DateOrder> orders;
        for (DateOrder o : kOrders)
            if (std::all_of(entries_.cbegin(), entries_.cend(),
                            [o](const Entry& e) { return e.blank || e.read[at(o)]; }))
                orders << o;
        return orders;
    }

    // Whether the orders read every date alike (month names, years first).
    bool sameIn(const QList<DateOrder>& orders) const {
        if (orders.size() < 2)
            return false;
        return std::all_of(entries_.cbegin(), entries_.cend(), [&orders](const Entry& e) {
            for (qsizetype i = 1; i < orders.size(); ++i)
                if (e.read[at(orders[i])] != e.read[at(orders[0])])
                    return false;
            return true;
        });
    }

    // The first of the candidates that reads the most rows.
    DateOrder readingMost(const QList<DateOrder>& candidates) const {
        DateOrder best = candidates.first();
        qsizetype bestRows = -1;
        for (DateOrder o : candidates) {
            qsizetype n = 0;
            for (const Entry& e : entries_)
                n += e.read[at(o)] ? e.rows : 0;
            if (n > bestRows) {
                bestRows = n;
                best = o;
            }
        }
        return best;
    }

private:
    static constexpr std::array<DateOrder, 3> kOrders = {DateOrder::Dmy, DateOrder::Mdy,
                                                         DateOrder::Ymd};
    static size_t at(DateOrder order) { return size_t(order); }

    qsizetype begin_ = 0;
    QList<Entry> entries_;
    QList<int> ofRecord_; // an index into entries_ for each record, -1 when blank
};

// A record read under the map: its row of reader columns, its amount and
// balance, or why it does not read.
struct ReadRow {
    int line = 0;
    QStringList cells;
    Money amount;
    std::optional<Money> balance;
    QDate date;
    QString problem;
};

class RowReader {
public:
    RowReader(const CsvColumnMap& map, DateOrder order, QChar decimal, const Regional& regional)
        : map_(map), order_(order), decimal_(decimal), regional_(regional) {
        date_ = map.columnsOf(Role::Date).value(0, -1);
        payee_ = map.columnsOf(Role::Payee).value(0, -1);
        memos_ = map.columnsOf(Role::Memo);
        amount_ = map.columnsOf(Role::Amount).value(0, -1);
        withdrawal_ = map.columnsOf(Role::Withdrawal).value(0, -1);
        deposit_ = map.columnsOf(Role::Deposit).value(0, -1);
        type_ = map.columnsOf(Role::Type).value(0, -1);
        check_ = map.columnsOf(Role::CheckNo).value(0, -1);
        balance_ = map.columnsOf(Role::Balance).value(0, -1);
    }

    // The problem of each mapped cell that does not read, by column.
    QHash<int, QString> cellProblems(const CsvText::Fields& f) const {
        QHash<int, QString> problems;
        const QStringView date = f.value(date_);
        if (date.isEmpty())
            problems.insert(date_, QStringLiteral("no date"));
        else if (!CsvValues::readDate(date, order_))
            problems.insert(date_, QStringLiteral("the date \"%1\" does not read %2")
                                       .arg(date, DateOrders::describe(order_)));
        const auto amountProblem = [&](int column, bool mayBeEmpty) {
            const QStringView text = f.value(column);
            if (text.isEmpty()) {
                if (!mayBeEmpty)
                    problems.insert(column, QStringLiteral("no amount"));
            } else if (!CsvValues::readAmount(text, decimal_)) {
                problems.insert(column,
                                QStringLiteral("the amount \"%1\" does not read").arg(text));
            }
        };
        if (amount_ >= 0) {
            amountProblem(amount_, false);
            if (type_ >= 0 && sideOf(f.value(type_)) == Side::Unknown)
                problems.insert(type_, QStringLiteral("\"%1\" is neither a debit nor a credit")
                                           .arg(f.value(type_)));
        } else {
            amountProblem(withdrawal_, true);
            amountProblem(deposit_, true);
            if (f.value(withdrawal_).isEmpty() && f.value(deposit_).isEmpty())
                problems.insert(withdrawal_ >= 0 ? withdrawal_ : deposit_,
                                QStringLiteral("no amount"));
        }
        if (balance_ >= 0)
            amountProblem(balance_, true);
        return problems;
    }

    // dates: the record's date read in every order, when the caller has it.
    ReadRow read(const CsvText::Record& record, const DistinctDates::Entry* dates) const {
        const CsvText::Fields& f = record.fields;
        ReadRow row;
        row.line = record.line;
        row.cells = QStringList(StagingTable::ReaderColumnCount);
        row.cells[StagingTable::Payee] = recent_.shared(f.value(payee_));
        if (memos_.size() == 1) {
            row.cells[StagingTable::Memo] = recent_.shared(f.value(memos_.first()));
        } else {
            QStringList memo;
            for (int c : memos_)
                if (!f.value(c).isEmpty())
                    memo << f.value(c).toString();
            row.cells[StagingTable::Memo] = memo.join(u' ');
        }

        // The usual row reads at the first try; one that does not is read
        // again cell by cell to say why.
        const std::optional<QDate> date = dates ? DistinctDates::read(*dates, order_)
                                                : CsvValues::readDate(f.value(date_), order_);
        const std::optional<Money> amount = date ? amountOf(f) : std::nullopt;
        if (!amount) {
            const QHash<int, QString> problems = cellProblems(f);
            // The reasons in column order, the date first.
            QList<int> columns = problems.keys();
            std::sort(columns.begin(), columns.end(), [this](int a, int b) {
                return (a == date_) != (b == date_) ? a == date_ : a < b;
            });
            QStringList reasons;
            for (int c : std::as_const(columns))
                reasons << problems.value(c);
            row.problem = QStringLiteral("Line %1: %2")
                              .arg(record.line)
                              .arg(reasons.join(QLatin1String("; ")));
            row.cells[StagingTable::Date] = f.value(date_).toString();
            return row;
        }
        row.date = *date;
        row.amount = *amount;
        if (balance_ >= 0 && !f.value(balance_).isEmpty())
            row.balance = CsvValues::readAmount(f.value(balance_), decimal_);

        if (!dates)
            row.cells[StagingTable::Date] = dateCell(row.date);
        else if (dates->cell.isNull())
            row.cells[StagingTable::Date] = dates->cell = dateCell(row.date);
        else
            row.cells[StagingTable::Date] = dates->cell;
        const QString fixed = fixed72(row.amount.abs());
        if (row.amount.isNegative()) {
            row.cells[StagingTable::Withdraw] = fixed;
            const QString check = f.value(check_).trimmed().toString();
            row.cells[StagingTable::PayCell] =
                ReaderText::isNonZeroWholeNumber(check) ? check : kCsvImport;
        } else {
            row.cells[StagingTable::Deposit] = fixed;
        }
        if (row.balance)
            row.cells[StagingTable::Balance] = row.balance->toPlainString(2);
        return row;
    }

private:
    // The signed amount of a row, or none when a cell does not read.
    std::optional<Money> amountOf(const CsvText::Fields& f) const {
        Money amount;
        if (amount_ >= 0) {
            const std::optional<Money> a = CsvValues::readAmount(f.value(amount_), decimal_);
            if (!a)
                return std::nullopt;
            amount = *a;
            if (type_ >= 0) {
                const Side side = sideOf(f.value(type_));
                if (side == Side::Unknown)
                    return std::nullopt;
                amount = side == Side::Debit ? -amount.abs() : amount.abs();
            }
        } else {
            const QStringView w = f.value(withdrawal_);
            const QStringView d = f.value(deposit_);
            if (w.isEmpty() && d.isEmpty())
                return std::nullopt;
            // Either column may write its amounts signed; the column gives the side.
            const auto add = [this, &amount](QStringView text, bool deposit) {
                if (text.isEmpty())
                    return true;
                const std::optional<Money> a = CsvValues::readAmount(text, decimal_);
                if (a)
                    amount += deposit ? a->abs() : -a->abs();
                return a.has_value();
            };
            if (!add(d, true) || !add(w, false))
                return std::nullopt;
        }
        if (balance_ >= 0 && !f.value(balance_).isEmpty() &&
            !CsvValues::readAmount(f.value(balance_), decimal_))
            return std::nullopt;
        return map_.negate ? -amount : amount;
    }

    // Dates repeat in a statement: each is written once.
    QString dateCell(const QDate& date) const {
        auto it = dateCells_.constFind(date.toJulianDay());
        if (it == dateCells_.cend())
            it = dateCells_.insert(date.toJulianDay(), RegionalText::formatDate(date, regional_));
        return it.value();
    }

    // "%7.2f" with the user's decimal separator, rounded half away from zero;
    // written from the right into one buffer, as every row makes one.
    QString fixed72(Money amount) const {
        std::int64_t cents = (amount.raw() + 50) / 100;
        std::array<QChar, 32> buffer;
        qsizetype at = qsizetype(buffer.size());
        for (int i = 0; i < 2; ++i, cents /= 10)
            buffer[size_t(--at)] = QChar(char16_t(u'0' + cents % 10));
        buffer[size_t(--at)] = regional_.decimalSeparator;
        do {
            buffer[size_t(--at)] = QChar(char16_t(u'0' + cents % 10));
            cents /= 10;
        } while (cents > 0);
        while (qsizetype(buffer.size()) - at < 7)
            buffer[size_t(--at)] = u' ';
        return QString(buffer.data() + at, qsizetype(buffer.size()) - at);
    }

    mutable QHash<qint64, QString> dateCells_;
    mutable ReaderText::RecentTexts recent_;
    const CsvColumnMap& map_;
    DateOrder order_;
    QChar decimal_;
    const Regional& regional_;
    int date_, payee_, amount_, withdrawal_, deposit_, type_, check_, balance_;
    QList<int> memos_;
};

// The records that are transactions: from the first data record to the last
// one whose date reads in some order; the blank and summary lines after it.
struct Body {
    qsizetype end = 0; // one past the last transaction record
};

Body bodyOf(const CsvLayout& layout, int dateColumn) {
    Body body;
    body.end = layout.dataStart;
    for (qsizetype i = layout.records.size() - 1; i >= layout.dataStart; --i) {
        const QStringView date = layout.records[i].fields.value(dateColumn);
        if (!CsvValues::ordersReadingAll({date}).isEmpty() && !date.trimmed().isEmpty()) {
            body.end = i + 1;
            break;
        }
    }
    return body;
}

QChar decimalOf(const CsvLayout& layout, const CsvColumnMap& map, qsizetype end,
                const Regional& regional) {
    if (!map.decimal.isNull())
        return map.decimal;
    QList<QStringView> amounts;
    for (Role r : {Role::Amount, Role::Withdrawal, Role::Deposit, Role::Balance})
        for (int c : map.columnsOf(r))
            for (qsizetype i = layout.dataStart; i < end; ++i)
                if (const QStringView t = layout.records[i].fields.value(c); !t.isEmpty())
                    amounts << t;
    return CsvValues::detectDecimal(amounts, regional.decimalSeparator);
}

// The first line where the statement's balance does not follow from the one
// before and the amount, in whichever direction (oldest or newest first) more
// of the rows agree with.
QString balanceBreak(const QList<ReadRow>& rows, std::optional<Money>* ending, QDate* endDate) {
    QList<const ReadRow*> with;
    for (const ReadRow& r : rows)
        if (r.problem.isEmpty() && r.balance)
            with << &r;
    if (with.isEmpty())
        return {};
    int forward = 0;
    int backward = 0;
    for (qsizetype i = 1; i < with.size(); ++i) {
        if (*with[i]->balance == *with[i - 1]->balance + with[i]->amount)
            ++forward;
        if (*with[i - 1]->balance == *with[i]->balance + with[i - 1]->amount)
            ++backward;
    }
    const bool newestFirst = backward > forward ||
                             (backward == forward && with.first()->date > with.last()->date);
    if (newestFirst)
        std::reverse(with.begin(), with.end());
    *ending = with.last()->balance;
    *endDate = with.last()->date;
    // Walked oldest first, the first row whose balance does not follow is
    // the one that breaks the chain.
    for (qsizetype i = 1; i < with.size(); ++i) {
        const ReadRow& older = *with[i - 1];
        const ReadRow& newer = *with[i];
        const Money expected = *older.balance + newer.amount;
        if (expected != *newer.balance)
            return QStringLiteral("The statement's balance does not follow at line %1: the "
                                  "balance %2 of line %3 and the amount %4 give %5, but the "
                                  "file says %6.")
                .arg(newer.line)
                .arg(older.balance->toPlainString(2))
                .arg(older.line)
                .arg(newer.amount.toPlainString(2), expected.toPlainString(2),
                     newer.balance->toPlainString(2));
    }
    return {};
}

} // namespace

CsvLayout CsvLayout::of(const QByteArray& bytes, const QString& fileName,
                        CsvText::Encoding encoding, QChar delimiter) {
    CsvLayout layout;
    if (CsvText::looksBinary(bytes)) {
        layout.error = QStringLiteral("\"%1\" is not a text file: it cannot be read as comma "
                                      "separated values.")
                           .arg(fileName);
        return layout;
    }
    if (encoding == CsvText::Encoding::Auto) {
        layout.text = CsvText::decodeDetected(bytes, &layout.encoding);
    } else {
        layout.encoding = encoding;
        layout.text = CsvText::decode(bytes, encoding);
    }
    const QString& text = layout.text;
    if (QStringView(text).trimmed().isEmpty()) {
        layout.error = QStringLiteral("\"%1\" is empty: it holds no transactions.").arg(fileName);
        return layout;
    }
    layout.delimiter = delimiter.isNull() ? CsvText::detectDelimiter(text) : delimiter;
    layout.records = CsvText::records(layout.text, layout.delimiter, layout.owned);

    // The width of the transaction records: the most common field count.
    const qsizetype width = CsvText::commonWidth(layout.records).fields;
    if (width == 0) {
        layout.error = QStringLiteral("\"%1\" has no columns: no comma, semicolon, tab or \"|\" "
                                      "separates its fields.")
                           .arg(fileName);
        return layout;
    }
    // Letterhead lines above the header hold fewer fields; the header is the
    // first record as wide as the transactions whose fields are titles.
    for (qsizetype i = 0; i < layout.records.size(); ++i) {
        const CsvText::Record& r = layout.records[i];
        if (r.fields.size() < width - 1 || filled(r) * 2 < width)
            continue;
        bool titles = true;
        for (const QStringView f : r.fields)
            if (!f.isEmpty() && isValue(f))
                titles = false;
        if (titles) {
            layout.headerIndex = int(i);
            layout.dataStart = int(i) + 1;
        } else {
            layout.dataStart = int(i);
        }
        break;
    }
    if (layout.headerIndex >= 0) {
        layout.header = layout.records[layout.headerIndex].texts();
    }
    while (layout.header.size() < width)
        layout.header << QStringLiteral("Column %1").arg(layout.header.size() + 1);
    bool rows = false;
    for (qsizetype i = layout.dataStart; i < layout.records.size() && !rows; ++i)
        rows = !layout.records[i].isBlank();
    if (!rows)
        layout.error = QStringLiteral("\"%1\" holds only a header: it has no transactions.")
                           .arg(fileName);
    return layout;
}

QString CsvLayout::unmappedMessage(const QString& fileName) const {
    QStringList quoted;
    for (const QString& h : header)
        quoted << u'"' + h + u'"';
    return QStringLiteral("The columns of \"%1\" cannot be mapped without help. Columns found: %2.")
        .arg(fileName, quoted.join(QLatin1String(", ")));
}

DateOrder CsvReader::userOrder(const Regional& regional) {
    const QString f = regional.shortDateFormat.toLower();
    if (f.startsWith(u'd'))
        return DateOrder::Dmy;
    if (f.startsWith(u'y'))
        return DateOrder::Ymd;
    return DateOrder::Mdy;
}

ImportReadResult CsvReader::read(const CsvLayout& layout, const CsvColumnMap& map,
                                 const ImportOptions& options, const QString& fileName) {
    ImportReadResult result;
    result.csvMap = map;
    if (const QString p = map.problem(); !p.isEmpty()) {
        result.error = p;
        return result;
    }
    const int dateColumn = map.columnsOf(Role::Date).first();
    const Body body = bodyOf(layout, dateColumn);
    for (qsizetype i = body.end; i < layout.records.size(); ++i) {
        const CsvText::Record& r = layout.records[i];
        if (!r.isBlank())
            result.leftOut << QStringLiteral("Line %1: %2")
                                  .arg(r.line)
                                  .arg(r.texts().join(QLatin1String(" | ")).trimmed());
        else
            result.leftOut << QStringLiteral("Line %1: (blank)").arg(r.line);
    }

    // The order of the dates: given, or the one that reads them all.
    const DistinctDates dates(layout, layout.dataStart, body.end, dateColumn);
    std::optional<DateOrder> order = map.dateOrder ? map.dateOrder : options.dateOrder;
    if (!order) {
        QList<DateOrder> orders = dates.ordersReadingAll();
        const DateOrder own = userOrder(options.regional);
        if (orders.size() == 1 || dates.sameIn(orders)) {
            // Month names, or years first: the orders agree on every date.
            order = orders.contains(own) ? own : orders.first();
        } else if (orders.size() > 1) {
            // Asked, the user's own order first.
            if (orders.removeOne(own))
                orders.prepend(own);
            for (DateOrder o : std::as_const(orders))
                if (options.offerDateOrder && options.offerDateOrder(o)) {
                    order = o;
                    break;
                }
            if (!order) {
                result.error = QStringLiteral("The dates of \"%1\" read %2: the order of the "
                                              "file's dates must be given.")
                                   .arg(fileName, describeOrders(orders));
                return result;
            }
        } else {
            // No order reads every date: the one that reads most, so that the
            // rows that do not read are named.
            order = dates.readingMost({own, DateOrder::Dmy, DateOrder::Mdy, DateOrder::Ymd});
        }
    }
    result.csvMap->dateOrder = order;
    const QChar decimal = decimalOf(layout, map, body.end, options.regional);
    result.csvMap->decimal = decimal;
    result.csvMap->delimiter = layout.delimiter;

    // On the heap: its table of recent texts is large.
    const auto reader = std::make_unique<RowReader>(map, *order, decimal, options.regional);
    // Only what the balance check needs is kept beside the table.
    const bool balances = !map.columnsOf(Role::Balance).isEmpty();
    QList<ReadRow> rows;
    for (qsizetype i = layout.dataStart; i < body.end; ++i) {
        if (layout.records[i].isBlank())
            continue;
        ReadRow r = reader->read(layout.records[i], dates.of(i));
        result.table.appendRow(std::move(r.cells));
        if (!r.problem.isEmpty()) {
            result.table.setRowProblem(result.table.rowCount() - 1, r.problem);
            result.badRows << r.problem;
        }
        if (balances)
            rows << std::move(r);
    }
    result.balanceBreak = balanceBreak(rows, &result.endingBalance, &result.endingDate);
    return result;
}

QList<QList<CsvReader::PreviewCell>> CsvReader::preview(const CsvLayout& layout,
                                                        const CsvColumnMap& map,
                                                        const Regional& regional, int rows) {
    QList<QList<PreviewCell>> out;
    const bool mapped = map.problem().isEmpty();
    DateOrder order = map.dateOrder.value_or(userOrder(regional));
    QChar decimal = map.decimal;
    qsizetype end = layout.records.size(); // past it, the lines that are left out
    if (mapped) {
        const int dateColumn = map.columnsOf(Role::Date).first();
        end = bodyOf(layout, dateColumn).end;
        if (!map.dateOrder) {
            QList<QStringView> dates;
            for (qsizetype i = layout.dataStart; i < end; ++i)
                dates << layout.records[i].fields.value(dateColumn);
            const QList<DateOrder> orders = CsvValues::ordersReadingAll(dates);
            if (!orders.isEmpty() && !orders.contains(order))
                order = orders.first();
        }
        if (decimal.isNull())
            decimal = decimalOf(layout, map, end, regional);
    }
    const auto reader =
        std::make_unique<RowReader>(map, order, decimal.isNull() ? QChar(u'.') : decimal, regional);
    for (qsizetype i = layout.dataStart; i < layout.records.size() && out.size() < rows; ++i) {
        const CsvText::Record& r = layout.records[i];
        if (r.isBlank())
            continue;
        const bool leftOut = i >= end;
        const QHash<int, QString> problems =
            mapped && !leftOut ? reader->cellProblems(r.fields) : QHash<int, QString>();
        QList<PreviewCell> cells;
        for (int c = 0; c < layout.header.size(); ++c)
            cells << PreviewCell{r.fields.value(c).toString(), problems.value(c),
                                 leftOut ? kLeftOut : QString()};
        out << cells;
    }
    return out;
}
