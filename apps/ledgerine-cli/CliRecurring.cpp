// recurring list: the user's recurring transactions of all files, as CSV.
// recurring add --file NAME --next yyyy-mm-dd --repeat KIND [--days-before N] --payee TEXT
//     [--memo TEXT] --amount AMOUNT [--income] [--paytype NAME]
//   adds a recurring transaction through the dialog's rules, as if typed into
//   its boxes in their order.
// due scan --file NAME [--today yyyy-mm-dd]: one due scan of the file; prints
//   the due rows it made.
// due post --file NAME: posts every unreviewed due row of the file into the
//   register, as closing the due window with all of them selected does, and
//   prints the transactions posted.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliPrompts.h"
#include "CliSession.h"

#include "data/RegisterView.h"
#include "platform/Prompts.h"
#include "platform/RegionalText.h"
#include "recurring/DueList.h"
#include "recurring/DuePosting.h"
#include "recurring/DueScan.h"
#include "recurring/ReoccurEditor.h"
#include "recurring/ReoccurList.h"
#include "recurring/Schedule.h"

#include <QMap>

namespace {

// Runs the recurring and due commands, from the words on the command line to CSV rows on the
// output. Recurring entries are the source of due rows, and due rows the source of register
// transactions, so add, scan and post build on one another in that order. The options pass through
// parseOptions into a map; a wrong one ends the command before the editor saves, the scan runs or
// the posting starts. What is printed is read back through the list and view classes, so it shows
// the stored rows and not the typed text.
const QString kRecurringUsage = QStringLiteral(
    "recurring list | recurring add --file NAME --next yyyy-mm-dd --repeat KIND "
    "[--days-before N] --payee TEXT [--memo TEXT] --amount AMOUNT [--income] [--paytype NAME]");
const QString kDueUsage =
    QStringLiteral("due scan --file NAME [--today yyyy-mm-dd] | due post --file NAME");

// Options NAME VALUE from the list valued, and the flags; false on anything
// else or an option given twice.
bool parseOptions(const QStringList& args, const QStringList& valued, const QStringList& flags,
                  QMap<QString, QString>& out) {
    // At the top of each pass the index stands on an option name, because a value is skipped
    // together with its name. "--file Home --next 2024-01-31" is read at 0 and 2, and "--memo
    // --income" takes "--income" as the memo text, not as the flag.
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Only names are keys, so the same value may stand under two options, while a repeated
        // flag is refused like any repeated option.
        if (out.contains(args[i]))
            return false;
        if (flags.contains(args[i])) {
            // A flag has no value to keep, so it must be tested with contains and not by its text.
            out.insert(args[i], QString());
        } else if (valued.contains(args[i]) && i + 1 < args.size()) {
            out.insert(args[i], args[i + 1]);
            ++i;
        } else {
            // An unknown word ends here, and so does a valued option that is last on the line with
            // nothing after it. The map may be partly filled by then; the callers return without
            // using it.
            return false;
        }
    }
    return true;
}

// Gives the Type column of both the recurring and the due rows, so that the two outputs use the
// same words.
QString recurringSide(bool expense) {
    return expense ? QStringLiteral("Expense") : QStringLiteral("Income");
}

void printItems(CliContext& c, const std::vector<ReoccurEntry>& items) {
    c.out << csvLine({QStringLiteral("Next Date"), QStringLiteral("Repeat"),
                      QStringLiteral("Days Before"), QStringLiteral("File Name"),
                      QStringLiteral("Pay Type"), QStringLiteral("Payee"), QStringLiteral("Memo"),
                      QStringLiteral("Amount"), QStringLiteral("Type")})
          << '\n';
    for (const ReoccurEntry& e : items)
        c.out << csvLine({RegionalText::isoDate(e.nextDate), e.repeat,
                          QString::number(e.daysBefore), e.fileName, e.payType, e.payee, e.memo,
                          e.amount.toPlainString(2), recurringSide(e.expense)})
              << '\n';
}

int listItems(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(kRecurringUsage);
    const auto userId = requireUser(c);
    if (!userId)
        return CliFailed;
    printItems(c, ReoccurList(c.database(), *userId).load());
    return CliOk;
}

