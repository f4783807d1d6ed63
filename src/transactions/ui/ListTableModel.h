#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>
#include <vector>

// A read-only table of list entries: one identifier and one value per column
// for each row. Check-box columns show their Boolean as a check mark.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString title;
        bool check = false;
    };
    struct Row {
        QString id;
        QVariantList values;
    };

    explicit ListTableModel(QList<Column> columns, QObject* parent = nullptr);

    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    int indexOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

private:
    QList<Column> columns_;
    std::vector<Row> rows_;
};
