/*
 * Lays a report out page by page and can stop and resume between pages. The constructor binds each
 * element to its column or parsed formula; the position in the rows and pages then sits in at_.
 * nextPage takes bands from ensurePending, which reads rows, detects group changes and keeps the
 * totals, and hands them to place, which turns their elements into page items. renderNextPage
 * wraps nextPage to collect pages in a report and fills in page counts after the last one. The
 * description and the rows are held by reference and must outlive the renderer unchanged.
 */
#include "printing/report/ReportRenderer.h"

#include "printing/report/MicrShapes.h"
#include "printing/report/ReportError.h"

namespace {

constexpr int kBandKinds = int(BandKind::PageFooter) + 1;

} // namespace

// An element bound once in the constructor, so that placing it for each row needs no name lookup
// or parsing. column stays -1 for anything but the two field kinds, and place tells fields from
// formulas by that.
struct ReportRenderer::Prepared {
    const ReportElement* element = nullptr;
    int column = -1;         // Field / CalculatedField
    ReportExpression formula; // Expression
};

// Held through unique_ptr in bands_, since Pending keeps plain pointers to it that have to stay
// valid.
struct ReportRenderer::PreparedBand {
    const ReportBand* band = nullptr;
    std::vector<Prepared> elements;
};

// A text that shows the page count, filled in when the last page exists.
struct ReportRenderer::Deferred {
    // Positions instead of pointers, because the report's page and item vectors may move their
    // contents as they grow.
    size_t page = 0;
    size_t item = 0;
    const Prepared* prepared = nullptr;
    size_t row = 0;
    int pageNumber = 0;
    std::shared_ptr<const Scope> totals;
};

// Answers a formula's questions for one row, one set of totals and one page number. It must not
// outlive the scope it points to.
class ReportRenderer::Context : public ReportExpression::Context {
public:
    Context(const ReportRenderer& r, size_t row, const Scope* scope, int page, int pageCount)
        : r_(r), row_(row), scope_(scope), page_(page), pageCount_(pageCount) {}

    ReportValue field(const QString& name) const override {
        if (r_.rows_.empty() || row_ >= r_.rows_.size())
            return {};
        const int i = r_.rows_.indexOf(name);
        return i < 0 ? ReportValue() : r_.rows_.row(row_)[size_t(i)];
    }
    ReportValue total(int index) const override {
        // The cast makes a negative index huge, so this one comparison covers both ends. A null
        // scope, as used for group keys and total arguments, has no totals to give.
        if (!scope_ || size_t(index) >= scope_->size())
            return {};
        return (*scope_)[size_t(index)].value(r_.totals_[size_t(index)].kind);
    }
    int pageNumber() const override { return page_; }
    int pageCount() const override { return pageCount_; }
    QString title() const override { return r_.description_.title; }
    const Regional& regional() const override { return r_.regional_; }

private:
    const ReportRenderer& r_;
    size_t row_;
    const Scope* scope_;
    int page_;
    int pageCount_;
};

ReportRenderer::ReportRenderer(const ReportDescription& description, const ReportRows& rows,
                               const Regional& regional)
    : description_(description), rows_(rows), regional_(regional),
      offset_(description.page.offsetX, description.page.offsetY) {
    at_.bandCounters.assign(kBandKinds, 0);
    for (const ReportBand& band : description_.bands) {
        auto p = std::make_unique<PreparedBand>();
        p->band = &band;
        for (const ReportElement& e : band.elements) {
            Prepared pe;
            pe.element = &e;
            if (e.kind == ReportElement::Kind::Field ||
                e.kind == ReportElement::Kind::CalculatedField) {
                pe.column = rows_.indexOf(e.text);
                if (pe.column < 0)
                    throw ReportError(
                        QStringLiteral("The report shows the field \"%1\", which its data does "
                                       "not have.")
                            .arg(e.text));
            } else if (e.kind == ReportElement::Kind::Expression) {
                pe.formula = ReportExpression::parse(e.text, totals_);
            }
            p->elements.push_back(std::move(pe));
        }
        bands_.push_back(std::move(p));
    }
    std::vector<ReportExpression::TotalSpec> unused;
    for (const ReportGroup& g : description_.groups)
        groupKeys_.push_back(ReportExpression::parse(g.key, unused));
    if (!unused.empty())
        throw ReportError(QStringLiteral("A group key cannot be a total."));
    // Sized after the bands are parsed, when totals_ has stopped growing; addRowToTotals relies on
    // each Scope having one accumulator per entry of totals_.
    at_.reportTotals.resize(totals_.size());
    at_.groupTotals.assign(groupKeys_.size(), Scope(totals_.size()));
}

