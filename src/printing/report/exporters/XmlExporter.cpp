/*
 * Writes the rendered pages as one XML document, streamed straight to the device. write() opens
 * the report and page elements and passes the items to writeItem(), which picks the element by
 * kind and adds the attributes that fit it. Free text such as titles, names and string values goes
 * through xmlText() first, while numbers and colours are formatted by ExportText. Attributes have
 * to be written before an element's text, because QXmlStreamWriter closes the start tag at the
 * first character data.
 */
#include "printing/report/exporters/XmlExporter.h"

#include "printing/report/exporters/ExportText.h"

#include <QBuffer>
#include <QDate>
#include <QImageReader>
#include <QIODevice>
#include <QXmlStreamWriter>

namespace {

// XML 1.0 has no place for most control characters; a text that holds one
// (pasted into a payee, say) must not make the whole file unreadable.
QString xmlText(const QString& s) {
    // A forbidden character becomes a blank and is not removed, so words on either side of it stay
    // apart and the length is unchanged. Tab, line feed and carriage return are allowed in XML and
    // kept.
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
    return out;
}

// The flags are tested in a fixed order, so a value with several horizontal flags gets the first
// match. One with none, such as a purely vertical alignment, counts as left.
QString alignName(Qt::Alignment a) {
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

// Reads the vertical half of the same flags, with top as the fallback.
QString valignName(Qt::Alignment a) {
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    if (a & Qt::AlignVCenter)
        return QStringLiteral("middle");
    return QStringLiteral("top");
}

// An unset flag leaves the attribute out altogether, so a reader must take its absence as "off".
void flag(QXmlStreamWriter& xml, const QString& name, bool on) {
    if (on)
        xml.writeAttribute(name, QStringLiteral("1"));
}

// Text, box and image share these four attributes. A line does not use them, as its ends say more
// than a rectangle would.
void rectAttributes(QXmlStreamWriter& xml, const QRectF& r) {
    xml.writeAttribute(QStringLiteral("x"), ExportText::number(r.x()));
    xml.writeAttribute(QStringLiteral("y"), ExportText::number(r.y()));
    xml.writeAttribute(QStringLiteral("width"), ExportText::number(r.width()));
    xml.writeAttribute(QStringLiteral("height"), ExportText::number(r.height()));
}

// Writes a value in a form that does not depend on the regional settings, unlike the shown text,
// so that another program can read it back. Types without a case of their own are written as
// strings.
void typedValue(QXmlStreamWriter& xml, const QVariant& v) {
    QString type;
    QString text;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        type = QStringLiteral("integer");
        text = QString::number(v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        type = QStringLiteral("number");
        // Fifteen significant digits hide the noise of binary fractions: a sum stored as
        // 0.30000000000000004 is written as 0.3.
        text = QString::number(v.toDouble(), 'g', 15);
        break;
    case QMetaType::QDate:
        type = QStringLiteral("date");
        // Year first, as in 2024-03-09, whatever date format the report itself shows.
        text = v.toDate().toString(Qt::ISODate);
        break;
    default:
        type = QStringLiteral("string");
        text = xmlText(v.toString());
        break;
    }
    xml.writeAttribute(QStringLiteral("type"), type);
    xml.writeAttribute(QStringLiteral("value"), text);
}

// Goes through the kinds twice: first to open the right element, then to write its own attributes
// and content. The band attributes common to all kinds stand between the two, so they come first
// in each element.
void writeItem(QXmlStreamWriter& xml, const PageItem& item) {
    switch (item.kind) {
    case PageItem::Kind::Text:
        xml.writeStartElement(QStringLiteral("text"));
        break;
    case PageItem::Kind::Line:
        xml.writeStartElement(QStringLiteral("line"));
        break;
    case PageItem::Kind::Box:
        xml.writeStartElement(QStringLiteral("box"));
        break;
    case PageItem::Kind::Image:
        xml.writeStartElement(QStringLiteral("image"));
        break;
    }
    xml.writeAttribute(QStringLiteral("band"), XmlExporter::bandName(item.band));
    xml.writeAttribute(QStringLiteral("bandIndex"), QString::number(item.bandIndex));
    switch (item.kind) {
    case PageItem::Kind::Text:
        rectAttributes(xml, item.rect);
        xml.writeAttribute(QStringLiteral("font"), xmlText(item.font.family));
        xml.writeAttribute(QStringLiteral("size"), ExportText::number(item.font.pointSize));
        flag(xml, QStringLiteral("bold"), item.font.bold);
        flag(xml, QStringLiteral("italic"), item.font.italic);
        flag(xml, QStringLiteral("underline"), item.font.underline);
        xml.writeAttribute(QStringLiteral("color"), ExportText::colour(item.color));
        xml.writeAttribute(QStringLiteral("align"), alignName(item.alignment));
        xml.writeAttribute(QStringLiteral("valign"), valignName(item.alignment));
        flag(xml, QStringLiteral("wrap"), item.wordWrap);
        // A caption or other text without a typed value gets none of name, type and value. A value
        // without a field name still gets its type and value.
        if (!item.value.isNull() && item.value.isValid()) {
            if (!item.name.isEmpty())
                xml.writeAttribute(QStringLiteral("name"), xmlText(item.name));
            typedValue(xml, item.value);
        }
        // The text as shown on the page, which may differ from the value attribute through its
        // formatting.
        xml.writeCharacters(xmlText(item.text));
        break;
    case PageItem::Kind::Line:
        // The two ends are written as they stand, without normalizing, so a line that runs upwards
        // or to the left keeps its direction.
        xml.writeAttribute(QStringLiteral("x1"), ExportText::number(item.rect.left()));
        xml.writeAttribute(QStringLiteral("y1"), ExportText::number(item.rect.top()));
        xml.writeAttribute(QStringLiteral("x2"), ExportText::number(item.rect.right()));
        xml.writeAttribute(QStringLiteral("y2"), ExportText::number(item.rect.bottom()));
        // For a line, width is the thickness of the stroke. A box needs width for its rectangle
        // and calls the stroke lineWidth.
        xml.writeAttribute(QStringLiteral("width"), ExportText::number(item.lineWidth));
        xml.writeAttribute(QStringLiteral("color"), ExportText::colour(item.color));
        break;
    case PageItem::Kind::Box:
        rectAttributes(xml, item.rect);
        xml.writeAttribute(QStringLiteral("lineWidth"), ExportText::number(item.lineWidth));
        xml.writeAttribute(QStringLiteral("color"), ExportText::colour(item.color));
        // Without the attribute the box is an outline, which keeps it distinct from one filled in
        // white.
        if (item.filled)
            xml.writeAttribute(QStringLiteral("fill"), ExportText::colour(item.fillColor));
        break;
    case PageItem::Kind::Image: {
        rectAttributes(xml, item.rect);
        // QBuffer wants a QByteArray it may change and the item is const, so it works on a copy.
        QByteArray bytes = item.image;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The format is found from the image data itself. It comes out empty when no installed
        // image plugin recognises the data.
        xml.writeAttribute(QStringLiteral("format"),
                           QString::fromLatin1(QImageReader::imageFormat(&buffer)));
        // The stored bytes go out as they are, without decoding the picture, so nothing is lost by
        // compressing it anew.
        xml.writeCharacters(QString::fromLatin1(item.image.toBase64()));
        break;
    }
    }
    xml.writeEndElement();
}

} // namespace

// These names are part of the file format, so changing one breaks programs that read the files.
QString XmlExporter::bandName(BandKind band) {
    switch (band) {
    case BandKind::Title: return QStringLiteral("title");
    case BandKind::PageHeader: return QStringLiteral("pageHeader");
    case BandKind::ColumnHeader: return QStringLiteral("columnHeader");
    case BandKind::GroupHeader: return QStringLiteral("groupHeader");
    case BandKind::Detail: return QStringLiteral("detail");
    case BandKind::GroupFooter: return QStringLiteral("groupFooter");
    case BandKind::Summary: return QStringLiteral("summary");
    case BandKind::PageFooter: return QStringLiteral("pageFooter");
    }
    // Reached by a kind without a case above, which is then written as a detail line.
    return QStringLiteral("detail");
}

void XmlExporter::write(const RenderedReport& report, const QString& path) const {
    writeDevice(path, [&](QIODevice& device) {
        // The writer encodes as UTF-8 and declares it in the document start.
        QXmlStreamWriter xml(&device);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(1);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("report"));
        xml.writeAttribute(QStringLiteral("title"), xmlText(report.title));
        xml.writeAttribute(QStringLiteral("pages"), QString::number(report.pages.size()));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        for (size_t p = 0; p < report.pages.size(); ++p) {
            const RenderedPage& page = report.pages[p];
            xml.writeStartElement(QStringLiteral("page"));
            // Pages count from 1 in the file, while p counts from 0.
            xml.writeAttribute(QStringLiteral("number"), QString::number(p + 1));
            xml.writeAttribute(QStringLiteral("width"), ExportText::number(page.size.width()));
            xml.writeAttribute(QStringLiteral("height"), ExportText::number(page.size.height()));
            for (const PageItem& item : page.items)
                writeItem(xml, item);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndDocument(); // a failed write surfaces when the file is committed
    });
}
