#pragma once

#include <QRectF>
#include <QString>
#include <vector>

// The bank line of a check in the E-13B forms that banks' readers take, drawn
// as filled rectangles so that no font file is needed. Every character is a
// pattern on a grid of 0.013 inch squares, 0.117 inch high, and sits in a
// position 1/8 inch wide.
//
// A line is laid out from the right: its last character stands in position 1,
// whose right edge is the band's right edge, the one before it in position 2,
// and so on to the left. The characters stand on the band's bottom edge.
namespace MicrShapes {

// The format of a field element that draws its value as the bank line.
inline const QString Format = QStringLiteral("micr");

// The characters of the bank line: digits, blank, and the four symbols in
// their Unicode forms.
inline constexpr char16_t Transit = u'\u2446';
inline constexpr char16_t Amount = u'\u2447';
inline constexpr char16_t OnUs = u'\u2448';
inline constexpr char16_t Dash = u'\u2449';

inline constexpr double InchMm = 25.4;
inline constexpr double PitchMm = InchMm / 8;         // one position
inline constexpr double ModuleMm = 0.013 * InchMm;    // one grid square
inline constexpr double HeightMm = 9 * ModuleMm;      // a digit's height
// The band the bank line is printed in: 1/4 inch high, from 3/16 inch above
// the check's bottom edge; position 1 ends 5/16 inch from its right edge.
inline constexpr double BandHeightMm = InchMm / 4;
inline constexpr double BandBottomMm = InchMm * 3 / 16;
inline constexpr double FirstPositionMm = InchMm * 5 / 16;

// Whether the line holds only characters that can be drawn.
bool printable(const QString& line);

// The filled rectangles of one character whose position's right edge is at x
// and whose foot is at y (millimetres, y growing downwards); none for a blank
// or a character that has no form.
std::vector<QRectF> character(QChar c, double right, double foot);

// The filled rectangles of the whole line in the band.
std::vector<QRectF> line(const QString& text, const QRectF& band);

// The grid pattern of a character, top row first ('#' inked), for readers
// that recognise the drawn line; empty for one that has no form.
const char* const* pattern(QChar c);
inline constexpr int Rows = 9;
inline constexpr int Columns = 7;

} // namespace MicrShapes
