#pragma once

#include "data/Money.h"

#include <QByteArrayView>
#include <cstdint>
#include <vector>

// The rows of a register view in its order, each as its identifier, its rowid
// and its running balance alone: what a grid needs to fetch any row when it is
// shown and to give it its balance. A million rows take about thirty
// megabytes here, against some two hundred as whole rows.
class RegisterBalances {
public:
    void clear() {
        ids_.clear();
        ends_.clear();
        rowids_.clear();
        balances_.clear();
    }
    void add(QByteArrayView id, qint64 rowid, Money balance) {
        ids_.insert(ids_.end(), id.begin(), id.end());
        ends_.push_back(static_cast<uint32_t>(ids_.size()));
        rowids_.push_back(rowid);
        balances_.push_back(balance);
    }

    size_t size() const { return balances_.size(); }
    QByteArrayView id(size_t i) const {
        const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return QByteArrayView(ids_.data() + begin, ends_[i] - begin);
    }
    // Where the engine keeps the row: found by it at a fraction of the cost of
    // the identifier, as long as the table is not rebuilt.
    qint64 rowid(size_t i) const { return rowids_[i]; }
    Money balance(size_t i) const { return balances_[i]; }
    // The first row with this identifier, -1 for none.
    int find(QByteArrayView id) const;

private:
    std::vector<char> ids_;
    std::vector<uint32_t> ends_;
    std::vector<qint64> rowids_;
    std::vector<Money> balances_;
};
