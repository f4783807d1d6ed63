#pragma once

#include "printing/report/ReportDescription.h"

#include <QString>

// What every printed report shares: Letter portrait with half-inch margins,
// its fonts and the page footer (product label, page number, web address).
namespace ReportStyle {

constexpr double headerPoints = 9;
constexpr double dataPoints = 10;
constexpr double footerPoints = 7;
constexpr double lineHeight = 5;   // millimetres of one 9 or 10 point line
constexpr double printableWidth = 215.9 - 2 * 12.7;

// Tahoma when installed, else a face of its width, else the desktop's sans-serif face.
QString fontFamily();
ItemFont font(double points, bool bold = false);

ReportElement text(const QString& text, double left, double top, double width, double points,
                   Qt::Alignment align = Qt::AlignLeft);
ReportElement field(const QString& name, double left, double width, const QString& format = {},
                    Qt::Alignment align = Qt::AlignLeft);
// A total printed as label, separator and amount, right-aligned to end at
// box's right edge: the label as text and the amount as a value of its own
// (amount: a formula giving the money; shown: the amount as it will read), so
// that table exports carry the amount as a number.
void addTotal(ReportBand& band, const QString& label, const QString& separator,
              const QString& amount, const QString& shown, const QRectF& box);
// A rule across the printable width at top.
ReportElement rule(double top, bool dotted = false);

// A report titled title on the common page with its page footer band.
ReportDescription newReport(const QString& title);

} // namespace ReportStyle
