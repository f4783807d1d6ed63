/*
 * Gathers two fonts and a set of grid colours, either from the settings file or from the main
 * window's values, and puts them on a table view with applyTo.
 */
#include "transactions/ui/ListGridLook.h"

#include "platform/IniError.h"
#include "platform/IniFile.h"
#include "platform/ui/Appearance.h"

#include <QHeaderView>
#include <QTableView>

ListGridLook ListGridLook::fromSettings(const IniFile& settings) {
    ListGridLook look;
    // A value the main window could not read either keeps its default here.
    try {
        look.font = FontSpec::read(settings, QStringLiteral("Main Grid Font"));
    } catch (const IniError&) {
    }
    // The three reads have separate try blocks, so a font that throws leaves its own default in
    // place and the title font and colours are still read.
    try {
        look.titleFont = FontSpec::read(settings, QStringLiteral("Main Grid Title Font"));
    } catch (const IniError&) {
    }
    try {
        look.colors = MainSettings::readColors(settings);
    } catch (const IniError&) {
    }
    return look;
}

ListGridLook ListGridLook::fromMain(const MainSettings& main) {
    return {main.gridFont, main.titleFont, main.colors};
}

void ListGridLook::applyTo(QTableView& grid) const {
    grid.setFont(Appearance::toQFont(font));
    grid.horizontalHeader()->setFont(Appearance::toQFont(titleFont));
    // Starting from the grid's own palette keeps the roles not set below, and the Disabled group,
    // as they were.
    QPalette p = grid.palette();
    const QColor black(Qt::black);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, Appearance::toQColor(colors.color));
        p.setColor(group, QPalette::AlternateBase, Appearance::toQColor(colors.alternate));
        p.setColor(group, QPalette::Highlight, Appearance::toQColor(colors.highlight));
        p.setColor(group, QPalette::Text, black);
        p.setColor(group, QPalette::HighlightedText, black);
    }
    grid.setPalette(p);
    // Qt paints AlternateBase only while alternating rows are switched on.
    grid.setAlternatingRowColors(true);
}
