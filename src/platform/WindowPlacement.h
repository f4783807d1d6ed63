#pragma once

#include <QRect>
#include <QString>

class IniFile;

// A window's normal rectangle (its rectangle when not maximized) and whether it
// is maximized, as a settings section holds them: "Left", "Top", "Right",
// "Bottom" and "Maximized". Right and Bottom are the edges just past the
// window, so Right - Left is its width.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool maximized = false;

    static WindowPlacement fromRect(const QRect& rect, bool maximized);
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }

    // Each missing key keeps the value of current (the window as it is).
    static WindowPlacement read(const IniFile& settings, const QString& section,
                                const WindowPlacement& current);
    void write(IniFile& settings, const QString& section) const;

    // Where the window goes on a screen: a rectangle reaching past the screen's
    // right or bottom edge is shifted left or up to end there; a maximized
    // window takes the whole screen.
    WindowPlacement fittedTo(const QRect& screen) const;

    bool operator==(const WindowPlacement&) const = default;
};
