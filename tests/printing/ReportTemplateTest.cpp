/*
 * Checks that a report description survives being written as a JSON template and read back, and
 * that damaged or oversized templates are refused with a message naming the problem.
 * fullDescription() supplies a rich, valid document; edited() and editedElement() turn it into
 * JSON with a single fault, so a refusal can be traced to that fault. The remaining cases cover
 * how lengths are written and what happens when the file cannot be saved.
 */
#include "ReportBuilders.h"

#include "printing/report/ReportError.h"
#include "printing/report/ReportTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ReportBuilders;

namespace {

// Every kind of element, band and setting the document carries.
ReportDescription fullDescription() {
    // Builds on listReport(), which must already hold a dataset because front() is used below. A
    // setting left out here, or left at its default, could get lost in the round trip unnoticed,
    // so a new template setting belongs here with a value of its own.
    ReportDescription d = listReport();
    d.page.landscape = true;
    d.page.duplex = DuplexMode::ShortSide;
    d.labels = {true, 2, 3, 101.6, 84.6, 2};
    d.groups.push_back({QStringLiteral("Payee"), QStringLiteral("PayeeID")});
    ReportElement line = element(ReportElement::Kind::Line, {}, 0, 4, 190, 0);
    line.lineWidth = 0.5;
    ReportElement box = element(ReportElement::Kind::Box, {}, 0, 0, 20, 8);
    box.filled = true;
    box.fillColor = 0xEEEEEE;
    box.color = 0x112233;
    ReportElement image = element(ReportElement::Kind::Image, {}, 0, 0, 10, 10);
    // A PNG signature of 8 bytes followed by 11 bytes of text, 19 in all. It does not decode as a
    // picture, so the template has to carry image bytes as they are.
    image.image = QByteArray("\x89PNG\r\n\x1a\n-not-really", 19);
    ReportElement calc = element(ReportElement::Kind::CalculatedField,
                                 QStringLiteral("AmountInWords"), 10, 0, 120, 5);
    calc.name = QStringLiteral("Words");
    calc.font = {QStringLiteral("Serif"), 11.5, true, true, true};
    calc.alignment = Qt::AlignRight | Qt::AlignVCenter;
    calc.wordWrap = true;
    d.bands.push_back(band(BandKind::GroupHeader, 6, {line, box, image}, 0));
    d.bands.push_back(band(BandKind::GroupFooter, 6, {calc}, 0));
    d.bands.push_back(band(BandKind::PageHeader, 5, {text(QStringLiteral("Ünïcode ✓"), 0)}));
    d.datasets.front().sql = {QStringLiteral("SELECT Amount"), QStringLiteral("FROM register")};
    d.datasets.front().calculatedFields = {QStringLiteral("AmountInWords"),
                                           QStringLiteral("AmountInCurrency")};
    return d;
}

// Goes through parsed JSON rather than ReportDescription, so a change can produce things the types
// would not allow, such as a missing version or a word in place of a number.
QByteArray edited(const std::function<void(QJsonObject&)>& change) {
    QJsonObject root = QJsonDocument::fromJson(ReportTemplate::toJson(fullDescription())).object();
    change(root);
    return QJsonDocument(root).toJson();
}

// The document with one element of one band changed.
QByteArray editedElement(int bandIndex, const std::function<void(QJsonObject&)>& change) {
    return edited([&](QJsonObject& o) {
        // Qt's JSON arrays and objects are values, so each level taken out here is a copy. The
        // change reaches the document only because every level is stored back, from the element
        // outwards to the bands; leaving out one assignment would yield the unedited document.
        // bandIndex counts from 0, while the error messages count from 1: index 0 is "band 1".
        QJsonArray bands = o[QStringLiteral("bands")].toArray();
        QJsonObject b = bands[bandIndex].toObject();
        QJsonArray elements = b[QStringLiteral("elements")].toArray();
        QJsonObject e = elements[0].toObject();
        change(e);
        elements[0] = e;
        b[QStringLiteral("elements")] = elements;
        bands[bandIndex] = b;
        o[QStringLiteral("bands")] = bands;
    });
}

} // namespace

TEST(ReportTemplate, RoundTripKeepsEverything) {
    const ReportDescription d = fullDescription();
    const QByteArray json = ReportTemplate::toJson(d);
    EXPECT_EQ(ReportTemplate::fromJson(json), d);
    // Written again it is the same document.
    EXPECT_EQ(ReportTemplate::toJson(ReportTemplate::fromJson(json)), json);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ctf"));
    ReportTemplate::save(d, path);
    EXPECT_EQ(ReportTemplate::load(path), d);
}

