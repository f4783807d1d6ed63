/*
 * Puts a finished report together by hand, without the report engine, so its content and positions
 * are known exactly. report() walks once through lines(), turns each into three detail items and
 * begins a new page after linesPerPage of them; the running total and the detail index carry on
 * across pages. The small helpers fill in the items, format amounts and draw the logo.
 */
#include "ReportSample.h"

#include <QBuffer>
#include <QDate>
#include <QImage>

namespace reportsample {

// Built on the first call and kept, so the returned reference stays valid afterwards. Payees are
// UTF-8 bytes and have to be decoded as such. With four lines a page, the nine entries make three
// pages; adding four more would make a fourth.
const std::vector<Line>& lines() {
    static const std::vector<Line> all = {
        {"2026-01-05", "Corner Grocery", -45.5},
        {"2026-01-06", "Smith, \"Jr\" & Sons", -1200},
        {"2026-01-09", "Payroll", 2500.25},
        {"2026-01-12", "M\xc3\xbcller <Caf\xc3\xa9>", -3.75},
        {"2026-01-15", "Electric Company", -88.1},
        {"2026-01-20", "Interest", 0.42},
        {"2026-01-28", "Rent", -950},
        {"2026-02-01", "Payroll", 2500.25},
        {"2026-02-03", "Bookshop", -19.99},
    };
    return all;
}

PageItem text(const QRectF& rect, const QString& s, BandKind band, int bandIndex,
              Qt::Alignment alignment) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = s;
    item.band = band;
    item.bandIndex = bandIndex;
    item.alignment = alignment;
    return item;
}

namespace {

// The sign is set aside first, or grouping would turn -950.00 into -,950.00. For 2500.25 the point
// is at index 4, so a comma goes in at 1, giving 2,500.25. For 950.00 the loop would begin at 0,
// and i > 0 keeps out a leading comma.
QString money(double v) {
    QString s = QString::number(qAbs(v), 'f', 2);
    for (int i = s.indexOf(u'.') - 3; i > 0; i -= 3)
        s.insert(i, u',');
    return v < 0 ? QStringLiteral("-") + s : s;
}

// Keeps the typed value beside the shown text, so a date or an amount can be used without parsing
// "2,500.25" back. detail is the line's index in the whole report, not on its page.
PageItem field(const QRectF& rect, const QString& shown, const QVariant& value,
               const char* name, int detail, Qt::Alignment alignment) {
    PageItem item = text(rect, shown, BandKind::Detail, detail, alignment | Qt::AlignVCenter);
    item.value = value;
    item.name = QString::fromLatin1(name);
    return item;
}

QByteArray logoPng() {
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(QColor(0, 0x66, 0xCC));
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

RenderedReport report() {
    RenderedReport r;
    r.title = QStringLiteral("Register Report");
    // Rounds up: (9 + 4 - 1) / 4 = 3, with a single line on the last page.
    const int pageCount = (static_cast<int>(lines().size()) + linesPerPage - 1) / linesPerPage;
    double total = 0;
    int detail = 0;
    for (int p = 0; p < pageCount; ++p) {
        RenderedPage page;
        page.size = QSizeF(210, 297);
        double y = 15;
        if (p == 0) {
            // The filled frame goes in before the logo and the title; drawn in list order after
            // them, it would cover both.
            PageItem frame;
            frame.kind = PageItem::Kind::Box;
            frame.rect = QRectF(15, 15, 180, 14);
            frame.filled = true;
            frame.fillColor = 0xFFEEAA;
            frame.color = 0x884400;
            frame.lineWidth = 0.5;
            frame.band = BandKind::Title;
            page.items.push_back(frame);
            PageItem logo;
            logo.kind = PageItem::Kind::Image;
            logo.rect = QRectF(17, 17, 20, 10);
            logo.image = logoPng();
            logo.band = BandKind::Title;
            page.items.push_back(logo);
            PageItem title = text(QRectF(40, 15, 140, 14), r.title, BandKind::Title, 0,
                                  Qt::AlignHCenter | Qt::AlignVCenter);
            title.font.pointSize = 16;
            title.font.bold = true;
            title.color = 0x003366;
            page.items.push_back(title);
            y = 35;
        }
        const struct {
            const char* title;
            double x, w;
            Qt::Alignment align;
        } columns[] = {{"Date", 15, 30, Qt::AlignLeft},
                       {"Payee", 50, 90, Qt::AlignLeft},
                       {"Amount", 145, 50, Qt::AlignRight}};
        for (const auto& c : columns) {
            PageItem h = text(QRectF(c.x, y, c.w, 6), QString::fromLatin1(c.title),
                              BandKind::ColumnHeader, p, c.align | Qt::AlignVCenter);
            h.font.bold = true;
            page.items.push_back(h);
        }
        PageItem rule;
        rule.kind = PageItem::Kind::Line;
        // No height makes this a horizontal rule. It lies 0.5 below the header row of 6, and the
        // step of 8 then leaves 1.5 before the first detail line.
        rule.rect = QRectF(15, y + 6.5, 180, 0);
        rule.band = BandKind::ColumnHeader;
        rule.bandIndex = p;
        page.items.push_back(rule);
        y += 8;
        for (int i = 0; i < linesPerPage && detail < static_cast<int>(lines().size());
             ++i, ++detail) {
            const Line& l = lines()[static_cast<size_t>(detail)];
            const QDate date = QDate::fromString(QString::fromLatin1(l.date), Qt::ISODate);
            page.items.push_back(field(QRectF(15, y, 30, 6), date.toString(QStringLiteral("MM/dd/yyyy")),
                                       date, "Date", detail, Qt::AlignLeft));
            const QString payee = QString::fromUtf8(l.payee);
            page.items.push_back(field(QRectF(50, y, 90, 6), payee, payee, "Payee", detail,
                                       Qt::AlignLeft));
            page.items.push_back(field(QRectF(145, y, 50, 6), money(l.amount), l.amount,
                                       "Amount", detail, Qt::AlignRight));
            total += l.amount;
            y += 6;
        }
        if (p == pageCount - 1) {
            y += 2;
            PageItem label = text(QRectF(50, y, 90, 6), QStringLiteral("Total"), BandKind::Summary, 0);
            label.font.bold = true;
            page.items.push_back(label);
            PageItem sum = text(QRectF(145, y, 50, 6), money(total), BandKind::Summary, 0,
                                Qt::AlignRight | Qt::AlignVCenter);
            // The value keeps the sum as added up in floating point, while the text is rounded to
            // 2,693.58.
            sum.value = total;
            sum.name = QStringLiteral("Amount");
            sum.font.bold = true;
            page.items.push_back(sum);
        }
        // Stands at a fixed height, whatever y has reached.
        PageItem footer = text(QRectF(15, 280, 180, 6),
                               QStringLiteral("Page %1 of %2").arg(p + 1).arg(pageCount),
                               BandKind::PageFooter, p, Qt::AlignHCenter | Qt::AlignVCenter);
        footer.font.pointSize = 8;
        footer.font.italic = true;
        page.items.push_back(footer);
        r.pages.push_back(std::move(page));
    }
    return r;
}

} // namespace reportsample
