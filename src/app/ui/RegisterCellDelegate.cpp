/*
 * Asks cellColor() for a background and a text colour for each cell and puts them into the style
 * option from which the base class paints. Model and colours are held by reference, so both must
 * outlive the delegate, and changed colours take effect at the next paint.
 */
#include "app/ui/RegisterCellDelegate.h"

#include "app/CellColors.h"
#include "app/ui/RegisterModel.h"
#include "data/RegisterRow.h"
#include "platform/ui/Appearance.h"

RegisterCellDelegate::RegisterCellDelegate(const RegisterModel& model, const GridColors& colors,
                                           QObject* parent)
    : QStyledItemDelegate(parent), model_(model), colors_(colors) {}

void RegisterCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const RegisterRow* r = model_.rowAt(index.row());
    if (!r)
        return;
    CellState cell;
    cell.row = index.row();
    cell.cleared = r->clearDate.isValid();
    cell.tagged = r->tag;
    // Has to be read before State_Selected is cleared at the end, because the colour rules need
    // it.
    cell.selected = option->state.testFlag(QStyle::State_Selected);
    cell.expense = r->expense;
    cell.balanceColumn = index.column() == RegisterModel::ColBalance;
    cell.negativeBalance = r->balance.isNegative();
    const CellColor c = cellColor(colors_, cell);
    option->backgroundBrush = Appearance::toQColor(c.background);
    const QColor text = Appearance::toQColor(c.text);
    option->palette.setColor(QPalette::Text, text);
    // Both palette roles get the same colour, so the text looks the same whichever one the style
    // picks.
    option->palette.setColor(QPalette::HighlightedText, text);
    // The selection is shown by the highlight colour above, not by the style.
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
}
