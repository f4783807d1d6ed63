/*
 * Turns a register view into a printable report whose columns are fitted to their values. run()
 * returns null for an empty view; otherwise it gathers the footer totals and the rows, computes a
 * box per column and hands the layout from description() and the rows to a ReportJob. The boxes
 * come from measuring each row or, for a view read on demand, from its extreme values where these
 * are available; both routes go through measuredWidths() and boxesFor(). kColumns sets the order
 * of widths, boxes, titles and detail fields, while rowColumns() and fillRow() must agree on the
 * order of the data.
 */
#include "printing/reports/TrptCheckbookRegister.h"

#include "data/RegisterColumnExtremes.h"
#include "data/RegisterView.h"
#include "platform/RegionalText.h"
#include "printing/report/ReportPainter.h"
#include "printing/reports/ReportStyle.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

using namespace ReportStyle;

namespace {

struct Column {
    const char* title;
    const char* field;
    const char* format;
    Qt::Alignment align;
    bool freeText; // shortened with an ellipsis when too long, never widened for it
};

// The order matters: boxesFor() addresses Pay Type, Payee and Memo as 1, 2 and 3, and boxes are
// matched to these entries by index. A measured field that is not in rowColumns() would leave its
// column as wide as the title.
const Column kColumns[] = {
    {"Date", "TransDate", "date", Qt::AlignLeft, false},
    {"Pay Type", "PayTypeText", "", Qt::AlignLeft, false},
    {"Payee", "Payee", "", Qt::AlignLeft, true},
    {"Memo", "Memo", "", Qt::AlignLeft, true},
    {"Amount", "Amount", "money", Qt::AlignRight, false},
    {"Balance", "Balance", "money", Qt::AlignRight, false},
    {"Cleared", "ClearDate", "date", Qt::AlignRight, false},
};
constexpr size_t kColumnCount = std::size(kColumns);

constexpr double kGap = 2.5;          // millimetres between two columns
constexpr double kPayTypeMost = 32;   // a longer pay type name is shortened
constexpr double kFreeTextLeast = 15; // payee and memo keep at least this much
// How the remaining width is shared by payee and memo.
constexpr double kPayeeShare = 47.0 / 89.0;

// The widest text of a column, measured as few times as the values allow:
// figures are equally wide in the report's faces, so texts are measured by
// their shape (every digit read as 0), once each; an amount's text only grows
// wider with its size, so of all the amounts only the largest and the most
// negative are measured; a date is looked at once per day.
class WidestText {
public:
    // Keeps references to regional and widthOf, so both must outlive the object. widthOf has to be
    // a std::function already: a bare lambda would be converted to a temporary that is gone after
    // the call.
    WidestText(QString format, const Regional& regional,
               const std::function<double(const QString&)>& widthOf)
        : format_(std::move(format)), regional_(regional), widthOf_(widthOf) {}

    void add(const ReportValue& v) {
        // Amounts are only compared here and measured in widest(). Both ends are kept because a
        // sign takes room: -900.00 can be wider than 950.00.
        if (const Money* m = std::get_if<Money>(&v); m && format_ == u"money") {
            if (!least_ || *m < *least_)
                least_ = *m;
            if (!most_ || *m > *most_)
                most_ = *m;
            return;
        }
        if (const QDate* d = std::get_if<QDate>(&v)) {
            if (days_.contains(d->toJulianDay()))
                return;
            days_.insert(d->toJulianDay());
        }
        measure(v);
    }

    // Call it after the last add(), as the amounts are measured only now. Clearing them keeps a
    // second call from measuring them again, while widest_ holds the result.
    double widest() {
        for (const std::optional<Money>& m : {least_, most_})
            if (m)
                measure(*m);
        least_ = most_ = std::nullopt;
        return widest_;
    }

private:
    // With digits read as 0, check numbers 1047 and 2381 both become 0000, which the cache behind
    // widthOf_ measures once.
    void measure(const ReportValue& v) {
        QString text = ReportValues::toText(v, format_, regional_);
        for (QChar& ch : text)
            if (ch.isDigit())
                ch = u'0';
        widest_ = std::max(widest_, widthOf_(text));
    }

