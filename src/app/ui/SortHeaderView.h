#pragma once

#include <QHeaderView>
#include <QPixmap>
#include <functional>

// The register grid's column titles with the sort indicators: after each
// title's text, the picture the sort setting gives that column.
class SortHeaderView : public QHeaderView {
    Q_OBJECT
public:
    // The picture index of a column (logical index), -1 for none.
    using Indicator = std::function<int(int logicalIndex)>;

    explicit SortHeaderView(QWidget* parent = nullptr);
    void setIndicator(Indicator indicator);
    int indicatorOf(int logicalIndex) const;

    // The 15 pictures: ascending and descending arrows numbered by level
    // (0 and 1 for level 1 up to 12 and 13 for level 7) and 14 without
    // direction.
    static QPixmap picture(int index);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    Indicator indicator_;
};
