#pragma once

#include "app/MainSettings.h"
#include "platform/FontSpec.h"

class IniFile;
class QTableView;

// The register grid's fonts and colours that the list grids take over: font,
// title font, background, alternating row and highlight colours; text is black.
struct ListGridLook {
    FontSpec font;
    FontSpec titleFont;
    GridColors colors;

    // As the settings file holds them; defaults where a value is missing or
    // cannot be read.
    static ListGridLook fromSettings(const IniFile& settings);
    // The main window's values in memory.
    static ListGridLook fromMain(const MainSettings& main);

    void applyTo(QTableView& grid) const;
};
