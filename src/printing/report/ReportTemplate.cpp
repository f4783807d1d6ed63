/*
 * Converts a report description to JSON and back, and loads and saves it as a file. Writing goes
 * through toJson and its helpers. Reading goes through fromJson, which puts a Reader around the
 * JSON objects so that type and size checks sit in one place and errors can name the member and
 * its owner. The name tables serve both directions. Members that toJson leaves out are ones
 * fromJson has a fallback for, so the two have to change together. Refused input throws
 * ReportError, and no partial description is returned.
 */
#include "printing/report/ReportTemplate.h"

#include "printing/report/ReportError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace ReportTemplate {

namespace {

// Written as the "format" member and required on reading, so changing it would make existing
// templates unreadable.
const QString kFormat = QStringLiteral("ledgerine-report");

// Bounds on what a template may ask for, beyond anything real paper needs
// (the largest sheets are about 1.2 m long): a crafted file must not make the
// program lay out, draw or count without end.
constexpr double kMaxLength = 1500;   // mm, any length or position
constexpr double kMaxPointSize = 500; // a font's size
constexpr int kMaxLabelCells = 100;   // label columns, and label rows
constexpr int kMaxFirstLabel = 1000;

// Pairs an enum value with its spelling in the file. nameOf searches the tables by value and
// valueOf by name, so a spelling cannot change without losing the files that use it.
template <typename E> struct Named {
    E value;
    const char* name;
};

const Named<BandKind> kBandKinds[] = {
    {BandKind::Title, "title"},           {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"}, {BandKind::GroupHeader, "groupHeader"},
    {BandKind::Detail, "detail"},         {BandKind::GroupFooter, "groupFooter"},
    {BandKind::Summary, "summary"},       {BandKind::PageFooter, "pageFooter"},
};

const Named<ReportElement::Kind> kElementKinds[] = {
    {ReportElement::Kind::Text, "text"},
    {ReportElement::Kind::Field, "field"},
    {ReportElement::Kind::CalculatedField, "calculatedField"},
    {ReportElement::Kind::Expression, "expression"},
    {ReportElement::Kind::Line, "line"},
    {ReportElement::Kind::Box, "box"},
    {ReportElement::Kind::Image, "image"},
};

const Named<DuplexMode> kDuplex[] = {
    {DuplexMode::None, "none"}, {DuplexMode::LongSide, "long"}, {DuplexMode::ShortSide, "short"}};

// A value without a table row gives a null string, and valueOf would then refuse the file on
// reading. A new enum value therefore needs its row before it can be saved.
template <typename E, size_t N> QString nameOf(const Named<E> (&table)[N], E value) {
    for (const auto& n : table)
        if (n.value == value)
            return QLatin1String(n.name);
    return {};
}

// Being noreturn lets valueOf end in a call to it without returning a value, and lets callers go
// on as if the check had passed.
[[noreturn]] void refuse(const QString& why) {
    throw ReportError(QStringLiteral("The report template cannot be read: %1").arg(why));
}

template <typename E, size_t N>
E valueOf(const Named<E> (&table)[N], const QString& name, const QString& what) {
    // The comparison minds letter case, and a missing member arrives here as an empty name, which
    // matches no row. That is how a required "kind" is enforced without a check of its own.
    for (const auto& n : table)
        if (name == QLatin1String(n.name))
            return n.value;
    refuse(QStringLiteral("it holds %1 of unknown kind \"%2\".").arg(what, name));
}

// Lengths are written to a hundredth of a millimetre, far finer than any
// printer places ink, so a file shows 215.9 rather than 215.89999999999998.
double mm(double length) {
    return std::round(length * 100) / 100;
}

// The mask drops the top byte and the padding keeps six digits: 0xFF00002A becomes "#00002a".
// Reader::color insists on exactly seven characters, so the leading zeros matter.
QString colorText(quint32 rgb) {
    return u'#' + QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// Typed readers: a missing key gives the fallback, a key of the wrong type
// refuses the whole document.
class Reader {
public:
    // The object is kept by reference, so it has to outlive the reader. That is why callers store
    // it in a named variable first instead of passing the result of object() directly.
    Reader(const QJsonObject& o, QString where) : o_(o), where_(std::move(where)) {}

    double number(const char* key, double fallback) const {
        // Only an absent key counts as missing. A JSON null is present but not a number, so it is
        // refused and does not give the fallback; the other typed readers treat null the same way.
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            wrong(key, "a number");
        return v.toDouble();
    }
    // A length or position in millimetres: finite and within a sheet's reach.
    double length(const char* key, double fallback) const {
        const double d = number(key, fallback);
        // Written as a negated comparison so that a NaN, which fails every comparison, is refused
        // too. Only the magnitude is limited: -20 passes, since a position or offset may be
        // negative. Where a negative value makes no sense, as for a band's height, the caller has
        // to check.
        if (!(std::abs(d) <= kMaxLength))
            beyond(key, QString::number(d) + QStringLiteral(" mm"),
                   QString::number(kMaxLength) + QStringLiteral(" mm"));
        return d;
    }
    // Limits the top only: with a maximum of 100, 101 is refused but -5 passes. fromJson tests the
    // lower ends itself.
    int integer(const char* key, int fallback, int max) const {
        const int i = integer(key, fallback);
        if (i > max)
            beyond(key, QString::number(i), QString::number(max));
        return i;
    }
    double number(const char* key, double fallback, double max) const {
        const double d = number(key, fallback);
        // As with lengths, the sign is not checked here; -12 passes a maximum of 500 and is left
        // to the caller.
        if (!(std::abs(d) <= max))
            beyond(key, QString::number(d), QString::number(max));
        return d;
    }
    // JSON has a single number type, so a whole number is recognised by its value: 3.0 gives 3,
    // while 3.5 and 1e12 are refused.
    int integer(const char* key, int fallback) const {
        const double d = number(key, fallback);
        // The range test comes first: converting a number outside int is undefined.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
            d != std::trunc(d))
            wrong(key, "a whole number");
        return int(d);
    }
    bool boolean(const char* key, bool fallback) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            wrong(key, "true or false");
        return v.toBool();
    }
    QString text(const char* key, const QString& fallback = {}) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            wrong(key, "a text");
        return v.toString();
    }
    // A missing object comes back empty, so a reader put around it gives the fallback for each
    // member. A page without "margins" thus keeps the default margins with no special case.
    QJsonObject object(const char* key) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            wrong(key, "an object");
        return v.toObject();
    }
    QJsonArray array(const char* key) const {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            wrong(key, "a list");
        return v.toArray();
    }
    // One entry of another type refuses the whole list, and the order of the texts is kept.
    QStringList texts(const char* key) const {
        QStringList out;
        for (const QJsonValue& v : array(key)) {
            if (!v.isString())
                wrong(key, "a list of texts");
            out << v.toString();
        }
        return out;
    }
    quint32 color(const char* key, quint32 fallback) const {
        // An empty text is treated like a missing key and gives the fallback.
        const QString t = text(key);
        if (t.isEmpty())
            return fallback;
        bool ok = false;
        // Without the leading # nothing is parsed and ok stays false. The length test is still
        // needed, since "#fff" parses as a number but has only 4 of the 7 characters.
        const uint rgb = t.startsWith(u'#') ? QStringView(t).mid(1).toUInt(&ok, 16) : 0;
        if (!ok || t.size() != 7)
            wrong(key, "a colour \"#rrggbb\"");
        return rgb;
    }

