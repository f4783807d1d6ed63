#pragma once

#include "data/RegisterView.h"
#include "platform/GridLayoutStore.h"
#include "platform/Regional.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>

struct RegisterRow;

// The register grid's rows: the register view's rows with dates in the user's
// short date format and money in the currency format. Amount is shown as
// stored; the row's colour tells the side.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColDate, ColPayType, ColCheckNo, ColPayee, ColMemo, ColAmount, ColBalance,
                  ColCleared, ColumnCount };

    explicit RegisterModel(Regional regional, QObject* parent = nullptr);

    // Follows the view: a reset whenever it re-opens.
    void setView(RegisterView* view);
    RegisterView* view() const { return view_; }
    const RegisterRow* rowAt(int row) const;

    // The columns with their view fields, default widths (characters) and titles.
    static QList<GridColumn> defaultColumns();

    void setTitleColor(const QColor& color) { titleColor_ = color; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Regional regional_;
    QPointer<RegisterView> view_;
    QStringList titles_;
    QColor titleColor_;
    bool resetting_ = false;
};
