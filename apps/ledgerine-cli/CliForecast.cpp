// forecast --file NAME --days N [--today yyyy-mm-dd]: what the file's enabled
// recurring items will do to its balance over the next N days, starting from
// the Actual total, as CSV: one line per occurrence in date order, the amount
// negative for an expense. Nothing is written.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"

#include "forecast/BalanceHistory.h"
#include "forecast/Forecast.h"
#include "platform/RegionalText.h"

#include <QMap>

namespace {

const QString kForecastUsage = QStringLiteral("forecast --file NAME --days N [--today yyyy-mm-dd]");

int forecastCommand(CliContext& c, const QStringList& args) {
    QMap<QString, QString> o;
    const QStringList valued{QStringLiteral("--file"), QStringLiteral("--days"),
                             QStringLiteral("--today")};
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!valued.contains(args[i]) || i + 1 >= args.size() || o.contains(args[i]))
            return c.usage(kForecastUsage);
        o.insert(args[i], args[i + 1]);
    }
    if (!o.contains(QStringLiteral("--file")) || !o.contains(QStringLiteral("--days")))
        return c.usage(kForecastUsage);
    bool ok = false;
    const QString daysText = o.value(QStringLiteral("--days"));
    const int days = daysText.toInt(&ok);
    if (!ok || days < 1 || days > Forecast::MaxDays)
        return c.fail(QStringLiteral("'%1' is not a number of days from 1 to %2.")
                          .arg(daysText)
                          .arg(Forecast::MaxDays));
    QDate today = QDate::currentDate();
    if (!readDateOption(c, o, QStringLiteral("--today"), today))
        return CliFailed;
    const auto target = requireUserFile(c, o.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;

    const Money start = BalanceHistory::load(c.database(), target->fileId).actualTotal();
    const Forecast forecast =
        Forecast::run(c.database(), target->userId, target->fileId, today, days, start);
    c.out << csvLine({QStringLiteral("Date"), QStringLiteral("Payee"), QStringLiteral("Amount"),
                      QStringLiteral("Balance")})
          << '\n';
    for (const Forecast::Occurrence& e : forecast.occurrences())
        c.out << csvLine({RegionalText::isoDate(e.date), e.payee, e.amount.toPlainString(2),
                          e.balance.toPlainString(2)})
              << '\n';
    return CliOk;
}

const CliRegistration forecastRegistration(QStringLiteral("forecast"), {kForecastUsage, forecastCommand});

} // namespace
