/*
 * Holds one check template while it is edited, along with a selection stored as band and element
 * indexes and a flag for unsaved changes. Element boxes are kept relative to their band, and
 * bandRects supplies the offsets that turn them into sheet positions for drawing and hit testing.
 * Edits of the selected element go through changeSelected, which applies the change, pulls the box
 * back into its band and sets the flag only if something differs. Methods that remove or replace
 * bands or elements must also repair the selection, because selected indexes the vectors without
 * checking.
 */
#include "printing/checks/TemplateEditModel.h"

#include "printing/checks/CheckPrinting.h"
#include "printing/checks/StockCheckTemplates.h"
#include "printing/report/BandLayout.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportTemplate.h"

#include <cmath>
#include <utility>

namespace {

// The grey given to the repeats of the detail band in the label cells after the first, so that the
// cell being edited stands out.
constexpr quint32 kOtherCells = 0xB4B4B4;

double tenth(double mm) {
    return std::round(mm * 10) / 10;
}

// Position and size are rounded separately, so the right and bottom edges can shift slightly even
// when the left and top ones do not.
QRectF rounded(const QRectF& r) {
    return QRectF(tenth(r.x()), tenth(r.y()), tenth(r.width()), tenth(r.height()));
}

// Fields and calculated fields have no page kind of their own: they fall to the default and are
// drawn as text.
PageItem::Kind itemKind(ReportElement::Kind kind) {
    switch (kind) {
    case ReportElement::Kind::Line:
        return PageItem::Kind::Line;
    case ReportElement::Kind::Box:
        return PageItem::Kind::Box;
    case ReportElement::Kind::Image:
        return PageItem::Kind::Image;
    default:
        return PageItem::Kind::Text;
    }
}

} // namespace

TemplateEditModel::TemplateEditModel() : d_(blankTemplate()) {}

// Also the source of the dataset that setDataSql inserts when a template has none, so a change to
// the field types or calculated fields here reaches those templates too.
ReportDescription TemplateEditModel::blankTemplate() {
    ReportDescription d;
    d.title = QStringLiteral("New Check Template");
    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = 80;
    d.bands.push_back(detail);
    ReportDataset ds;
    ds.name = QStringLiteral("Data");
    ds.sql = StockCheckTemplates::dataQuery();
    ds.fields = {{QStringLiteral("Amount"), QStringLiteral("money")},
                 {QStringLiteral("TransDate"), QStringLiteral("date")}};
    ds.calculatedFields = {QStringLiteral("AmountInWords"), QStringLiteral("AmountInCurrency")};
    d.datasets.push_back(ds);
    return d;
}

void TemplateEditModel::newTemplate() {
    d_ = blankTemplate();
    selection_.reset();
    // A new template counts as unsaved from the start, unlike one that was just loaded.
    modified_ = true;
}

void TemplateEditModel::load(const QByteArray& document) {
    // Parsing goes into a local first: if it throws, the open template, its selection and the
    // modified flag stay as they were.
    ReportDescription d = ReportTemplate::fromJson(document);
    d_ = std::move(d);
    selection_.reset();
    modified_ = false;
}

void TemplateEditModel::loadFile(const QString& path) {
    ReportDescription d = ReportTemplate::load(path);
    d_ = std::move(d);
    selection_.reset();
    modified_ = false;
}

QByteArray TemplateEditModel::document() const {
    return ReportTemplate::toJson(d_);
}

// Being const, saving leaves the modified flag as it is.
void TemplateEditModel::saveFile(const QString& path) const {
    ReportTemplate::save(d_, path);
}

std::vector<QRectF> TemplateEditModel::bandRects() const {
    return BandLayout::bandRects(d_);
}

QRectF TemplateEditModel::elementRect(ElementRef ref) const {
    if (ref.band < 0 || size_t(ref.band) >= d_.bands.size())
        return {};
    const ReportBand& band = d_.bands[size_t(ref.band)];
    if (ref.element < 0 || size_t(ref.element) >= band.elements.size())
        return {};
    // A line may be stored with a negative width or height when it runs left or up, so the box is
    // normalized before it is moved to the sheet. With the band's corner at (0, 80), an element at
    // (10, 5) is reported at (10, 85).
    return band.elements[size_t(ref.element)].rect.normalized().translated(
        bandRects()[size_t(ref.band)].topLeft());
}

