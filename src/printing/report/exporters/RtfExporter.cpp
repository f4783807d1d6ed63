/*
 * Builds an RTF document as two strings, body before head. Writing the body hands out font and
 * colour numbers on first use, and the head then lists the tables in that same order, so the body
 * has to be finished first. Positions in millimetres become twips measured from the left and top
 * margins, which are found by scanning all items beforehand. The file itself goes out through
 * writeDevice.
 */
#include "printing/report/exporters/RtfExporter.h"

#include "printing/report/exporters/TextLayout.h"

#include <QHash>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace {

// There are 1440 twips to the inch: 210 mm gives 11905.5, rounded to 11906.
int twips(double mm) {
    return static_cast<int>(std::lround(mm * 1440 / 25.4));
}

// Fonts and colours in order of first use. Entries are only appended, because numbers already
// written into the body must stay valid.
struct Tables {
    QStringList fonts;
    std::vector<quint32> colours;

    int font(const QString& family) {
        qsizetype i = fonts.indexOf(family);
        if (i < 0) {
            fonts << family;
            i = fonts.size() - 1;
        }
        return static_cast<int>(i);
    }
    int colour(quint32 c) {
        auto it = std::find(colours.begin(), colours.end(), c);
        if (it == colours.end()) {
            colours.push_back(c);
            return static_cast<int>(colours.size());
        }
        return static_cast<int>(it - colours.begin()) + 1; // 0 is the reader's default
    }
};

// The family class lets a reader without the face pick a similar one.
QString fontClass(const QString& family) {
    // The order of the tests matters: "DejaVu Sans Mono" must be caught as monospaced before
    // "sans", and "Sans Serif" as sans before "serif".
    const QString f = family.toLower();
    if (f.contains(QStringLiteral("mono")) || f.contains(QStringLiteral("courier")))
        return QStringLiteral("fmodern");
    if (f.contains(QStringLiteral("sans")) || f.contains(QStringLiteral("arial")) ||
        f.contains(QStringLiteral("helvetica")))
        return QStringLiteral("fswiss");
    if (f.contains(QStringLiteral("serif")) || f.contains(QStringLiteral("times")))
        return QStringLiteral("froman");
    return QStringLiteral("fnil");
}

} // namespace

QString RtfExporter::escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\t') {
            // Must come before the test for control characters, which would drop the tab.
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        }
    }
    return out;
}

