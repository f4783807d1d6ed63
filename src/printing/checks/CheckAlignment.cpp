/*
 * Builds a test sheet for a check template and stores the printer offset the user reads from it.
 * page() turns the template into a single Title band holding a millimetre grid, the template's
 * elements with sample values and a note; run() gives that to a ReportJob and renders it. The
 * offset lives inside the template document, so offset(), withOffset() and setOffset() work
 * through its JSON form. Elements are appended from back to front: grid, fields, then the note.
 */
#include "printing/checks/CheckAlignment.h"

#include "data/Money.h"
#include "printing/checks/CheckBankFields.h"
#include "printing/checks/CheckPrinting.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/report/BandLayout.h"
#include "printing/report/MicrShapes.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportTemplate.h"
#include "printing/report/ReportValue.h"

#include <QDate>
#include <cmath>

namespace CheckAlignment {

namespace {

// The three grid tones go with the 1, 5 and 10 mm lines.
constexpr quint32 kFineLine = 0xC8DCF0;
constexpr quint32 kHalfLine = 0x8CB4DC;
constexpr quint32 kCentimetreLine = 0x3C78B4;
constexpr quint32 kFrame = 0xC00000;
constexpr quint32 kNoteText = 0x000000;
constexpr quint32 kNoteGround = 0xFFFFFF;
// Millimetres from the top and left edges to the scale numbers.
constexpr double kNumbersAt = 7;

// The rectangle only carries the two end points: a vertical line has zero width, a horizontal one
// zero height.
ReportElement line(QPointF from, QPointF to, quint32 color, double width) {
    ReportElement e;
    e.kind = ReportElement::Kind::Line;
    e.rect = QRectF(from, to);
    e.color = color;
    e.lineWidth = width;
    return e;
}

ReportElement label(const QString& text, const QRectF& rect, double pointSize, quint32 color) {
    ReportElement e;
    e.kind = ReportElement::Kind::Text;
    e.text = text;
    e.rect = rect;
    e.font.pointSize = pointSize;
    e.color = color;
    return e;
}

// Grid lines every millimetre, stronger every 5 and 10, numbered every 10.
void addGrid(std::vector<ReportElement>& out, QSizeF sheet) {
    // The small addend keeps rounding noise from costing the last line: 209.9999999 still counts
    // as 210, while 215.9 gives 215.
    const int across = int(std::floor(sheet.width() + 1e-6));
    const int down = int(std::floor(sheet.height() + 1e-6));
    auto style = [](int mm, quint32& color, double& width) {
        // Tens are tested before fives because each multiple of 10 is also one of 5: 20 gets the
        // centimetre style, 15 the half style, 7 the fine one.
        color = mm % 10 == 0 ? kCentimetreLine : mm % 5 == 0 ? kHalfLine : kFineLine;
        width = mm % 10 == 0 ? 0.2 : mm % 5 == 0 ? 0.12 : 0.05;
    };
    quint32 color;
    double width;
    for (int x = 0; x <= across; ++x) {
        style(x, color, width);
        out.push_back(line(QPointF(x, 0), QPointF(x, sheet.height()), color, width));
    }
    for (int y = 0; y <= down; ++y) {
        style(y, color, width);
        out.push_back(line(QPointF(0, y), QPointF(sheet.width(), y), color, width));
    }
    // Numbers a little inside the edges, where printers still reach.
    for (int x = 10; x <= across; x += 10)
        out.push_back(
            label(QString::number(x), QRectF(x + 0.5, kNumbersAt, 9, 3), 6, kCentimetreLine));
    for (int y = 10; y <= down; y += 10)
        out.push_back(
            label(QString::number(y), QRectF(kNumbersAt, y + 0.5, 9, 3), 6, kCentimetreLine));
}

// Sample bank details: a routing number with a right check digit.
BankDetails sampleBank() {
    BankDetails b;
    b.holder = QStringLiteral("Sample Holder");
    b.holderAddress = QStringLiteral("1 Sample Street, Sample Town");
    b.bankName = QStringLiteral("Sample Bank");
    b.bankAddress = QStringLiteral("2 Bank Street, Sample Town");
    b.fractionalRouting = QStringLiteral("12-3456/7890");
    // The weights 3, 7, 1 repeated over the nine digits give 20 + 53 + 77 = 150; the check digit
    // is right when this sum is a multiple of 10.
    b.routingNumber = QStringLiteral("123456780");
    b.accountNumber = QStringLiteral("12345678");
    return b;
}

// The bank line's band, framed and named, with a sample line in it, so the
// user sees where the magnetic characters fall on the stock.
void addBankLine(std::vector<ReportElement>& out, const QRectF& band, const QString& sample) {
    ReportElement frame;
    frame.kind = ReportElement::Kind::Box;
    frame.rect = band;
    frame.color = kFrame;
    frame.lineWidth = 0.15;
    frame.dotted = true;
    out.push_back(frame);
    out.push_back(label(QStringLiteral("Bank line band (MICR): keep clear"),
                        QRectF(band.left(), band.top() - 3, 60, 3), 5.5, kFrame));
    // The sample characters arrive as rectangles, so they are drawn as filled boxes without an
    // outline.
    for (const QRectF& r : MicrShapes::line(sample, band)) {
        ReportElement shape;
        shape.kind = ReportElement::Kind::Box;
        shape.rect = r;
        shape.filled = true;
        shape.fillColor = 0x000000;
        shape.lineWidth = 0;
        out.push_back(shape);
    }
}

} // namespace

Offset offset(const QByteArray& document) {
    const ReportDescription d = ReportTemplate::fromJson(document);
    return {d.page.offsetX, d.page.offsetY};
}

QByteArray withOffset(const QByteArray& document, Offset o) {
    ReportDescription d = ReportTemplate::fromJson(document);
    // setOffset() relies on this early return: it compares bytes to decide whether to store, and a
    // round trip through toJson could change the bytes of a document whose offset is the same.
    if (d.page.offsetX == o.x && d.page.offsetY == o.y)
        return document;
    d.page.offsetX = o.x;
    d.page.offsetY = o.y;
    return ReportTemplate::toJson(d);
}

void setOffset(const Database& db, const QString& id, Offset o) {
    const QByteArray before = CheckTemplates::document(db, id);
    const QByteArray after = withOffset(before, o);
    if (after != before)
        CheckTemplates::update(db, id, after);
}

QString sampleText(const ReportElement& e, const Regional& regional, TNumWords& words) {
    using K = ReportElement::Kind;
    // Expression elements leave here too, so page() shows their own text and not a computed
    // result.
    if (e.kind != K::Field && e.kind != K::CalculatedField)
        return e.text;
    // Raw money counts ten-thousandths: 12345600 is 1,234.56.
    const Money amount = Money::fromRaw(12345600);
    const QString field = e.text.toLower();
    ReportValue v;
    if (field == u"amountinwords")
        v = CheckPrinting::amountInWords(amount, words, e);
    else if (field == u"amountincurrency")
        v = ReportValues::toText(amount, QStringLiteral("money"), regional);
    else if (field == u"amount")
        v = amount;
    else if (field == u"transdate")
        v = QDate(2026, 12, 31);
    else if (field == u"checkno")
        v = qint64(1001);
    else if (field == u"payee")
        v = QStringLiteral("Sample Payee");
    else if (field == u"memo")
        v = QStringLiteral("Sample Memo");
    else if (field == u"paytype")
        v = QStringLiteral("Check");
    else if (field == u"filename")
        v = QStringLiteral("Sample File");
    else if (CheckBankFields::names().contains(e.text, Qt::CaseInsensitive)) {
        // fill() stores the values under its own spelling of the names, so the lookup ignores case
        // just as the test above did. It gets the same number 1001 as the checkno field, so the
        // sample bank line and the check number agree.
        QHash<QString, ReportValue> bank;
        CheckBankFields::fill(bank, sampleBank(), 1001);
        for (auto it = bank.cbegin(); it != bank.cend(); ++it)
            if (it.key().compare(e.text, Qt::CaseInsensitive) == 0)
                v = it.value();
    } else
        v = e.text;
    // The bank line's format tells how the element is drawn, not how its value is written, so
    // toText gets an empty format here.
    if (e.format == MicrShapes::Format)
        return ReportValues::toText(v, {}, regional);
    return ReportValues::toText(v, e.format, regional);
}

ReportDescription page(const ReportDescription& t, const QString& name, const Regional& regional,
                       TNumWords& words) {
    ReportDescription d;
    d.title = QStringLiteral("Alignment Page: %1").arg(name);
    d.page = t.page;
    // The grid has to start at the sheet's corner, so this page has neither margins nor offset.
    // The template's offset is added to each element below; left in the page as well, it would
    // move the grid and count twice.
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 0;
    d.page.offsetX = d.page.offsetY = 0;
    ReportBand sheet;
    sheet.kind = BandKind::Title;
    sheet.height = d.page.size().height();
    addGrid(sheet.elements, d.page.size());

    const QPointF shift(t.page.offsetX, t.page.offsetY);
    // Measured on t, whose margins are still in place, not on d. Entry b belongs to t.bands[b].
    const std::vector<QRectF> bands = BandLayout::bandRects(t);
    for (size_t b = 0; b < t.bands.size(); ++b) {
        const ReportBand& band = t.bands[b];
        const bool detail = band.kind == BandKind::Detail;
        // A detail band is repeated at each label cell, so every check on the sheet is shown;
        // other bands appear once at their own corner.
        const std::vector<QPointF> origins = detail ? BandLayout::labelCells(t, bands[b].topLeft())
                                                    : std::vector<QPointF>{bands[b].topLeft()};
        for (const QPointF& origin : origins)
            for (const ReportElement& e : band.elements) {
                ReportElement shown = e;
                // From band coordinates to sheet coordinates: an element at (10, 5) in a band
                // starting at (0, 90), with offset (1.5, -2), lands at (11.5, 93).
                shown.rect = e.rect.translated(origin + shift);
                // The bank line brings its own frame and shapes, and the continue keeps it from
                // also getting the ordinary frame and text.
                if (e.format == MicrShapes::Format &&
                    (e.kind == ReportElement::Kind::Field ||
                     e.kind == ReportElement::Kind::CalculatedField)) {
                    addBankLine(sheet.elements, shown.rect,
                                sampleText(e, regional, words));
                    continue;
                }
                if (e.kind == ReportElement::Kind::Field ||
                    e.kind == ReportElement::Kind::CalculatedField ||
                    e.kind == ReportElement::Kind::Expression) {
                    // The job has no rows to read a field from, so the element becomes fixed text.
                    // Its format is cleared because sampleText has already applied it.
                    shown.kind = ReportElement::Kind::Text;
                    shown.text = sampleText(e, regional, words);
                    shown.format.clear();
                    ReportElement frame;
                    frame.kind = ReportElement::Kind::Box;
                    frame.rect = shown.rect;
                    frame.color = kFrame;
                    frame.lineWidth = 0.15;
                    frame.dotted = true;
                    sheet.elements.push_back(frame);
                }
                sheet.elements.push_back(std::move(shown));
            }
    }
    // The explanation at the foot of the sheet, below the checks' fields.
    const QSizeF size = d.page.size();
    // The three-argument arg() fills all places in one pass, so a name containing "%2" is left as
    // it is. The width is the sheet's less 12 mm on each side, but at least 10 mm: 210 gives 186.
    ReportElement note = label(
        QStringLiteral("Alignment page of \"%1\": printer offset %2 mm right, %3 mm down. Where "
                       "a field misses its line on the check, add the distance to the offset.")
            .arg(name, QString::number(t.page.offsetX, 'f', 1),
                 QString::number(t.page.offsetY, 'f', 1)),
        QRectF(12, size.height() - 12, qMax(10.0, size.width() - 24), 8), 6.5, kNoteText);
    note.wordWrap = true;
    note.alignment = Qt::AlignLeft | Qt::AlignBottom;
    // Black on a white ground: the grid's blues under it would drown it.
    ReportElement ground;
    ground.kind = ReportElement::Kind::Box;
    ground.rect = note.rect;
    ground.lineWidth = 0;
    ground.filled = true;
    ground.fillColor = kNoteGround;
    // The ground goes between the grid and the note; appended after the note, it would cover the
    // words.
    sheet.elements.push_back(ground);
    sheet.elements.push_back(note);
    d.bands.push_back(std::move(sheet));
    return d;
}

std::unique_ptr<ReportJob> run(const QByteArray& document, const QString& name,
                               const Regional& regional, TNumWords& words) {
    // Empty rows are enough, since page() has replaced fields, calculated fields and expressions
    // by fixed text or shapes.
    auto job = std::make_unique<ReportJob>(
        page(ReportTemplate::fromJson(document), name, regional, words), ReportRows(), regional);
    job->renderAll();
    return job;
}

} // namespace CheckAlignment
