#include "printing/checks/StockCheckTemplates.h"

#include "engine/Database.h"
#include "printing/checks/CheckBankFields.h"
#include "printing/checks/CheckSignature.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/report/MicrShapes.h"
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

// A text element (a fixed caption) in small print.
ReportElement caption(const QString& text, const QRectF& rect, double pointSize = 7) {
    ReportElement e = item(ReportElement::Kind::Text, text, rect, pointSize);
    e.name.clear();
    return e;
}

ReportElement rule(double x1, double y, double x2) {
    ReportElement e;
    e.kind = ReportElement::Kind::Line;
    e.rect = QRectF(QPointF(x1, y), QPointF(x2, y));
    e.lineWidth = 0.25;
    return e;
}

ReportElement named(ReportElement e, const QString& name) {
    e.name = name;
    return e;
}

ReportElement bold(ReportElement e) {
    e.font.bold = true;
    return e;
}

ReportElement rightAligned(ReportElement e) {
    e.alignment = Qt::AlignRight | Qt::AlignBottom;
    return e;
}

ReportElement topAligned(ReportElement e) {
    e.alignment = Qt::AlignLeft | Qt::AlignTop;
    e.wordWrap = true;
    return e;
}

void translate(std::vector<ReportElement>& elements, double dy) {
    for (ReportElement& e : elements)
        e.rect.translate(0, dy);
}

// A stub of a voucher sheet, `top` millimetres down the sheet: what stays
// with the payment and what stays in the files repeat the check's number,
// date, payee, amount and memo, with the register file's name.
std::vector<ReportElement> stub(double top, double width, bool accountNumber) {
    using K = ReportElement::Kind;
    std::vector<ReportElement> s = {
        bold(item(K::Field, QStringLiteral("FileName"), QRectF(12, 8, 110, 6), 10)),
        rightAligned(caption(QStringLiteral("Check No."), QRectF(width - 70, 8, 30, 6), 9)),
        rightAligned(bold(item(K::Field, QStringLiteral("CheckNo"), QRectF(width - 38, 8, 26, 6),
                               10, QStringLiteral("integer")))),
        caption(QStringLiteral("Date"), QRectF(12, 20, 20, 6), 9),
        item(K::Field, QStringLiteral("TransDate"), QRectF(34, 20, 40, 6), 10,
             QStringLiteral("date")),
        caption(QStringLiteral("Pay To"), QRectF(12, 28, 20, 6), 9),
        item(K::Field, QStringLiteral("Payee"), QRectF(34, 28, 120, 6), 10),
        caption(QStringLiteral("Amount"), QRectF(12, 36, 20, 6), 9),
        item(K::CalculatedField, QStringLiteral("AmountInCurrency"), QRectF(34, 36, 60, 6), 10),
        caption(QStringLiteral("Memo"), QRectF(12, 44, 20, 6), 9),
        item(K::Field, QStringLiteral("Memo"), QRectF(34, 44, 120, 6), 10),
        rule(12, 54, width - 12),
    };
    if (accountNumber) {
        s.push_back(rightAligned(caption(QStringLiteral("Account"), QRectF(width - 90, 20, 30, 6), 9)));
        s.push_back(rightAligned(item(K::CalculatedField, QStringLiteral("AccountNumber"),
                                      QRectF(width - 58, 20, 46, 6), 10)));
    }
    translate(s, top);
    return s;
}

// The check of a voucher sheet on pre-printed stock, `top` millimetres down:
// the fields of the business layout.
std::vector<ReportElement> preprintedCheck(double top, const CheckLayout& l) {
    using K = ReportElement::Kind;
    std::vector<ReportElement> c = {
        item(K::Field, QStringLiteral("TransDate"), l.date, l.pointSize, QStringLiteral("date")),
        item(K::Field, QStringLiteral("Payee"), l.payee, l.pointSize),
        item(K::CalculatedField, QStringLiteral("AmountInCurrency"), l.amount, l.pointSize),
        item(K::CalculatedField, QStringLiteral("AmountInWords"), l.words, l.wordsPointSize),
        item(K::Field, QStringLiteral("Memo"), l.memo, l.pointSize),
    };
    translate(c, top);
    return c;
}

