/*
 * Draws pages with ReportPainter into images in memory and checks the pixels, with no stored
 * pictures to compare against. Positions are given in millimetres and turned into pixels with the
 * same scale the page was drawn at, so each check must pass the scale of its image. One helper
 * draws the page, one measures the box around dark pixels, and one reads a single colour.
 * Tolerances leave room for differences in fonts and edge smoothing. Qt needs a QGuiApplication to
 * draw text, so the test program must have one.
 */
#include "ReportSample.h"
#include "printing/report/ReportPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Draws `page` on a white image at `pxPerMm`; `prescaled` draws through a
// painter already scaled to millimetres instead.
QImage draw(const RenderedPage& page, double pxPerMm, bool prescaled = false) {
    QImage image(qRound(page.size.width() * pxPerMm), qRound(page.size.height() * pxPerMm),
                 QImage::Format_RGB32);
    // A new QImage has undefined content, and ink() takes anything dark for drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPainter rp;
    if (prescaled) {
        // The scale sits in the painter and the page is drawn at 1.0, so the result should match
        // drawing at pxPerMm on an unscaled painter.
        painter.scale(pxPerMm, pxPerMm);
        rp.drawPage(painter, page, 1.0);
    } else {
        rp.drawPage(painter, page, pxPerMm);
    }
    return image;
}

// Bounding box, in millimetres, of the non-white pixels inside `mm`.
QRectF ink(const QImage& image, const QRectF& mm, double pxPerMm) {
    // The area is rounded outwards to whole pixels and then cut to the image, since pixel() needs
    // coordinates inside it.
    const QRect area = QRect(qFloor(mm.left() * pxPerMm), qFloor(mm.top() * pxPerMm),
                             qCeil(mm.width() * pxPerMm), qCeil(mm.height() * pxPerMm))
                           .intersected(image.rect());
    // The start values are reversed so that the first dark pixel sets all four edges; x1 still at
    // -1 means none was found. Only greys below 160 count, which leaves out faint smoothed edges
    // and pale fills: #FFEEAA has a grey of 233.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                x0 = qMin(x0, x);
                y0 = qMin(y0, y);
                x1 = qMax(x1, x);
                y1 = qMax(y1, y);
            }
    if (x1 < 0)
        return {};
    // x1 and y1 are the last dark pixels themselves, hence the added one: a single pixel at 4
    // pixels per millimetre is 0.25 mm wide.
    return QRectF(x0 / pxPerMm, y0 / pxPerMm, (x1 - x0 + 1) / pxPerMm, (y1 - y0 + 1) / pxPerMm);
}

QRgb at(const QImage& image, double xMm, double yMm, double pxPerMm) {
    // The mask removes the alpha byte, so the result can be compared with a plain 0xRRGGBB colour.
    return image.pixel(qRound(xMm * pxPerMm), qRound(yMm * pxPerMm)) & 0xFFFFFF;
}

} // namespace

TEST(ReportPainter, DrawsEachKindOfItemWhereItLies) {
    const RenderedPage page = reportsample::report().pages.front();
    const double s = 4;
    const QImage image = draw(page, s);
    EXPECT_EQ(at(image, 190, 17, s), 0xFFEEAAu) << "box fill";
    EXPECT_EQ(qGray(at(image, 100, 15, s)), qGray(0x884400)) << "box frame";
    EXPECT_EQ(at(image, 27, 22, s), 0x0066CCu) << "image";
    // The searched area is longer than the rule at both ends, so its real ends are measured and
    // not the edges of the area.
    const QRectF rule = ink(image, QRectF(10, 40, 190, 3), s);
    EXPECT_NEAR(rule.left(), 15, 0.3) << "rule under the column headers";
    EXPECT_NEAR(rule.right(), 195, 0.3);
    EXPECT_NEAR(rule.center().y(), 41.5, 0.3);
    EXPECT_EQ(at(image, 100, 45, s), 0xFFFFFFu) << "paper stays unpainted";

    // Texts stay in their rectangles and follow their alignment.
    const QRectF title = ink(image, QRectF(40, 15.6, 140, 12.8), s);
    ASSERT_FALSE(title.isEmpty());
    EXPECT_NEAR(title.center().x(), 110, 2) << "centred title";
    const QRectF amount = ink(image, QRectF(145, 43, 50, 6), s);
    ASSERT_FALSE(amount.isEmpty());
    EXPECT_NEAR(amount.right(), 195, 1) << "right-aligned amount";
    EXPECT_GT(amount.left(), 170);
    const QRectF date = ink(image, QRectF(15, 43, 30, 6), s);
    EXPECT_NEAR(date.left(), 15, 1) << "left-aligned date";
    EXPECT_FALSE(ink(image, QRectF(15, 280, 180, 6), s).isEmpty()) << "page footer";
}