private:
    // For a value of the right type that is too large; wrong below is for a value of the wrong
    // type or form. Both end in refuse, so the readers need no path for going on after an error.
    [[noreturn]] void beyond(const char* key, const QString& value, const QString& limit) const {
        refuse(QStringLiteral("\"%1\" of %2 is %3, beyond the limit of %4.")
                   .arg(QLatin1String(key), where_, value, limit));
    }
    [[noreturn]] void wrong(const char* key, const char* expected) const {
        refuse(QStringLiteral("\"%1\" of %2 is not %3.")
                   .arg(QLatin1String(key), where_, QLatin1String(expected)));
    }

    const QJsonObject& o_;
    QString where_;
};

// The point size is written as it stands, without the rounding that mm gives to lengths.
QJsonObject fontJson(const ItemFont& f) {
    return {{QStringLiteral("family"), f.family},   {QStringLiteral("size"), f.pointSize},
            {QStringLiteral("bold"), f.bold},       {QStringLiteral("italic"), f.italic},
            {QStringLiteral("underline"), f.underline}};
}

// An empty object gives the default family and size with all three styles off, so an element may
// leave out its font. where names the owner of the font for the messages.
ItemFont fontFrom(const QJsonObject& o, const QString& where) {
    const Reader r(o, where);
    ItemFont f;
    f.family = r.text("family", f.family);
    f.pointSize = r.number("size", f.pointSize, kMaxPointSize);
    f.bold = r.boolean("bold", false);
    f.italic = r.boolean("italic", false);
    f.underline = r.boolean("underline", false);
    // The limit above is on the magnitude, so zero and negative sizes get this far and are turned
    // away here.
    if (f.pointSize <= 0)
        refuse(QStringLiteral("a font size of %1 is not positive.").arg(where));
    return f;
}

