#pragma once

#include "printing/report/ReportDescription.h"

#include <QPointF>
#include <QRectF>
#include <vector>

// Where the bands of a description sit on a sheet when each prints once, as
// the renderer stacks them on a first page: title, headers, the detail line
// (with a label layout: in the first cell), footers and the summary below,
// the page footer at the bottom. The template editor draws a template this
// way and the alignment page fills it. Millimetres from the sheet's corner,
// without the printer offset.
namespace BandLayout {

// One rectangle per band, in the order of description.bands.
std::vector<QRectF> bandRects(const ReportDescription& description);

// The top left corners of every label cell of a sheet (one, the detail band's
// own, without a label layout), given where the first cell is.
std::vector<QPointF> labelCells(const ReportDescription& description, QPointF firstCell);

} // namespace BandLayout
