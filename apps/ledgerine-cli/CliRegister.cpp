// register --file NAME: the register view with running balances, as CSV.
// totals --file NAME: the Beginning, Actual and Bank totals, as CSV.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"

#include "data/RegisterView.h"
#include "platform/RegionalText.h"

namespace {

struct Options {
    QString file;
    QStringList extra; // arguments a command reads itself
};

std::optional<Options> parse(const QStringList& args, const QStringList& extraOptions) {
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--file") && i + 1 < args.size())
            o.file = args[++i];
        else if (extraOptions.contains(args[i]) && i + 1 < args.size()) {
            o.extra << args[i] << args[i + 1];
            ++i;
        }
        else
            return std::nullopt;
    }
    return o;
}

QString amount(Money m) { return m.toPlainString(2); }

int registerCommand(CliContext& c, const QStringList& args) {
    const auto o = parse(args, {});
    if (!o)
        return c.usage(QStringLiteral("register --file NAME"));
    const auto userId = requireUser(c);
    if (!userId)
        return CliFailed;
    const auto fileId = requireFile(c, *userId, o->file);
    if (!fileId)
        return CliFailed;
    RegisterView view(c.database(), c.regional);
    view.setFileId(*fileId);
    view.RefreshRegister();
    c.out << csvLine({QStringLiteral("Date"), QStringLiteral("Pay Type"), QStringLiteral("Chk #"),
                      QStringLiteral("Payee"), QStringLiteral("Memo"), QStringLiteral("Amount"),
                      QStringLiteral("Balance"), QStringLiteral("Cleared")})
          << '\n';
    for (const RegisterRow& r : view.rows()) {
        c.out << csvLine({RegionalText::isoDate(r.transDate), r.payType,
                          r.checkNo ? QString::number(*r.checkNo) : QString(), r.payee, r.memo,
                          amount(r.amount), amount(r.balance),
                          RegionalText::isoDate(r.clearDate)})
              << '\n';
    }
    return CliOk;
}

int totalsCommand(CliContext& c, const QStringList& args) {
    const auto o = parse(args, {});
    if (!o)
        return c.usage(QStringLiteral("totals --file NAME"));
    const auto userId = requireUser(c);
    if (!userId)
        return CliFailed;
    const auto fileId = requireFile(c, *userId, o->file);
    if (!fileId)
        return CliFailed;
    RegisterView view(c.database(), c.regional);
    view.setFileId(*fileId);
    view.RefreshRegister();
    c.out << csvLine({QStringLiteral("Beginning"), QStringLiteral("Actual"), QStringLiteral("Bank")})
          << '\n'
          << csvLine({amount(view.beginBal()), amount(view.actualTotal()),
                      amount(view.bankTotal())})
          << '\n';
    return CliOk;
}

const CliRegistration regRegister(
    QStringLiteral("register"),
    {QStringLiteral("register --file NAME  the register with running balances, as CSV"),
     registerCommand});
const CliRegistration regTotals(
    QStringLiteral("totals"),
    {QStringLiteral("totals --file NAME    the Beginning, Actual and Bank totals, as CSV"),
     totalsCommand});

} // namespace