ReportRenderer::~ReportRenderer() = default;

bool ReportRenderer::finished() const {
    return at_.finished;
}

ReportRenderer::Cursor ReportRenderer::cursor() const {
    return at_;
}

// Restores the totals and band counters along with the position, so pages rendered from here
// continue as they did from the noted point. The count given to setPageCount is not part of a
// cursor.
void ReportRenderer::moveTo(const Cursor& cursor) {
    at_ = cursor;
}

RenderedReport ReportRenderer::header() const {
    RenderedReport report;
    report.title = description_.title;
    report.landscape = description_.page.landscape;
    report.duplex = description_.page.duplex;
    report.moneyFormat = ReportValues::spreadsheetMoneyFormat(regional_);
    return report;
}

// The first band of a kind wins. The group has to match for the two group kinds and is ignored for
// the others. Null means that the description has no such band, which callers take as nothing to
// place.
const ReportRenderer::PreparedBand* ReportRenderer::prepared(BandKind kind, int group) const {
    const bool grouped = kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
    for (const auto& b : bands_)
        if (b->band->kind == kind && (!grouped || b->band->group == group))
            return b.get();
    return nullptr;
}

QString ReportRenderer::groupKeyText(size_t group, size_t row) const {
    const Context c(*this, row, nullptr, 0, 0);
    // A default Regional, not the report's, turns the value into text, so where groups break does
    // not depend on the report's regional settings.
    return ReportValues::toText(groupKeys_[group].evaluate(c), {}, Regional());
}

void ReportRenderer::addRowToTotals(size_t row) {
    const Context c(*this, row, nullptr, 0, 0);
    for (size_t t = 0; t < totals_.size(); ++t) {
        const ReportValue v = ReportExpression::evaluateArgument(totals_[t], c);
        at_.reportTotals[t].add(v);
        for (Scope& g : at_.groupTotals)
            g[t].add(v);
    }
}

// Queues the bands of the next row (group footers of the groups it ends,
// group headers of those it starts, its detail line), or after the last row
// the open groups' footers and the summary. False when nothing is left.
bool ReportRenderer::ensurePending() {
    // A loop, because a row may queue nothing, for instance when there is no detail band; it goes
    // on until a band waits or the summary has been dealt with.
    while (at_.pending.empty()) {
        if (at_.rowsDone) {
            if (at_.summaryQueued)
                return false;
            at_.summaryQueued = true;
            if (!rows_.empty()) {
                for (size_t g = groupKeys_.size(); g-- > 0;)
                    if (const auto* b = prepared(BandKind::GroupFooter, int(g)))
                        at_.pending.push_back(
                            {b, at_.lastRow, std::make_shared<const Scope>(at_.groupTotals[g])});
            }
            if (const auto* b = prepared(BandKind::Summary))
                at_.pending.push_back({b, at_.lastRow, nullptr});
            continue;
        }
        if (at_.nextRow >= rows_.size()) {
            at_.rowsDone = true;
            continue;
        }
        const size_t row = at_.nextRow++;
        // The outermost group whose key changes with this row.
        size_t changed = groupKeys_.size();
        std::vector<QString> keys(groupKeys_.size());
        for (size_t g = 0; g < groupKeys_.size(); ++g) {
            keys[g] = groupKeyText(g, row);
            // A change of an outer key restarts the inner groups even if their own keys stay
            // equal: with keys A/1 then B/1, changed is 0 and both groups end and start. Without a
            // change it stays at the number of groups and the loops below do nothing. Row 0 opens
            // every group, as there are no earlier keys to compare.
            if (changed == groupKeys_.size() && (row == 0 || keys[g] != at_.currentKeys[g]))
                changed = g;
        }
        // Footers are queued before the reset below, each with a copy of its totals, because the
        // accumulators are about to be cleared and the footer may have to wait for the next page.
        if (row > 0) {
            for (size_t g = groupKeys_.size(); g-- > changed;)
                if (const auto* b = prepared(BandKind::GroupFooter, int(g)))
                    at_.pending.push_back(
                        {b, at_.lastRow, std::make_shared<const Scope>(at_.groupTotals[g])});
        }
        for (size_t g = changed; g < groupKeys_.size(); ++g)
            at_.groupTotals[g].assign(totals_.size(), TotalAccumulator());
        at_.currentKeys = std::move(keys);
        // Comes after the reset, so the row counts towards the groups it starts and not those it
        // ended.
        addRowToTotals(row);
        for (size_t g = changed; g < groupKeys_.size(); ++g)
            if (const auto* b = prepared(BandKind::GroupHeader, int(g)))
                at_.pending.push_back({b, row, nullptr});
        if (const auto* b = prepared(BandKind::Detail))
            at_.pending.push_back({b, row, nullptr});
        at_.lastRow = row;
    }
    return true;
}

