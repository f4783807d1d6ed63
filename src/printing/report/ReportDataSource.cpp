#include "printing/report/ReportDataSource.h"

#include "data/Schema.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "printing/report/ReportError.h"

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
    int n = int(parameters.size()) + 1;
    while (parameters.contains(QStringLiteral("p%1").arg(n)))
        ++n;
    const QString name = QStringLiteral("p%1").arg(n);
    parameters.insert(name, value);
    return u':' + name;
}

std::unique_ptr<ReportDataSource> ReportDataSource::open(const QString& directory,
                                                         const QString& password) {
    return std::make_unique<ReportDataSource>(Database::openReadOnly(directory, password));
}

ReportDataSource::ReportDataSource(std::unique_ptr<Database> readOnly) : db_(std::move(readOnly)) {
    db_->allowOnlyReading(Schema::tableNames());
}

ReportDataSource::~ReportDataSource() = default;

ReportRows ReportDataSource::load(const ReportDataset& dataset, const QVariantMap& parameters,
                                  const ReportHooks& hooks) const {
    DatasetQuery query{dataset.name, dataset.sql, parameters};
    if (hooks.beforeOpen)
        hooks.beforeOpen(query);
    auto refused = [&](const QString& why) {
        return ReportError(
            QStringLiteral("Dataset \"%1\": %2").arg(dataset.name, why));
    };
    try {
        Statement s = db_->prepareRestricted(query.lines.join(u'\n'));
        for (int i = 1; i <= s.parameterCount(); ++i) {
            const QString name = s.parameterName(i);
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
        std::vector<QString> types(size_t(columns.size()));
        for (const auto& f : dataset.fields) {
            const int c = rows.indexOf(f.name);
            if (c >= 0)
                types[size_t(c)] = f.type;
        }
        for (const QString& calc : dataset.calculatedFields)
            rows.addColumn(calc);
        const int stored = int(columns.size());
        QHash<QString, ReportValue> calcValues;
        while (s.step()) {
            std::vector<ReportValue> row(size_t(rows.columns().size()));
            for (int c = 0; c < stored; ++c)
                row[size_t(c)] = ReportValues::fromStored(s.value(c), types[size_t(c)]);
            if (hooks.calcFields && !dataset.calculatedFields.isEmpty()) {
                calcValues.clear();
                hooks.calcFields(dataset.name, rows, row, calcValues);
                for (qsizetype k = 0; k < dataset.calculatedFields.size(); ++k)
                    row[size_t(stored + k)] = calcValues.value(dataset.calculatedFields[k]);
            }
            rows.append(std::move(row));
        }
        return rows;
    } catch (const EngineError& e) {
        throw refused(e.message());
    }
}
