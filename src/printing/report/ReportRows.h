#pragma once

#include "printing/report/ReportValue.h"

#include <QHash>
#include <QStringList>
#include <vector>

// The rows a report runs over: the columns of its dataset's query followed by
// its calculated fields, one value per column.
class ReportRows {
public:
    ReportRows() = default;
    explicit ReportRows(QStringList columns);

    const QStringList& columns() const { return columns_; }
    // Column index by name, letter case ignored; -1 when missing.
    int indexOf(const QString& name) const;
    void addColumn(const QString& name);

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const std::vector<ReportValue>& row(size_t i) const { return rows_[i]; }
    void append(std::vector<ReportValue> row);
    void reserve(size_t n) { rows_.reserve(n); }

private:
    QStringList columns_;
    QHash<QString, int> index_; // lower-case name -> column
    std::vector<std::vector<ReportValue>> rows_;
};