void ReportRenderer::place(RenderedPage* target, const PreparedBand& band, QPointF origin,
                           size_t row, const Scope& scope) {
    const BandKind kind = band.band->kind;
    // Counted even without a target, so a page rendered later from a cursor gets the same band
    // indexes as in a full run.
    const int index = at_.bandCounters[size_t(kind)]++;
    if (!target)
        return; // laid out only: the band's place is all that counts
    RenderedPage& page = *target;
    const Context context(*this, row, &scope, at_.pageNumber,
                          knownPageCount_ > 0 ? knownPageCount_ : at_.pageNumber);
    for (const Prepared& p : band.elements) {
        const ReportElement& e = *p.element;
        PageItem item;
        // The offset shifts the items only and takes no part in the layout, so it does not change
        // which band fits where.
        item.rect = e.rect.translated(origin + offset_);
        item.font = e.font;
        item.color = e.color;
        item.alignment = e.alignment;
        item.wordWrap = e.wordWrap;
        item.elide = e.elide;
        item.lineWidth = e.lineWidth;
        item.dotted = e.dotted;
        item.filled = e.filled;
        item.fillColor = e.fillColor;
        item.band = kind;
        item.bandIndex = index;
        item.name = e.name;
        if (p.column >= 0 && e.format == MicrShapes::Format) {
            placeMicr(page, item, row < rows_.size() ? rows_.row(row)[size_t(p.column)]
                                                     : ReportValue());
            continue;
        }
        switch (e.kind) {
        case ReportElement::Kind::Line: item.kind = PageItem::Kind::Line; break;
        case ReportElement::Kind::Box: item.kind = PageItem::Kind::Box; break;
        case ReportElement::Kind::Image:
            item.kind = PageItem::Kind::Image;
            item.image = e.image;
            break;
        case ReportElement::Kind::Text: item.text = e.text; break;
        case ReportElement::Kind::Field:
        case ReportElement::Kind::CalculatedField:
        case ReportElement::Kind::Expression: {
            const ReportValue v = p.column < 0          ? p.formula.evaluate(context)
                                  : row < rows_.size() ? rows_.row(row)[size_t(p.column)]
                                                       : ReportValue();
            item.text = ReportValues::toText(v, e.format, regional_);
            item.value = ReportValues::toVariant(v);
            item.format = e.format;
            if (item.name.isEmpty() && p.column >= 0)
                item.name = e.text;
            // Only a formula that asks for the page count waits. The text set above stays until
            // renderNextPage replaces it. The item count is read before the push below, so it is
            // the index this item will get.
            if (deferPageCount_ && knownPageCount_ <= 0 && p.formula.usesPageCount()) {
                const bool live = &scope == &at_.reportTotals;
                deferred_.push_back({size_t(at_.pageNumber - 1), page.items.size(), &p, row,
                                     at_.pageNumber,
                                     live ? nullptr : std::make_shared<const Scope>(scope)});
            }
            break;
        }
        }
        page.items.push_back(std::move(item));
    }
}

void ReportRenderer::placeMicr(RenderedPage& page, const PageItem& band, const ReportValue& v) {
    const QString line = ReportValues::toText(v, {}, regional_);
    if (!MicrShapes::printable(line))
        throw ReportError(QStringLiteral("The bank line \"%1\" holds characters that cannot be "
                                         "printed in magnetic ink.")
                              .arg(line));
    for (const QRectF& r : MicrShapes::line(line, band.rect)) {
        // Each shape starts as a copy of the field's item, so it keeps the name, band and index
        // while kind, rectangle and fill are replaced.
        PageItem shape = band;
        shape.kind = PageItem::Kind::Box;
        shape.rect = r;
        shape.filled = true;
        shape.fillColor = band.color;
        shape.lineWidth = 0;
        shape.dotted = false;
        page.items.push_back(std::move(shape));
    }
}

