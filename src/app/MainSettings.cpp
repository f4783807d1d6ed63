/*
 * Carries the main window's settings between the ini file and a MainSettings value. read() fills
 * the members and write() puts them back under the same sections and keys, so a key changed in one
 * must be changed in the other. The colorsRead flag links the two: it tells write() whether the
 * colours in memory may replace those in the file.
 */
#include "app/MainSettings.h"

#include "platform/IniFile.h"

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kColors = QStringLiteral("Main Grid Color");
const QString kFooter = QStringLiteral("Footer");
const QString kGridFont = QStringLiteral("Main Grid Font");
const QString kTitleFont = QStringLiteral("Main Grid Title Font");
const QString kMain = QStringLiteral("Main");

// The default is turned into text and parsed like a stored value, so a missing key and a present
// one take the same path.
quint32 readColor(const IniFile& s, const char* key, quint32 def) {
    return ColorText::parse(
        s.readString(kColors, QString::fromLatin1(key), ColorText::toText(def)));
}

void writeColor(IniFile& s, const char* key, quint32 value) {
    s.writeString(kColors, QString::fromLatin1(key), ColorText::toText(value));
}

// Keys count from 1 and the array from 0: index 0 is "Section1", index 2 is "Section3".
QString sectionKey(int i) { return QStringLiteral("Section%1").arg(i + 1); }

} // namespace

GridColors MainSettings::readColors(const IniFile& s) {
    // A default-constructed GridColors supplies the fallbacks, so the defaults are kept in one
    // place, the struct itself.
    const GridColors d;
    GridColors c;
    c.highlight = readColor(s, "Highlight", d.highlight);
    c.income = readColor(s, "Income", d.income);
    c.expense = readColor(s, "Expense", d.expense);
    c.negative = readColor(s, "Negative", d.negative);
    c.uncleared = readColor(s, "Uncleared", d.uncleared);
    c.tag = readColor(s, "Tag", d.tag);
    c.alternate = readColor(s, "Alternate", d.alternate);
    c.color = readColor(s, "Color", d.color);
    return c;
}

void MainSettings::writeColors(IniFile& s, const GridColors& c) {
    writeColor(s, "Highlight", c.highlight);
    writeColor(s, "Income", c.income);
    writeColor(s, "Expense", c.expense);
    writeColor(s, "Uncleared", c.uncleared);
    writeColor(s, "Negative", c.negative);
    writeColor(s, "Tag", c.tag);
    writeColor(s, "Alternate", c.alternate);
    writeColor(s, "Color", c.color);
}

void MainSettings::read(const IniFile& s, const WindowPlacement& current) {
    gridFont = FontSpec::read(s, kGridFont);
    repeat = s.readBool(kGeneral, QStringLiteral("Repeat"), false);
    // Cleared before the attempt: if readColors() throws, the flag stays false and colors keeps
    // its old value, as the assignment is never reached. The font and repeat setting above are
    // already new by then, while the members below keep what they had.
    colorsRead = false;
    colors = readColors(s);
    colorsRead = true;
    footerBold = s.readBool(kFooter, QStringLiteral("Bold"), false);
    titleFont = FontSpec::read(s, kTitleFont);
    for (int i = 0; i < 3; ++i) {
        // Emptied first, so that a repeated read() does not hold on to a width whose key is gone.
        footerWidths[i].reset();
        if (s.valueExists(kFooter, sectionKey(i)))
            footerWidths[i] = s.readInteger(kFooter, sectionKey(i), 120);
    }
    timer = s.readInteger(kGeneral, QStringLiteral("Timer"), 5000);
    placement = WindowPlacement::read(s, kMain, current);
    sort = s.readString(kGeneral, QStringLiteral("Sort"), QString());
}

void MainSettings::write(IniFile& s) const {
    gridFont.write(s, kGridFont);
    titleFont.write(s, kTitleFont);
    placement.write(s, kMain);
    s.writeString(kGeneral, QStringLiteral("Sort"), sort);
    if (colorsRead)
        writeColors(s, colors);
    s.writeBool(kGeneral, QStringLiteral("Repeat"), repeat);
    s.writeBool(kFooter, QStringLiteral("Bold"), footerBold);
    s.writeInteger(kGeneral, QStringLiteral("Timer"), timer);
    for (int i = 0; i < 3; ++i) {
        // Deleting the key is what lets "no width set" survive a restart; an old number left in
        // the file would come back at the next read().
        if (footerWidths[i])
            s.writeInteger(kFooter, sectionKey(i), *footerWidths[i]);
        else
            s.deleteKey(kFooter, sectionKey(i));
    }
}