TEST(ReportPainter, TextKeepsItsSizeInMillimetresAtEveryScale) {
    RenderedPage page;
    page.size = QSizeF(100, 20);
    PageItem item = reportsample::text(QRectF(5, 5, 90, 10), QStringLiteral("Balance forward"),
                                       BandKind::Title, 0);
    item.font.pointSize = 12;
    page.items.push_back(item);
    const QRectF reference = ink(draw(page, 4), QRectF(0, 0, 100, 20), 4);
    ASSERT_FALSE(reference.isEmpty());
    // 12 pt capitals are about 3 mm high.
    EXPECT_NEAR(reference.height(), 3.5, 1.0);
    // Widths are compared with the drawing at 4 pixels per millimetre. Letters may round
    // differently at each scale, so 5 percent is allowed, but text sized in pixels would be off by
    // a factor of two or more.
    const struct {
        double pxPerMm;
        bool prescaled;
    } cases[] = {{2, false}, {8, false}, {12, false}, {8, true}};
    for (const auto& c : cases) {
        const QRectF r = ink(draw(page, c.pxPerMm, c.prescaled), QRectF(0, 0, 100, 20), c.pxPerMm);
        EXPECT_NEAR(r.width(), reference.width(), reference.width() * 0.05)
            << c.pxPerMm << (c.prescaled ? " prescaled" : "");
        EXPECT_NEAR(r.left(), reference.left(), 0.6) << c.pxPerMm;
    }
}

TEST(ReportPainter, ClipsTextToItsRectangleAndWrapsWhenAsked) {
    RenderedPage page;
    page.size = QSizeF(100, 40);
    const QString longText = QStringLiteral("A payee name far too long for its column");
    page.items.push_back(reportsample::text(QRectF(10, 5, 25, 6), longText, BandKind::Detail, 0));
    PageItem wrapped = reportsample::text(QRectF(10, 15, 25, 20), longText, BandKind::Detail, 1,
                                          Qt::AlignLeft | Qt::AlignTop);
    wrapped.wordWrap = true;
    page.items.push_back(wrapped);
    const QImage image = draw(page, 6);

    // The text cut to one line lies above 13 mm and the wrapped one below, so each can be measured
    // alone. Both columns end at 10 + 25 = 35 mm, and the extra 0.2 mm is about one pixel.
    const QRectF clipped = ink(image, QRectF(0, 0, 100, 13), 6);
    ASSERT_FALSE(clipped.isEmpty());
    EXPECT_LE(clipped.right(), 35.2);
    EXPECT_LT(clipped.height(), 6);

    const QRectF lines = ink(image, QRectF(0, 13, 100, 27), 6);
    EXPECT_LE(lines.right(), 35.2);
    EXPECT_GT(lines.height(), 10) << "several lines";

    // The measure the renderer sizes bands with agrees with what is drawn.
    const QSizeF one = ReportPainter::textSize(longText, wrapped.font, 25, false);
    const QSizeF several = ReportPainter::textSize(longText, wrapped.font, 25, true);
    // Without wrapping, the measure gives the full width of the text even when it exceeds the 25
    // mm offered.
    EXPECT_GT(one.width(), 25);
    EXPECT_LE(several.width(), 25);
    // The measured height includes the spacing of the lines while the ink covers only the letters,
    // hence the wide tolerance.
    EXPECT_NEAR(several.height(), lines.height(), 2.0);
    EXPECT_GT(several.height(), 3 * one.height() - 0.5);
}