bool ReportRenderer::renderNextPage(RenderedReport& report) {
    if (at_.finished)
        return false;
    if (at_.pageNumber == 0) {
        const RenderedReport head = header();
        report.title = head.title;
        report.landscape = head.landscape;
        report.duplex = head.duplex;
        report.moneyFormat = head.moneyFormat;
    }
    // Deferred entries find their page as page number minus one, so the same report has to be
    // passed on each call and hold the pages from the first on.
    report.pages.emplace_back();
    deferPageCount_ = true;
    nextPage(&report.pages.back());
    deferPageCount_ = false;
    if (at_.finished) {
        for (const Deferred& d : deferred_) {
            const Context c(*this, d.row, d.totals ? d.totals.get() : &at_.reportTotals,
                            d.pageNumber, at_.pageNumber);
            const ReportValue v = d.prepared->formula.evaluate(c);
            PageItem& item = report.pages[d.page].items[d.item];
            item.text = ReportValues::toText(v, d.prepared->element->format, regional_);
            item.value = ReportValues::toVariant(v);
        }
        deferred_.clear();
    }
    return true;
}

bool ReportRenderer::nextPage(RenderedPage* page) {
    if (at_.finished)
        return false;
    ++at_.pageNumber;
    const QRectF area = description_.page.printable();
    if (page)
        *page = RenderedPage{description_.page.size(), {}};

    double y = area.top();
    auto placeFlow = [&](const PreparedBand* b, size_t row, const Scope& scope) {
        place(page, *b, QPointF(area.left(), y), row, scope);
        y += b->band->height;
    };
    const size_t headRow = at_.nextRow < rows_.size() ? at_.nextRow : at_.lastRow;
    if (at_.pageNumber == 1)
        if (const auto* b = prepared(BandKind::Title))
            placeFlow(b, headRow, at_.reportTotals);
    if (const auto* b = prepared(BandKind::PageHeader))
        placeFlow(b, headRow, at_.reportTotals);
    if (const auto* b = prepared(BandKind::ColumnHeader))
        placeFlow(b, headRow, at_.reportTotals);

    const PreparedBand* footer = prepared(BandKind::PageFooter);
    // The footer's height is set aside before other bands flow, as the footer is placed last,
    // starting at bottom. With an area ending at 280 and a footer of 10, bands may reach 270.
    const double bottom = area.bottom() - (footer ? footer->band->height : 0);
    const LabelLayout& labels = description_.labels;
    const bool labelMode = labels.enabled && labels.perSheet() > 0;
    // firstLabel counts from 1 and is held to the sheet: with 30 cells, 5 starts at slot 4, and 50
    // at slot 29, the last cell.
    if (labelMode && at_.pageNumber == 1)
        at_.labelSlot = qBound(0, labels.firstLabel - 1, labels.perSheet() - 1);
    const double labelTop = y;

    int placed = 0;
    while (ensurePending()) {
        const Pending& p = at_.pending.front();
        if (labelMode && p.band->band->kind == BandKind::Detail) {
            if (at_.labelSlot >= labels.perSheet())
                break;
            const QPointF cell(area.left() + (at_.labelSlot % labels.columns) * labels.pitchX,
                               labelTop + (at_.labelSlot / labels.columns) * labels.pitchY);
            place(page, *p.band, cell, p.row, at_.reportTotals);
            ++at_.labelSlot;
        } else if (labelMode) {
            // A sheet of labels holds only its cells.
        } else {
            // The first band of a page's flow is placed even when it is too tall, otherwise it
            // would be put off to the next page forever. The small allowance keeps rounding in the
            // summed heights from pushing out a band that fits exactly.
            if (placed > 0 && y + p.band->band->height > bottom + 1e-9)
                break;
            placeFlow(p.band, p.row, p.totals ? *p.totals : at_.reportTotals);
        }
        ++placed;
        at_.pending.erase(at_.pending.begin());
    }
    at_.labelSlot = at_.labelSlot >= labels.perSheet() ? 0 : at_.labelSlot;
    if (footer) {
        y = bottom;
        placeFlow(footer, at_.lastRow, at_.reportTotals);
    }

    // Looking ahead after the footer tells whether another page is needed, so a report that ends
    // exactly at the foot of a page gets no extra one. Bands queued here stay in at_ for the next
    // call.
    if (!ensurePending())
        at_.finished = true;
    return true;
}
