/*
 * Shows three texts as the titles of a horizontal header over a model without rows, so that
 * resizing and reordering come from the header's own dragging. The texts live in the model's
 * header data, the widths picked by dragging in chosen_. The setters for text, weight and width
 * all end in fitSections(), which works out the widths again from both.
 */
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
    // sectionResized also fires for the resizeSection() calls in fitSections(). Without the
    // fitting_ test a width grown for a long text would be stored as the user's choice.
    connect(this, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!fitting_ && section >= 0 && section < 3)
            chosen_[static_cast<size_t>(section)] = size;
    });
    fitHeight();
    fitSections();
}

void FooterBar::fitHeight() { setFixedHeight(QFontMetrics(font()).height() + 10); }

void FooterBar::fitSections() {
    fitting_ = true;
    for (int i = 0; i < count(); ++i) {
        const int chosen = chosen_[static_cast<size_t>(i)];
        // With nothing chosen and a text that needs 150, the section gets 150; once the text needs
        // only 90, it goes back to 120. A chosen 80 stays stored while a wider text overrides it.
        const int width = qMax(chosen > 0 ? chosen : DefaultWidth,
                               Appearance::headerTextWidth(*this, sectionText(i)));
        if (sectionSize(i) != width)
            resizeSection(i, width);
    }
    fitting_ = false;
}

std::optional<int> FooterBar::chosenWidth(int section) const {
    const int w = chosen_.at(static_cast<size_t>(section));
    return w > 0 ? std::optional<int>(w) : std::nullopt;
}

void FooterBar::setChosenWidth(int section, int width) {
    chosen_.at(static_cast<size_t>(section)) = qMax(0, width);
    fitSections();
}

void FooterBar::setSectionText(int section, const QString& text) {
    model_->setHeaderData(section, Qt::Horizontal, text, Qt::DisplayRole);
    fitSections();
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
    // Accepted even without a menu, so the event does not go on to the parent widget.
    event->accept();
}