// Checks the options that can be judged from their text, finds the file, feeds the editor step by
// step and prints the entry as saved. Each failure returns before save, so the order of the steps
// matters.
int addItem(CliContext& c, const QStringList& args) {
    QMap<QString, QString> o;
    if (!parseOptions(args,
                      {QStringLiteral("--file"), QStringLiteral("--next"),
                       QStringLiteral("--repeat"), QStringLiteral("--days-before"),
                       QStringLiteral("--payee"), QStringLiteral("--memo"),
                       QStringLiteral("--amount"), QStringLiteral("--paytype")},
                      {QStringLiteral("--income")}, o))
        return c.usage(kRecurringUsage);
    // Only presence is tested here; what the values hold is judged further down. Days before,
    // memo, pay type and the income flag may be left out.
    for (const char* required : {"--file", "--next", "--repeat", "--payee", "--amount"})
        if (!o.contains(QLatin1String(required)))
            return c.usage(kRecurringUsage);
    const bool income = o.contains(QStringLiteral("--income"));

    const QString nextText = o.value(QStringLiteral("--next"));
    const auto next = RegionalText::parseIsoDate(nextText);
    if (!next)
        return c.fail(QStringLiteral("'%1' is not a valid date.").arg(nextText));
    const QString repeat = o.value(QStringLiteral("--repeat"));
    if (!Schedule::isRepeatKind(repeat))
        return c.fail(QStringLiteral("'%1' is not a repeat kind; one of: %2.")
                          .arg(repeat, Schedule::repeatKinds().join(QStringLiteral(", "))));
    // Without the option the entry gets 0 days before, not an unset value.
    std::optional<int> daysBefore = 0;
    if (o.contains(QStringLiteral("--days-before"))) {
        bool ok = false;
        const QString text = o.value(QStringLiteral("--days-before"));
        daysBefore = text.toInt(&ok);
        if (!ok || *daysBefore > ReoccurEditor::MaxDaysBefore)
            return c.fail(QStringLiteral("'%1' is not a number of days from 0 to %2.")
                              .arg(text)
                              .arg(ReoccurEditor::MaxDaysBefore));
    }
    const QString amountText = o.value(QStringLiteral("--amount"));
    const auto amount = Money::parse(amountText);
    if (!amount)
        return c.fail(QStringLiteral("'%1' is not a valid amount.").arg(amountText));

    // The user and the file are looked up only now, so that a mistyped date, repeat kind or amount
    // is reported first.
    const auto target = requireUserFile(c, o.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;

    CliPrompts prompts(c);
    ReoccurEditor editor(c.database(), prompts, target->userId);
    editor.setNewPayeePrompt(false);
    editor.setNewMemoPrompt(false);
    editor.startAdd();
    // The side is chosen before the pay type is looked up, because the lookup below uses the
    // editor's list as it stands at that point.
    if (income)
        editor.chooseExpense(false);
    editor.fields().nextDate = *next;
    if (o.contains(QStringLiteral("--paytype"))) {
        const auto id = requirePayType(c, editor.payTypes(), o.value(QStringLiteral("--paytype")));
        if (!id)
            return CliFailed;
        editor.fields().payTypeId = *id;
    }
    editor.fields().repeat = repeat;
    editor.fields().daysBefore = daysBefore;
    editor.chooseFile(target->fileId);
    // A refusal writes nothing here: the editor was given CliPrompts, which puts its messages on
    // standard error.
    if (!editor.enterPayee(o.value(QStringLiteral("--payee"))))
        return CliFailed;
    // The payee is left before the memo and the amount are set, so the values from the command
    // line are the last ones written to those fields.
    editor.leavePayee();
    if (o.contains(QStringLiteral("--memo")) &&
        !editor.enterMemo(o.value(QStringLiteral("--memo"))))
        return CliFailed;
    editor.fields().amount = *amount;
    if (!editor.ok())
        return CliFailed;
    editor.save();

    std::vector<ReoccurEntry> added;
    // The list holds the user's entries of all files, so the new one is picked out by the id the
    // editor has after save. Entries can be moved out because the loaded list is a temporary.
    for (ReoccurEntry& e : ReoccurList(c.database(), target->userId).load())
        if (e.reoccurId == editor.fields().reoccurId)
            added.push_back(std::move(e));
    printItems(c, added);
    return CliOk;
}

int runRecurring(CliContext& c, const QStringList& args) {
    return runSubcommand(c, args, kRecurringUsage,
                         {{QStringLiteral("list"), listItems}, {QStringLiteral("add"), addItem}});
}

void printDue(CliContext& c, const std::vector<DueEntry>& rows) {
    c.out << csvLine({QStringLiteral("Date"), QStringLiteral("Pay Type"), QStringLiteral("Payee"),
                      QStringLiteral("Memo"), QStringLiteral("Amount"), QStringLiteral("Type")})
          << '\n';
    for (const DueEntry& e : rows)
        c.out << csvLine({RegionalText::isoDate(e.dueDate), e.payType, e.payee, e.memo,
                          e.amount.toPlainString(2), recurringSide(e.expense)})
              << '\n';
}

// Runs the scan and prints only what this run made, not the due rows that were there before.
int scanDue(CliContext& c, const QStringList& args) {
    QMap<QString, QString> o;
    if (!parseOptions(args, {QStringLiteral("--file"), QStringLiteral("--today")}, {}, o) ||
        !o.contains(QStringLiteral("--file")))
        return c.usage(kDueUsage);
    // Set before the option is read, so that the scan has a date when --today is not given.
    QDate today = QDate::currentDate();
    if (!readDateOption(c, o, QStringLiteral("--today"), today))
        return CliFailed;
    const auto target = requireUserFile(c, o.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;

    const std::vector<DueRecord> made =
        DueScan(c.database()).run(target->userId, target->fileId, today);
    const std::vector<DueEntry> all = DueList(c.database(), target->userId, target->fileId).load();
    std::vector<DueEntry> rows;
    // The scan returns bare records, while the list has the names to print, so the two are joined
    // by dueId. The rows come out in the order the scan made them.
    for (const DueRecord& r : made)
        for (const DueEntry& e : all)
            if (e.dueId == r.dueId)
                rows.push_back(e);
    printDue(c, rows);
    return CliOk;
}

// Posts in a fixed order: load the unreviewed rows, mark them reviewed, post them, then read the
// register to show the result.
int postDue(CliContext& c, const QStringList& args) {
    QMap<QString, QString> o;
    if (!parseOptions(args, {QStringLiteral("--file")}, {}, o) ||
        !o.contains(QStringLiteral("--file")))
        return c.usage(kDueUsage);
    const auto target = requireUserFile(c, o.value(QStringLiteral("--file")));
    if (!target)
        return CliFailed;

    // Loaded before the marking, since afterwards these rows no longer count as unreviewed; the
    // same list is then handed to the posting.
    const std::vector<DueEntry> unreviewed =
        DueList(c.database(), target->userId, target->fileId).load(false);
    QStringList ids;
    for (const DueEntry& e : unreviewed)
        ids << e.dueId;
    DuePosting posting(c.database(), target->fileId);
    posting.markReviewed(ids);
    const DuePosting::Result posted = posting.post(unreviewed, QDate::currentDate());

    // The view is filled after the posting, so the balances printed take in the new transactions.
    RegisterView view(c.database(), c.regional);
    view.setFileId(target->fileId);
    view.RefreshRegister();
    c.out << csvLine({QStringLiteral("Date"), QStringLiteral("Pay Type"), QStringLiteral("Chk #"),
                      QStringLiteral("Payee"), QStringLiteral("Memo"), QStringLiteral("Amount"),
                      QStringLiteral("Balance"), QStringLiteral("Cleared")})
          << '\n';
    for (const QString& id : posted.registerIds) {
        const int row = view.indexOf(id);
        // A posted transaction that the view does not hold has no row or balance to print, so it
        // is passed over.
        if (row < 0)
            continue;
        const RegisterRow& r = view.rows()[static_cast<size_t>(row)];
        c.out << csvLine({RegionalText::isoDate(r.transDate), r.payType,
                          r.checkNo ? QString::number(*r.checkNo) : QString(), r.payee, r.memo,
                          r.amount.toPlainString(2), r.balance.toPlainString(2),
                          RegionalText::isoDate(r.clearDate)})
              << '\n';
    }
    // An error does not hide what was posted: the rows for the returned ids are already written,
    // and the flush brings them out ahead of the message.
    if (posted.error) {
        c.out.flush();
        return c.fail(*posted.error);
    }
    return CliOk;
}

int runDue(CliContext& c, const QStringList& args) {
    return runSubcommand(c, args, kDueUsage,
                         {{QStringLiteral("scan"), scanDue}, {QStringLiteral("post"), postDue}});
}

// These constants register the commands while the program starts. They must stay below the usage
// texts, as objects of one source file are initialised from top to bottom.
const CliRegistration regRecurring(QStringLiteral("recurring"), {kRecurringUsage, runRecurring});
const CliRegistration regDue(QStringLiteral("due"), {kDueUsage, runDue});

} // namespace
