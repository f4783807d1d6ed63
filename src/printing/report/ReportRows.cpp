#include "printing/report/ReportRows.h"

ReportRows::ReportRows(QStringList columns) {
    for (const QString& c : columns)
        addColumn(c);
}

int ReportRows::indexOf(const QString& name) const { return index_.value(name.toLower(), -1); }

void ReportRows::addColumn(const QString& name) {
    // The first of two equal names wins, as a query's column list reads.
    if (!index_.contains(name.toLower()))
        index_.insert(name.toLower(), int(columns_.size()));
    columns_ << name;
    for (auto& r : rows_)
        r.resize(size_t(columns_.size()));
}

void ReportRows::append(std::vector<ReportValue> row) {
    row.resize(size_t(columns_.size()));
    rows_.push_back(std::move(row));
}
