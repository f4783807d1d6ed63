#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// A read-only grid model over a list of rows with one title per column. The
// titles can be renamed (a stored grid layout carries its own), and each row
// has an identifier `id` by which a window finds it again after a reload.
// Subclasses give data().
template <typename Row> class RowTableModel : public QAbstractTableModel {
public:
    explicit RowTableModel(QStringList titles, QObject* parent = nullptr)
        : QAbstractTableModel(parent), titles_(std::move(titles)) {}

    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return rows_; }

    // The row index of the row with this identifier, or -1.
    int indexOf(const QString& id) const {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].id == id)
                return static_cast<int>(i);
        return -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(titles_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < titles_.size())
            return titles_[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override {
        if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
            section < 0 || section >= titles_.size())
            return false;
        titles_[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }

protected:
    // The row of a valid index inside the table, or null.
    const Row* rowAt(const QModelIndex& index) const {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return nullptr;
        return &rows_[static_cast<size_t>(index.row())];
    }

private:
    QStringList titles_;
    std::vector<Row> rows_;
};
