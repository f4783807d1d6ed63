/*
 * Carries appearance settings to Qt objects and back. Colours and fonts are plain conversions in
 * both directions. A window's placement is read from the widget, stored through WindowPlacement
 * and fitted to the screen before it is applied. A grid layout is matched to the model's columns
 * by field name; restoring sets order, widths and titles and then leaves the columns without a
 * stored width to ColumnFit, while saving walks the header in display order.
 */
#include "platform/ui/Appearance.h"

#include "platform/ColorText.h"
#include "platform/IniFile.h"
#include "platform/ui/ColumnFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QWidget>

namespace Appearance {

namespace {

// Font heights are kept in pixels at this resolution, whatever the screen.
constexpr double kDotsPerInch = 96.0;
// Added by charsToPixels and taken off by pixelsToChars; both must use the same value, or widths
// would drift with every save and restore.
constexpr int kCellPadding = 8;

} // namespace

QColor toQColor(quint32 value) {
    const quint32 v = ColorText::resolve(value);
    return QColor(ColorText::red(v), ColorText::green(v), ColorText::blue(v));
}

quint32 fromQColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return ColorText::fromRgb(rgb.red(), rgb.green(), rgb.blue());
}

QFont toQFont(const FontSpec& fontSpec) {
    QFont f(fontSpec.name);
    f.setPointSizeF(fontSpec.pointSize());
    f.setBold(fontSpec.bold);
    f.setItalic(fontSpec.italic);
    f.setUnderline(fontSpec.underline);
    f.setStrikeOut(fontSpec.strikeOut);
    return f;
}

FontSpec toFontSpec(const QFont& font, quint32 color) {
    FontSpec s;
    s.color = color;
    s.name = font.family();
    double points = font.pointSizeF();
    // Qt reports -1 points for a font set in pixels, so the size is worked out from the pixels: 12
    // pixels give 9 points, stored as size 9 and height -12.
    if (points <= 0)
        points = font.pixelSize() * 72.0 / kDotsPerInch;
    s.size = qRound(points);
    s.height = -qRound(points * kDotsPerInch / 72.0);
    s.bold = font.bold();
    s.italic = font.italic();
    s.underline = font.underline();
    s.strikeOut = font.strikeOut();
    return s;
}

WindowPlacement placementOf(const QWidget& w) {
    // The normal rectangle is wanted even while the window is maximized; the current geometry
    // stands in when Qt has no valid one.
    return WindowPlacement::fromRect(w.normalGeometry().isValid() ? w.normalGeometry()
                                                                  : w.geometry(),
                                     w.isMaximized());
}

void restorePlacement(QWidget& w, const WindowPlacement& placement) {
    QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const WindowPlacement p = placement.fittedTo(area);
    w.setGeometry(p.rect());
    if (p.maximized)
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
    else
        w.setWindowState(w.windowState() & ~Qt::WindowMaximized);
}

void restorePlacement(QWidget& w, const IniFile& settings, const QString& section) {
    restorePlacement(w, WindowPlacement::read(settings, section, placementOf(w)));
}

void savePlacement(const QWidget& w, IniFile& settings, const QString& section) {
    placementOf(w).write(settings, section);
}

int charsToPixels(const QFont& font, int chars) {
    return chars * QFontMetrics(font).averageCharWidth() + kCellPadding;
}

int pixelsToChars(const QFont& font, int pixels) {
    const int avg = qMax(1, QFontMetrics(font).averageCharWidth());
    // Undoes charsToPixels: with an average width of 7, 10 characters make 78 pixels, and 78 - 8
    // over 7 is 10 again. The result is at least 1, and the minimum of 1 for the average keeps the
    // division from failing.
    return qMax(1, qRound(double(pixels - kCellPadding) / avg));
}

int headerTextWidth(const QHeaderView& header, const QString& text) {
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return QFontMetrics(header.font()).horizontalAdvance(text) + 4 * margin + 2;
}

void restoreGridLayout(QTableView& view, const IniFile& settings, const QString& section,
                       const QList<GridColumn>& columns) {
    const QList<GridColumn> layout = GridLayoutStore::read(settings, section, columns);
    QHeaderView* header = view.horizontalHeader();
    for (int visual = 0; visual < layout.size(); ++visual) {
        int logical = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].field == layout[visual].field)
                logical = i;
        if (logical < 0)
            continue;
        // Earlier moves shift the columns still to come, so the present place is asked for each
        // time instead of being worked out beforehand.
        header->moveSection(header->visualIndex(logical), visual);
        view.setColumnWidth(logical, charsToPixels(view.font(), layout[visual].width));
        if (view.model())
            view.model()->setHeaderData(logical, Qt::Horizontal, layout[visual].title);
    }
    // A stored width is the user's; every other column fits its contents.
    const QStringList stored = GridLayoutStore::fieldsWithStoredWidth(settings, section);
    QList<int> unstored;
    for (int i = 0; i < columns.size(); ++i)
        if (!stored.contains(columns[i].field, Qt::CaseInsensitive))
            unstored << i;
    // This comes last because attach fits at once and measures the titles, which the loop above
    // has only just set.
    ColumnFit::attach(view, unstored);
}

QList<GridColumn> gridLayout(const QTableView& view, const QList<GridColumn>& columns) {
    QList<GridColumn> out;
    const QHeaderView* header = view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // The header may have sections that columns doesn't describe; they are left out, as the
        // logical index is used to look up the entry.
        if (logical < 0 || logical >= columns.size())
            continue;
        GridColumn c = columns[logical];
        c.width = pixelsToChars(view.font(), view.columnWidth(logical));
        if (view.model())
            c.title = view.model()->headerData(logical, Qt::Horizontal).toString();
        out << c;
    }
    return out;
}

void saveGridLayout(const QTableView& view, IniFile& settings, const QString& section,
                    const QList<GridColumn>& columns) {
    GridLayoutStore::write(settings, section, gridLayout(view, columns));
}

} // namespace Appearance
