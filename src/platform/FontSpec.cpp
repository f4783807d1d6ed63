/*
 * Loads and saves a font as one settings section and converts its height to points. read() starts
 * from a default FontSpec and passes its fields as fallbacks, so the defaults live in the struct
 * alone. write() stores size and height side by side; on the next read a negative height overrules
 * the size again.
 */
#include "platform/FontSpec.h"

#include "platform/ColorText.h"
#include "platform/IniFile.h"

FontSpec FontSpec::read(const IniFile& settings, const QString& section) {
    FontSpec f;
    // The default colour goes through toText() because parse() takes text; a missing key thus
    // yields "clBlack" and then 0.
    f.color = ColorText::parse(
        settings.readString(section, QStringLiteral("Color"), ColorText::toText(f.color)));
    f.name = settings.readString(section, QStringLiteral("Name"), f.name);
    f.size = settings.readInteger(section, QStringLiteral("Size"), f.size);
    // The height is read after the size, so it decides the final size.
    f.height = settings.readInteger(section, QStringLiteral("Height"), f.height);
    // At 96 dots per inch -12 gives 9 points, and -11 gives 8.25, rounded to 8. A zero or positive
    // height leaves the size as read.
    if (f.height < 0)
        f.size = qRound(-f.height * 72.0 / 96.0);
    // Bold accepts any nonzero number, the other styles exactly 1.
    f.bold = settings.readInteger(section, QStringLiteral("Bold"), 0) != 0;
    f.italic = settings.readInteger(section, QStringLiteral("Italic"), 0) == 1;
    f.underline = settings.readInteger(section, QStringLiteral("Underline"), 0) == 1;
    f.strikeOut = settings.readInteger(section, QStringLiteral("StrikeOut"), 0) == 1;
    return f;
}

void FontSpec::write(IniFile& settings, const QString& section) const {
    settings.writeString(section, QStringLiteral("Color"), ColorText::toText(color));
    settings.writeString(section, QStringLiteral("Name"), name);
    settings.writeInteger(section, QStringLiteral("Size"), size);
    settings.writeInteger(section, QStringLiteral("Height"), height);
    settings.writeInteger(section, QStringLiteral("Bold"), bold ? 1 : 0);
    settings.writeInteger(section, QStringLiteral("Italic"), italic ? 1 : 0);
    settings.writeInteger(section, QStringLiteral("Underline"), underline ? 1 : 0);
    settings.writeInteger(section, QStringLiteral("StrikeOut"), strikeOut ? 1 : 0);
}

double FontSpec::pointSize() const {
    if (height < 0)
        return -height * 72.0 / 96.0;
    // A height of 15 gives 11.25 points, of which 0.8 leaves 9.
    if (height > 0) // cell height including the internal leading
        return height * 72.0 / 96.0 * 0.8;
    return size > 0 ? size : 9;
}
