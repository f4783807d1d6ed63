/*
 * Converts 32-bit colour values to and from their settings text and turns them into values for
 * drawing. Two tables drive both directions: plain colours carry their value, system colours an
 * index that is combined with SystemColorFlag. fromText() searches the names that nameOf() hands
 * out before it tries a number, so what toText() writes reads back as the same value. System
 * colours stay symbolic through all of this; only resolve() replaces them with RGB.
 */
#include "platform/ColorText.h"

#include "platform/IniError.h"

namespace ColorText {

namespace {

struct Named {
    const char* name;
    quint32 value;
};

constexpr Named kColors[] = {
    {"clBlack", clBlack},     {"clMaroon", clMaroon},         {"clGreen", clGreen},
    {"clOlive", clOlive},     {"clNavy", clNavy},             {"clPurple", clPurple},
    {"clTeal", clTeal},       {"clGray", clGray},             {"clSilver", clSilver},
    {"clRed", clRed},         {"clLime", clLime},             {"clYellow", clYellow},
    {"clBlue", clBlue},       {"clFuchsia", clFuchsia},       {"clAqua", clAqua},
    {"clWhite", clWhite},     {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},     {"clMedGray", clMedGray},
};

// The index forms the low byte of the stored value, and rgb is used by resolve() alone: clWindow
// is stored as FF000005 and drawn as FFFFFF.
struct SystemColor {
    const char* name;
    int index;
    quint32 rgb; // what it resolves to, 00BBGGRR
};

// The usual values of the classic desktop scheme.
constexpr SystemColor kSystem[] = {
    {"clScrollBar", 0, fromRgb(200, 200, 200)},
    {"clBackground", 1, fromRgb(0, 0, 0)},
    {"clActiveCaption", 2, fromRgb(153, 180, 209)},
    {"clInactiveCaption", 3, fromRgb(191, 205, 219)},
    {"clMenu", 4, fromRgb(240, 240, 240)},
    {"clWindow", 5, fromRgb(255, 255, 255)},
    {"clWindowFrame", 6, fromRgb(100, 100, 100)},
    {"clMenuText", 7, fromRgb(0, 0, 0)},
    {"clWindowText", 8, fromRgb(0, 0, 0)},
    {"clCaptionText", 9, fromRgb(0, 0, 0)},
    {"clActiveBorder", 10, fromRgb(180, 180, 180)},
    {"clInactiveBorder", 11, fromRgb(244, 247, 252)},
    {"clAppWorkSpace", 12, fromRgb(171, 171, 171)},
    {"clHighlight", 13, fromRgb(0, 120, 215)},
    {"clHighlightText", 14, fromRgb(255, 255, 255)},
    {"clBtnFace", 15, fromRgb(240, 240, 240)},
    {"clBtnShadow", 16, fromRgb(160, 160, 160)},
    {"clGrayText", 17, fromRgb(109, 109, 109)},
    {"clBtnText", 18, fromRgb(0, 0, 0)},
    {"clInactiveCaptionText", 19, fromRgb(0, 0, 0)},
    {"clBtnHighlight", 20, fromRgb(255, 255, 255)},
    {"cl3DDkShadow", 21, fromRgb(105, 105, 105)},
    {"cl3DLight", 22, fromRgb(227, 227, 227)},
    {"clInfoText", 23, fromRgb(0, 0, 0)},
    {"clInfoBk", 24, fromRgb(255, 255, 225)},
    {"clHotLight", 26, fromRgb(0, 102, 204)},
    {"clGradientActiveCaption", 27, fromRgb(185, 209, 234)},
    {"clGradientInactiveCaption", 28, fromRgb(215, 228, 242)},
    {"clMenuHighlight", 29, fromRgb(51, 153, 255)},
    {"clMenuBar", 30, fromRgb(240, 240, 240)},
};

// Two special values that settings files written elsewhere may hold.
constexpr quint32 clNone = 0x1FFFFFFF;
constexpr quint32 clDefault = 0x20000000;

// Expects trimmed text. Parsing in 64 bits lets the range check see both the signed and the
// unsigned 32-bit range before narrowing; empty or malformed text gives nullopt.
std::optional<quint32> parseNumber(const QString& t) {
    bool ok = false;
    qint64 n = 0;
    if (t.startsWith(u'$'))
        n = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = t.mid(2).toLongLong(&ok, 16);
    else
        n = t.toLongLong(&ok, 10);
    // A 32-bit value, signed or not: system colours are often written as
    // negative decimals.
    if (!ok || n < -2147483648LL || n > 0xFFFFFFFFLL)
        return std::nullopt;
    // The cast wraps negative numbers modulo 2^32: -16777211 becomes FF000005, the value of
    // clWindow.
    return static_cast<quint32>(n);
}

} // namespace

// All 32 bits have to match, so 000000FF is "clRed" but 010000FF has no name.
QString nameOf(quint32 value) {
    for (const Named& c : kColors)
        if (c.value == value)
            return QString::fromLatin1(c.name);
    for (const SystemColor& s : kSystem)
        if ((SystemColorFlag | quint32(s.index)) == value)
            return QString::fromLatin1(s.name);
    if (value == clNone)
        return QStringLiteral("clNone");
    if (value == clDefault)
        return QStringLiteral("clDefault");
    return {};
}

QString toText(quint32 value) {
    const QString name = nameOf(value);
    if (!name.isEmpty())
        return name;
    // Padding to eight digits keeps the top byte visible: 0x123456 becomes "$00123456".
    return u'$' + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// A system colour comes back with its flag and index, not as RGB, so writing it again restores its
// name. Text that is neither a name nor a number in range, the empty text included, gives nullopt.
std::optional<quint32> fromText(const QString& text) {
    const QString t = text.trimmed();
    for (const Named& c : kColors)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    for (const SystemColor& s : kSystem)
        if (t.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return SystemColorFlag | quint32(s.index);
    if (t.compare(QLatin1String("clNone"), Qt::CaseInsensitive) == 0)
        return clNone;
    if (t.compare(QLatin1String("clDefault"), Qt::CaseInsensitive) == 0)
        return clDefault;
    return parseNumber(t);
}

quint32 parse(const QString& text) {
    if (const auto v = fromText(text))
        return *v;
    throw IniError(QStringLiteral("'%1' is not a valid color value").arg(text));
}

quint32 resolve(quint32 value) {
    // Just the top and the low byte count here; the bits between are ignored, so FF001205 resolves
    // like clWindow.
    if ((value & 0xFF000000) == SystemColorFlag) {
        const int index = int(value & 0xFF);
        for (const SystemColor& s : kSystem)
            if (s.index == index)
                return s.rgb;
        // An index the table lacks, such as 25, is drawn black.
        return clBlack;
    }
    // The two special values are no real colours, so a drawing colour is fixed for each: white for
    // clNone, black for clDefault.
    if (value == clNone)
        return clWhite;
    if (value == clDefault)
        return clBlack;
    // The top byte is dropped: 02123456 is drawn as 123456.
    return value & 0xFFFFFF;
}

} // namespace ColorText