TEST(ReportTemplate, RefusesDocumentsItCannotReadWhole) {
    // All documents are built before the first is read. Each message is only the part that must
    // appear, so wording around it may change. The label counts are limited one by one: 70000 fits
    // an int, but 70000 * 70000 = 4,900,000,000 exceeds a 32-bit one. The first label of
    // 2,000,000,000 would fit too, so only its limit can stop it. The last document has a version
    // but no format, and has to be refused for being another kind of document.
    const struct {
        const char* what;
        QByteArray json;
        const char* message;
    } cases[] = {
        {"newer version", edited([](QJsonObject& o) { o[QStringLiteral("version")] = 2; }),
         "newer version of Ledgerine (template version 2"},
        {"no version", edited([](QJsonObject& o) { o.remove(QStringLiteral("version")); }),
         "no valid version"},
        {"unknown element",
         editedElement(2, [](QJsonObject& e) { e[QStringLiteral("kind")] = QStringLiteral("barcode"); }),
         "element of unknown kind \"barcode\""},
        {"unknown band",
         edited([](QJsonObject& o) {
             QJsonArray bands = o[QStringLiteral("bands")].toArray();
             QJsonObject b = bands[0].toObject();
             b[QStringLiteral("kind")] = QStringLiteral("watermark");
             bands[0] = b;
             o[QStringLiteral("bands")] = bands;
         }),
         "band of unknown kind \"watermark\""},
        {"wrong type",
         edited([](QJsonObject& o) {
             QJsonObject p = o[QStringLiteral("page")].toObject();
             p[QStringLiteral("width")] = QStringLiteral("wide");
             o[QStringLiteral("page")] = p;
         }),
         "\"width\" of the page is not a number"},
        {"count beyond any whole number",
         edited([](QJsonObject& o) {
             o[QStringLiteral("labels")] = QJsonObject{{QStringLiteral("columns"), 1.5e13}};
         }),
         "\"columns\""},
        {"labels whose count overflows",
         edited([](QJsonObject& o) {
             o[QStringLiteral("labels")] =
                 QJsonObject{{QStringLiteral("columns"), 70000}, {QStringLiteral("rows"), 70000}};
         }),
         "\"columns\" of the labels is 70000, beyond the limit of 100"},
        {"first label far beyond any sheet",
         edited([](QJsonObject& o) {
             o[QStringLiteral("labels")] = QJsonObject{{QStringLiteral("firstLabel"), 2000000000}};
         }),
         "\"firstLabel\" of the labels is 2000000000, beyond the limit of 1000"},
        {"paper without end",
         edited([](QJsonObject& o) {
             QJsonObject p = o[QStringLiteral("page")].toObject();
             p[QStringLiteral("height")] = 1e9;
             o[QStringLiteral("page")] = p;
         }),
         "\"height\" of the page is 1e+09 mm, beyond the limit of 1500 mm"},
        {"element far off the page",
         editedElement(0, [](QJsonObject& e) { e[QStringLiteral("width")] = -1e300; }),
         "\"width\" of band 1 is -1e+300 mm"},
        {"font beyond any page",
         editedElement(0,
                       [](QJsonObject& e) {
                           e[QStringLiteral("font")] = QJsonObject{{QStringLiteral("size"), 1e7}};
                       }),
         "\"size\" of band 1 is 1e+07, beyond the limit of 500"},
        {"band taller than any page",
         edited([](QJsonObject& o) {
             QJsonArray bands = o[QStringLiteral("bands")].toArray();
             QJsonObject b = bands[0].toObject();
             b[QStringLiteral("height")] = 5000;
             bands[0] = b;
             o[QStringLiteral("bands")] = bands;
         }),
         "\"height\" of band 1 is 5000 mm"},
        {"not JSON", QByteArray("{\"format\": "), "not valid JSON"},
        {"another document", QByteArray("{\"version\": 1}"), "not a Ledgerine report template"},
    };
    for (const auto& c : cases) {
        try {
            ReportTemplate::fromJson(c.json);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << c.what << " was loaded";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message)))
                << c.what << ": " << e.message().toStdString();
        }
    }
}

// Lengths made by arithmetic (8.5 inches in millimetres) are written as a
// person would write them, and read back within a hundredth of a millimetre.
TEST(ReportTemplate, WritesLengthsToAHundredthOfAMillimetre) {
    ReportDescription d = fullDescription();
    // The paper becomes 215.9 by 93.1333..., and 0.1 + 0.2 is slightly more than 0.3 in binary
    // floating point.
    d.page.paper = QSizeF(8.5 * 25.4, 11 * 25.4 / 3);
    d.page.marginLeft = 0.1 + 0.2;
    // 1.1 * 3 comes out just above 3.3 and 0.7 * 3 just below 2.1, so rounding is tried from both
    // sides; 2.676 has to round up to 2.68.
    d.bands.front().elements.front().rect = QRectF(1.1 * 3, 0.7 * 3, 2.676, 5);
    const QByteArray json = ReportTemplate::toJson(d);
    // The comma or line end after each number is part of the check: without it, 93.1333 would also
    // match "93.13".
    for (const char* written : {"\"width\": 215.9\n", "\"height\": 93.13,", "\"left\": 0.3,",
                                "\"x\": 3.3,", "\"y\": 2.1\n", "\"width\": 2.68,"})
        EXPECT_TRUE(json.contains(written)) << written << "\n" << json.toStdString();
    // Finds leftovers such as 2.0999999999999996 in any other length.
    EXPECT_FALSE(json.contains("9999")) << json.toStdString();
    EXPECT_NEAR(ReportTemplate::fromJson(json).page.paper.width(), 215.9, 1e-9);
}

TEST(ReportTemplate, SaveToAnUnwritablePlaceSaysWhy) {
    QTemporaryDir dir;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/t.ctf"));
    try {
        ReportTemplate::save(fullDescription(), path);
        ADD_FAILURE() << "saved";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write the report template")));
    }
    EXPECT_FALSE(QFile::exists(path));
}
