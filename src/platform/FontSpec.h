#pragma once

#include <QString>
#include <QtGlobal>

class IniFile;

// One font as a settings section holds it: "Color", "Name", "Size", "Height",
// "Bold", "Italic", "Underline", "StrikeOut". The height (negative: character
// height in pixels at 96 dots per inch) decides the size when both are given.
struct FontSpec {
    quint32 color = 0; // 00BBGGRR, see ColorText
    QString name = QStringLiteral("Tahoma");
    int size = 9;
    int height = -12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // Missing keys keep the defaults above. Throws IniError when "Color" is
    // neither a colour name nor a number.
    static FontSpec read(const IniFile& settings, const QString& section);
    // Writes all eight keys, the style keys as 1 or 0.
    void write(IniFile& settings, const QString& section) const;

    // The size in points that the height stands for.
    double pointSize() const;

    bool operator==(const FontSpec&) const = default;
};
