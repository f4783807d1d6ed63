#pragma once

#include <QHeaderView>

class QMenu;
class QStandardItemModel;

// The strip under the register grid: three right-aligned sections with the
// Beginning, Actual and Bank totals, which the user can resize and reorder.
class FooterBar : public QHeaderView {
    Q_OBJECT
public:
    explicit FooterBar(QWidget* parent = nullptr);

    void setSectionText(int section, const QString& text);
    QString sectionText(int section) const;
    void setBold(bool bold);
    bool isBold() const { return font().bold(); }

    // While set, a section too narrow for its text grows to fit it.
    void setGrowToFit(bool grow) { growToFit_ = grow; }
    void fitSections();

    // The pop-up menu of the strip.
    void setMenu(QMenu* menu) { menu_ = menu; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fitHeight();

    QStandardItemModel* model_;
    QMenu* menu_ = nullptr;
    bool growToFit_ = false;
};
