/*
 * Encodes one rendered page as the bytes of a placeable Windows metafile. Page items become
 * drawing records, gathered by Records, while Objects issues pen, brush and font records only when
 * the wanted tool changes. The file headers come first in the output but are built last, because
 * they state the total length, the object count and the largest record. Numbers are stored
 * little-endian, positions pass through twips(), and record parameters mostly run in the reverse
 * of the usual call order, with y before x.
 */
#include "printing/report/exporters/MetafileWriter.h"

#include "printing/report/exporters/TextLayout.h"

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

// Record functions.
enum : quint16 {
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETTEXTALIGN = 0x012E,
    META_SELECTOBJECT = 0x012D,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_RECTANGLE = 0x041B,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

constexpr quint16 MM_ANISOTROPIC = 8;
constexpr quint16 TRANSPARENT = 1;
constexpr quint16 TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0;
constexpr quint16 PS_SOLID = 0, PS_NULL = 5;
constexpr quint16 BS_SOLID = 0, BS_NULL = 1;
constexpr quint16 ETO_CLIPPED = 4;
constexpr quint32 SRCCOPY = 0x00CC0020;

// Converts millimetres to file units; 25.4 mm gives exactly unitsPerInch. Coordinates are 16-bit
// in this format, so values beyond the range stick at its ends instead of wrapping round to the
// opposite side.
qint16 twips(double mm) {
    const double v = std::round(mm * MetafileWriter::unitsPerInch / 25.4);
    return static_cast<qint16>(std::clamp(v, -32768.0, 32767.0));
}

// 0xRRGGBB to a COLORREF (0x00BBGGRR).
quint32 colorRef(quint32 rgb) {
    // Swaps red and blue and leaves green in place: 0x112233 becomes 0x332211.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

QByteArray faceName(const QString& family) {
    // Generic families have no face of that name on the reading side.
    const QString f = family.toLower();
    if (f == QStringLiteral("sans serif") || f == QStringLiteral("sans-serif") ||
        f == QStringLiteral("sans"))
        return "Arial";
    if (f == QStringLiteral("serif"))
        return "Times New Roman";
    if (f == QStringLiteral("monospace"))
        return "Courier New";
    // The face name field holds 32 bytes including its closing zero, which font() appends.
    return MetafileWriter::windows1252(family).left(31);
}

// Collects the records and mirrors the object table that a player builds while reading them.
// Objects are addressed by slot number alone, so the bookkeeping here must follow exactly the
// creations and deletions written to the body.
class Records {
public:
    QByteArray body;
    quint32 maxRecordWords = 0;
    int objectsHigh = 0;

    void record(quint16 function, const QByteArray& params) {
        // Sizes count 16-bit words and include the three words of size and function. Five
        // parameter bytes give 3 + 3 = 6 words, with a zero byte added below; no parameters give
        // 3.
        const quint32 words = 3 + static_cast<quint32>(params.size() + 1) / 2;
        put32(body, words);
        put16(body, function);
        body += params;
        if (params.size() % 2)
            body += '\0';
        maxRecordWords = std::max(maxRecordWords, words);
    }

    // The lowest free slot of the object table, as the player assigns them.
    int create(quint16 function, const QByteArray& params) {
        // With slots 0, 1 and 2 taken and 1 deleted, the next object gets slot 1. The table grows
        // only when no slot is free.
        record(function, params);
        int slot = 0;
        while (slot < static_cast<int>(used_.size()) && used_[static_cast<size_t>(slot)])
            ++slot;
        if (slot == static_cast<int>(used_.size()))
            used_.push_back(false);
        used_[static_cast<size_t>(slot)] = true;
        objectsHigh = std::max(objectsHigh, static_cast<int>(used_.size()));
        return slot;
    }

    void remove(int slot) {
        QByteArray p;
        put16(p, static_cast<quint16>(slot));
        record(META_DELETEOBJECT, p);
        // From here on create() may hand out the slot again, just as the player will.
        used_[static_cast<size_t>(slot)] = false;
    }

    static void put16(QByteArray& b, quint16 v) {
        char d[2];
        qToLittleEndian(v, d);
        b.append(d, 2);
    }
    static void put32(QByteArray& b, quint32 v) {
        char d[4];
        qToLittleEndian(v, d);
        b.append(d, 4);
    }
    static void putS(QByteArray& b, qint16 v) { put16(b, static_cast<quint16>(v)); }

private:
    // One flag per slot. It does not shrink after deletions, so its size is the largest table the
    // player needs.
    std::vector<bool> used_;
};

// Keeps one pen, one brush and one font selected, replacing each only when an
// item needs a different one.
class Objects {
public:
    // Keeps a reference, so the Records object must outlive this one.
    explicit Objects(Records& r) : r_(r) {}

    void pen(quint16 style, qint16 width, quint32 rgb) {
        // Style, width and colour share one comparison key. The width is made unsigned before it
        // is widened, so a negative value could not spread into the style bits.
        const quint64 key = (static_cast<quint64>(style) << 48) |
                            (static_cast<quint64>(static_cast<quint16>(width)) << 32) | rgb;
        // The slot has to be tested as well as the key: a solid black pen of width 0 has key 0,
        // which is also the initial value.
        if (pen_ >= 0 && key == penKey_)
            return;
        QByteArray p;
        Records::put16(p, style);
        Records::putS(p, width);
        // The pen width is stored as a point whose y part is not used.
        Records::putS(p, 0);
        Records::put32(p, colorRef(rgb));
        pen_ = swap(pen_, r_.create(META_CREATEPENINDIRECT, p));
        penKey_ = key;
    }

    void brush(quint16 style, quint32 rgb) {
        const quint64 key = (static_cast<quint64>(style) << 32) | rgb;
        if (brush_ >= 0 && key == brushKey_)
            return;
        QByteArray p;
        Records::put16(p, style);
        Records::put32(p, colorRef(rgb));
        // The hatch field, which matters only for hatched brushes.
        Records::put16(p, 0);
        brush_ = swap(brush_, r_.create(META_CREATEBRUSHINDIRECT, p));
        brushKey_ = key;
    }

    void font(const ItemFont& f) {
        if (font_ >= 0 && f == fontKey_)
            return;
        QByteArray p;
        // A negative height asks for the size of the letters themselves rather than of the line
        // cell; 10 pt gives -200.
        Records::putS(p, static_cast<qint16>(-std::lround(f.pointSize * 20))); // em height
        Records::putS(p, 0);
        Records::putS(p, 0);
        Records::putS(p, 0);
        Records::putS(p, f.bold ? 700 : 400);
        p += static_cast<char>(f.italic ? 1 : 0);
        p += static_cast<char>(f.underline ? 1 : 0);
        p += '\0';           // strike-out
        p += '\0';           // ANSI character set
        p += '\0';           // output precision
        p += '\0';           // clip precision
        p += '\x02';         // proof quality
        p += '\0';           // pitch and family
        QByteArray face = faceName(f.family);
        p += face + '\0';
        font_ = swap(font_, r_.create(META_CREATEFONTINDIRECT, p));
        fontKey_ = f;
    }

private:
    // The new object is selected before the old one is deleted, because a tool still in use must
    // not be removed. For that moment both exist, so a pen in slot 0 is replaced by one in another
    // slot.
    int swap(int old, int created) {
        QByteArray p;
        Records::put16(p, static_cast<quint16>(created));
        r_.record(META_SELECTOBJECT, p);
        if (old >= 0)
            r_.remove(old);
        return created;
    }

    Records& r_;
    // Slots of the selected tools; -1 means none has been created yet.
    int pen_ = -1, brush_ = -1, font_ = -1;
    quint64 penKey_ = 0, brushKey_ = 0;
    ItemFont fontKey_;
};

void twoPoints(QByteArray& p, qint16 y, qint16 x) {
    Records::putS(p, y);
    Records::putS(p, x);
}

void drawText(Records& r, Objects& o, const PageItem& item, quint32& textColor) {
    o.font(item.font);
    // The caller keeps the last colour across items, so runs of text in one colour write a single
    // colour record.
    if (item.color != textColor) {
        QByteArray p;
        Records::put32(p, colorRef(item.color));
        r.record(META_SETTEXTCOLOR, p);
        textColor = item.color;
    }
    // Points to millimetres: 10 pt is about 3.53 mm, with lines about 4.06 mm apart. In a
    // rectangle 50 mm wide that allows 28 columns. The minimum of one point keeps the division
    // below from meeting zero.
    const double fontMm = std::max(item.font.pointSize, 1.0) * 25.4 / 72;
    const double lineMm = fontMm * 1.15;
    // Average glyph width of proportional faces, about half the em.
    const int columns = std::max(1, static_cast<int>(item.rect.width() / (fontMm * 0.5)));
    const QStringList lines = TextLayout::shownLines(item.text, item.wordWrap, columns);
    const double height = lines.size() * lineMm;
    double top = item.rect.top();
    // The block of lines may be taller than the rectangle, in which case top lies above it and the
    // clipping set below cuts off the excess.
    if (item.alignment & Qt::AlignBottom)
        top = item.rect.bottom() - height;
    else if (item.alignment & Qt::AlignVCenter)
        top = item.rect.center().y() - height / 2;
    // x is an anchor, and the alignment record tells the player which part of the line sits on it.
    // The text's real width therefore need not be known here. Justified text falls back to the
    // left edge.
    double x = item.rect.left();
    quint16 align = TA_LEFT | TA_TOP;
    if (item.alignment & Qt::AlignRight) {
        x = item.rect.right();
        align = TA_RIGHT | TA_TOP;
    } else if (item.alignment & Qt::AlignHCenter) {
        x = item.rect.center().x();
        align = TA_CENTER | TA_TOP;
    }
    QByteArray a;
    Records::put16(a, align);
    r.record(META_SETTEXTALIGN, a);
    for (int k = 0; k < lines.size(); ++k) {
        const QByteArray text = MetafileWriter::windows1252(lines[k]);
        // Nothing is drawn for a blank line, but k still advances, so the lines after it keep
        // their places.
        if (text.isEmpty())
            continue;
        QByteArray p;
        twoPoints(p, twips(top + k * lineMm), twips(x));
        // The length field is a signed 16-bit number; the text itself is cut to the same limit
        // below, so that the two agree.
        Records::putS(p, static_cast<qint16>(std::min<qsizetype>(text.size(), 32767)));
        Records::put16(p, ETO_CLIPPED);
        Records::putS(p, twips(item.rect.left()));
        Records::putS(p, twips(item.rect.top()));
        Records::putS(p, twips(item.rect.right()));
        Records::putS(p, twips(item.rect.bottom()));
        p += text.left(32767);
        r.record(META_EXTTEXTOUT, p);
    }
}

void drawImage(Records& r, const PageItem& item) {
    QImage source = QImage::fromData(item.image);
    if (source.isNull())
        return;
    // Transparent parts show the white paper; 24-bit rows, bottom up.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // The source size is stored in signed 16-bit fields, so a larger picture is left out.
    if (w > 32767 || h > 32767)
        return;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and occupy 16.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray p;
    Records::put32(p, SRCCOPY);
    Records::put16(p, 0); // colours are RGB values
    Records::putS(p, static_cast<qint16>(h));
    Records::putS(p, static_cast<qint16>(w));
    Records::putS(p, 0);
    Records::putS(p, 0);
    // The difference of the two converted edges, not the converted height, so the picture ends on
    // the same unit as a box with the same rectangle.
    Records::putS(p, static_cast<qint16>(twips(item.rect.bottom()) - twips(item.rect.top())));
    Records::putS(p, static_cast<qint16>(twips(item.rect.right()) - twips(item.rect.left())));
    Records::putS(p, twips(item.rect.top()));
    Records::putS(p, twips(item.rect.left()));
    // BITMAPINFOHEADER
    Records::put32(p, 40);
    Records::put32(p, static_cast<quint32>(w));
    // A positive height declares that the rows run from bottom to top, which is why the loop below
    // starts at the last line.
    Records::put32(p, static_cast<quint32>(h));
    Records::put16(p, 1);
    Records::put16(p, 24);
    Records::put32(p, 0); // BI_RGB
    Records::put32(p, static_cast<quint32>(stride * h));
    Records::put32(p, 0);
    Records::put32(p, 0);
    Records::put32(p, 0);
    Records::put32(p, 0);
    // Reused for each line; the padding bytes at its end are not written again and stay zero.
    QByteArray row(stride, '\0');
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(line[x]);
            // Blends with white by opacity: alpha 0 gives 255, alpha 255 gives the colour itself,
            // and black at alpha 128 gives 127.
            const auto over = [a](int c) { return static_cast<char>((c * a + 255 * (255 - a)) / 255); };
            row[3 * x] = over(qBlue(line[x]));
            row[3 * x + 1] = over(qGreen(line[x]));
            row[3 * x + 2] = over(qRed(line[x]));
        }
        p += row;
    }
    r.record(META_STRETCHDIB, p);
}

} // namespace