// A whole check on blank stock, `top` millimetres down a sheet, in a check of
// the given size: the account holder, the bank, the check number with the
// fractional routing number, the printed lines with their captions, the
// signature line, and the bank line in its band along the check's foot.
std::vector<ReportElement> blankCheck(double top, QSizeF check, const CheckLayout& l,
                                      const QString& micrField) {
    using K = ReportElement::Kind;
    const double w = check.width();
    const double small = l.pointSize - 2;
    const double lineGap = l.pointSize * 0.45;
    std::vector<ReportElement> c = {
        bold(item(K::CalculatedField, QStringLiteral("AccountHolder"),
                  QRectF(8, 5, w * 0.4, lineGap), l.pointSize)),
        topAligned(item(K::CalculatedField, QStringLiteral("AccountHolderAddress"),
                        QRectF(8, 5 + lineGap, w * 0.4, lineGap * 2), small)),
        bold(item(K::CalculatedField, QStringLiteral("BankName"),
                  QRectF(w * 0.45, 5, w * 0.3, lineGap), l.pointSize)),
        topAligned(item(K::CalculatedField, QStringLiteral("BankAddress"),
                        QRectF(w * 0.45, 5 + lineGap, w * 0.3, lineGap * 2), small)),
        rightAligned(bold(item(K::Field, QStringLiteral("CheckNo"), QRectF(w - 38, 4, 30, lineGap),
                               l.pointSize + 1, QStringLiteral("integer")))),
        rightAligned(item(K::CalculatedField, QStringLiteral("FractionalRouting"),
                          QRectF(w - 38, 4 + lineGap, 30, lineGap), small)),
        caption(QStringLiteral("Date"), QRectF(l.date.left() - 10, l.date.top(), 9, l.date.height()),
                small),
        rule(l.date.left(), l.date.bottom(), l.date.right()),
        item(K::Field, QStringLiteral("TransDate"), l.date, l.pointSize, QStringLiteral("date")),
        caption(QStringLiteral("Pay to the Order of"),
                QRectF(6, l.payee.top(), l.payee.left() - 7, l.payee.height()), small),
        rule(l.payee.left(), l.payee.bottom(), l.payee.right()),
        item(K::Field, QStringLiteral("Payee"), l.payee, l.pointSize),
        ReportElement{},
        item(K::CalculatedField, QStringLiteral("AmountInCurrency"), l.amount, l.pointSize),
        rule(l.words.left(), l.words.bottom(), l.words.right()),
        item(K::CalculatedField, QStringLiteral("AmountInWords"), l.words, l.wordsPointSize),
        caption(QStringLiteral("Dollars"), QRectF(l.words.right() + 1, l.words.top(), 14,
                                                    l.words.height()), small),
        caption(QStringLiteral("Memo"), QRectF(6, l.memo.top(), l.memo.left() - 7, l.memo.height()),
                small),
        rule(l.memo.left(), l.memo.bottom(), l.memo.right()),
        item(K::Field, QStringLiteral("Memo"), l.memo, l.pointSize),
        named(rule(w * 0.55, l.memo.bottom(), w - 8), CheckSignature::LineName),
        caption(QStringLiteral("Authorized Signature"),
                QRectF(w * 0.55, l.memo.bottom() + 0.5, w * 0.45 - 8, lineGap), small - 1),
    };
    // The amount box.
    ReportElement box;
    box.kind = K::Box;
    box.rect = l.amount.adjusted(-1.5, -1, 0, 1);
    box.lineWidth = 0.25;
    c[12] = box;
    // The bank line: its band is a quarter inch high from 3/16 inch above the
    // check's foot, position 1 ending 5/16 inch from its right edge.
    ReportElement micr = item(K::CalculatedField, micrField,
                              QRectF(QPointF(8, check.height() - MicrShapes::BandBottomMm -
                                                    MicrShapes::BandHeightMm),
                                     QPointF(w - MicrShapes::FirstPositionMm,
                                             check.height() - MicrShapes::BandBottomMm)),
                              10, MicrShapes::Format);
    c.push_back(micr);
    translate(c, top);
    return c;
}

ReportDataset voucherDataset(bool bank) {
    ReportDataset ds = dataset();
    ds.sql = voucherQuery();
    if (bank)
        ds.calculatedFields += CheckBankFields::names();
    return ds;
}

// One check per sheet: a single cell the size of the sheet.
ReportDescription singleSheet(const QString& title, QSizeF sheet,
                              std::vector<ReportElement> elements, bool bank) {
    ReportDescription d;
    d.title = title;
    d.page.paper = sheet;
    d.page.marginLeft = d.page.marginTop = d.page.marginRight = d.page.marginBottom = 0;
    d.labels.enabled = true;
    d.labels.pitchX = sheet.width();
    d.labels.pitchY = sheet.height();
    ReportBand band;
    band.kind = BandKind::Detail;
    band.height = sheet.height();
    band.elements = std::move(elements);
    d.bands.push_back(std::move(band));
    d.datasets.push_back(voucherDataset(bank));
    return d;
}

const QSizeF kLetter(8.5 * mmPerInch, 11 * mmPerInch);
const QSizeF kBusiness(8.5 * mmPerInch, 11 * mmPerInch / 3);
const QSizeF kPersonal(6 * mmPerInch, 2.75 * mmPerInch);
// Business stock: the date at the upper right, "Pay to the order of" with
// the amount box at its right end, the dollars line below it and the memo
// line at the lower left, above the bank's encoding line.
const CheckLayout kBusinessLayout{QRectF(165, 12, 45, 6), QRectF(32, 26, 125, 6),
                                  QRectF(172, 26, 38, 6), QRectF(12, 36, 163, 6),
                                  QRectF(20, 66, 85, 6),  10, 10};