    QString format_;
    const Regional& regional_;
    const std::function<double(const QString&)>& widthOf_;
    std::optional<Money> least_, most_;
    QSet<qint64> days_;
    double widest_ = 0;
};

using Fields = std::vector<std::pair<QString, WidestText*>>;

// The widths of the columns, each measured one as wide as its title and the
// widest of the values feed(fields) adds to the field's WidestText (feed
// clears the pointer of a field it does not have); 0 for payee and memo.
std::vector<double> measuredWidths(const std::function<void(Fields&)>& feed,
                                   const Regional& regional) {
    const ItemFont dataFont = font(dataPoints);
    QHash<QString, double> measured;
    const std::function<double(const QString&)> widthOf = [&](const QString& text) {
        auto it = measured.find(text);
        if (it == measured.end())
            it = measured.insert(text, ReportPainter::textSize(text, dataFont, 1000, false).width());
        return *it;
    };
    std::vector<double> widths(kColumnCount, 0);
    // Sized once and not grown afterwards, since fields keeps pointers into it; the free text
    // columns stay empty.
    std::vector<std::optional<WidestText>> widest(kColumnCount);
    Fields fields;
    // Maps a position in fields to its column, as payee and memo are skipped: positions 0 to 4
    // stand for columns 0, 1, 4, 5 and 6. feed may clear pointers but must not reorder, add or
    // remove entries.
    std::vector<size_t> fieldColumns;
    for (size_t c = 0; c < kColumnCount; ++c) {
        if (kColumns[c].freeText)
            continue;
        widths[c] = widthOf(QString::fromLatin1(kColumns[c].title));
        widest[c].emplace(QString::fromLatin1(kColumns[c].format), regional, widthOf);
        fields.emplace_back(QString::fromLatin1(kColumns[c].field), &*widest[c]);
        fieldColumns.push_back(c);
    }
    feed(fields);
    // A column with a 12 mm title and values up to 17.2 mm becomes 17.7 mm wide; one whose pointer
    // was cleared keeps the bare title width.
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].second) // room for rounding on devices of coarse resolution
            widths[fieldColumns[f]] =
                std::max(widths[fieldColumns[f]], fields[f].second->widest()) + 0.5;
    return widths;
}

// The boxes of the columns from their widths: payee and memo share what is
// left of the line.
std::vector<QRectF> boxesFor(std::vector<double> widths) {
    widths[1] = std::min(widths[1], kPayTypeMost);

    // Seven columns have six gaps, 15 mm. If the measured columns add up to 86.5 mm, fixed is
    // 101.5 and 89 of the 190.5 mm are free: payee gets 47 and memo 42. Payee and memo must arrive
    // as 0, or they would be counted as fixed.
    double fixed = kGap * (kColumnCount - 1);
    for (double w : widths)
        fixed += w;
    const double free = std::max(2 * kFreeTextLeast, printableWidth - fixed);
    widths[2] = std::max(kFreeTextLeast, free * kPayeeShare);
    widths[3] = free - widths[2];

    std::vector<QRectF> boxes;
    double x = 0;
    for (size_t c = 0; c < kColumnCount; ++c) {
        boxes.emplace_back(x, 0, widths[c], lineHeight);
        x += widths[c] + kGap;
    }
    return boxes;
}

} // namespace

std::vector<QRectF> TrptCheckbookRegister::columnBoxes(const ReportRows& rows,
                                                       const Regional& regional) {
    return boxesFor(measuredWidths(
        [&](Fields& fields) {
            std::vector<std::pair<size_t, WidestText*>> columns;
            // Bound by reference so that setting widest to null reaches measuredWidths(). Names
            // are looked up once here instead of for each row.
            for (auto& [field, widest] : fields) {
                if (const int column = rows.indexOf(field); column >= 0)
                    columns.emplace_back(size_t(column), widest);
                else
                    widest = nullptr;
            }
            // Row by row, so that rows read when asked for are read once.
            for (size_t r = 0; r < rows.size(); ++r) {
                const std::vector<ReportValue>& row = rows.row(r);
                for (const auto& [column, widest] : columns)
                    widest->add(row[column]);
            }
        },
        regional));
}

