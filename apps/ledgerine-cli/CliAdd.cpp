// add --file NAME --date yyyy-mm-dd --payee TEXT [--memo TEXT] --amount AMOUNT [--income]
//     [--paytype NAME] [--checkno N] [--cleared yyyy-mm-dd]
// adds a transaction through the editor's rules, as if typed into the editor's
// boxes in their order, and prints it as the register shows it.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliPrompts.h"
#include "CliSession.h"

#include "data/RegisterView.h"
#include "platform/Prompts.h"
#include "platform/RegionalText.h"
#include "transactions/TransactionEditor.h"

#include <QMap>

namespace {

// The options are read into a map and checked, and a TransactionEditor is then driven through its
// steps in a fixed order. Values that can be judged from their text alone are tested before the
// file is looked up. Fields given on the command line are set after the editor steps that could
// fill them, so the given value is the one that stays. The printed row is not built from the
// options: it is looked up in a fresh RegisterView by the id that finish() returns.
const QString kAddUsage = QStringLiteral(
    "add --file NAME --date yyyy-mm-dd --payee TEXT [--memo TEXT] --amount AMOUNT [--income] "
    "[--paytype NAME] [--checkno N] [--cleared yyyy-mm-dd]");

int addCommand(CliContext& c, const QStringList& args) {
    // The options that take a value. --income is not among them because it stands alone.
    static const QStringList valued = {QStringLiteral("--file"),    QStringLiteral("--date"),
                                       QStringLiteral("--payee"),   QStringLiteral("--memo"),
                                       QStringLiteral("--amount"),  QStringLiteral("--paytype"),
                                       QStringLiteral("--checkno"), QStringLiteral("--cleared")};
    QMap<QString, QString> o;
    bool income = false;
    // A repeated option, an unknown word and an option that ends the line without its value all
    // end in the usage message. The word after an option is taken as its value whatever it looks
    // like, so "--memo --income" gives the memo "--income" and does not make the entry an income.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--income"))
            income = true;
        else if (valued.contains(args[i]) && i + 1 < args.size() && !o.contains(args[i])) {
            o.insert(args[i], args[i + 1]);
            ++i;
        } else
            return c.usage(kAddUsage);
    }
    // Only the presence of the options is tested here. An empty value such as --payee "" passes
    // and is left to the steps below.
    for (const char* required : {"--file", "--date", "--payee", "--amount"})
        if (!o.contains(QLatin1String(required)))
            return c.usage(kAddUsage);
    // An income has no pay type and no check number: the editor would drop
    // them without a word.
    if (income && o.contains(QStringLiteral("--paytype"))) {
        c.err << "An income has no pay type: --paytype cannot be given with --income."
              << Qt::endl;
        return c.usage(kAddUsage);
    }
    if (income && o.contains(QStringLiteral("--checkno"))) {
        c.err << "An income has no check number: --checkno cannot be given with --income."
              << Qt::endl;
        return c.usage(kAddUsage);
    }

    const auto date = RegionalText::parseIsoDate(o.value(QStringLiteral("--date")));
    if (!date)
        return c.fail(
            QStringLiteral("'%1' is not a valid date.").arg(o.value(QStringLiteral("--date"))));
    // The clear date is read early so that a bad one stops the command before the editor exists.
    // It reaches the editor further down, and only when --cleared was given.
    QDate cleared;
    if (!readDateOption(c, o, QStringLiteral("--cleared"), cleared))
        return CliFailed;
    const auto amount = Money::parse(o.value(QStringLiteral("--amount")));
    if (!amount)
        return c.fail(
            QStringLiteral("'%1' is not a valid amount.").arg(o.value(QStringLiteral("--amount"))));
    // Stays empty without --checkno, so the number the editor holds is then left alone.
    std::optional<int> checkNo;
    if (o.contains(QStringLiteral("--checkno"))) {
        bool ok = false;
        const int n = o.value(QStringLiteral("--checkno")).toInt(&ok);
        // ok must be tested as well as the range, because toInt() gives 0 for text and for numbers
        // too big for an int. "12a", "0" and "1000000" are refused; "1" and "999999" pass.
        if (!ok || n < 1 || n > 999999)
            return c.fail(QStringLiteral("'%1' is not a valid check number.")
                              .arg(o.value(QStringLiteral("--checkno"))));
        checkNo = n;
    }

    const auto target = requireUserFile(c, o.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;

    // Declared before the editor that is given it, so it is destroyed after the editor.
    CliPrompts prompts(c);
    TransactionEditor editor(c.database(), prompts, target->userId, target->fileId);
    // The entry is started with its date first; the income choice and the fields then go into that
    // entry.
    editor.startAdd(*date);
    if (income)
        editor.chooseExpense(false);
    // The name is looked up in the editor's own list of pay types. An unknown one returns before
    // finish() is reached.
    if (o.contains(QStringLiteral("--paytype"))) {
        const auto id = requirePayType(c, editor.payTypes(), o.value(QStringLiteral("--paytype")));
        if (!id)
            return CliFailed;
        editor.setPayType(*id);
        editor.leavePayType();
    }
    // Set after leavePayType(), so a number from the command line replaces whatever that step may
    // have put in the field.
    if (checkNo)
        editor.fields().checkNo = checkNo;
    // The payee is entered and left before memo, amount and clear date are set, so the given
    // values have the last word over anything leaving the box fills in. Without --memo the
    // editor's memo stands.
    editor.enterPayee(o.value(QStringLiteral("--payee")));
    editor.leavePayee();
    if (o.contains(QStringLiteral("--memo")))
        editor.enterMemo(o.value(QStringLiteral("--memo")));
    editor.fields().amount = *amount;
    if (o.contains(QStringLiteral("--cleared")))
        editor.fields().clearDate = cleared;
    // finish() is reached only when ok() agrees. The command adds no message of its own here.
    if (!editor.ok())
        return CliFailed;
    const QString id = editor.finish();

    // The view is made after finish() and told its file before it is refreshed, so the new row is
    // among those loaded and its balance is the register's.
    RegisterView view(c.database(), c.regional);
    view.setFileId(target->fileId);
    view.RefreshRegister();
    const int row = view.indexOf(id);
    c.out << csvLine({QStringLiteral("Date"), QStringLiteral("Pay Type"), QStringLiteral("Chk #"),
                      QStringLiteral("Payee"), QStringLiteral("Memo"), QStringLiteral("Amount"),
                      QStringLiteral("Balance"), QStringLiteral("Cleared")})
          << '\n';
    // A negative row means that the view does not hold the id; only the heading is printed then.
    // The test must come before the cast, which would turn -1 into a huge index.
    if (row >= 0) {
        const RegisterRow& r = view.rows()[static_cast<size_t>(row)];
        c.out << csvLine({RegionalText::isoDate(r.transDate), r.payType,
                          r.checkNo ? QString::number(*r.checkNo) : QString(), r.payee, r.memo,
                          r.amount.toPlainString(2), r.balance.toPlainString(2),
                          RegionalText::isoDate(r.clearDate)})
              << '\n';
    }
    return CliOk;
}

// Must stay below kAddUsage: objects of one source file are initialised in the order they are
// written, and this one copies that text.
const CliRegistration addRegistration(QStringLiteral("add"), {kAddUsage, addCommand});

} // namespace
