/*
 * Converts a window's rectangle between Qt's form, the settings keys and the place it gets on a
 * screen. Edges are stored instead of sizes, so fromRect adds the width and height and rect()
 * subtracts them again. read and write use the same five keys, which keeps a saved placement
 * readable. fittedTo works on a copy and leaves the stored placement as it was.
 */
#include "platform/WindowPlacement.h"

#include "platform/IniFile.h"

WindowPlacement WindowPlacement::fromRect(const QRect& r, bool maximized) {
    // QRect::right() would be one less than x + width, so the edges are summed here to keep Right
    // - Left equal to the width.
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height(), maximized};
}

WindowPlacement WindowPlacement::read(const IniFile& settings, const QString& section,
                                      const WindowPlacement& current) {
    WindowPlacement p;
    p.left = settings.readInteger(section, QStringLiteral("Left"), current.left);
    p.top = settings.readInteger(section, QStringLiteral("Top"), current.top);
    p.right = settings.readInteger(section, QStringLiteral("Right"), current.right);
    p.bottom = settings.readInteger(section, QStringLiteral("Bottom"), current.bottom);
    p.maximized = settings.readBool(section, QStringLiteral("Maximized"), current.maximized);
    return p;
}

void WindowPlacement::write(IniFile& settings, const QString& section) const {
    settings.writeInteger(section, QStringLiteral("Left"), left);
    settings.writeInteger(section, QStringLiteral("Top"), top);
    settings.writeInteger(section, QStringLiteral("Right"), right);
    settings.writeInteger(section, QStringLiteral("Bottom"), bottom);
    settings.writeBool(section, QStringLiteral("Maximized"), maximized);
}

WindowPlacement WindowPlacement::fittedTo(const QRect& screen) const {
    if (maximized)
        return fromRect(screen, true);
    WindowPlacement p = *this;
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (p.right > screenRight) {
        // Both edges move by the same amount, so the width stays: on a screen ending at 1920, 1500
        // to 2100 becomes 1320 to 1920.
        const int shift = p.right - screenRight;
        p.left -= shift;
        p.right -= shift;
    }
    if (p.bottom > screenBottom) {
        const int shift = p.bottom - screenBottom;
        p.top -= shift;
        p.bottom -= shift;
    }
    return p;
}
