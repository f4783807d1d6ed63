#pragma once

#include "platform/Regional.h"
#include "printing/report/ReportDescription.h"
#include "printing/report/ReportJob.h"
#include "printing/report/ReportRows.h"

#include <QRectF>
#include <QString>
#include <vector>
#include <memory>

class RegisterView;
struct RegisterColumnExtremes;

// The checkbook register as the main window shows it: the view's rows in its
// order and under its filter, each with its balance in the whole register,
// and the view's Beginning, Actual and Bank totals at the end.
class TrptCheckbookRegister {
public:
    static QString title() { return QStringLiteral("Checkbook Register Report"); }

    // The pay type column: the check number for a check, "Void" and the
    // number for a voided check, else the pay type's name.
    static QString payTypeText(const QString& payType, std::optional<int> checkNo);

    // The boxes of the seven columns in a line, from the left margin: dates
    // and figures as wide as the widest of rows and their title, so none is
    // cut; payee and memo share what is left and are shortened with an
    // ellipsis when longer. The last column ends at the right margin.
    static std::vector<QRectF> columnBoxes(const ReportRows& rows, const Regional& regional);
    // The same from the values of each column that can be its widest.
    static std::vector<QRectF> columnBoxes(const RegisterColumnExtremes& extremes,
                                           const Regional& regional);

    struct Total {
        QString label;
        Money amount;
    };
    // totals: the lines of the summary ("Beginning" and the amount, ...);
    // columns: from columnBoxes.
    static ReportDescription description(const QString& userName, const QString& fileName,
                                         const std::vector<Total>& totals,
                                         const std::vector<QRectF>& columns,
                                         const Regional& regional);
    // The open view's rows with their balances, in the view's order.
    static ReportRows rows(const RegisterView& view);

    // The report ready to preview, or null when the view shows no rows.
    static std::unique_ptr<ReportJob> run(const RegisterView& view, const QString& userName,
                                          const QString& fileName, const Regional& regional);
    // The same, reading the view's rows as the pages are drawn instead of
    // copying them (the report keeps the view): for a view that nothing
    // changes while the report is out, such as the command line's.
    static ReportRows rows(std::shared_ptr<const RegisterView> view);
    static std::unique_ptr<ReportJob> run(std::shared_ptr<const RegisterView> view,
                                          const QString& userName, const QString& fileName,
                                          const Regional& regional);
};
