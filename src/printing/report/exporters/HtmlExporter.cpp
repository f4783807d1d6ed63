/*
 * Turns a rendered report into one HTML document, written piece by piece to the device that
 * writeDevice supplies: the head with the shared styles, then each page as a block of its own,
 * then the closing tags. Each page's items are walked twice, first for shapes, which drawing()
 * turns into SVG elements, then for texts, which textStyle() places as absolutely positioned
 * paragraphs. Texts therefore lie above shapes whatever their order in the page.
 */
#include "printing/report/exporters/HtmlExporter.h"

#include "printing/report/exporters/ExportText.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>

namespace {

// Escapes double quotes as well as angle brackets and ampersands, so the result can stand inside a
// double-quoted attribute.
QString attributeText(const QString& s) {
    return s.toHtmlEscaped();
}

// The paragraph is a flex container: justify-content and align-items place the text block in its
// rectangle, while text-align arranges the lines inside that block. Horizontal alignment therefore
// has to be set twice.
QString textStyle(const PageItem& item) {
    const Qt::Alignment a = item.alignment;
    QString justify = QStringLiteral("flex-start");
    QString textAlign = QStringLiteral("left");
    if (a & Qt::AlignRight) {
        justify = QStringLiteral("flex-end");
        textAlign = QStringLiteral("right");
    } else if (a & Qt::AlignHCenter) {
        justify = QStringLiteral("center");
        textAlign = QStringLiteral("center");
    } else if (a & Qt::AlignJustify) {
        textAlign = QStringLiteral("justify");
    }
    const QString align = (a & Qt::AlignBottom)    ? QStringLiteral("flex-end")
                          : (a & Qt::AlignVCenter) ? QStringLiteral("center")
                                                   : QStringLiteral("flex-start");
    // The CSS font shorthand wants style and weight before size and family, as in "italic bold 9pt
    // 'Arial',sans-serif".
    QString font;
    if (item.font.italic)
        font += QStringLiteral("italic ");
    if (item.font.bold)
        font += QStringLiteral("bold ");
    font += ExportText::number(item.font.pointSize) + QStringLiteral("pt '") + item.font.family +
            QStringLiteral("',sans-serif");
    // All values go in through one arg() call, so a percent sign in a font family is not taken for
    // a placeholder.
    QString style = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;font:%5;"
                                   "justify-content:%6;align-items:%7;text-align:%8")
                        .arg(ExportText::number(item.rect.x()), ExportText::number(item.rect.y()), ExportText::number(item.rect.width()),
                             ExportText::number(item.rect.height()), font, justify, align, textAlign);
    // Colour 0 is black, which the page's text has without being told.
    if (item.color != 0)
        style += QStringLiteral(";color:") + ExportText::colour(item.color);
    if (item.font.underline)
        style += QStringLiteral(";text-decoration:underline");
    // Overrides the "pre" of class t: lines may now wrap, while spaces and line breaks in the text
    // are still kept.
    if (item.wordWrap)
        style += QStringLiteral(";white-space:pre-wrap");
    return attributeText(style);
}

QString drawing(const PageItem& item) {
    const QRectF& r = item.rect;
    // SVG draws no outline unless a stroke is given, so a line width of 0 needs no attribute at
    // all.
    const QString stroke = item.lineWidth > 0
                               ? QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"")
                                     .arg(ExportText::colour(item.color), ExportText::number(item.lineWidth))
                               : QString();
    switch (item.kind) {
    case PageItem::Kind::Line:
        // The rectangle's opposite corners serve as end points; a height of 0 makes a horizontal
        // rule.
        return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5/>")
            .arg(ExportText::number(r.left()), ExportText::number(r.top()), ExportText::number(r.right()), ExportText::number(r.bottom()), stroke);
    case PageItem::Kind::Box:
        // An unfilled box must say "none", since SVG fills shapes with black by default.
        return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"%6/>")
            .arg(ExportText::number(r.x()), ExportText::number(r.y()), ExportText::number(r.width()), ExportText::number(r.height()),
                 item.filled ? ExportText::colour(item.fillColor) : QStringLiteral("none"), stroke);
    case PageItem::Kind::Image: {
        QByteArray bytes = item.image;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The format is detected from the picture's bytes and becomes part of the data URL, for
        // instance "png" in "data:image/png". Unrecognised data yields no element.
        QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer));
        if (format.isEmpty())
            return {};
        return QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                              "preserveAspectRatio=\"none\" href=\"data:image/%5;base64,%6\"/>")
            .arg(ExportText::number(r.x()), ExportText::number(r.y()), ExportText::number(r.width()), ExportText::number(r.height()), format,
                 QString::fromLatin1(item.image.toBase64()));
    }
    case PageItem::Kind::Text:
        break;
    }
    return {};
}

} // namespace

void HtmlExporter::write(const RenderedReport& report, const QString& path) const {
    writeDevice(path, [&](QIODevice& device) {
        QString out = QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
            "<style>\n"
            "body{background:#e0e0e0;margin:0;padding:8mm 0}\n"
            ".page{position:relative;background:#fff;margin:0 auto 8mm auto;overflow:hidden;"
            "box-shadow:0 0 2mm #888;page-break-after:always}\n"
            ".page svg{position:absolute;left:0;top:0}\n"
            ".t{position:absolute;display:flex;overflow:hidden;white-space:pre;margin:0}\n"
            "@media print{body{background:none;padding:0}.page{margin:0;box-shadow:none}}\n"
            "</style>\n</head>\n<body>\n")
                          .arg(report.title.toHtmlEscaped());
        device.write(out.toUtf8());
        for (const RenderedPage& page : report.pages) {
            // The same two numbers size the page and its viewBox, so one SVG unit is one
            // millimetre: a 210 by 297 page gets "0 0 210 297", and item coordinates need no
            // conversion.
            const QString w = ExportText::number(page.size.width());
            const QString h = ExportText::number(page.size.height());
            out = QStringLiteral("<div class=\"page\" style=\"width:%1mm;height:%2mm\">\n")
                      .arg(w, h);
            QString svg;
            for (const PageItem& item : page.items)
                if (item.kind != PageItem::Kind::Text)
                    svg += drawing(item) + u'\n';
            if (!svg.isEmpty())
                out += QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\" "
                                      "xmlns=\"http://www.w3.org/2000/svg\">\n")
                           .arg(w, h) +
                       svg + QStringLiteral("</svg>\n");
            for (const PageItem& item : page.items)
                if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
                    out += QStringLiteral("<p class=\"t\" style=\"%1\">%2</p>\n")
                               .arg(textStyle(item), item.text.toHtmlEscaped());
            out += QStringLiteral("</div>\n");
            // Written page by page, so the text of the whole report need not be held in memory at
            // once.
            device.write(out.toUtf8());
        }
        device.write("</body>\n</html>\n");
    });
}