// Gives exactly one byte per UTF-16 unit, so a character outside the basic plane becomes two
// question marks. Line breaks turn into question marks too, so text has to be split into lines
// beforehand.
QByteArray MetafileWriter::windows1252(const QString& text) {
    static const struct {
        char16_t unicode;
        char code;
    } extra[] = {{0x20AC, '\x80'}, {0x201A, '\x82'}, {0x0192, '\x83'}, {0x201E, '\x84'},
                 {0x2026, '\x85'}, {0x2020, '\x86'}, {0x2021, '\x87'}, {0x02C6, '\x88'},
                 {0x2030, '\x89'}, {0x0160, '\x8A'}, {0x2039, '\x8B'}, {0x0152, '\x8C'},
                 {0x017D, '\x8E'}, {0x2018, '\x91'}, {0x2019, '\x92'}, {0x201C, '\x93'},
                 {0x201D, '\x94'}, {0x2022, '\x95'}, {0x2013, '\x96'}, {0x2014, '\x97'},
                 {0x02DC, '\x98'}, {0x2122, '\x99'}, {0x0161, '\x9A'}, {0x203A, '\x9B'},
                 {0x0153, '\x9C'}, {0x017E, '\x9E'}, {0x0178, '\x9F'}};
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // In these ranges the code page agrees with Unicode; the table above covers the characters
        // that sit between 0x80 and 0x9F.
        if (u >= 0x20 && (u < 0x80 || (u >= 0xA0 && u <= 0xFF))) {
            out += static_cast<char>(u);
            continue;
        }
        char code = '?';
        for (const auto& e : extra)
            if (e.unicode == u)
                code = e.code;
        if (u == u'\t')
            code = ' ';
        out += code;
    }
    return out;
}