// Tests the flags in a fixed order and ends in "left", so an alignment with no horizontal flag
// still gives a name that alignFrom accepts. valignText does the same, ending in "top".
QString alignText(Qt::Alignment a) {
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

QString valignText(Qt::Alignment a) {
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    if (a & Qt::AlignVCenter)
        return QStringLiteral("center");
    return QStringLiteral("top");
}

// Reverses alignText and valignText by combining one horizontal and one vertical flag: "right"
// with "center" gives AlignRight and AlignVCenter. The word "center" stands for a different flag
// in each position, so the two texts must not be swapped.
Qt::Alignment alignFrom(const QString& h, const QString& v, const QString& where) {
    Qt::Alignment a;
    if (h == u"left")
        a = Qt::AlignLeft;
    else if (h == u"right")
        a = Qt::AlignRight;
    else if (h == u"center")
        a = Qt::AlignHCenter;
    else if (h == u"justify")
        a = Qt::AlignJustify;
    else
        refuse(QStringLiteral("the alignment \"%1\" of %2 is unknown.").arg(h, where));
    if (v == u"top")
        a |= Qt::AlignTop;
    else if (v == u"bottom")
        a |= Qt::AlignBottom;
    else if (v == u"center")
        a |= Qt::AlignVCenter;
    else
        refuse(QStringLiteral("the alignment \"%1\" of %2 is unknown.").arg(v, where));
    return a;
}

QJsonObject elementJson(const ReportElement& e) {
    // A default element, needed for the fill colour test below, where "unset" means equal to the
    // default.
    const ReportElement plain;
    QJsonObject o{{QStringLiteral("kind"), nameOf(kElementKinds, e.kind)},
                  {QStringLiteral("x"), mm(e.rect.x())},
                  {QStringLiteral("y"), mm(e.rect.y())},
                  {QStringLiteral("width"), mm(e.rect.width())},
                  {QStringLiteral("height"), mm(e.rect.height())}};
    // Empty texts and unset flags are left out, since elementFrom reads a missing one as empty or
    // false.
    if (!e.name.isEmpty())
        o.insert(QStringLiteral("name"), e.name);
    if (!e.text.isEmpty())
        o.insert(QStringLiteral("text"), e.text);
    if (!e.format.isEmpty())
        o.insert(QStringLiteral("format"), e.format);
    o.insert(QStringLiteral("font"), fontJson(e.font));
    o.insert(QStringLiteral("color"), colorText(e.color));
    o.insert(QStringLiteral("align"), alignText(e.alignment));
    o.insert(QStringLiteral("valign"), valignText(e.alignment));
    o.insert(QStringLiteral("wordWrap"), e.wordWrap);
    o.insert(QStringLiteral("lineWidth"), mm(e.lineWidth));
    if (e.dotted)
        o.insert(QStringLiteral("dotted"), true);
    if (e.filled)
        o.insert(QStringLiteral("filled"), true);
    // elementFrom falls back to the same default, so leaving the colour out loses nothing. If the
    // default in ReportElement changes, templates saved without this member take on the new
    // colour.
    if (e.fillColor != plain.fillColor)
        o.insert(QStringLiteral("fillColor"), colorText(e.fillColor));
    if (!e.image.isEmpty())
        o.insert(QStringLiteral("image"), QString::fromLatin1(e.image.toBase64()));
    return o;
}

// Reads one element of a band, mirroring elementJson. where is the band's name, so messages tell
// which band holds the element but not which element it is.
ReportElement elementFrom(const QJsonValue& value, const QString& where) {
    if (!value.isObject())
        refuse(QStringLiteral("an element of %1 is not an object.").arg(where));
    const QJsonObject o = value.toObject();
    const Reader r(o, where);
    ReportElement e;
    e.kind = valueOf(kElementKinds, r.text("kind"), QStringLiteral("an element"));
    e.name = r.text("name");
    e.rect = QRectF(r.length("x", 0), r.length("y", 0), r.length("width", 0),
                    r.length("height", 0));
    e.text = r.text("text");
    e.format = r.text("format");
    e.font = fontFrom(r.object("font"), where);
    e.color = r.color("color", 0);
    e.alignment = alignFrom(r.text("align", QStringLiteral("left")),
                            r.text("valign", QStringLiteral("top")), where);
    e.wordWrap = r.boolean("wordWrap", false);
    // The fallback is the element's own default, read from e before it is overwritten, so defaults
    // stay in ReportElement and are not repeated here. The same goes for fillColor.
    e.lineWidth = r.length("lineWidth", e.lineWidth);
    e.dotted = r.boolean("dotted", false);
    e.filled = r.boolean("filled", false);
    e.fillColor = r.color("fillColor", e.fillColor);
    const QString image = r.text("image");
    if (!image.isEmpty()) {
        // The strict option makes a stray character fail the decoding; by default Qt skips such
        // characters and would return altered bytes. Only the encoding is checked here, not
        // whether the bytes form an image.
        auto decoded = QByteArray::fromBase64Encoding(image.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            refuse(QStringLiteral("the picture of %1 is not valid base64.").arg(where));
        e.image = *decoded;
    }
    // For these kinds the text is a column name or a formula, which ReportRenderer looks up or
    // parses when it is built. The other kinds may have an empty text.
    if ((e.kind == ReportElement::Kind::Field || e.kind == ReportElement::Kind::CalculatedField ||
         e.kind == ReportElement::Kind::Expression) &&
        e.text.isEmpty())
        refuse(QStringLiteral("an element of %1 names no field or formula.").arg(where));
    return e;
}

} // namespace

// Builds the document from the top down, with lengths rounded by mm. Counts, group indexes and
// label numbers are whole numbers and go in unchanged.
QByteArray toJson(const ReportDescription& d) {
    const PageSetup& p = d.page;
    QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), Version},
        {QStringLiteral("title"), d.title},
        {QStringLiteral("page"),
         QJsonObject{{QStringLiteral("width"), mm(p.paper.width())},
                     {QStringLiteral("height"), mm(p.paper.height())},
                     {QStringLiteral("orientation"),
                      p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
                     {QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), mm(p.marginLeft)},
                                                             {QStringLiteral("top"), mm(p.marginTop)},
                                                             {QStringLiteral("right"), mm(p.marginRight)},
                                                             {QStringLiteral("bottom"),
                                                              mm(p.marginBottom)}}},
                     {QStringLiteral("duplex"), nameOf(kDuplex, p.duplex)}}},
    };
    // Written only when set, so a template without one keeps its exact bytes
    // and readers that do not know the member still read the rest.
    if (p.offsetX != 0 || p.offsetY != 0) {
        // toObject returns a copy, so the changed page has to be inserted again to replace the one
        // in root.
        QJsonObject page = root.value(QStringLiteral("page")).toObject();
        page.insert(QStringLiteral("offset"), QJsonObject{{QStringLiteral("x"), mm(p.offsetX)},
                                                          {QStringLiteral("y"), mm(p.offsetY)}});
        root.insert(QStringLiteral("page"), page);
    }
    if (d.labels.enabled)
        root.insert(QStringLiteral("labels"),
                    QJsonObject{{QStringLiteral("columns"), d.labels.columns},
                                {QStringLiteral("rows"), d.labels.rows},
                                {QStringLiteral("pitchX"), mm(d.labels.pitchX)},
                                {QStringLiteral("pitchY"), mm(d.labels.pitchY)},
                                {QStringLiteral("firstLabel"), d.labels.firstLabel}});
    // Bands refer to a group by its position in this list, so the order has to be kept as it is in
    // the description.
    QJsonArray groups;
    for (const ReportGroup& g : d.groups)
        groups.append(QJsonObject{{QStringLiteral("name"), g.name}, {QStringLiteral("key"), g.key}});
    root.insert(QStringLiteral("groups"), groups);
    QJsonArray bands;
    for (const ReportBand& b : d.bands) {
        QJsonObject o{{QStringLiteral("kind"), nameOf(kBandKinds, b.kind)},
                      {QStringLiteral("height"), mm(b.height)}};
        // Other kinds carry no group; on reading theirs falls back to 0, which ReportRenderer
        // ignores when it looks them up.
        if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter)
            o.insert(QStringLiteral("group"), b.group);
        QJsonArray elements;
        for (const ReportElement& e : b.elements)
            elements.append(elementJson(e));
        o.insert(QStringLiteral("elements"), elements);
        bands.append(o);
    }
    root.insert(QStringLiteral("bands"), bands);
    QJsonArray datasets;
    for (const ReportDataset& ds : d.datasets) {
        QJsonArray fields;
        for (const auto& f : ds.fields)
            fields.append(QJsonObject{{QStringLiteral("name"), f.name},
                                      {QStringLiteral("type"), f.type}});
        datasets.append(QJsonObject{
            {QStringLiteral("name"), ds.name},
            {QStringLiteral("sql"), QJsonArray::fromStringList(ds.sql)},
            {QStringLiteral("fields"), fields},
            {QStringLiteral("calculatedFields"), QJsonArray::fromStringList(ds.calculatedFields)}});
    }
    root.insert(QStringLiteral("datasets"), datasets);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks go from the outside in: valid JSON, then the format marker, then the version, and only
