#pragma once

#include "platform/ui/RowTableModel.h"

#include <QList>
#include <QVariant>
#include <vector>

// A read-only table of list entries: one identifier and one value per column
// for each row. Check-box columns show their Boolean as a check mark.
struct ListTableRow {
    QString id;
    QVariantList values;
};

class ListTableModel : public RowTableModel<ListTableRow> {
public:
    struct Column {
        QString title;
        bool check = false;
    };
    using Row = ListTableRow;

    explicit ListTableModel(QList<Column> columns, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<bool> checks_; // per column: shows a check mark
};
