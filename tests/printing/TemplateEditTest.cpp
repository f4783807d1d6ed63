#include "printing/checks/StockCheckTemplates.h"
#include "printing/checks/TemplateEditModel.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportTemplate.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The business stock template: one detail band, three checks per Letter
// sheet, no margins; the payee field is element 1 at (32, 26), 125 x 6 mm.
class TemplateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.load(ReportTemplate::toJson(StockCheckTemplates::all().front().description));
    }
    const ReportElement& payee() const { return model.description().bands[0].elements[1]; }

    TemplateEditModel model;
};

} // namespace

TEST_F(TemplateEditTest, ChoosesTheElementUnderThePointerAndMovesAndResizesItInsideItsBand) {
    EXPECT_FALSE(model.isModified());
    EXPECT_EQ(model.document(),
              ReportTemplate::toJson(StockCheckTemplates::all().front().description));
    // Only the first check of the sheet is edited; the others follow it.
    EXPECT_EQ(model.elementAt(QPointF(40, 29)), (TemplateEditModel::ElementRef{0, 1}));
    EXPECT_FALSE(model.elementAt(QPointF(100, 60)).has_value());
    EXPECT_FALSE(model.moveBy(1, 1)); // nothing chosen
    model.select(model.elementAt(QPointF(40, 29)));
    ASSERT_EQ(model.selected(), &payee());

    EXPECT_TRUE(model.moveBy(1.5, -2));
    EXPECT_EQ(payee().rect, QRectF(33.5, 24, 125, 6));
    EXPECT_TRUE(model.isModified());
    EXPECT_TRUE(model.resizeBy(-0.1, 2));
    EXPECT_EQ(payee().rect, QRectF(33.5, 24, 124.9, 8));
    // Steps of a tenth add up without drift.
    for (int i = 0; i < 10; ++i)
        model.moveBy(0.1, 0);
    EXPECT_EQ(payee().rect.x(), 34.5);

    // The band's edges stop it: the check is 215.9 x 93.1 mm.
    model.moveBy(-1000, 1000);
    EXPECT_EQ(payee().rect, QRectF(0, 85.1, 124.9, 8));
    model.resizeBy(1000, -1000);
    EXPECT_EQ(payee().rect, QRectF(0, 85.1, 215.9, 1));
    EXPECT_FALSE(model.moveBy(-1, 0)); // already at the edge

    const RenderedPage page = model.designPage();
    ASSERT_EQ(page.items.size(), 15u); // five fields on each of three checks
    EXPECT_EQ(page.items[1].text, QStringLiteral("[Payee]"));
    EXPECT_EQ(page.items[1].rect, QRectF(0, 85.1, 215.9, 1));
    // The next check of the sheet, its pitch as stored (to a hundredth of a mm).
    EXPECT_EQ(page.items[6].rect.size(), page.items[1].rect.size());
    EXPECT_EQ(page.items[6].rect.x(), page.items[1].rect.x());
    EXPECT_NEAR(page.items[6].rect.y() - page.items[1].rect.y(), 11 * 25.4 / 3, 0.005);
    EXPECT_NE(page.items[6].color, page.items[1].color);
}

TEST_F(TemplateEditTest, RestylesTheChosenElementAndCountsOnlyRealChanges) {
    model.select(TemplateEditModel::ElementRef{0, 1});
    const struct {
        const char* what;
        std::function<bool(TemplateEditModel&)> change;
        std::function<bool(const ReportElement&)> applied;
    } cases[] = {
        {"font", [](auto& m) { return m.setFontFamily(QStringLiteral("Serif")); },
         [](const auto& e) { return e.font.family == u"Serif"; }},
        {"size", [](auto& m) { return m.setFontSize(12.5); },
         [](const auto& e) { return e.font.pointSize == 12.5; }},
        {"bold", [](auto& m) { return m.setBold(true); },
         [](const auto& e) { return e.font.bold; }},
        {"italic", [](auto& m) { return m.setItalic(true); },
         [](const auto& e) { return e.font.italic; }},
        {"underline", [](auto& m) { return m.setUnderline(true); },
         [](const auto& e) { return e.font.underline; }},
        {"colour", [](auto& m) { return m.setColor(0x1020C0); },
         [](const auto& e) { return e.color == 0x1020C0u; }},
        {"alignment", [](auto& m) { return m.setHorizontalAlignment(Qt::AlignRight); },
         [](const auto& e) { return e.alignment == (Qt::AlignRight | Qt::AlignBottom); }},
    };
    for (const auto& c : cases) {
        model.setModified(false);
        EXPECT_TRUE(c.change(model)) << c.what;
        EXPECT_TRUE(c.applied(payee())) << c.what;
        EXPECT_TRUE(model.isModified()) << c.what;
        // The same again changes nothing.
        model.setModified(false);
        EXPECT_FALSE(c.change(model)) << c.what;
        EXPECT_FALSE(model.isModified()) << c.what;
    }
    EXPECT_FALSE(model.setFontSize(0));
    EXPECT_FALSE(model.setFontFamily(QStringLiteral("  ")));
    EXPECT_FALSE(model.setText(QStringLiteral(" "))); // a field must name something

    // What was restyled is what the document holds.
    const ReportDescription saved = ReportTemplate::fromJson(model.document());
    EXPECT_EQ(saved.bands[0].elements[1], payee());
}

