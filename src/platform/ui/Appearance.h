#pragma once

#include "platform/FontSpec.h"
#include "platform/GridLayoutStore.h"
#include "platform/WindowPlacement.h"

#include <QColor>
#include <QFont>

class IniFile;
class QHeaderView;
class QTableView;
class QWidget;

// The settings' colours, fonts, window placements and grid layouts applied to
// Qt windows.
namespace Appearance {

// 00BBGGRR values; system colours draw as their usual values.
QColor toQColor(quint32 value);
quint32 fromQColor(const QColor& color);

QFont toQFont(const FontSpec& fontSpec);
// The font's eight keys; the colour is kept by the caller.
FontSpec toFontSpec(const QFont& font, quint32 color);

WindowPlacement placementOf(const QWidget& window);
// Applies the restore rule on the window's screen. A maximized placement
// takes effect when the window is shown.
void restorePlacement(QWidget& window, const WindowPlacement& placement);
void restorePlacement(QWidget& window, const IniFile& settings, const QString& section);
void savePlacement(const QWidget& window, IniFile& settings, const QString& section);

// Display widths in characters of the view's font and back.
int charsToPixels(const QFont& font, int chars);
int pixelsToChars(const QFont& font, int pixels);

// The section width a header needs to show the text uncut: its painting takes
// the style's header margin off each side twice before it cuts a text, and the
// line between sections takes a pixel more on each side.
int headerTextWidth(const QHeaderView& header, const QString& text);

// A grid's layout. columns lists the model's columns by their logical index
// with their default widths and titles; titles go through the model's
// setHeaderData. Columns without a stored width then fit their title and values
// (ColumnFit).
void restoreGridLayout(QTableView& view, const IniFile& settings, const QString& section,
                       const QList<GridColumn>& columns);
// The layout as the view shows it now, in display order.
QList<GridColumn> gridLayout(const QTableView& view, const QList<GridColumn>& columns);
void saveGridLayout(const QTableView& view, IniFile& settings, const QString& section,
                    const QList<GridColumn>& columns);

} // namespace Appearance