std::optional<TemplateEditModel::ElementRef> TemplateEditModel::elementAt(QPointF p) const {
    const std::vector<QRectF> bands = bandRects();
    // Both loops run backwards because designPage emits items in stored order: where elements
    // overlap, the one drawn last, on top, is found first.
    for (size_t b = d_.bands.size(); b-- > 0;) {
        const auto& elements = d_.bands[b].elements;
        for (size_t e = elements.size(); e-- > 0;) {
            // Lines are hard to hit exactly: give them a millimetre either side.
            const QRectF r =
                elements[e].rect.normalized().translated(bands[b].topLeft()).adjusted(-1, -1, 1, 1);
            // QRectF::contains finds no point inside a rectangle of zero height, so without the
            // widening above a horizontal line could not be picked at all.
            if (r.contains(p))
                return ElementRef{int(b), int(e)};
        }
    }
    return std::nullopt;
}

int TemplateEditModel::bandAt(QPointF p) const {
    const std::vector<QRectF> bands = bandRects();
    for (size_t b = 0; b < bands.size(); ++b)
        if (bands[b].contains(p))
            return int(b);
    return -1;
}

RenderedPage TemplateEditModel::designPage(const TextOf& textOf) const {
    RenderedPage page{d_.page.size(), {}};
    const std::vector<QRectF> bands = bandRects();
    for (size_t b = 0; b < d_.bands.size(); ++b) {
        const ReportBand& band = d_.bands[b];
        // The detail band is drawn once for each label cell, as it would repeat on the sheet; the
        // other bands are drawn once, at their own corner.
        const std::vector<QPointF> origins = band.kind == BandKind::Detail
                                                 ? BandLayout::labelCells(d_, bands[b].topLeft())
                                                 : std::vector<QPointF>{bands[b].topLeft()};
        for (size_t cell = 0; cell < origins.size(); ++cell)
            for (const ReportElement& e : band.elements) {
                PageItem item;
                item.kind = itemKind(e.kind);
                item.rect = e.rect.translated(origins[cell]);
                // Without a textOf callback, fixed text shows as it stands and the other text
                // kinds show their field or formula in brackets, such as [Payee]. Lines, boxes and
                // images get no text.
                if (item.kind == PageItem::Kind::Text)
                    item.text = textOf ? textOf(e)
                                : e.kind == ReportElement::Kind::Text
                                    ? e.text
                                    : QString(u'[' + e.text + u']');
                item.name = e.name;
                item.font = e.font;
                // Cells after the first are only a grey echo: they lose their own color, their
                // fill and their image but keep position, font and alignment.
                item.color = cell == 0 ? e.color : kOtherCells;
                item.alignment = e.alignment;
                item.wordWrap = e.wordWrap;
                item.lineWidth = e.lineWidth;
                item.dotted = e.dotted;
                item.filled = e.filled && cell == 0;
                item.fillColor = e.fillColor;
                item.image = cell == 0 ? e.image : QByteArray();
                item.band = band.kind;
                page.items.push_back(std::move(item));
            }
    }
    return page;
}

void TemplateEditModel::select(std::optional<ElementRef> ref) {
    // A reference that points outside the template clears the selection instead of being stored,
    // which is what lets selected index without a check.
    if (ref && (ref->band < 0 || size_t(ref->band) >= d_.bands.size() || ref->element < 0 ||
                size_t(ref->element) >= d_.bands[size_t(ref->band)].elements.size()))
        ref.reset();
    selection_ = ref;
}

const ReportElement* TemplateEditModel::selected() const {
    if (!selection_)
        return nullptr;
    return &d_.bands[size_t(selection_->band)].elements[size_t(selection_->element)];
}

ReportElement* TemplateEditModel::selectedElement() {
    // The cast is sound because the model is not const in this overload; it only avoids writing
    // the lookup twice.
    return const_cast<ReportElement*>(std::as_const(*this).selected());
}

// Takes a copy first and compares after keepInBand has run, so the result tells whether anything
// really changed. Pushing an element further against the band's edge is undone by the clamp,
// returns false and leaves the modified flag alone. An element that lay outside its band is pulled
// in by any edit, even one of its font.
template <typename F> bool TemplateEditModel::changeSelected(F change) {
    ReportElement* e = selectedElement();
    if (!e)
        return false;
    const ReportElement before = *e;
    change(*e);
    keepInBand(*e, selection_->band);
    if (*e == before)
        return false;
    modified_ = true;
    return true;
}

