/*
 * Reads and writes the register's sort setting and keeps the two lists with which a dialog edits
 * it. fields() ties labels, setting columns and grid fields together, and the lookups return
 * pointers into it. levels() turns a setting into a list and fromLevels() turns it back, while a
 * title click compares the view's ORDER BY line and makes a setting of one item. SortDialogState
 * moves fields between available labels and sort levels, so a field is in exactly one of the two
 * lists.
 */
#include "app/SortSetting.h"

#include "data/RegisterView.h"
#include "platform/TParser.h"

#include <algorithm>

namespace SortSetting {

namespace {

const QString kAsc = QStringLiteral("ASC");
const QString kDesc = QStringLiteral("DESC");

QString quoted(const QString& item) {
    return u'"' + item + u'"';
}

QString item(const QString& column, bool ascending) {
    return column + QStringLiteral("= ") + (ascending ? kAsc : kDesc);
}

} // namespace

// Built once and kept until the program ends, so pointers returned by the lookups stay valid.
const QList<Field>& fields() {
    static const QList<Field> all = {
        {QStringLiteral("Amount"), QStringLiteral("Register.Amount"), QStringLiteral("Amount")},
        {QStringLiteral("Check No."), QStringLiteral("Register.CheckNo"),
         QStringLiteral("CheckNo")},
        {QStringLiteral("Cleared"), QStringLiteral("Register.ClearDate"),
         QStringLiteral("ClearDate")},
        {QStringLiteral("Date"), QStringLiteral("Register.TransDate"), QStringLiteral("TransDate")},
        {QStringLiteral("Memo"), QStringLiteral("Memo.Memo"), QStringLiteral("Memo")},
        {QStringLiteral("Pay Type"), QStringLiteral("Paytype.PayType"), QStringLiteral("PayType")},
        {QStringLiteral("Payee"), QStringLiteral("Payee.Payee"), QStringLiteral("Payee")},
    };
    return all;
}

const Field* fieldByLabel(const QString& label) {
    for (const Field& f : fields())
        if (f.label == label)
            return &f;
    return nullptr;
}

// Doubles as the test for a sortable column: levels() drops whatever is not found here.
const Field* fieldByColumn(const QString& column) {
    for (const Field& f : fields())
        if (f.column == column)
            return &f;
    return nullptr;
}

const Field* fieldByGridField(const QString& gridField) {
    for (const Field& f : fields())
        if (f.gridField == gridField)
            return &f;
    return nullptr;
}

QString entryOrder() {
    return QStringLiteral("Register.RegisterID= ASC");
}

bool isEntryOrder(const QString& setting) {
    return setting == entryOrder();
}

QList<Level> levels(const QString& setting) {
    QList<Level> out;
    // Of the pieces "Payee.Payee= DESC", X= ASC and Payee.Payee= ASC only the first survives: X is
    // not a sortable column and the third repeats one.
    for (QString piece : TParser::split(QStringLiteral(";"), setting)) {
        piece.remove(u'"');
        const QStringList parts = piece.split(u'=');
        if (parts.size() < 2)
            continue;
        const QString column = parts[0].trimmed();
        const QString direction = parts[1].trimmed().toUpper();
        if (!fieldByColumn(column) || (direction != kAsc && direction != kDesc))
            continue;
        // The first mention wins, since sorting again by the same column could not change the
        // order.
        const bool seen = std::any_of(out.cbegin(), out.cend(),
                                      [&](const Level& l) { return l.column == column; });
        if (!seen)
            out.append({column, direction == kAsc});
    }
    return out;
}

QString fromLevels(const QList<Level>& levels) {
    if (levels.isEmpty())
        return entryOrder();
    QStringList items;
    for (const Level& l : levels)
        items << quoted(item(l.column, l.ascending));
    return items.join(u';');
}

// The whole line is compared, so only a sort by this one column flips: "ORDER BY Payee.Payee ASC"
// turns to DESC, while a line with a second column goes back to plain ascending.
TitleSort titleClick(const QString& orderByLine, const QString& column) {
    const QString ascending = QStringLiteral("ORDER BY ") + column + u' ' + kAsc;
    const bool toDescending = orderByLine == ascending;
    return {QStringLiteral("ORDER BY ") + column + u' ' + (toDescending ? kDesc : kAsc),
            quoted(item(column, !toDescending))};
}

QString sortByTitle(RegisterView& view, const QString& gridField) {
    const Field* f = fieldByGridField(gridField);
    if (!f || view.rowCount() == 0)
        return {};
    const TitleSort sort = titleClick(view.query().orderByLine(), f->column);
    // The line is exchanged while the view is closed, so that open() runs the query in the new
    // order.
    view.close();
    view.query().setOrderByLine(sort.orderByLine);
    view.open();
    return sort.setting;
}

int indicator(const QString& setting, const QString& orderByLine, const QString& gridField) {
    const Field* f = fieldByGridField(gridField);
    if (!f)
        return -1;
    // A semicolon means several levels, and the item's position then gives the picture. A setting
    // of one item is judged by the ORDER BY line instead.
    if (setting.contains(u';')) {
        const QStringList items = TParser::split(QStringLiteral(";"), setting);
        // The first item gives 0 or 1, the second 2 or 3, the seventh 12 or 13, just below
        // UndirectedPicture. The search for the grid field works because each column name in
        // fields() contains it.
        for (qsizetype i = 0; i < items.size() && i < 7; ++i) {
            if (items[i].contains(gridField))
                return 2 * static_cast<int>(i) + (items[i].contains(kAsc) ? 0 : 1);
        }
        return -1;
    }
    const QString line = QStringLiteral("ORDER BY ") + f->column + u' ';
    if (orderByLine == line + kAsc)
        return 0;
    if (orderByLine == line + kDesc)
        return 1;
    return UndirectedPicture;
}

} // namespace SortSetting

