/*
 * Runs a dataset's query on a restricted read-only connection and turns the result into typed
 * report rows. load() copies the dataset's SQL and parameters into a DatasetQuery, lets beforeOpen
 * change that copy, then prepares, binds and steps the statement. Each query column has its own
 * Column reader, which converts by declared type first and by storage type otherwise. Calculated
 * fields are filled per row after the stored ones, and engine errors leave load() as ReportError
 * carrying the dataset's name.
 */
#include "printing/report/ReportDataSource.h"

#include "data/Schema.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "printing/report/ReportError.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Reads one column of every row under its declared type. Texts repeat a lot in
// a report (payees, memos, pay types): equal texts share one string, which
// saves both the conversions and the memory of long reports.
class Column {
public:
    // Type names match in any case. A column the dataset does not declare arrives with an empty
    // type and becomes Stored, so its values follow the storage type of each row.
    explicit Column(const QString& type)
        : kind_(type.compare(u"money", Qt::CaseInsensitive) == 0     ? Kind::Money
                : type.compare(u"date", Qt::CaseInsensitive) == 0    ? Kind::Date
                : type.compare(u"boolean", Qt::CaseInsensitive) == 0 ? Kind::Boolean
                                                                     : Kind::Stored) {}

    ReportValue read(const Statement& s, int c) {
        const Statement::Storage storage = s.storage(c);
        // Null is settled before the declared type is looked at; otherwise a null boolean would
        // read as false and null money as zero.
        if (storage == Statement::Storage::Null)
            return {};
        switch (kind_) {
        // Money is stored in ten-thousandths, so an integer 12500 is 1.25. A query's own
        // arithmetic can make the column a float, which is in the same unit and must be divided by
        // the scale first.
        case Kind::Money:
            return storage == Statement::Storage::Float
                       ? Money::fromDouble(s.real(c) / double(Money::Scale))
                       : Money::fromRaw(s.integer(c));
        case Kind::Date: {
            // A date that cannot be read becomes null rather than an invalid QDate.
            const QDate d = s.date(c);
            return d.isValid() ? ReportValue(d) : ReportValue();
        }
        case Kind::Boolean: return s.integer(c) != 0;
        case Kind::Stored: break;
        }
        switch (storage) {
        case Statement::Storage::Integer: return qint64(s.integer(c));
        case Statement::Storage::Float: return s.real(c);
        case Statement::Storage::Text: {
            const QByteArrayView bytes = s.utf8(c);
            // Long texts seldom repeat, so they skip the cache and do not take up its room.
            if (bytes.size() > 64)
                return QString::fromUtf8(bytes);
            const std::string_view key(bytes.data(), size_t(bytes.size()));
            auto it = texts_.find(key);
            if (it == texts_.end()) {
                // Keeps a column of mostly distinct texts from growing the cache with the number
                // of rows. Strings already handed out survive the clearing, because QString shares
                // its data by reference count.
                if (texts_.size() > 4096)
                    texts_.clear();
                it = texts_.emplace(std::string(key), QString::fromUtf8(bytes)).first;
            }
            return it->second;
        }
        default: return ReportValues::fromVariant(s.value(c));
        }
    }

private:
    enum class Kind { Stored, Money, Date, Boolean };
    Kind kind_;
    struct Hash {
        using is_transparent = void;
        // Together with is_transparent this lets find() take a string_view, so a cache hit needs
        // no std::string of its own.
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
};

} // namespace

void DatasetQuery::insertLine(int at, const QString& text) {
    if (at < 0 || at > lines.size())
        throw ReportError(QStringLiteral("The query of dataset \"%1\" has %2 lines; a line cannot "
                                         "be inserted at %3.")
                              .arg(dataset)
                              .arg(lines.size())
                              .arg(at));
    lines.insert(at, text);
}

QString DatasetQuery::bindValue(const QVariant& value) {
    // Counting starts after the number of parameters and skips names in use: with FileID,
    // RegisterID and p3 present, p3 is tried, found taken, and p4 is used.
    int n = int(parameters.size()) + 1;
    while (parameters.contains(QStringLiteral("p%1").arg(n)))
        ++n;
    const QString name = QStringLiteral("p%1").arg(n);
    parameters.insert(name, value);
    return u':' + name;
}

std::unique_ptr<ReportDataSource> ReportDataSource::open(const QString& directory,
                                                         const QString& password, Limits limits) {
    return std::make_unique<ReportDataSource>(Database::openReadOnly(directory, password), limits);
}

