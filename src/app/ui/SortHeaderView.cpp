/*
 * Draws small arrow pictures at run time and paints them at the right edge of the header's
 * sections. The owner hands in a function that gives the picture index of a column. It is asked
 * again at each paint and size calculation, so the header holds no sort state, and the owner must
 * have the viewport redrawn when the answers change.
 */
#include "app/ui/SortHeaderView.h"

#include "app/SortSetting.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

constexpr int kWidth = 17;
constexpr int kHeight = 12;

QPixmap drawSortArrow(int index) {
    QPixmap pm(kWidth, kHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Tested first, because 14 is even and would come out below as an ascending arrow of level 8.
    if (index == SortSetting::UndirectedPicture) {
        // Sortable, but not the order in force: a faint up-down mark.
        const QColor gray(160, 160, 160);
        p.setPen(Qt::NoPen);
        p.setBrush(gray);
        QPainterPath up;
        up.moveTo(2, 5);
        up.lineTo(5.5, 1);
        up.lineTo(9, 5);
        up.closeSubpath();
        QPainterPath down;
        down.moveTo(2, 7);
        down.lineTo(5.5, 11);
        down.lineTo(9, 7);
        down.closeSubpath();
        p.drawPath(up);
        p.drawPath(down);
        return pm;
    }
    // Index 5 is odd, so the arrow is descending, and 5 / 2 + 1 gives level 3.
    const bool ascending = index % 2 == 0;
    const int level = index / 2 + 1;
    const QColor blue(30, 90, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    QPainterPath arrow;
    if (ascending) {
        arrow.moveTo(0.5, 10);
        arrow.lineTo(5.5, 2);
        arrow.lineTo(10.5, 10);
    } else {
        arrow.moveTo(0.5, 2);
        arrow.lineTo(5.5, 10);
        arrow.lineTo(10.5, 2);
    }
    arrow.closeSubpath();
    p.drawPath(arrow);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(blue.darker(120));
    p.drawText(QRect(11, 0, kWidth - 11, kHeight), Qt::AlignCenter, QString::number(level));
    return pm;
}

} // namespace

SortHeaderView::SortHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void SortHeaderView::setIndicator(Indicator indicator) {
    indicator_ = std::move(indicator);
    viewport()->update();
}

int SortHeaderView::indicatorOf(int logicalIndex) const {
    return indicator_ ? indicator_(logicalIndex) : -1;
}

QPixmap SortHeaderView::picture(int index) {
    // A picture is drawn at its first use and then shared by all headers. An index out of range
    // gives a null pixmap, which paintSection() takes as nothing to draw.
    static std::array<QPixmap, SortSetting::PictureCount> pictures;
    if (index < 0 || index >= SortSetting::PictureCount)
        return {};
    QPixmap& pm = pictures[static_cast<size_t>(index)];
    if (pm.isNull())
        pm = drawSortArrow(index);
    return pm;
}

void SortHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const QPixmap pm = picture(indicatorOf(logicalIndex));
    // A section narrower than 21 pixels shows its title alone.
    if (pm.isNull() || rect.width() < pm.width() + 4)
        return;
    // In a section 100 wide and 24 high that starts at 0, 0, right() is 99, so the picture goes to
    // x 80 and y 6.
    const QPoint at(rect.right() - pm.width() - 2, rect.top() + (rect.height() - pm.height()) / 2);
    painter->drawPixmap(at, pm);
}

QSize SortHeaderView::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Adds the 21 pixels that paintSection() asks for, so a section sized to its contents has room
    // for title and picture.
    if (indicatorOf(logicalIndex) >= 0)
        size.rwidth() += kWidth + 4;
    return size;
}