QByteArray MetafileWriter::page(const RenderedPage& page) {
    Records r;
    Objects o(r);
    const qint16 width = twips(page.size.width());
    const qint16 height = twips(page.size.height());
    {
        // The coordinate system comes before any drawing: the window spans the page in file units,
        // and the anisotropic mode lets a player stretch it to whatever area it draws on.
        QByteArray p;
        Records::put16(p, MM_ANISOTROPIC);
        r.record(META_SETMAPMODE, p);
        p.clear();
        twoPoints(p, 0, 0);
        r.record(META_SETWINDOWORG, p);
        p.clear();
        twoPoints(p, height, width);
        r.record(META_SETWINDOWEXT, p);
        p.clear();
        // Without this, each text would paint a background box over what lies beneath it.
        Records::put16(p, TRANSPARENT);
        r.record(META_SETBKMODE, p);
    }
    // Lies outside the 24-bit colours, so the first text sets its colour even when that is black.
    quint32 textColor = 0x1000000; // none yet
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            if (!item.text.isEmpty())
                drawText(r, o, item, textColor);
            break;
        case PageItem::Kind::Line: {
            // A pen of width 0 would still draw a hairline, so no line at all needs the null
            // style.
            o.pen(item.lineWidth > 0 ? PS_SOLID : PS_NULL, twips(item.lineWidth), item.color);
            QByteArray p;
            twoPoints(p, twips(item.rect.top()), twips(item.rect.left()));
            r.record(META_MOVETO, p);
            p.clear();
            twoPoints(p, twips(item.rect.bottom()), twips(item.rect.right()));
            r.record(META_LINETO, p);
            break;
        }
        case PageItem::Kind::Box: {
            o.pen(item.lineWidth > 0 ? PS_SOLID : PS_NULL, twips(item.lineWidth), item.color);
            // The null brush leaves whatever was drawn earlier visible inside the box.
            o.brush(item.filled ? BS_SOLID : BS_NULL, item.fillColor);
            QByteArray p;
            Records::putS(p, twips(item.rect.bottom()));
            Records::putS(p, twips(item.rect.right()));
            Records::putS(p, twips(item.rect.top()));
            Records::putS(p, twips(item.rect.left()));
            r.record(META_RECTANGLE, p);
            break;
        }
        case PageItem::Kind::Image:
            drawImage(r, item);
            break;
        }
    }
    // The end record counts towards the length and the largest record, so it must be added before
    // the headers are built.
    r.record(META_EOF, {});

    QByteArray out;
    // Placeable header: key, handle, bounds, units per inch, reserved, checksum.
    QByteArray placeable;
    Records::put32(placeable, 0x9AC6CDD7);
    Records::put16(placeable, 0);
    Records::putS(placeable, 0);
    Records::putS(placeable, 0);
    Records::putS(placeable, width);
    Records::putS(placeable, height);
    Records::put16(placeable, unitsPerInch);
    Records::put32(placeable, 0);
    quint16 checksum = 0;
    // The checksum is the exclusive-or of the ten 16-bit words before it, so every earlier field
    // must be final by now.
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
    Records::put16(placeable, checksum);
    out += placeable;
    // Metafile header: memory metafile, 9-word header, version 3.0.
    Records::put16(out, 1);
    Records::put16(out, 9);
    Records::put16(out, 0x0300);
    // Length in words of this header and the records, without the placeable header. The division
    // is exact because record() pads each record to an even size.
    Records::put32(out, static_cast<quint32>(9 + r.body.size() / 2));
    Records::put16(out, static_cast<quint16>(std::max(r.objectsHigh, 1)));
    Records::put32(out, r.maxRecordWords);
    Records::put16(out, 0);
    out += r.body;
    return out;
}
