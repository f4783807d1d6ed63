#include "printing/checks/StockCheckTemplates.h"

#include "engine/Database.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/report/ReportTemplate.h"

namespace StockCheckTemplates {

namespace {

constexpr double mmPerInch = 25.4;

ReportElement item(ReportElement::Kind kind, const QString& field, const QRectF& rect,
                   double pointSize, const QString& format = {}) {
    ReportElement e;
    e.kind = kind;
    e.name = field;
    e.text = field;
    e.rect = rect;
    e.format = format;
    e.font.pointSize = pointSize;
    e.alignment = Qt::AlignLeft | Qt::AlignBottom;
    return e;
}

// Where the five printed values sit within one check, in millimetres from the
// check's top left corner.
struct CheckLayout {
    QRectF date, payee, amount, words, memo;
    double pointSize;
    double wordsPointSize;
};

ReportDataset dataset() {
    ReportDataset ds;
    ds.name = QStringLiteral("Data");
    ds.sql = dataQuery();
    ds.fields = {{QStringLiteral("Amount"), QStringLiteral("money")},
                 {QStringLiteral("TransDate"), QStringLiteral("date")}};
    ds.calculatedFields = {QStringLiteral("AmountInWords"), QStringLiteral("AmountInCurrency")};
    return ds;
}

ReportDescription checkSheet(const QString& title, QSizeF paper, QSizeF check, int perSheet,
                             const CheckLayout& l) {
    ReportDescription d;
    d.title = title;
    d.page.paper = paper;
    // Positions are measured from the sheet's edge; the stock's own margins are
    // already part of them.
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 0;
    d.labels.enabled = true;
    d.labels.columns = 1;
    d.labels.rows = perSheet;
    d.labels.pitchX = check.width();
    d.labels.pitchY = check.height();
    ReportBand band;
    band.kind = BandKind::Detail;
    band.height = check.height();
    using K = ReportElement::Kind;
    band.elements = {
        item(K::Field, QStringLiteral("TransDate"), l.date, l.pointSize, QStringLiteral("date")),
        item(K::Field, QStringLiteral("Payee"), l.payee, l.pointSize),
        item(K::CalculatedField, QStringLiteral("AmountInCurrency"), l.amount, l.pointSize),
        item(K::CalculatedField, QStringLiteral("AmountInWords"), l.words, l.wordsPointSize),
        item(K::Field, QStringLiteral("Memo"), l.memo, l.pointSize),
    };
    d.bands.push_back(std::move(band));
    d.datasets.push_back(dataset());
    return d;
}

} // namespace

QStringList dataQuery() {
    return {
        QStringLiteral("SELECT Register.RegisterID, Register.TransDate, Register.CheckNo,"),
        QStringLiteral("Payee.Payee, Register.Amount, Memo.Memo"),
        QStringLiteral("FROM Register LEFT OUTER JOIN Payee ON (Payee.PayeeID = Register.PayeeID)"),
        QStringLiteral("LEFT OUTER JOIN Memo ON (Memo.MemoID = Register.MemoID)"),
        QStringLiteral("LEFT OUTER JOIN PayType ON (PayType.PayTypeID = Register.PayTypeID)"),
        QStringLiteral("GROUP BY Register.RegisterID"),
        QStringLiteral("ORDER BY Register.CheckNo"),
    };
}

std::vector<Stock> all() {
    const QSizeF letter(8.5 * mmPerInch, 11 * mmPerInch);
    // Business stock: the date at the upper right, "Pay to the order of" with
    // the amount box at its right end, the dollars line below it and the memo
    // line at the lower left, above the bank's encoding line.
    const QSizeF business(8.5 * mmPerInch, 11 * mmPerInch / 3);
    const CheckLayout businessLayout{QRectF(165, 12, 45, 6),  QRectF(32, 26, 125, 6),
                                     QRectF(172, 26, 38, 6),  QRectF(12, 36, 163, 6),
                                     QRectF(20, 66, 85, 6),   10, 10};
    // Personal stock: the same lines, closer together on the smaller check.
    const QSizeF personal(6 * mmPerInch, 2.75 * mmPerInch);
    const CheckLayout personalLayout{QRectF(104, 10, 40, 5),  QRectF(24, 21, 92, 5),
                                     QRectF(121, 21, 28, 5),  QRectF(6, 30, 120, 5),
                                     QRectF(12, 50, 62, 5),   9, 8};
    return {
        {CheckTemplates::DefaultName,
         checkSheet(CheckTemplates::DefaultName, letter, business, 3, businessLayout)},
        {QStringLiteral("Personal Wallet Single"),
         checkSheet(QStringLiteral("Personal Wallet Single"), personal, personal, 1,
                    personalLayout)},
    };
}

void addWhenNone(const Database& db) {
    // A database of an early version may not have the table at all.
    if (!db.tables().contains(QStringLiteral("check"), Qt::CaseInsensitive))
        return;
    Statement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM \"check\""));
    if (count.step() && count.integer(0) > 0)
        return;
    Transaction tx(db);
    for (const Stock& s : all())
        CheckTemplates::add(db, s.name, ReportTemplate::toJson(s.description));
    tx.commit();
}

} // namespace StockCheckTemplates
