#pragma once

#include "printing/report/ReportValue.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The rows a report runs over: the columns of its dataset's query followed by
// its calculated fields, one value per column.
//
// Rows are held here, or, for rows that something else holds already (a
// register view of a million rows), read from there one at a time when asked
// for, so that a report does not keep a second copy of them.
class ReportRows {
public:
    // Writes the values of row `row`, one per column.
    using Fill = std::function<void(size_t row, std::vector<ReportValue>& values)>;

    ReportRows() = default;
    explicit ReportRows(QStringList columns);
    // count rows read through fill; owner is kept alive as long as the rows.
    // row()'s reference then holds until the next call for another row.
    ReportRows(QStringList columns, size_t count, Fill fill, std::shared_ptr<const void> owner);

    const QStringList& columns() const { return columns_; }
    // Column index by name, letter case ignored; -1 when missing.
    int indexOf(const QString& name) const;
    // Held rows only.
    void addColumn(const QString& name);

    size_t size() const { return fill_ ? count_ : rows_.size(); }
    bool empty() const { return size() == 0; }
    const std::vector<ReportValue>& row(size_t i) const { return fill_ ? filled(i) : rows_[i]; }
    void append(std::vector<ReportValue> row);
    void reserve(size_t n) { rows_.reserve(n); }

private:
    const std::vector<ReportValue>& filled(size_t i) const;

    QStringList columns_;
    QHash<QString, int> index_; // lower-case name -> column
    std::vector<std::vector<ReportValue>> rows_;
    // Rows read when asked for.
    size_t count_ = 0;
    Fill fill_;
    std::shared_ptr<const void> owner_;
    mutable std::vector<ReportValue> current_;
    mutable size_t currentRow_ = size_t(-1);
};