// Moves an element back inside its band (as far as it fits) and rounds its
// box to a tenth of a millimetre.
void TemplateEditModel::keepInBand(ReportElement& e, int band) const {
    // Element boxes are relative to the band, so the allowed area starts at (0, 0) whatever the
    // band's place on the sheet.
    const QRectF area(QPointF(0, 0), bandRects()[size_t(band)].size());
    QRectF r = rounded(e.rect);
    const bool line = e.kind == ReportElement::Kind::Line;
    const double least = line ? 0 : 1;
    // A box keeps at least its least size and at most the band's.
    if (!line) {
        // The inner qMax keeps the upper bound from dropping below the lower one, which qBound
        // requires, in a band smaller than the least size.
        r.setWidth(qBound(least, r.width(), qMax(least, area.width())));
        r.setHeight(qBound(least, r.height(), qMax(least, area.height())));
    }
    const QRectF n = r.normalized();
    // In a band 80 mm high, an element 5 mm high at y 78 may start anywhere from 0 to 75 and so
    // moves up to 75. A line longer than the band is not cut: its range shrinks to 0 and it starts
    // at the edge.
    const double x = qBound(0.0, n.x(), qMax(0.0, area.width() - n.width()));
    const double y = qBound(0.0, n.y(), qMax(0.0, area.height() - n.height()));
    // Shifting by the difference, instead of storing the normalized box, keeps the direction of a
    // line that runs left or up.
    e.rect = rounded(r.translated(x - n.x(), y - n.y()));
}

bool TemplateEditModel::moveBy(double dx, double dy) {
    return changeSelected([&](ReportElement& e) { e.rect.translate(dx, dy); });
}

bool TemplateEditModel::resizeBy(double dw, double dh) {
    return changeSelected([&](ReportElement& e) {
        // Without this stop keepInBand would make room by moving the element left or up. With a
        // band 200 mm wide, an element at x 180 and 15 wide that is asked to grow by 10 stops at
        // 20 instead of sliding to x 175. The qMax below keeps an element that already overhangs
        // from shrinking while it is asked to grow.
        const QRectF area(QPointF(0, 0), bandRects()[size_t(selection_->band)].size());
        // Growing stops at the band's right and bottom edges.
        const double w = e.rect.width() + dw;
        const double h = e.rect.height() + dh;
        e.rect.setWidth(dw > 0 && e.rect.x() + w > area.width()
                            ? qMax(e.rect.width(), area.width() - e.rect.x())
                            : w);
        e.rect.setHeight(dh > 0 && e.rect.y() + h > area.height()
                             ? qMax(e.rect.height(), area.height() - e.rect.y())
                             : h);
    });
}

bool TemplateEditModel::setRect(const QRectF& inBand) {
    return changeSelected([&](ReportElement& e) { e.rect = inBand; });
}

bool TemplateEditModel::setFontFamily(const QString& family) {
    if (family.trimmed().isEmpty())
        return false;
    return changeSelected([&](ReportElement& e) { e.font.family = family; });
}

bool TemplateEditModel::setFontSize(double pointSize) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(pointSize > 0))
        return false;
    return changeSelected([&](ReportElement& e) { e.font.pointSize = pointSize; });
}

bool TemplateEditModel::setBold(bool on) {
    return changeSelected([&](ReportElement& e) { e.font.bold = on; });
}

bool TemplateEditModel::setItalic(bool on) {
    return changeSelected([&](ReportElement& e) { e.font.italic = on; });
}

bool TemplateEditModel::setUnderline(bool on) {
    return changeSelected([&](ReportElement& e) { e.font.underline = on; });
}

bool TemplateEditModel::setColor(quint32 rgb) {
    // Only the three color bytes are kept, so an alpha byte is dropped: 0xFF112233 is stored as
    // 0x112233.
    return changeSelected([&](ReportElement& e) { e.color = rgb & 0xFFFFFF; });
}

bool TemplateEditModel::setHorizontalAlignment(Qt::Alignment horizontal) {
    // Vertical flags are stripped from the argument, and a value with nothing horizontal left is
    // refused. The element's own vertical alignment is put back below.
    horizontal &= Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter;
    if (!horizontal)
        return false;
    return changeSelected([&](ReportElement& e) {
        e.alignment = horizontal | (e.alignment & Qt::AlignVertical_Mask);
    });
}

bool TemplateEditModel::setText(const QString& text) {
    const ReportElement* e = selected();
    // Fields and formulas must name something.
    if (!e || (e->kind != ReportElement::Kind::Text && text.trimmed().isEmpty()))
        return false;
    return changeSelected([&](ReportElement& el) {
        el.text = el.kind == ReportElement::Kind::Text ? text : text.trimmed();
    });
}