ReportDataSource::ReportDataSource(std::unique_ptr<Database> readOnly, Limits limits)
    : db_(std::move(readOnly)), limits_(limits) {
    // Both restrictions are set before any statement is prepared, so every query load() runs is
    // already held to them.
    db_->allowOnlyReading(Schema::tableNames(), {QStringLiteral("user.Password")});
    db_->limitWork(limits_.workSteps, limits_.memoryBytes, limits_.valueBytes);
}

ReportDataSource::~ReportDataSource() = default;

ReportRows ReportDataSource::load(const ReportDataset& dataset, const QVariantMap& parameters,
                                  const ReportHooks& hooks) const {
    DatasetQuery query{dataset.name, dataset.sql, parameters};
    if (hooks.beforeOpen)
        hooks.beforeOpen(query);
    // Returns the error instead of throwing it, so each use reads as a throw. Those thrown inside
    // the try block pass the handler below, which catches EngineError only.
    auto refused = [&](const QString& why) {
        return ReportError(
            QStringLiteral("Dataset \"%1\": %2").arg(dataset.name, why));
    };
    try {
        Statement s = db_->prepareRestricted(query.lines.join(u'\n'));
        for (int i = 1; i <= s.parameterCount(); ++i) {
            const QString name = s.parameterName(i);
            // The engine's parameter name includes its prefix, while the map's keys do not:
            // ":FileID" is looked up as "FileID". An exact match is preferred, and only without
            // one is case ignored. A bare ? has no name and is refused.
            const QString key = name.mid(1);
            auto it = query.parameters.constFind(key);
            if (it == query.parameters.constEnd()) {
                for (auto j = query.parameters.constBegin(); j != query.parameters.constEnd(); ++j)
                    if (j.key().compare(key, Qt::CaseInsensitive) == 0)
                        it = j;
            }
            if (name.isEmpty() || it == query.parameters.constEnd())
                throw refused(QStringLiteral("the query needs the parameter %1, which is not given.")
                                  .arg(name.isEmpty() ? QStringLiteral("?") : name));
            s.bindVariant(i, it.value());
        }
        QStringList columns;
        for (int c = 0; c < s.columnCount(); ++c)
            columns << s.columnName(c);
        ReportRows rows(columns);
        // Types are matched by column name, not by position; a declared field that the query does
        // not return is passed over.
        std::vector<QString> types(size_t(columns.size()));
        for (const auto& f : dataset.fields) {
            const int c = rows.indexOf(f.name);
            if (c >= 0)
                types[size_t(c)] = f.type;
        }
        // Calculated columns are added after the query's own, and the row filling below relies on
        // that order: with 5 query columns, the first calculated field goes to index 5, the next
        // to 6.
        for (const QString& calc : dataset.calculatedFields)
            rows.addColumn(calc);
        const int stored = int(columns.size());
        std::vector<Column> readers;
        for (int c = 0; c < stored; ++c)
            readers.emplace_back(types[size_t(c)]);
        QHash<QString, ReportValue> calcValues;
        if (hooks.beforeFetch)
            hooks.beforeFetch(query);
        while (s.step()) {
            std::vector<ReportValue> row(size_t(rows.columns().size()));
            for (int c = 0; c < stored; ++c)
                row[size_t(c)] = readers[size_t(c)].read(s, c);
            if (hooks.calcFields && !dataset.calculatedFields.isEmpty()) {
                // Emptied for each row, so a field the hook leaves unset becomes null instead of
                // keeping the previous row's value.
                calcValues.clear();
                hooks.calcFields(dataset.name, rows, row, calcValues);
                for (qsizetype k = 0; k < dataset.calculatedFields.size(); ++k)
                    row[size_t(stored + k)] = calcValues.value(dataset.calculatedFields[k]);
            }
            rows.append(std::move(row));
            // Checked after appending, so a limit of 100000 lets exactly that many rows through
            // and stops at the next one.
            if (limits_.rows > 0 && qint64(rows.size()) > limits_.rows)
                throw refused(QStringLiteral("the query returns more than %1 rows, more than a "
                                             "report may hold. Narrow it down.")
                                  .arg(limits_.rows));
        }
        return rows;
    } catch (const EngineError& e) {
        // The engine reports a spent work budget and a spent memory budget with the same code, so
        // the memory case must be tested first to give the right reason.
        if (e.code() == Database::WorkStopped && db_->stoppedForMemory())
            throw refused(QStringLiteral("the query was stopped because it needed more memory "
                                         "than a report may use."));
        if (e.code() == Database::WorkStopped)
            throw refused(QStringLiteral("the query was stopped because it took too long. A "
                                         "report's query may run for a few seconds at most."));
        if (e.code() == Database::ValueTooLong)
            throw refused(QStringLiteral("the query makes a value longer than %1 bytes, "
                                         "more than a report may show.")
                              .arg(limits_.valueBytes));
        throw refused(e.message());
    }
}
