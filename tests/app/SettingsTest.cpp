/*
 * Checks settings storage from the ini text up: reading and writing keys, turning colours, fonts,
 * window placement and grid columns into text and back, and MainSettings, which gathers many of
 * these in one object. Tests that touch a file build their own TempIni, put raw text in or let the
 * code write, then compare what is read back or the exact bytes on disk. The byte comparisons fix
 * the file format, so key order, letter case and blank lines count as behaviour here.
 */
#include "app/MainSettings.h"
#include "app/SortSetting.h"
#include "platform/ColorText.h"
#include "platform/GridLayoutStore.h"
#include "platform/IniError.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The member order matters: ini is constructed from path(), which needs dir to exist already. Raw
// access opens the file separately from ini, so text() sees a change only once IniFile has put it
// on disk, and write() replaces the whole content.
struct TempIni {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(u"ledgerine.ini"_s); }
    IniFile ini;
    TempIni() : ini(path()) {}

    void write(const QByteArray& text) const {
        QFile f(path());
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QByteArray text() const {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

TEST(IniFile, NamesIgnoreCaseQuotesDropAndOtherLinesStay) {
    TempIni t;
    t.write("; a comment\n[general]\nSORT=\"Register.TransDate= ASC\"\nTimer=abc\n"
            "Odd line\n\n[Other]\nKey= spaced value \n");
    EXPECT_EQ(t.ini.readString(u"General"_s, u"Sort"_s, {}), u"Register.TransDate= ASC"_s);
    EXPECT_EQ(t.ini.readString(u"OTHER"_s, u"key"_s, {}), u"spaced value"_s);
    EXPECT_EQ(t.ini.readInteger(u"General"_s, u"Timer"_s, 5000), 5000) << "not a number";
    EXPECT_EQ(t.ini.readInteger(u"General"_s, u"Missing"_s, 7), 7);

    // The stored line is replaced in its place and takes the caller's spelling of the key (Timer
    // becomes timer), while the header keeps its own [general]. A section not yet in the file goes
    // to the end after a blank line.
    t.ini.writeInteger(u"GENERAL"_s, u"timer"_s, 100);
    t.ini.writeString(u"New Section"_s, u"Key"_s, u"v"_s);
    EXPECT_EQ(t.text(), QByteArray("; a comment\n[general]\nSORT=\"Register.TransDate= ASC\"\n"
                                   "timer=100\nOdd line\n\n[Other]\nKey= spaced value \n\n"
                                   "[New Section]\nKey=v\n"));

    // Nothing is cached: a change made by someone else is read at once.
    t.write("[General]\nTimer=42\n");
    EXPECT_EQ(t.ini.readInteger(u"General"_s, u"Timer"_s, 5000), 42);
    t.ini.deleteKey(u"general"_s, u"TIMER"_s);
    EXPECT_FALSE(t.ini.valueExists(u"General"_s, u"Timer"_s));
}

// Found by fuzzing: a section asked for with blanks around its name never
// matched the section on file, so every write added another copy of it and
// the value never read back.
TEST(IniFile, NamesGivenWithBlanksFindTheirSectionAndKey) {
    TempIni t;
    QFile fixture(QStringLiteral(LEDGERINE_FIXTURES "/fuzz-settings-blanks-around-section.ini"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    t.write(fixture.readAll());
    // The second round must find what the first one left; a failed lookup would show up as a
    // second section or key in the counts below.
    for (int i = 0; i < 2; ++i)
        t.ini.writeString(u" commGeneraent linl"_s, u" FuzzKey "_s, u"value 1"_s);
    EXPECT_EQ(t.ini.readString(u" commGeneraent linl"_s, u"FuzzKey"_s, {}), u"value 1"_s);
    EXPECT_EQ(t.ini.readString(u"commgeneraent linl"_s, u" fuzzkey"_s, {}), u"value 1"_s);
    EXPECT_EQ(t.text().count("FuzzKey"), 1);
    EXPECT_EQ(t.text().count("[ commGeneraent linl]"), 1) << "one section, as it was";
}

TEST(ColorText, NamesAndHexValues) {
    using namespace ColorText;
    EXPECT_EQ(toText(clRed), u"clRed"_s);
    EXPECT_EQ(toText(clMoneyGreen), u"clMoneyGreen"_s);
    // Red sits in the lowest byte and blue in the third, so 1, 2, 3 prints as 030201.
    EXPECT_EQ(toText(fromRgb(1, 2, 3)), u"$00030201"_s);
    EXPECT_EQ(toText(0xFF000005), u"clWindow"_s);

    struct Case {
        QString text;
        std::optional<quint32> value;
    };
    // Names match in any letter case, and numbers may be decimal or hexadecimal with $ or 0x. A
    // negative decimal is taken as its 32-bit pattern: -16777211 is 2^32 - 16777211 = 0xFF000005,
    // the same value as clWindow.
    const Case cases[] = {
        {u"clSkyBlue"_s, 0xF0CAA6},   {u"CLSKYBLUE"_s, 0xF0CAA6},   {u"$00A0B0C0"_s, 0xA0B0C0},
        {u"$ff"_s, 0xFF},             {u"255"_s, 0xFF},             {u"0x10"_s, 0x10},
        {u"clHighlight"_s, 0xFF00000D}, {u"-16777211"_s, 0xFF000005}, {u"clBtnFace"_s, 0xFF00000F},
        {u"Red"_s, std::nullopt},     {u""_s, std::nullopt},        {u"$GG"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromText(c.text), c.value) << c.text.toStdString();

    // Where fromText returns an empty optional, parse throws.
    EXPECT_THROW(parse(u"bogus"_s), IniError);
    // System colours draw as their usual values.
    EXPECT_EQ(resolve(0xFF000005), clWhite);
    EXPECT_EQ(resolve(0xFF000008), clBlack);
    EXPECT_EQ(resolve(clCream), clCream);
}

TEST(MainSettings, DefaultsWithoutAFile) {
    TempIni t;
    MainSettings s;
    // Serves as the fallback placement, which read() must hand back when the file holds none.
    const WindowPlacement current{10, 20, 650, 500, false};
    s.read(t.ini, current);
    EXPECT_EQ(s.colors, GridColors());
    EXPECT_EQ(s.colors.color, ColorText::clWhite);
    EXPECT_EQ(s.colors.alternate, ColorText::clCream);
    EXPECT_EQ(s.colors.uncleared, ColorText::clAqua);
    EXPECT_EQ(s.colors.tag, ColorText::clMoneyGreen);
    EXPECT_EQ(s.colors.highlight, ColorText::clSkyBlue);
    EXPECT_EQ(s.colors.income, ColorText::clGreen);
    EXPECT_EQ(s.colors.expense, ColorText::clPurple);
    EXPECT_EQ(s.colors.negative, ColorText::clRed);
    EXPECT_TRUE(s.colorsRead);
    EXPECT_EQ(s.gridFont, FontSpec());
    EXPECT_EQ(s.gridFont.name, u"Tahoma"_s);
    EXPECT_EQ(s.gridFont.size, 9);
    EXPECT_EQ(s.titleFont, FontSpec());
    // No width chosen: each section fits its total.
    EXPECT_EQ(s.footerWidths, (std::array<std::optional<int>, 3>{}));
    EXPECT_FALSE(s.footerBold);
    EXPECT_FALSE(s.repeat);
    EXPECT_EQ(s.timer, 5000);
    EXPECT_EQ(s.placement, current);
    EXPECT_TRUE(s.sort.isEmpty());
    EXPECT_FALSE(QFile::exists(t.path())) << "reading creates nothing";
}

// Reading drops a surrounding pair of quotes and trims blanks, so values that carry these
// themselves come back whole only if writing protects them. The <missing> default tells a stored
// empty value from a key that is not there.
TEST(IniFile, EveryWrittenValueReadsBackEqual) {
    TempIni t;
    SortDialogState twoLevels(SortSetting::entryOrder());
    twoLevels.add(0, true);  // Amount
    twoLevels.add(4, false); // Payee, as the list stands after the first add
    SortDialogState oneLevel(SortSetting::entryOrder());
    oneLevel.add(2, true);
    const QString values[] = {
        twoLevels.setting(),
        oneLevel.setting(),
        SortSetting::entryOrder(),
        u"\"quoted\""_s,
        u"\""_s,
        u"\"\""_s,
        u" padded "_s,
        u"mid \"quote\" text"_s,
        QString(),
    };
    for (const QString& value : values) {
        t.ini.writeString(u"General"_s, u"Sort"_s, value);
        EXPECT_EQ(t.ini.readString(u"General"_s, u"Sort"_s, u"<missing>"_s), value)
            << value.toStdString();
    }
    // Makes sure the two-level setting really is the hard case: it begins and ends with a quote,
    // and taking those two for a surrounding pair would damage it.
    EXPECT_TRUE(twoLevels.setting().startsWith(u'"') && twoLevels.setting().endsWith(u'"'));
    EXPECT_EQ(SortSetting::levels(twoLevels.setting()).size(), 2);
}

TEST(MainSettings, WrittenSettingsReadBackTheSame) {
    TempIni t;
    MainSettings s;
    s.gridFont.name = u"DejaVu Sans"_s;
    s.gridFont.size = 11;
    // Size and height must agree, because reading derives the size from the height: 15 * 72 / 96 =
    // 11.25, kept as 11.
    s.gridFont.height = -15;
    s.gridFont.bold = true;
    s.gridFont.color = ColorText::clNavy;
    s.titleFont.italic = true;
    s.titleFont.underline = true;
    s.titleFont.strikeOut = true;
    s.repeat = true;
    s.colors.income = ColorText::fromRgb(1, 2, 3);
    s.colors.tag = 0xFF00000F;
    // Without this flag write() leaves the colours out, and the comparison of colours below would
    // fail.
    s.colorsRead = true;
    s.footerBold = true;
    s.footerWidths = {90, std::nullopt, 210};
    // write() has to delete this key for the empty middle width; if it stayed, back would read 150
    // instead of no width.
    t.ini.writeInteger(u"Footer"_s, u"Section2"_s, 150); // a width no longer chosen
    s.timer = 2500;
    s.placement = {5, 6, 705, 506, true};
    s.sort = u"Register.TransDate= ASC;\"Payee.Payee= DESC\""_s;
    s.write(t.ini);

    MainSettings back;
    // The empty fallback placement differs from the saved one, so a placement that was not stored
    // cannot pass unnoticed.
    back.read(t.ini, {});
    EXPECT_EQ(back.gridFont, s.gridFont);
    EXPECT_EQ(back.titleFont, s.titleFont);
    EXPECT_EQ(back.repeat, s.repeat);
    EXPECT_EQ(back.colors, s.colors);
    EXPECT_EQ(back.footerBold, s.footerBold);
    EXPECT_EQ(back.footerWidths, s.footerWidths);
    EXPECT_EQ(back.timer, s.timer);
    EXPECT_EQ(back.placement, s.placement);
    EXPECT_EQ(back.sort, s.sort);

    const QByteArray text = t.text();
    // A colour with a known name is stored by that name, any other as $ and eight hex digits.
    EXPECT_TRUE(text.contains("Income=$00030201\n"));
    EXPECT_TRUE(text.contains("Tag=clBtnFace\n"));
    EXPECT_TRUE(text.contains("Highlight=clSkyBlue\n"));
    EXPECT_TRUE(text.contains("[Main Grid Font]\nColor=clNavy\nName=DejaVu Sans\nSize=11\n"
                              "Height=-15\nBold=1\nItalic=0\nUnderline=0\nStrikeOut=0\n"));
}

TEST(MainSettings, BadColourFailsTheStartAndIsNotOverwritten) {
    TempIni t;
    t.write("[Main Grid Color]\nIncome=clGreen\nExpense=Purplish\n");
    MainSettings s;
    try {
        s.read(t.ini, {});
        FAIL() << "a bad colour must fail";
    } catch (const IniError& e) {
        EXPECT_EQ(e.message(), u"'Purplish' is not a valid color value"_s);
    }
    // The exception leaves colorsRead false, and write() then skips the colours, so the user's
    // faulty line stays there to be corrected. Highlight was not in the file; its absence shows
    // that no defaults were added either.
    EXPECT_FALSE(s.colorsRead);
    s.write(t.ini);
    EXPECT_TRUE(t.text().contains("Expense=Purplish\n"));
    EXPECT_FALSE(t.text().contains("Highlight="));
}

TEST(FontSpec, HeightDecidesTheSize) {
    TempIni t;
    // A height of -16 at 96 dots per inch is 16 * 72 / 96 = 12 points, which wins over Size=20.
    t.write("[F]\nName=Arial\nSize=20\nHeight=-16\nBold=5\nItalic=2\nUnderline=1\n");
    const FontSpec f = FontSpec::read(t.ini, u"F"_s);
    EXPECT_EQ(f.name, u"Arial"_s);
    EXPECT_EQ(f.size, 12);
    EXPECT_DOUBLE_EQ(f.pointSize(), 12.0);
    EXPECT_TRUE(f.bold) << "bold when not 0";
    EXPECT_FALSE(f.italic) << "italic only when 1";
    EXPECT_TRUE(f.underline);
    EXPECT_FALSE(f.strikeOut);
}

// A window is shifted without resizing. Past the right edge by 1440 - 1024 = 416, its left side
// moves from 800 to 384. One wider than the screen ends up with a negative left side, 1024 - 1300
// = -276. Right and bottom are left plus width and top plus height, so they reach 1024 and 768,
// not QRect's right() of 1023.
TEST(WindowPlacement, RestoreShiftsIntoTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    struct Case {
        const char* what;
        WindowPlacement saved;
        WindowPlacement expected;
    };
    const Case cases[] = {
        {"inside", {100, 100, 740, 580, false}, {100, 100, 740, 580, false}},
        {"past the right edge", {800, 100, 1440, 580, false}, {384, 100, 1024, 580, false}},
        {"past the bottom", {100, 500, 740, 980, false}, {100, 288, 740, 768, false}},
        {"past both", {900, 600, 1540, 1080, false}, {384, 288, 1024, 768, false}},
        {"wider than the screen", {0, 0, 1300, 480, false}, {-276, 0, 1024, 480, false}},
        {"maximized takes the screen", {10, 10, 650, 490, true}, {0, 0, 1024, 768, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.saved.fittedTo(screen), c.expected) << c.what;
}

TEST(GridLayoutStore, StoredOrderWidthsAndTitlesWithMissingColumnsAdded) {
    TempIni t;
    const QList<GridColumn> view = {
        {u"TransDate"_s, 7, u"Date"_s}, {u"Payee"_s, 11, u"Payee"_s}, {u"Amount"_s, 7, u"Amount"_s}};
    EXPECT_EQ(GridLayoutStore::read(t.ini, u"Main Grid"_s, view), view);

    // Each entry is name, width and title split at ;; with the title keeping any further ;; in it.
    // Gone is not in the view and is dropped, and the second Amount is ignored as a duplicate. The
    // width 0 and empty title of transdate fall back to the view's 7 and Date. Payee has no entry,
    // so it is added at the end.
    t.write("[Main Grid]\nColumn1=Amount;;12;;Sum;;x\nColumn2=Gone;;5;;Old\n"
            "Column3=transdate;;0;;\nColumn4=Amount;;3;;Again\n");
    const QList<GridColumn> got = GridLayoutStore::read(t.ini, u"Main Grid"_s, view);
    const QList<GridColumn> expected = {{u"Amount"_s, 12, u"Sum;;x"_s},
                                        {u"TransDate"_s, 7, u"Date"_s},
                                        {u"Payee"_s, 11, u"Payee"_s}};
    EXPECT_EQ(got, expected);

    // Writing numbers the columns afresh from 1 and removes the left-over Column4, which would
    // otherwise be read as a further entry.
    GridLayoutStore::write(t.ini, u"Main Grid"_s, got);
    EXPECT_EQ(t.text(), QByteArray("[Main Grid]\nColumn1=Amount;;12;;Sum;;x\n"
                                   "Column2=TransDate;;7;;Date\nColumn3=Payee;;11;;Payee\n"));
    EXPECT_EQ(GridLayoutStore::read(t.ini, u"Main Grid"_s, view), expected);
}