TEST_F(TemplateEditTest, AddsAndDeletesElementsAndBandsAndEditsTheQuery) {
    model.select(TemplateEditModel::ElementRef{0, 4});
    EXPECT_TRUE(model.deleteSelected());
    EXPECT_EQ(model.description().bands[0].elements.size(), 4u);
    EXPECT_FALSE(model.selection().has_value());

    const auto added = model.addElement(0, ReportElement::Kind::Field, QStringLiteral(" CheckNo "),
                                        QPointF(190, 5));
    EXPECT_EQ(model.selected()->text, QStringLiteral("CheckNo"));
    EXPECT_EQ(model.selected()->rect, QRectF(175.9, 5, 40, 5)); // pushed back inside the band
    EXPECT_EQ(added, (TemplateEditModel::ElementRef{0, 4}));
    EXPECT_THROW(model.addElement(0, ReportElement::Kind::Field, QString(), QPointF()),
                 ReportError);
    EXPECT_THROW(model.addElement(7, ReportElement::Kind::Text, QString(), QPointF()), ReportError);

    EXPECT_THROW(model.addBand(BandKind::Detail), ReportError);
    EXPECT_THROW(model.addBand(BandKind::GroupHeader), ReportError);
    const int header = model.addBand(BandKind::PageHeader);
    ASSERT_EQ(header, 1);
    // The header goes above the checks, which move down by its height.
    const auto bands = model.bandRects();
    EXPECT_EQ(bands[1], QRectF(0, 0, 215.9, 15));
    EXPECT_EQ(bands[0].top(), 15);
    model.addElement(header, ReportElement::Kind::Text, QStringLiteral("ACME"), QPointF(10, 3));
    EXPECT_EQ(model.description().bands[1].elements[0].rect.topLeft(), QPointF(10, 3));
    model.select(TemplateEditModel::ElementRef{0, 2});
    EXPECT_TRUE(model.deleteBand(1));
    EXPECT_EQ(model.selection(), (TemplateEditModel::ElementRef{0, 2}));
    EXPECT_TRUE(model.setBandHeight(0, 50));
    EXPECT_LE(model.description().bands[0].elements[4].rect.bottom(), 50);

    QStringList sql = model.dataSql();
    ASSERT_EQ(sql.size(), 7);
    sql[1] = QStringLiteral("Payee.Payee, Register.Amount");
    EXPECT_TRUE(model.setDataSql(sql));
    EXPECT_FALSE(model.setDataSql(sql));
    EXPECT_EQ(ReportTemplate::fromJson(model.document()).datasets[0].sql, sql);
}

TEST_F(TemplateEditTest, NewOpenAndSaveKeepTheModifiedFlagForTheStoredTemplate) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.ctf"));
    model.select(TemplateEditModel::ElementRef{0, 1});
    model.setBold(true);
    model.saveFile(path);
    // A file is a copy: the template itself is still unsaved.
    EXPECT_TRUE(model.isModified());

    model.newTemplate();
    EXPECT_TRUE(model.isModified());
    EXPECT_EQ(model.description().bands.size(), 1u);
    EXPECT_TRUE(model.description().bands[0].elements.empty());
    EXPECT_EQ(model.dataSql(), StockCheckTemplates::dataQuery());

    model.loadFile(path);
    EXPECT_FALSE(model.isModified());
    EXPECT_TRUE(model.description().bands[0].elements[1].font.bold);
    // A file that is not a template leaves the document as it was.
    EXPECT_THROW(model.load("{\"format\": \"something else\"}"), ReportError);
    EXPECT_THROW(model.loadFile(dir.filePath(QStringLiteral("missing.ctf"))), ReportError);
    EXPECT_TRUE(model.description().bands[0].elements[1].font.bold);
}