// Personal stock: the same lines, closer together on the smaller check.
const CheckLayout kPersonalLayout{QRectF(104, 10, 40, 5), QRectF(24, 21, 92, 5),
                                  QRectF(121, 21, 28, 5), QRectF(6, 30, 120, 5),
                                  QRectF(12, 50, 62, 5),  9, 8};
// On blank stock the top of the check carries the holder and the bank, so the
// printed lines sit lower, and the bank line's band keeps the foot clear.
const CheckLayout kBlankBusinessLayout{QRectF(160, 20, 45, 6), QRectF(36, 32, 125, 6),
                                       QRectF(172, 32, 36, 6), QRectF(12, 43, 160, 6),
                                       QRectF(20, 64, 85, 6),  10, 10};
const CheckLayout kBlankPersonalLayout{QRectF(104, 16, 40, 5), QRectF(30, 27, 86, 5),
                                       QRectF(121, 27, 25, 5), QRectF(6, 36, 120, 5),
                                       QRectF(17, 47, 60, 5),  9, 8};

// A letter sheet of one business-size check and two stubs; `checkAt` is the
// third (0 top, 1 middle, 2 bottom) the check takes.
ReportDescription voucher(const QString& title, int checkAt, bool blank) {
    const double third = kBusiness.height();
    std::vector<ReportElement> elements;
    for (int part = 0; part < 3; ++part) {
        std::vector<ReportElement> add =
            part != checkAt ? stub(part * third, kLetter.width(), blank)
            : blank ? blankCheck(part * third, kBusiness, kBlankBusinessLayout,
                                 CheckBankFields::MicrLineBusiness)
                    : preprintedCheck(part * third, kBusinessLayout);
        elements.insert(elements.end(), add.begin(), add.end());
    }
    return singleSheet(title, kLetter, std::move(elements), blank);
}

} // namespace

QStringList voucherQuery() {
    return {
        QStringLiteral("SELECT Register.RegisterID, Register.TransDate, Register.CheckNo,"),
        QStringLiteral("Payee.Payee, Register.Amount, Memo.Memo, File.FileName"),
        QStringLiteral("FROM Register LEFT OUTER JOIN Payee ON (Payee.PayeeID = Register.PayeeID)"),
        QStringLiteral("LEFT OUTER JOIN Memo ON (Memo.MemoID = Register.MemoID)"),
        QStringLiteral("LEFT OUTER JOIN File ON (File.FileID = Register.FileID)"),
        QStringLiteral("GROUP BY Register.RegisterID"),
        QStringLiteral("ORDER BY Register.CheckNo"),
    };
}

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
    std::vector<Stock> stock = {
        {CheckTemplates::DefaultName,
         checkSheet(CheckTemplates::DefaultName, kLetter, kBusiness, 3, kBusinessLayout)},
        {QStringLiteral("Personal Wallet Single"),
         checkSheet(QStringLiteral("Personal Wallet Single"), kPersonal, kPersonal, 1,
                    kPersonalLayout)},
    };
    for (const Stock& s : added())
        stock.push_back(s);
    return stock;
}

std::vector<Stock> added() {
    const QString personal = BlankPersonal;
    return {
        {VoucherTop, voucher(VoucherTop, 0, false)},
        {VoucherMiddle, voucher(VoucherMiddle, 1, false)},
        {VoucherBottom, voucher(VoucherBottom, 2, false)},
        {BlankBusiness, voucher(BlankBusiness, 0, true)},
        {personal, singleSheet(personal, kPersonal,
                               blankCheck(0, kPersonal, kBlankPersonalLayout,
                                          CheckBankFields::MicrLine),
                               true)},
    };
}

void addWhenNone(const Database& db) {
    // A database of an early version may not have the table at all.
    if (!db.tables().contains(QStringLiteral("check"), Qt::CaseInsensitive))
        return;
    // Which stock templates a database has been given, kept in the engine's
    // catalog: templates the user deleted do not come back.
    const QString given = QString::fromLatin1(Database::OwnTablePrefix) + u"stock_templates";
    const TableVersion withVouchers{2, 0};
    bool none = false;
    {
        Statement count = db.prepare(QStringLiteral("SELECT COUNT(*) FROM \"check\""));
        none = count.step() && count.integer(0) == 0;
    }
    if (!none && db.tableVersion(given) == withVouchers)
        return;
    Transaction tx(db);
    for (const Stock& s : none ? all() : added())
        if (none || !CheckTemplates::find(db, s.name))
            CheckTemplates::add(db, s.name, ReportTemplate::toJson(s.description));
    db.setTableVersion(given, withVouchers);
    tx.commit();
}

} // namespace StockCheckTemplates
