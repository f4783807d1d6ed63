#pragma once

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

// Whether a header section shows its text uncut: the header's painting cuts a
// text wider than its label area less twice the style's header margin.
inline bool headerShowsWholeText(const QHeaderView& header, int logical, const QString& text) {
    QStyleOptionHeader opt;
    opt.initFrom(&header);
    opt.rect = QRect(0, 0, header.sectionSize(logical), header.height());
    opt.section = logical;
    opt.text = text;
    opt.fontMetrics = QFontMetrics(header.font());
    const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &opt, &header);
    return opt.fontMetrics.horizontalAdvance(text) <= label.width() - margin;
}

// Whether a grid column shows its title and every value uncut.
inline bool columnShowsWholeTexts(const QTableView& view, int column) {
    const QString title = view.model()->headerData(column, Qt::Horizontal).toString();
    return headerShowsWholeText(*view.horizontalHeader(), column, title) &&
           view.columnWidth(column) >=
               static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
}
