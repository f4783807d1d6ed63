#pragma once

#include <QHeaderView>

#include <array>
#include <optional>

class QMenu;
class QStandardItemModel;

// The strip under the register grid: three right-aligned sections with the
// Beginning, Actual and Bank totals, which the user can resize and reorder.
// A section is as wide as the user made it, or the default width, and wider
// still when its total needs it: a total that grows is never shown cut.
class FooterBar : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 120;

    explicit FooterBar(QWidget* parent = nullptr);

    void setSectionText(int section, const QString& text);
    QString sectionText(int section) const;
    void setBold(bool bold);
    bool isBold() const { return font().bold(); }

    // The width the user gave a section by resizing it, this time or before
    // (restored from the settings); empty when he never did.
    std::optional<int> chosenWidth(int section) const;
    void setChosenWidth(int section, int width);

    // The pop-up menu of the strip.
    void setMenu(QMenu* menu) { menu_ = menu; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fitHeight();
    // Each section to its chosen or default width, or to its text if wider.
    void fitSections();

    QStandardItemModel* model_;
    QMenu* menu_ = nullptr;
    std::array<int, 3> chosen_{}; // 0: none
    // True while the strip sizes its own sections, which the user did not.
    bool fitting_ = false;
};