// then the members. A foreign or newer file is thus refused with a message that says so, before
// some member in it is reported as wrong.
ReportDescription fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(QStringLiteral("it is not valid JSON (%1 at offset %2).")
                   .arg(error.errorString())
                   .arg(error.offset));
    // A missing or non-text marker reads as an empty text, so it fails the same comparison.
    if (!doc.isObject() || doc.object().value(QStringLiteral("format")).toString() != kFormat)
        refuse(QStringLiteral("it is not a Ledgerine report template."));
    const QJsonObject root = doc.object();
    const Reader r(root, QStringLiteral("the template"));
    const QJsonValue version = root.value(QStringLiteral("version"));
    // toInt gives 0 for a number that is not a whole int, so 1.5 is compared with 0 and refused.
    // The last test turns away 0 and negative versions.
    if (!version.isDouble() || version.toDouble() != double(version.toInt()) || version.toInt() < 1)
        refuse(QStringLiteral("it has no valid version number."));
    // Older versions pass and are read by the same code, so a member added later needs a fallback
    // that suits files written without it.
    if (version.toInt() > Version)
        refuse(QStringLiteral("it was written by a newer version of Ledgerine (template version "
                              "%1; this version reads version %2).")
                   .arg(version.toInt())
                   .arg(Version));

    ReportDescription d;
    d.title = r.text("title");
    const QJsonObject page = r.object("page");
    const Reader pr(page, QStringLiteral("the page"));
    // The fallbacks are the defaults that PageSetup gives a new description.
    d.page.paper = QSizeF(pr.length("width", d.page.paper.width()),
                          pr.length("height", d.page.paper.height()));
    const QString orientation = pr.text("orientation", QStringLiteral("portrait"));
    if (orientation != u"portrait" && orientation != u"landscape")
        refuse(QStringLiteral("the orientation \"%1\" is unknown.").arg(orientation));
    d.page.landscape = orientation == u"landscape";
    const QJsonObject margins = pr.object("margins");
    const Reader mr(margins, QStringLiteral("the margins"));
    d.page.marginLeft = mr.length("left", d.page.marginLeft);
    d.page.marginTop = mr.length("top", d.page.marginTop);
    d.page.marginRight = mr.length("right", d.page.marginRight);
    d.page.marginBottom = mr.length("bottom", d.page.marginBottom);
    d.page.duplex = valueOf(kDuplex, pr.text("duplex", QStringLiteral("none")),
                            QStringLiteral("a duplex mode"));
    // toJson leaves the offset out when both parts are 0; the empty object that comes back then
    // reads as 0 and 0.
    const QJsonObject offset = pr.object("offset");
    const Reader offsetReader(offset, QStringLiteral("the offset"));
    d.page.offsetX = offsetReader.length("x", 0);
    d.page.offsetY = offsetReader.length("y", 0);
    // Taken only after the paper, orientation and margins are set. ReportRenderer stacks its bands
    // inside this area, so one without width or height is refused here.
    const QRectF area = d.page.printable();
    if (d.page.paper.width() <= 0 || d.page.paper.height() <= 0 || area.width() <= 0 ||
        area.height() <= 0)
        refuse(QStringLiteral("its page leaves no room inside the margins."));

    // The presence of the member is what turns labels on, whatever it holds: an empty object gives
    // a layout of one column and one row with both pitches 0.
    if (root.contains(QStringLiteral("labels"))) {
        const QJsonObject labels = r.object("labels");
        const Reader lr(labels, QStringLiteral("the labels"));
        d.labels.enabled = true;
        d.labels.columns = lr.integer("columns", 1, kMaxLabelCells);
        d.labels.rows = lr.integer("rows", 1, kMaxLabelCells);
        d.labels.pitchX = lr.length("pitchX", 0);
        d.labels.pitchY = lr.length("pitchY", 0);
        d.labels.firstLabel = lr.integer("firstLabel", 1, kMaxFirstLabel);
        // The lower ends that integer does not check. A firstLabel beyond the sheet's cells is
        // accepted here, as ReportRenderer holds it to the last cell.
        if (d.labels.columns < 1 || d.labels.rows < 1 || d.labels.firstLabel < 1)
            refuse(QStringLiteral("its label layout needs at least one column, one row and a "
                                  "first label of 1 or more."));
    }
    // Groups are read before the bands, whose group indexes are checked against this list. An
    // entry that is not an object reads as an empty one and is refused for having no key.
    for (const QJsonValue& g : r.array("groups")) {
        const QJsonObject o = g.toObject();
        const Reader gr(o, QStringLiteral("a group"));
        d.groups.push_back({gr.text("name"), gr.text("key")});
        if (d.groups.back().key.isEmpty())
            refuse(QStringLiteral("a group has no key."));
    }
    const QJsonArray bands = r.array("bands");
    for (qsizetype i = 0; i < bands.size(); ++i) {
        // An entry that is not an object turns into an empty one, which then fails on its missing
        // kind.
        const QJsonObject o = bands[i].toObject();
        // Counted from 1 for the reader of the message, so the first band is "band 1".
        const QString where = QStringLiteral("band %1").arg(i + 1);
        const Reader br(o, where);
        ReportBand b;
        b.kind = valueOf(kBandKinds, br.text("kind"), QStringLiteral("a band"));
        b.height = br.length("height", b.height);
        b.group = br.integer("group", 0);
        // With two groups, 0 and 1 are accepted and -1 and 2 refused. The sign is tested first,
        // because the cast to size_t would turn a negative index into a huge one.
        if ((b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) &&
            (b.group < 0 || size_t(b.group) >= d.groups.size()))
            refuse(QStringLiteral("%1 belongs to a group that does not exist.").arg(where));
        // Zero is allowed: such a band is placed without moving the ones after it down.
        if (b.height < 0)
            refuse(QStringLiteral("%1 has a negative height.").arg(where));
        for (const QJsonValue& e : br.array("elements"))
            b.elements.push_back(elementFrom(e, where));
        d.bands.push_back(std::move(b));
    }
    for (const QJsonValue& v : r.array("datasets")) {
        const QJsonObject o = v.toObject();
        const Reader dr(o, QStringLiteral("a dataset"));
        ReportDataset ds;
        // Read before the fields, because their messages quote the dataset's name.
        ds.name = dr.text("name", ds.name);
        ds.sql = dr.texts("sql");
        for (const QJsonValue& f : dr.array("fields")) {
            const QJsonObject fo = f.toObject();
            const Reader fr(fo, QStringLiteral("a field of dataset \"%1\"").arg(ds.name));
            ds.fields.push_back({fr.text("name"), fr.text("type")});
        }
        ds.calculatedFields = dr.texts("calculatedFields");
        d.datasets.push_back(std::move(ds));
    }
    return d;
}

// Problems with the content are thrown by fromJson, whose messages speak of the template without
// naming the path.
ReportDescription load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Cannot open the report template %1: %2").arg(path, f.errorString()));
    return fromJson(f.readAll());
}

void save(const ReportDescription& description, const QString& path) {
    // QSaveFile writes to a temporary file and puts it in place of the old one in commit. The
    // chain stops at the first failure, so commit is not reached after a failed write and the
    // previous template stays as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toJson(description)) < 0 || !f.commit())
        throw ReportError(
            QStringLiteral("Cannot write the report template %1: %2").arg(path, f.errorString()));
}

} // namespace ReportTemplate
