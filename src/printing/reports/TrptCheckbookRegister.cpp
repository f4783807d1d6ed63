#include "printing/reports/TrptCheckbookRegister.h"

#include "data/RegisterView.h"
#include "printing/reports/ReportStyle.h"

using namespace ReportStyle;

namespace {

// Left edges in millimetres from the left margin. A short date in 10 points
// is wider than the last column's room, so that column reaches a few
// millimetres into the right margin rather than cut its dates.
constexpr double xDate = 0, xPayType = 20, xPayee = 45, xMemo = 92, xAmount = 134,
                 xBalance = 160, xCleared = 178;

} // namespace

QString TrptCheckbookRegister::payTypeText(const QString& payType, std::optional<int> checkNo) {
    const QString number = checkNo ? QString::number(*checkNo) : QString();
    if (payType == QLatin1String("Check"))
        return number;
    if (payType == QLatin1String("Void"))
        return number.isEmpty() ? payType : payType + u' ' + number;
    return payType;
}

ReportDescription TrptCheckbookRegister::description(const QString& userName,
                                                     const QString& fileName,
                                                     const QStringList& footer) {
    ReportDescription d = newReport(title());
    const double w = printableWidth;

    ReportBand titleBand;
    titleBand.kind = BandKind::Title;
    double y = 0;
    for (const QString& line : QStringList{title(), QStringLiteral("User: ") + userName,
                                            QStringLiteral("File: ") + fileName}) {
        titleBand.elements.push_back(text(line, 0, y, w, headerPoints));
        y += lineHeight;
    }
    y += 1;
    struct Title {
        const char* text;
        double left;
        double width;
        Qt::Alignment align;
    };
    const Title titles[] = {
        {"Date", xDate, xPayType - xDate, Qt::AlignLeft},
        {"Pay Type", xPayType, xPayee - xPayType, Qt::AlignLeft},
        {"Payee", xPayee, xMemo - xPayee, Qt::AlignLeft},
        {"Memo", xMemo, xAmount - xMemo, Qt::AlignLeft},
        {"Amount", xAmount, xBalance - xAmount - 2, Qt::AlignRight},
        {"Balance", xBalance, xCleared - xBalance - 1, Qt::AlignRight},
        {"Cleared", xCleared, w - xCleared + 5.5, Qt::AlignRight},
    };
    for (const Title& t : titles)
        titleBand.elements.push_back(
            text(QString::fromLatin1(t.text), t.left, y, t.width, dataPoints, t.align));
    y += lineHeight + 0.5;
    titleBand.elements.push_back(rule(y));
    titleBand.height = y + 1.5;
    d.bands.push_back(titleBand);

    ReportBand detail;
    detail.kind = BandKind::Detail;
    detail.height = lineHeight;
    const struct {
        const char* name;
        const char* format;
    } fields[] = {{"TransDate", "date"}, {"PayTypeText", ""}, {"Payee", ""},   {"Memo", ""},
                  {"Amount", "money"},   {"Balance", "money"}, {"ClearDate", "date"}};
    for (size_t i = 0; i < std::size(titles); ++i) {
        ReportElement e = field(QString::fromLatin1(fields[i].name), titles[i].left,
                                titles[i].width, QString::fromLatin1(fields[i].format),
                                titles[i].align);
        e.name = QString::fromLatin1(titles[i].text);
        detail.elements.push_back(e);
    }
    d.bands.push_back(detail);

    ReportBand summary;
    summary.kind = BandKind::Summary;
    summary.elements.push_back(rule(1));
    y = 2;
    for (const QString& total : footer) {
        summary.elements.push_back(text(total.trimmed(), w - 70, y, 70, dataPoints, Qt::AlignRight));
        y += lineHeight;
    }
    summary.height = y + 1;
    d.bands.push_back(summary);
    return d;
}

ReportRows TrptCheckbookRegister::rows(const RegisterView& view) {
    ReportRows rows({QStringLiteral("RegisterID"), QStringLiteral("TransDate"),
                     QStringLiteral("PayTypeText"), QStringLiteral("Payee"), QStringLiteral("Memo"),
                     QStringLiteral("Amount"), QStringLiteral("Balance"),
                     QStringLiteral("ClearDate")});
    rows.reserve(view.rows().size());
    auto date = [](const QDate& d) { return d.isValid() ? ReportValue(d) : ReportValue(); };
    for (const RegisterRow& r : view.rows())
        rows.append({r.registerId, date(r.transDate), payTypeText(r.payType, r.checkNo), r.payee,
                     r.memo, r.amount, r.balance, date(r.clearDate)});
    return rows;
}

std::unique_ptr<ReportJob> TrptCheckbookRegister::run(const RegisterView& view,
                                                      const QString& userName,
                                                      const QString& fileName,
                                                      const Regional& regional) {
    if (view.rows().empty())
        return {};
    const QStringList footer = {view.footerText(0), view.footerText(1), view.footerText(2)};
    return std::make_unique<ReportJob>(description(userName, fileName, footer), rows(view),
                                       regional);
}
