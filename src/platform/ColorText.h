#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Colours as the settings file holds them: a 32-bit value laid out 00BBGGRR
// (blue, green, red bytes), written by name when it has one ("clRed",
// "clWindow", ...) and otherwise as "$" and eight upper-case hex digits.
// System colours ("clWindow", "clHighlight", ...) are kept as the values
// FF0000nn, with nn the system colour's index, and resolve to fixed,
// conventional RGB values for drawing.
namespace ColorText {

// Named colours used as defaults.
constexpr quint32 clBlack = 0x000000;
constexpr quint32 clMaroon = 0x000080;
constexpr quint32 clGreen = 0x008000;
constexpr quint32 clOlive = 0x008080;
constexpr quint32 clNavy = 0x800000;
constexpr quint32 clPurple = 0x800080;
constexpr quint32 clTeal = 0x808000;
constexpr quint32 clGray = 0x808080;
constexpr quint32 clSilver = 0xC0C0C0;
constexpr quint32 clRed = 0x0000FF;
constexpr quint32 clLime = 0x00FF00;
constexpr quint32 clYellow = 0x00FFFF;
constexpr quint32 clBlue = 0xFF0000;
constexpr quint32 clFuchsia = 0xFF00FF;
constexpr quint32 clAqua = 0xFFFF00;
constexpr quint32 clWhite = 0xFFFFFF;
constexpr quint32 clMoneyGreen = 0xC0DCC0;
constexpr quint32 clSkyBlue = 0xF0CAA6;
constexpr quint32 clCream = 0xF0FBFF;
constexpr quint32 clMedGray = 0xA4A0A0;

constexpr quint32 SystemColorFlag = 0xFF000000;

// The colour's name, else "$" + 8 hex digits.
QString toText(quint32 value);
// A colour name (any letter case) or a number, decimal or "$"/"0x" hex.
std::optional<quint32> fromText(const QString& text);
// As fromText; throws IniError with the conversion's message on a bad text.
quint32 parse(const QString& text);
// The name of a value, empty when it has none.
QString nameOf(quint32 value);

// The 00BBGGRR value to draw with: system colours resolve to their usual
// values, other values keep their low 24 bits.
quint32 resolve(quint32 value);
constexpr quint32 fromRgb(int r, int g, int b) {
    return (quint32(b & 0xFF) << 16) | (quint32(g & 0xFF) << 8) | quint32(r & 0xFF);
}
constexpr int red(quint32 v) { return int(v & 0xFF); }
constexpr int green(quint32 v) { return int((v >> 8) & 0xFF); }
constexpr int blue(quint32 v) { return int((v >> 16) & 0xFF); }

} // namespace ColorText
