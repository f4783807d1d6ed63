#pragma once

#include <QHeaderView>
#include <QMap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QTableView>

// The labels a header paints, after its own cutting of texts too long for
// their sections, by logical section: read from the painting itself.
inline QMap<int, QString> paintedHeaderLabels(QHeaderView& header) {
    class Recorder : public QProxyStyle {
    public:
        QMap<int, QString> labels;
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override {
            if (element == CE_HeaderLabel)
                if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(option))
                    const_cast<Recorder*>(this)->labels[h->section] = h->text;
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    };
    QPointer<QStyle> before = header.style();
    auto* recorder = new Recorder;
    recorder->setParent(&header);
    header.setStyle(recorder);
    // Each section scrolled to the header's left edge in turn, so that sections
    // past the visible width are painted too.
    const int offset = header.offset();
    for (int visual = 0; visual < header.count(); ++visual) {
        header.setOffsetToSectionPosition(visual);
        header.grab();
    }
    header.setOffset(offset);
    const QMap<int, QString> labels = recorder->labels;
    header.setStyle(before);
    return labels;
}

inline bool headerShowsWholeText(QHeaderView& header, int logical, const QString& text) {
    return paintedHeaderLabels(header).value(logical) == text;
}

// Whether a grid column shows its title and every value uncut (cells are cut
// when narrower than their size hint).
inline bool columnShowsWholeTexts(QTableView& view, int column) {
    const QString title = view.model()->headerData(column, Qt::Horizontal).toString();
    return headerShowsWholeText(*view.horizontalHeader(), column, title) &&
           view.columnWidth(column) >=
               static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
}
