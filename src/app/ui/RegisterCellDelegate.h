#pragma once

#include "app/MainSettings.h"

#include <QStyledItemDelegate>

class RegisterModel;

// Paints each register cell in the colours of the cell colour rules.
class RegisterCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    RegisterCellDelegate(const RegisterModel& model, const GridColors& colors,
                         QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const RegisterModel& model_;
    const GridColors& colors_;
};