SortDialogState::SortDialogState(const QString& setting) {
    // levels() would find nothing in the entry order either, as RegisterID is not among the
    // sortable fields.
    if (!SortSetting::isEntryOrder(setting))
        levels_ = SortSetting::levels(setting);
    for (const SortSetting::Field& f : SortSetting::fields()) {
        const bool used = std::any_of(levels_.cbegin(), levels_.cend(),
                                      [&](const auto& l) { return l.column == f.column; });
        if (!used)
            available_ << f.label;
    }
    sortAvailable();
}

void SortDialogState::sortAvailable() {
    available_.sort(Qt::CaseInsensitive);
}

QStringList SortDialogState::levelTexts() const {
    QStringList out;
    // The lookup finds a field for every level, because levels_ is filled only by levels() and
    // add(), which both take their columns from fields().
    for (const SortSetting::Level& l : levels_)
        out << SortSetting::fieldByColumn(l.column)->label +
                   (l.ascending ? QStringLiteral("= Ascending") : QStringLiteral("= Descending"));
    return out;
}

int SortDialogState::add(int availableRow, bool ascending) {
    if (availableRow < 0 || availableRow >= available_.size())
        return -1;
    // Taking the label out shifts the later available rows up by one. The new level goes last, so
    // it only orders rows that are equal in the levels above it.
    const SortSetting::Field* f = SortSetting::fieldByLabel(available_.takeAt(availableRow));
    levels_.append({f->column, ascending});
    return static_cast<int>(levels_.size()) - 1;
}

int SortDialogState::remove(int levelRow) {
    if (levelRow < 0 || levelRow >= levels_.size())
        return -1;
    const QString label = SortSetting::fieldByColumn(levels_.takeAt(levelRow).column)->label;
    available_ << label;
    // The label's row is known only after sorting, so it is looked up afterwards.
    sortAvailable();
    return static_cast<int>(available_.indexOf(label));
}

int SortDialogState::moveUp(int levelRow) {
    if (levelRow <= 0 || levelRow >= levels_.size())
        return -1;
    levels_.swapItemsAt(levelRow, levelRow - 1);
    return levelRow - 1;
}

int SortDialogState::moveDown(int levelRow) {
    if (levelRow < 0 || levelRow + 1 >= levels_.size())
        return -1;
    levels_.swapItemsAt(levelRow, levelRow + 1);
    return levelRow + 1;
}

int SortDialogState::moveBefore(int levelRow, int beforeRow) {
    const int count = static_cast<int>(levels_.size());
    if (levelRow < 0 || levelRow >= count || beforeRow < 0)
        return -1;
    // A row past the end is cut to the count, which stands for "append".
    beforeRow = std::min(beforeRow, count);
    if (beforeRow == levelRow || beforeRow == levelRow + 1)
        return levelRow; // already just before that level
    const SortSetting::Level moved = levels_.takeAt(levelRow);
    // beforeRow counts the moved level too, so a move downward shifts by one once it is taken out.
    // In A B C D, moving row 0 before row 3 inserts A at 2 and gives B C A D.
    const int at = beforeRow > levelRow ? beforeRow - 1 : beforeRow;
    levels_.insert(at, moved);
    return at;
}