void RtfExporter::write(const RenderedReport& report, const QString& path) const {
    // The left and top margins are where the report's first items start, so
    // tab stops and spacing measure from there.
    double left = 1e9, top = 1e9;
    for (const RenderedPage& page : report.pages)
        for (const PageItem& item : page.items) {
            left = std::min(left, item.rect.normalized().left());
            top = std::min(top, item.rect.normalized().top());
        }
    // Still near the starting value: the report has no items at all, so 20 mm margins are used.
    if (left > 1e8) {
        left = 20;
        top = 20;
    }
    // Rounded down to whole millimetres, so the margin does not pass the first item: 12.7 becomes
    // 12.
    left = std::max(0.0, std::floor(left));
    top = std::max(0.0, std::floor(top));
    const QSizeF paper = report.pages.empty() ? QSizeF(210, 297) : report.pages.front().size;

    Tables tables;
    // Entered first so that it gets number 0, which \deff0 in the head names as the default font.
    tables.font(QStringLiteral("Sans Serif"));
    QString body;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        double bottom = top; // where the previous line ended, mm
        for (const TextLayout::Row& row : TextLayout::rows(report.pages[p])) {
            double lineMm = 0;
            // The tallest fragment sets the line height, 1.2 times the font size: 10 pt gives 4.23
            // mm, or 240 twips. Anything but text counts as 0.5 mm.
            for (const TextLayout::Fragment& f : row.fragments)
                lineMm = std::max(lineMm, f.item->kind == PageItem::Kind::Text
                                              ? f.item->font.pointSize * 1.2 * 25.4 / 72
                                              : 0.5);
            // The gap since the previous line becomes space before the paragraph. With the last
            // line ending at 20 mm, a row at 30 gets 567 twips. A row that starts above that end
            // gets none and is pushed down; bottom follows the pushed position, so later gaps
            // shrink to make up for it.
            const int before = twips(std::max(0.0, row.y - bottom));
            bottom = std::max(bottom, row.y) + lineMm;
            // A negative \sl sets the line height exactly, whatever the fonts would ask for.
            body += QStringLiteral("\\pard\\plain\\sb%1\\sa0\\sl-%2\\slmult0")
                        .arg(before)
                        .arg(std::max(1, twips(lineMm)));
            const TextLayout::Fragment& first = row.fragments.front();
            if (row.fragments.size() == 1 && first.item->kind == PageItem::Kind::Line) {
                const QRectF r = first.item->rect.normalized();
                // The right indent is measured from the paper's edge, which works because the head
                // sets the right margin to 0. The clamp gives a rule of zero width at least 1
                // twip.
                body += QStringLiteral("\\li%1\\ri%2\\brdrb\\brdrs\\brdrw%3\\brdrcf%4\\par\n")
                            .arg(twips(r.left() - left))
                            .arg(std::max(0, twips(paper.width() - r.right())))
                            .arg(std::clamp(twips(first.item->lineWidth), 1, 75))
                            .arg(tables.colour(first.item->color));
                continue;
            }
            QString stops;
            QString content;
            for (const TextLayout::Fragment& f : row.fragments) {
                const int at = twips(f.x - left);
                if (f.alignment == Qt::AlignRight)
                    stops += QStringLiteral("\\tqr");
                else if (f.alignment == Qt::AlignHCenter)
                    stops += QStringLiteral("\\tqc");
                // A left-aligned text at the margin needs no tab. Each other fragment adds one
                // stop and one tab, in the same order, so the nth tab meets the nth stop: a
                // right-aligned text ending 40 mm from the margin gets \tqr\tx2268.
                if (at > 0 || f.alignment != Qt::AlignLeft) {
                    stops += QStringLiteral("\\tx%1").arg(std::max(at, 1));
                    content += QStringLiteral("\\tab");
                }
                const PageItem& item = *f.item;
                // \fs counts half points, so 10.5 pt is written as 21. The braces around each
                // fragment keep its style from reaching the next.
                QString style = QStringLiteral("\\f%1\\fs%2")
                                    .arg(tables.font(item.font.family))
                                    .arg(std::lround(item.font.pointSize * 2));
                if (item.font.bold)
                    style += QStringLiteral("\\b");
                if (item.font.italic)
                    style += QStringLiteral("\\i");
                if (item.font.underline)
                    style += QStringLiteral("\\ul");
                if (item.kind == PageItem::Kind::Text)
                    style += QStringLiteral("\\cf%1").arg(tables.colour(item.color));
                content += QStringLiteral("{") + style + u' ' + escaped(f.text) + u'}';
            }
            // The space ends the last control word and is not printed.
            body += stops + u' ' + content + QStringLiteral("\\par\n");
        }
        // Only between pages, so that no blank page follows the last.
        if (p + 1 < report.pages.size())
            body += QStringLiteral("\\page\n");
    }

    QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < tables.fonts.size(); ++i)
        head += QStringLiteral("{\\f%1\\%2 %3;}")
                    .arg(i)
                    .arg(fontClass(tables.fonts[i]), escaped(tables.fonts[i]));
    // The bare semicolon is entry 0, the default colour, which is why Tables::colour() counts from
    // 1.
    head += QStringLiteral("}\n{\\colortbl;");
    for (quint32 c : tables.colours)
        head += QStringLiteral("\\red%1\\green%2\\blue%3;")
                    .arg((c >> 16) & 0xFF)
                    .arg((c >> 8) & 0xFF)
                    .arg(c & 0xFF);
    head += QStringLiteral("}\n{\\info{\\title %1}}\n").arg(escaped(report.title));
    const bool landscape = paper.width() > paper.height();
    head += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr0\\margt%4\\margb0%5\n")
                .arg(twips(paper.width()))
                .arg(twips(paper.height()))
                .arg(twips(left))
                .arg(twips(top))
                .arg(landscape ? QStringLiteral("\\landscape") : QString());
    writeDevice(path, [&](QIODevice& device) {
        device.write(head.toLatin1());
        device.write(body.toLatin1());
        device.write("}\n");
    });
}