// Both checks come before anything is touched, so a throw leaves the template and the selection
// unchanged.
TemplateEditModel::ElementRef TemplateEditModel::addElement(int band, ReportElement::Kind kind,
                                                            const QString& text, QPointF sheetMm) {
    if (band < 0 || size_t(band) >= d_.bands.size())
        throw ReportError(QStringLiteral("Choose a band to put the element in."));
    if (kind != ReportElement::Kind::Text && kind != ReportElement::Kind::Line &&
        kind != ReportElement::Kind::Box && text.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Enter the name of the field the element shows."));
    ReportElement e;
    e.kind = kind;
    e.text = kind == ReportElement::Kind::Text ? text : text.trimmed();
    // Empty fixed text would leave nothing to see on the page, so it gets a placeholder.
    if (kind == ReportElement::Kind::Text && e.text.isEmpty())
        e.text = QStringLiteral("Text");
    if (kind == ReportElement::Kind::Line || kind == ReportElement::Kind::Box)
        e.text.clear();
    const QSizeF size = kind == ReportElement::Kind::Line  ? QSizeF(40, 0)
                        : kind == ReportElement::Kind::Box ? QSizeF(40, 10)
                                                           : QSizeF(40, 5);
    // The point arrives in sheet coordinates and is made relative to the band: (30, 95) in a band
    // whose corner is at (0, 80) becomes (30, 15). keepInBand then moves the box inside if it was
    // placed too near an edge.
    e.rect = QRectF(sheetMm - bandRects()[size_t(band)].topLeft(), size);
    e.alignment = Qt::AlignLeft | Qt::AlignBottom;
    keepInBand(e, band);
    auto& elements = d_.bands[size_t(band)].elements;
    elements.push_back(std::move(e));
    selection_ = ElementRef{band, int(elements.size()) - 1};
    modified_ = true;
    return *selection_;
}

bool TemplateEditModel::deleteSelected() {
    if (!selection_)
        return false;
    auto& elements = d_.bands[size_t(selection_->band)].elements;
    elements.erase(elements.begin() + selection_->element);
    // After the erase the same index would name the following element, or none at all.
    selection_.reset();
    modified_ = true;
    return true;
}

QString TemplateEditModel::bandName(BandKind kind) {
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("Title");
    case BandKind::PageHeader:
        return QStringLiteral("Page Header");
    case BandKind::ColumnHeader:
        return QStringLiteral("Column Header");
    case BandKind::GroupHeader:
        return QStringLiteral("Group Header");
    case BandKind::Detail:
        return QStringLiteral("Detail");
    case BandKind::GroupFooter:
        return QStringLiteral("Group Footer");
    case BandKind::Summary:
        return QStringLiteral("Summary");
    case BandKind::PageFooter:
        return QStringLiteral("Page Footer");
    }
    return {};
}

int TemplateEditModel::addBand(BandKind kind) {
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter)
        throw ReportError(QStringLiteral("Check templates have no group bands."));
    for (const ReportBand& b : d_.bands)
        if (b.kind == kind)
            throw ReportError(
                QStringLiteral("The template already has a %1 band.").arg(bandName(kind)));
    ReportBand band;
    band.kind = kind;
    band.height = kind == BandKind::Detail ? 80 : 15;
    // Appending leaves the indexes of the existing bands, and so the selection, valid.
    d_.bands.push_back(std::move(band));
    modified_ = true;
    return int(d_.bands.size()) - 1;
}

bool TemplateEditModel::deleteBand(int band) {
    if (band < 0 || size_t(band) >= d_.bands.size())
        return false;
    d_.bands.erase(d_.bands.begin() + band);
    // Bands after the deleted one move down by one. With the selection in band 2, deleting band 0
    // makes it band 1, deleting band 2 clears it, and deleting band 3 leaves it alone.
    if (selection_ && selection_->band == band)
        selection_.reset();
    else if (selection_ && selection_->band > band)
        --selection_->band;
    modified_ = true;
    return true;
}

bool TemplateEditModel::setBandHeight(int band, double height) {
    if (band < 0 || size_t(band) >= d_.bands.size() || height < 1)
        return false;
    ReportBand& b = d_.bands[size_t(band)];
    // Rounding comes before the comparison, so 80.04 on a band of 80 counts as no change.
    height = tenth(height);
    if (b.height == height)
        return false;
    // The new height must be stored first, because keepInBand measures the band through bandRects.
    // Lowering a band from 80 to 40 then moves a 5 mm element at y 60 up to 35.
    b.height = height;
    for (ReportElement& e : b.elements)
        keepInBand(e, band);
    modified_ = true;
    return true;
}

// Returns the query of the first dataset that isData accepts, the same one setDataSql changes, or
// an empty list if there is none.
QStringList TemplateEditModel::dataSql() const {
    for (const ReportDataset& ds : d_.datasets)
        if (CheckPrinting::isData(ds.name))
            return ds.sql;
    return {};
}

bool TemplateEditModel::setDataSql(const QStringList& lines) {
    for (ReportDataset& ds : d_.datasets)
        if (CheckPrinting::isData(ds.name)) {
            if (ds.sql == lines)
                return false;
            ds.sql = lines;
            modified_ = true;
            return true;
        }
    // Starting from the blank template's dataset brings the money and date field types and the
    // calculated amounts along with the new query.
    ReportDataset ds = blankTemplate().datasets.front();
    ds.sql = lines;
    d_.datasets.insert(d_.datasets.begin(), std::move(ds));
    modified_ = true;
    return true;
}
