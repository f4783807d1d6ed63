// lists [paytypes|payees|memos]: the pay type, payee and memo lists as CSV, in
// list order, each with a title line; all three, separated by a blank line,
// when none is named.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"

#include "transactions/MemoList.h"
#include "transactions/PayTypeList.h"
#include "transactions/PayeeList.h"

namespace {

// Prints the pay type, payee and memo lists as CSV for a logged-in user. listsCommand checks the
// word given, asks for the user and then calls one printer or all three. Each printer reads its
// list anew from the database and writes its own title line, so the sections stand alone and their
// columns may differ.
const QString kListsUsage = QStringLiteral("lists [paytypes|payees|memos]");

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
// The lists store the side as a flag; true is the expense side.
QString listSide(bool expense) {
    return expense ? QStringLiteral("Expense") : QStringLiteral("Income");
}

// The title and the row must keep the same column order, as csvLine just joins the values it gets.
void printPayTypes(CliContext& c) {
    c.out << csvLine(
                 {QStringLiteral("Pay Type"), QStringLiteral("Default"), QStringLiteral("Cleared")})
          << '\n';
    for (const PayType& p : PayTypeList(c.database()).all())
        c.out << csvLine({p.name, flag(p.isDefault), flag(p.cleared)}) << '\n';
}

void printPayees(CliContext& c) {
    c.out << csvLine({QStringLiteral("Payee"), QStringLiteral("Side")}) << '\n';
    for (const Payee& p : PayeeList(c.database()).all())
        c.out << csvLine({p.name, listSide(p.expense)}) << '\n';
}

void printMemos(CliContext& c) {
    c.out << csvLine({QStringLiteral("Memo"), QStringLiteral("Side"),
                      QStringLiteral("Description 1"), QStringLiteral("Description 2"),
                      QStringLiteral("Description 3")})
          << '\n';
    for (const Memo& m : MemoList(c.database()).all())
        c.out << csvLine({m.memo, listSide(m.expense), m.description1, m.description2, m.description3})
              << '\n';
}

int listsCommand(CliContext& c, const QStringList& args) {
    // value(0) gives an empty string when there is no argument, which below means all three lists.
    const QString which = args.value(0);
    if (args.size() > 1 || !(which.isEmpty() || which == QLatin1String("paytypes") ||
                             which == QLatin1String("payees") || which == QLatin1String("memos")))
        return c.usage(kListsUsage);
    // The lists are shown to a logged-in user only, as in the program.
    if (!requireUser(c))
        return CliFailed;
    if (which.isEmpty()) {
        printPayTypes(c);
        c.out << '\n';
        printPayees(c);
        c.out << '\n';
        printMemos(c);
    } else if (which == QLatin1String("paytypes")) {
        printPayTypes(c);
    } else if (which == QLatin1String("payees")) {
        // The check at the top leaves just "memos" for the last branch; a new list name needs its
        // own branch before it.
        printPayees(c);
    } else {
        printMemos(c);
    }
    return CliOk;
}

const CliRegistration listsRegistration(QStringLiteral("lists"), {kListsUsage, listsCommand});

} // namespace