// Texts side by side keep their own colours and lines: neither a colour nor
// an underline carries over to the next text or the room between them, and a
// text drawn again is drawn alike.
TEST(ReportPainter, TextsSideBySideKeepTheirColoursAndLines) {
    RenderedPage page;
    page.size = QSizeF(160, 50);
    // The texts start 35 mm apart and are 30 mm wide, which leaves 5 mm between neighbours. Each
    // colour is dark enough for ink(); the lightest, 0x00AA00, has a grey of 85.
    const struct {
        double left;
        quint32 color;
        bool underline;
    } texts[] = {{5, 0xCC0000, false}, {40, 0x0000CC, false}, {75, 0x000000, true},
                 {110, 0x00AA00, false}};
    // The same four texts are drawn in three rows, so the later rows show whether drawing a text
    // again gives the same result.
    for (int row = 0; row < 3; ++row)
        for (const auto& t : texts) {
            PageItem item = reportsample::text(QRectF(t.left, 5 + 15 * row, 30, 12),
                                               QStringLiteral("HHHH"), BandKind::Detail, row);
            item.font.pointSize = 20;
            item.color = t.color;
            item.font.underline = t.underline;
            page.items.push_back(item);
        }
    const double s = 8;
    const QImage image = draw(page, s);
    for (int row = 0; row < 3; ++row) {
        const double top = 5 + 15 * row;
        for (const auto& t : texts) {
            const QRectF inked = ink(image, QRectF(t.left, top, 30, 12), s);
            ASSERT_FALSE(inked.isEmpty()) << t.left << " row " << row;
            // The darkest pixel of the text is its colour.
            QRgb darkest = 0xFFFFFF;
            for (int y = qFloor(inked.top() * s); y < qCeil(inked.bottom() * s); ++y)
                for (int x = qFloor(inked.left() * s); x < qCeil(inked.right() * s); ++x)
                    if (qGray(image.pixel(x, y)) < qGray(darkest))
                        darkest = image.pixel(x, y) & 0xFFFFFF;
            // Smoothed edges are mixed with white and so lighter than the letters; the darkest
            // pixel is the unmixed colour, and one taken over from a neighbour would differ.
            EXPECT_EQ(darkest, t.color) << t.left << " row " << row;
            // The room after the text's letters stays blank.
            EXPECT_TRUE(ink(image, QRectF(inked.right() + 0.5, top, t.left + 34.5 - inked.right() - 0.5, 12), s)
                            .isEmpty())
                << t.left << " row " << row;
        }
        // The lowest row of ink: stems of the letters, or a line across them.
        auto lowestRowFilled = [&](double left) {
            const QRectF inked = ink(image, QRectF(left, top, 30, 12), s);
            // The bottom edge lies just past the last dark row, so one is taken off to land on
            // that row.
            const int y = qCeil(inked.bottom() * s) - 1;
            int dark = 0, all = 0;
            for (int x = qFloor(inked.left() * s); x < qCeil(inked.right() * s); ++x, ++all)
                dark += qGray(image.pixel(x, y)) < 160;
            return double(dark) / all;
        };
        // An underline fills nearly the whole lowest row, while plain letters touch it only with
        // the feet of their stems.
        EXPECT_GT(lowestRowFilled(75), 0.9) << "underlined, row " << row;
        EXPECT_LT(lowestRowFilled(40), 0.6) << "plain, row " << row;
    }
}