// Has to prepare values the way fillRow() does, with an empty value for an invalid date and
// payTypeText() for the pay type, so that the widths fit what is printed.
std::vector<QRectF> TrptCheckbookRegister::columnBoxes(const RegisterColumnExtremes& extremes,
                                                       const Regional& regional) {
    auto date = [](const QDate& d) { return d.isValid() ? ReportValue(d) : ReportValue(); };
    return boxesFor(measuredWidths(
        [&](Fields& fields) {
            for (const auto& [field, widest] : fields) {
                if (field == u"TransDate") {
                    for (const QDate& d : extremes.transDates)
                        widest->add(date(d));
                } else if (field == u"ClearDate") {
                    for (const QDate& d : extremes.clearDates)
                        widest->add(date(d));
                } else if (field == u"PayTypeText") {
                    for (const RegisterColumnExtremes::PayType& p : extremes.payTypes)
                        widest->add(payTypeText(p.name, p.checkNo));
                } else {
                    // Just Amount and Balance are left here, as payee and memo are not measured.
                    // An absent extreme adds nothing.
                    const bool amount = field == u"Amount";
                    for (const std::optional<Money>& m :
                         {amount ? extremes.leastAmount : extremes.leastBalance,
                          amount ? extremes.mostAmount : extremes.mostBalance})
                        if (m)
                            widest->add(*m);
                }
            }
        },
        regional));
}

// "Check" and "Void" are matched exactly, case included. Check 1047 prints as 1047 and a voided
// one as Void 1047; without a number, a check gives empty text and a voided entry plain Void.
QString TrptCheckbookRegister::payTypeText(const QString& payType, std::optional<int> checkNo) {
    const QString number = checkNo ? QString::number(*checkNo) : QString();
    if (payType == QLatin1String("Check"))
        return number;
    if (payType == QLatin1String("Void"))
        return number.isEmpty() ? payType : payType + u' ' + number;
    return payType;
}

// columns must hold a box for each entry of kColumns in the same order, since titles and fields
// are both placed from it by index. Only a box's left edge and width are used; the vertical place
// comes from the band.
ReportDescription TrptCheckbookRegister::description(const QString& userName,
                                                     const QString& fileName,
                                                     const std::vector<Total>& totals,
                                                     const std::vector<QRectF>& columns,
                                                     const Regional& regional) {
    ReportDescription d = newReport(title());
    const double w = printableWidth;

    ReportBand titleBand;
    titleBand.kind = BandKind::Title;
    double y = 0;
    // Three lines of 5 mm bring y to 15; the column titles stand at 16, the rule at 21.5, and the
    // band is 23 mm high.
    for (const QString& line : QStringList{title(), QStringLiteral("User: ") + userName,
                                            QStringLiteral("File: ") + fileName}) {
        titleBand.elements.push_back(text(line, 0, y, w, headerPoints));
        y += lineHeight;
    }
    y += 1;
    for (size_t c = 0; c < kColumnCount; ++c)
        titleBand.elements.push_back(text(QString::fromLatin1(kColumns[c].title),
                                          columns[c].left(), y, columns[c].width(), dataPoints,
                                          kColumns[c].align));
    y += lineHeight + 0.5;
    titleBand.elements.push_back(rule(y));
    titleBand.height = y + 1.5;
    d.bands.push_back(titleBand);

    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = lineHeight;
    for (size_t c = 0; c < kColumnCount; ++c) {
        ReportElement e = field(QString::fromLatin1(kColumns[c].field), columns[c].left(),
                                columns[c].width(), QString::fromLatin1(kColumns[c].format),
                                kColumns[c].align);
        e.name = QString::fromLatin1(kColumns[c].title);
        // True for Pay Type, Payee and Memo, whose boxes can be narrower than their text: the
        // first is capped and the other two share what is left.
        e.elide = kColumns[c].format[0] == 0; // names, not figures
        detail.elements.push_back(e);
    }
    d.bands.push_back(detail);

    ReportBand summary;
    summary.kind = BandKind::Summary;
    summary.elements.push_back(rule(1));
    y = 2;
    // The amounts are passed as plain numbers, not as a sum over the rows, because they are the
    // view's own totals. The three from footerTotals() start at 2, 7 and 12, making the band 18 mm
    // high.
    for (const Total& total : totals) {
        addTotal(summary, total.label, QStringLiteral(" "), total.amount.toPlainString(4),
                 RegionalText::formatCurrency(total.amount, regional), QRectF(w - 70, y, 70, lineHeight));
        y += lineHeight;
    }
    summary.height = y + 1;
    d.bands.push_back(summary);
    return d;
}

