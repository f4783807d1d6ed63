/*
 * Keeps report rows by column, either stored in rows_ or read through fill_ into a one-row buffer,
 * with a lower-case index for finding columns by name.
 */
#include "printing/report/ReportRows.h"

ReportRows::ReportRows(QStringList columns) {
    for (const QString& c : columns)
        addColumn(c);
}

ReportRows::ReportRows(QStringList columns, size_t count, Fill fill,
                       std::shared_ptr<const void> owner)
    : ReportRows(std::move(columns)) {
    count_ = count;
    fill_ = std::move(fill);
    owner_ = std::move(owner);
}

const std::vector<ReportValue>& ReportRows::filled(size_t i) const {
    // Asking again for the same row costs no second read. For another row the buffer is emptied
    // first, so a column that fill_ leaves alone reads as an empty value, not as the previous
    // row's.
    if (currentRow_ != i) {
        current_.assign(size_t(columns_.size()), ReportValue());
        fill_(i, current_);
        currentRow_ = i;
    }
    return current_;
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
