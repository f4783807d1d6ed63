/*
 * Builds the shared parts of the reports, so that they agree in font, line height and footer.
 * text() is the base: field(), addTotal() and newReport() start from its element and change the
 * kind where the text is a field or an expression. Elements are returned by value, and the caller
 * adds them to its bands, except in addTotal(), which appends to the band it is given.
 */
#include "printing/reports/ReportStyle.h"

#include "platform/ProductInfo.h"
#include "printing/report/ReportPainter.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>

namespace ReportStyle {

QString fontFamily() {
    // The choice is made on the first call and kept for the life of the process. A GUI application
    // must exist by then, or the generic name stays in use even after one is created.
    static const QString family = [] {
        // Font lookups need a GUI application; a headless run names a generic
        // face that the painter resolves later.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return QStringLiteral("Sans Serif");
        // The columns are measured for Tahoma. Without it, a face of about its
        // width keeps dates and amounts inside their columns; the desktop's
        // usual sans-serif faces run a tenth wider and get cut.
        for (const char* family : {"Tahoma", "Nimbus Sans", "Liberation Sans", "Arial"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
                return QString::fromLatin1(family);
        // None of the listed faces is installed, so the desktop's own font is used, at the risk of
        // the cut texts described above.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

ItemFont font(double points, bool bold) {
    ItemFont f;
    f.family = fontFamily();
    f.pointSize = points;
    f.bold = bold;
    return f;
}

ReportElement text(const QString& t, double left, double top, double width, double points,
                   Qt::Alignment align) {
    ReportElement e;
    e.kind = ReportElement::Kind::Text;
    e.text = t;
    e.rect = QRectF(left, top, width, lineHeight);
    e.font = font(points);
    // Callers give the horizontal alignment; the vertical centring in the line is added here.
    e.alignment = align | Qt::AlignVCenter;
    return e;
}

ReportElement field(const QString& name, double left, double width, const QString& format,
                    Qt::Alignment align) {
    // Placed at the top of its band, with the name standing in as the text until the kind is
    // changed below.
    ReportElement e = text(name, left, 0, width, dataPoints, align);
    e.kind = ReportElement::Kind::Field;
    e.name = name;
    e.format = format;
    return e;
}

// Prints a label directly before a right-aligned amount. As shown is what gets measured, it must
// be the text that amount will print, or the two overlap or drift apart.
void addTotal(ReportBand& band, const QString& label, const QString& separator,
              const QString& amount, const QString& shown, const QRectF& box) {
    const ItemFont f = font(dataPoints);
    const auto width = [&f](const QString& t) {
        return ReportPainter::textSize(t, f, 1000, false).width();
    };
    // The separator is measured between two letters, so that its blanks count even where a
    // measurement of blanks alone might drop them.
    const double gap = width(u'x' + separator + u'x') - width(QStringLiteral("xx"));
    ReportElement value = text(amount, box.left(), box.top(), box.width(), dataPoints,
                               Qt::AlignRight);
    value.kind = ReportElement::Kind::Expression;
    value.format = QStringLiteral("money");
    // Ends where the separator begins. In a box of 60 mm, with an amount of 15 and a gap of 2, the
    // caption is 43 mm wide and its text ends 17 mm before the right edge. An amount wider than
    // the box leaves it no width at all.
    ReportElement caption = text(label, box.left(), box.top(),
                                 std::max(0.0, box.width() - width(shown) - gap), dataPoints,
                                 Qt::AlignRight);
    band.elements.push_back(caption);
    band.elements.push_back(value);
}

// A rectangle of no height, so the line is level and spans the printable width.
ReportElement rule(double top, bool dotted) {
    ReportElement e;
    e.kind = ReportElement::Kind::Line;
    e.rect = QRectF(0, top, printableWidth, 0);
    e.lineWidth = dotted ? 0.2 : 0.3;
    e.dotted = dotted;
    return e;
}

// Starts a report with its title, page setup and page footer. The other bands are left to the
// caller.
ReportDescription newReport(const QString& title) {
    ReportDescription d;
    d.title = title;
    d.page = PageSetup(); // Letter, portrait, 12.7 mm on every side

    ReportBand footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 6;
    footer.elements.push_back(
        text(ProductInfo::printedLabel(), 0, 1, 60, footerPoints, Qt::AlignLeft));
    // The footer has three parts: 60 mm at either side and the page number in what remains,
    // centred on the page because the sides are equal.
    ReportElement page = text(QStringLiteral("STR(PAGE())"), 60, 1, printableWidth - 120,
                              footerPoints, Qt::AlignHCenter);
    // Without this kind the formula itself would be printed in place of the page number.
    page.kind = ReportElement::Kind::Expression;
    footer.elements.push_back(page);
    footer.elements.push_back(text(ProductInfo::webSite(), printableWidth - 60, 1, 60,
                                   footerPoints, Qt::AlignRight));
    d.bands.push_back(footer);
    return d;
}

} // namespace ReportStyle