namespace {

// The order must match the values fillRow() writes. RegisterID is carried along although no
// printed column shows it.
const QStringList& rowColumns() {
    static const QStringList columns = {QStringLiteral("RegisterID"),  QStringLiteral("TransDate"),
                                        QStringLiteral("PayTypeText"), QStringLiteral("Payee"),
                                        QStringLiteral("Memo"),        QStringLiteral("Amount"),
                                        QStringLiteral("Balance"),     QStringLiteral("ClearDate")};
    return columns;
}

void fillRow(const RegisterRow& r, std::vector<ReportValue>& values) {
    auto date = [](const QDate& d) { return d.isValid() ? ReportValue(d) : ReportValue(); };
    values = {r.registerId,
              date(r.transDate),
              TrptCheckbookRegister::payTypeText(r.payType, r.checkNo),
              r.payee,
              r.memo,
              r.amount,
              r.balance,
              date(r.clearDate)};
}

std::vector<TrptCheckbookRegister::Total> footerTotals(const RegisterView& view) {
    // The main window's footer: its Beginning, Actual and Bank totals.
    return {{QStringLiteral("Beginning"), view.beginBal()},
            {QStringLiteral("Actual"), view.actualTotal()},
            {QStringLiteral("Bank"), view.bankTotal()}};
}

} // namespace

ReportRows TrptCheckbookRegister::rows(const RegisterView& view) {
    ReportRows rows(rowColumns());
    rows.reserve(view.rows().size());
    for (const RegisterRow& r : view.rows()) {
        std::vector<ReportValue> values;
        fillRow(r, values);
        rows.append(std::move(values));
    }
    return rows;
}

ReportRows TrptCheckbookRegister::rows(std::shared_ptr<const RegisterView> view) {
    // Taken before view is moved: arguments are evaluated in no fixed order, so reading view
    // inside the call could meet an empty pointer. The lambda holds just this raw pointer and
    // relies on the shared pointer passed last to keep the view alive.
    const RegisterView* v = view.get();
    // row() reads a row of a view opened on demand when first asked for.
    return ReportRows(
        rowColumns(), size_t(v->rowCount()),
        [v](size_t row, std::vector<ReportValue>& values) { fillRow(v->row(int(row)), values); },
        std::move(view));
}

std::unique_ptr<ReportJob> TrptCheckbookRegister::run(const RegisterView& view,
                                                      const QString& userName,
                                                      const QString& fileName,
                                                      const Regional& regional) {
    if (view.rows().empty())
        return {};
    // The same copy is measured and then moved into the job, so columnBoxes() has to run before
    // the move.
    ReportRows data = rows(view);
    const std::vector<QRectF> columns = columnBoxes(data, regional);
    return std::make_unique<ReportJob>(
        description(userName, fileName, footerTotals(view), columns, regional), std::move(data),
        regional);
}

std::unique_ptr<ReportJob> TrptCheckbookRegister::run(std::shared_ptr<const RegisterView> view,
                                                      const QString& userName,
                                                      const QString& fileName,
                                                      const Regional& regional) {
    if (view->rowCount() == 0)
        return {};
    // Totals and extremes are read while view still holds its pointer; it is empty after the move
    // into rows().
    const std::vector<Total> totals = footerTotals(*view);
    // A view opened on demand has read few of its rows: the widths come from
    // the file's extremes instead of reading every row.
    const std::optional<RegisterColumnExtremes> extremes = RegisterColumnExtremes::read(*view);
    ReportRows data = rows(std::move(view));
    // Without extremes the widths are measured from data, which reads every row before the job is
    // made.
    const std::vector<QRectF> columns =
        extremes ? columnBoxes(*extremes, regional) : columnBoxes(data, regional);
    return std::make_unique<ReportJob>(description(userName, fileName, totals, columns, regional),
                                       std::move(data), regional);
}
