#include "app/ui/FooterBar.h"

#include "platform/ui/Appearance.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStandardItemModel>

FooterBar::FooterBar(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(new QStandardItemModel(0, 3, this)) {
    setModel(model_);
    for (int i = 0; i < 3; ++i)
        model_->setHeaderData(i, Qt::Horizontal, QVariant(Qt::AlignRight | Qt::AlignVCenter),
                              Qt::TextAlignmentRole);
    setSectionResizeMode(QHeaderView::Interactive);
    setSectionsMovable(true);
    setSectionsClickable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setMinimumSectionSize(20);
    setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A cut text keeps its amount, which stands at the right.
    setTextElideMode(Qt::ElideLeft);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fitHeight();
}

void FooterBar::fitHeight() { setFixedHeight(QFontMetrics(font()).height() + 10); }

void FooterBar::fitSections() {
    if (!growToFit_)
        return;
    for (int i = 0; i < count(); ++i) {
        const int needed = Appearance::headerTextWidth(*this, sectionText(i));
        if (sectionSize(i) < needed)
            resizeSection(i, needed);
    }
}

void FooterBar::setSectionText(int section, const QString& text) {
    model_->setHeaderData(section, Qt::Horizontal, text, Qt::DisplayRole);
}

QString FooterBar::sectionText(int section) const {
    return model_->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
}

void FooterBar::setBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    fitHeight();
    fitSections();
    viewport()->update();
}

void FooterBar::contextMenuEvent(QContextMenuEvent* event) {
    if (menu_)
        menu_->popup(event->globalPos());
    event->accept();
}
