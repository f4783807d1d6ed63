#pragma once

#include "platform/ColorText.h"
#include "platform/FontSpec.h"
#include "platform/WindowPlacement.h"

#include <QString>
#include <array>
#include <optional>

class IniFile;

// The register grid's colours, 00BBGGRR values (see ColorText).
struct GridColors {
    quint32 highlight = ColorText::clSkyBlue; // background of the selected row
    quint32 income = ColorText::clGreen;      // text of income rows
    quint32 expense = ColorText::clPurple;    // text of expense rows
    quint32 negative = ColorText::clRed;      // text of a negative balance
    quint32 uncleared = ColorText::clAqua;    // background of uncleared rows
    quint32 tag = ColorText::clMoneyGreen;    // background of tagged rows
    quint32 alternate = ColorText::clCream;   // background of every second row
    quint32 color = ColorText::clWhite;       // background of the grid

    bool operator==(const GridColors&) const = default;
};

// The main window's settings, read once at start and written at exit.
struct MainSettings {
    FontSpec gridFont;
    bool repeat = false;
    GridColors colors;
    // The colours are written back only when all eight were read without
    // error, so that a bad value stays in the file for the user to correct.
    bool colorsRead = false;
    bool footerBold = false;
    FontSpec titleFont;
    // Widths of the footer sections "Beginning", "Actual" and "Bank" that the
    // user set by resizing them; a section without one fits its total.
    std::array<std::optional<int>, 3> footerWidths{};
    int timer = 5000;
    WindowPlacement placement;
    QString sort;

    // Reads in the start-up order; each missing key keeps its default, a
    // missing placement key the value of current. Throws IniError (the
    // conversion's error) on a colour that is neither a name nor a number.
    void read(const IniFile& settings, const WindowPlacement& current);
    // Writes in the exit order.
    void write(IniFile& settings) const;

    static GridColors readColors(const IniFile& settings);
    static void writeColors(IniFile& settings, const GridColors& colors);
};
