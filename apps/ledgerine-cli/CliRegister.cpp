// register --file NAME [--sort SETTING] [--filter COLUMN=VALUE]...: the register
// view with running balances, as CSV; sorted and filtered as by the sort and
// filter dialogs.
// totals --file NAME: the Beginning, Actual and Bank totals, as CSV.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "CliView.h"

#include "data/RegisterView.h"
#include "platform/RegionalText.h"

#include <memory>

namespace {

struct Options {
    QString file;
    QStringList extra; // arguments a command reads itself
};

std::optional<Options> parseRegister(const QStringList& args, const QStringList& extraOptions) {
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

// The register view of the user's file named by --file, its totals read (the
// rows are not); empty (the reason written) when the arguments, the user or the
// file are not right.
std::unique_ptr<RegisterView> totalsView(CliContext& c, const QStringList& args,
                                       const QString& usage, int* status) {
    const auto o = parseRegister(args, {});
    if (!o) {
        *status = c.usage(usage);
        return {};
    }
    *status = CliFailed;
    const auto userId = requireUser(c);
    if (!userId)
        return {};
    const auto fileId = requireFile(c, *userId, o->file);
    if (!fileId)
        return {};
    auto view = std::make_unique<RegisterView>(c.database(), c.regional);
    view->setFileId(*fileId);
    view->UpdateTotals();
    *status = CliOk;
    return view;
}

int registerCommand(CliContext& c, const QStringList& args) {
    const QString usage = QStringLiteral("register --file NAME [--sort SETTING] "
                                         "[--filter COLUMN=VALUE]...");
    const auto o = parseRegister(args, {QStringLiteral("--sort"), QStringLiteral("--filter")});
    if (!o)
        return c.usage(usage);
    int status = CliOk;
    const auto setup = CliViewSetup::read(c, o->extra, usage, &status);
    if (!setup)
        return status;

    const auto target = requireUserFile(c, o->file);
    if (!target)
        return CliFailed;
    const auto view = setup->open(c, target->fileId);
    c.out << csvLine({QStringLiteral("Date"), QStringLiteral("Pay Type"), QStringLiteral("Chk #"),
                      QStringLiteral("Payee"), QStringLiteral("Memo"), QStringLiteral("Amount"),
                      QStringLiteral("Balance"), QStringLiteral("Cleared")})
          << '\n';
    for (const RegisterRow& r : view->rows()) {
        c.out << csvLine({RegionalText::isoDate(r.transDate), r.payType,
                          r.checkNo ? QString::number(*r.checkNo) : QString(), r.payee, r.memo,
                          amount(r.amount), amount(r.balance),
                          RegionalText::isoDate(r.clearDate)})
              << '\n';
    }
    return CliOk;
}

int totalsCommand(CliContext& c, const QStringList& args) {
    int status = CliOk;
    const auto view = totalsView(c, args, QStringLiteral("totals --file NAME"), &status);
    if (!view)
        return status;
    c.out << csvLine({QStringLiteral("Beginning"), QStringLiteral("Actual"), QStringLiteral("Bank")})
          << '\n'
          << csvLine({amount(view->beginBal()), amount(view->actualTotal()),
                      amount(view->bankTotal())})
          << '\n';
    return CliOk;
}

const CliRegistration regRegister(
    QStringLiteral("register"),
    {QStringLiteral("register --file NAME [--sort SETTING] [--filter COLUMN=VALUE]...  the "
                    "register with running balances, sorted and filtered, as CSV"),
     registerCommand});
const CliRegistration regTotals(
    QStringLiteral("totals"),
    {QStringLiteral("totals --file NAME    the Beginning, Actual and Bank totals, as CSV"),
     totalsCommand});

} // namespace
