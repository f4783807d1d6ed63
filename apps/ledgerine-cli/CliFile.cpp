// file add NAME [--date yyyy-mm-dd] [--begin AMOUNT]: a new register file of the
// user, with the file dialog's rules for missing values.
// file delete NAME [--yes]: deletes a register file with its transactions,
// recurring and due items; a user left without files gets "Untitled".
// file bank NAME [--holder TEXT] [--holder-address TEXT] [--bank TEXT]
// [--bank-address TEXT] [--fractional TEXT] [--routing N] [--account N]:
// sets the bank details given (for checks on blank stock), keeping the others,
// and shows them with the account number masked; without options, only shows.
// files: the user's register files with their balances as CSV.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "platform/RegionalText.h"
#include "users/BankDetails.h"
#include "users/FileStore.h"
#include "users/UserStore.h"

#include <QDate>
#include <iostream>
#include <string>

namespace {

// Runs the commands on a user's register files. runFile hands the words after "file" to the add,
// delete or bank handler, while runFiles lists the files with their balances. Adding, deleting and
// listing check their arguments before asking for the user or file; the bank handler finds the
// file first and checks its options before saving. Names and bank details are printed as the
// stores hold them, not echoed from the arguments. The registrations at the end come after the
// usage text because they copy it while the program starts, in order of definition.
const QString kFileUsage =
    QStringLiteral("file add NAME [--date yyyy-mm-dd] [--begin AMOUNT] | file delete NAME [--yes] "
                   "| file bank NAME [--holder TEXT] [--holder-address TEXT] [--bank TEXT] "
                   "[--bank-address TEXT] [--fractional TEXT] [--routing N] [--account N]");

// The name may stand before, between or after the options; a second bare word is refused through
// named. Fields without an option keep what FileEntry gives them, and the store receives them that
// way.
int addFile(CliContext& c, const QStringList& args) {
    FileEntry entry;
    bool named = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Without a following word the test fails and "--date" falls to the branch for unknown
        // options, which prints the usage. The same holds for --begin.
        if (a == QLatin1String("--date") && i + 1 < args.size()) {
            const auto date = RegionalText::parseIsoDate(args[++i]);
            if (!date || !date->isValid()) {
                c.err << "not a date (yyyy-mm-dd): " << args[i] << Qt::endl;
                return CliUsage;
            }
            entry.fileDate = *date;
        } else if (a == QLatin1String("--begin") && i + 1 < args.size()) {
            entry.beginBal = Money::parse(args[++i]);
            // An unreadable amount leaves beginBal empty, so it is refused here instead of
            // reaching the store as an empty value.
            if (!entry.beginBal) {
                c.err << "not an amount: " << args[i] << Qt::endl;
                return CliUsage;
            }
        } else if (a.startsWith(QLatin1String("--")) || named) {
            return c.usage(kFileUsage);
        } else {
            entry.fileName = a;
            named = true;
        }
    }
    if (!named)
        return c.usage(kFileUsage);
    const auto userId = requireUser(c);
    if (!userId)
        return CliFailed;
    const FileStore store(c.database());
    const QString id = store.addFile(*userId, entry);
    // The name is read back by the new id, so the message shows what was stored.
    c.out << "Register file added: " << store.file(id)->fileName << Qt::endl;
    return CliOk;
}

// Without a terminal nobody can answer, so this fails and names --yes instead of waiting for
// input. The prompt goes to standard error, which keeps it out of redirected output.
bool confirmDelete(CliContext& c) {
    if (!stdinIsTerminal()) {
        c.fail(FileText::ConfirmDelete + QStringLiteral(" (give --yes)"));
        return false;
    }
    c.err << FileText::ConfirmDelete << " [y/N] ";
    c.err.flush();
    std::string answer;
    std::getline(std::cin, answer);
    // Just these three spellings agree. An empty line or end of input leaves answer without a
    // match, so the default is no.
    return answer == "y" || answer == "Y" || answer == "yes";
}

int deleteFile(CliContext& c, const QStringList& args) {
    QString name;
    bool yes = false;
    bool named = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--yes"))
            yes = true;
        else if (a.startsWith(QLatin1String("--")) || named)
            return c.usage(kFileUsage);
        else {
            name = a;
            named = true;
        }
    }
    if (!named || name.isEmpty())
        return c.usage(kFileUsage);
    // The file is looked up before the question is asked, so a wrong name fails without a prompt.
    const auto target = requireUserFile(c, name);
    if (!target)
        return CliFailed;
    if (!yes && !confirmDelete(c))
        return CliFailed;

    // Read before the removal, while the record is still there to give its name.
    const QString stored = FileStore(c.database()).file(target->fileId)->fileName;
    const UserStore users(c.database());
    FileList list(c.database(), target->userId, users.user(target->userId)->fileId);
    list.remove(target->fileId);
    // Taken after remove() and before cancel(): it tells whether the deletion took the user's last
    // file, which decides the second message below.
    const bool noneLeft = list.isEmpty();
    c.out << "Register file deleted: " << stored << Qt::endl;
    // The file remembered for the next start must not be the deleted one.
    if (const std::optional<QString> open = list.cancel())
        users.setLastFile(target->userId, *open);
    if (noneLeft)
        c.out << "Register file added: " << FileText::Untitled << Qt::endl;
    return CliOk;
}

// The name must come first, since the rest is read as pairs of option and value. The changes are
// made on a loaded copy, so fields without an option keep their stored values.
int bankDetails(CliContext& c, const QStringList& args) {
    if (args.isEmpty() || args[0].startsWith(QLatin1String("--")))
        return c.usage(kFileUsage);
    const auto target = requireUserFile(c, args[0]);
    if (!target)
        return CliFailed;
    const BankDetailsStore store(c.database());
    BankDetails d = store.load(target->fileId);
    // Maps each option to the member it fills, so one assignment in the loop serves all of them. A
    // new text field needs a line here, in the usage text and in the CSV below.
    const std::map<QString, QString BankDetails::*> options = {
        {QStringLiteral("--holder"), &BankDetails::holder},
        {QStringLiteral("--holder-address"), &BankDetails::holderAddress},
        {QStringLiteral("--bank"), &BankDetails::bankName},
        {QStringLiteral("--bank-address"), &BankDetails::bankAddress},
        {QStringLiteral("--fractional"), &BankDetails::fractionalRouting},
        {QStringLiteral("--routing"), &BankDetails::routingNumber},
        {QStringLiteral("--account"), &BankDetails::accountNumber}};
    bool changed = false;
    // For NAME --routing 5 the option is at index 1 and its value at 2, and the next pair would
    // start at 3. An unknown option or a missing value returns before save(), so earlier pairs are
    // not stored either.
    for (qsizetype i = 1; i < args.size(); i += 2) {
        const auto option = options.find(args[i]);
        if (option == options.end() || i + 1 >= args.size())
            return c.usage(kFileUsage);
        d.*(option->second) = args[i + 1];
        changed = true;
    }
    if (changed) {
        try {
            store.save(target->fileId, d);
        } catch (const BankDetailsError& e) {
            return c.fail(e.message());
        }
        // Loaded again so that the lines below show what the store kept.
        d = store.load(target->fileId);
    }
    c.out << csvLine({QStringLiteral("Holder"), QStringLiteral("Holder Address"),
                      QStringLiteral("Bank"), QStringLiteral("Bank Address"),
                      QStringLiteral("Fractional"), QStringLiteral("Routing"),
                      QStringLiteral("Account")})
          << '\n'
          << csvLine({d.holder, d.holderAddress, d.bankName, d.bankAddress, d.fractionalRouting,
                      d.routingNumber, BankNumbers::masked(d.accountNumber)})
          << Qt::endl;
    return CliOk;
}

int runFile(CliContext& c, const QStringList& args) {
    return runSubcommand(
        c, args, kFileUsage,
        {{QStringLiteral("add"), addFile},
         {QStringLiteral("delete"), deleteFile},
         {QStringLiteral("bank"), bankDetails}});
}

int runFiles(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(QStringLiteral("files"));
    const auto userId = requireUser(c);
    if (!userId)
        return CliFailed;
    const FileStore store(c.database());
    // Must run before files() is read, or the list could show balances from before the refresh.
    store.refreshBalances(*userId);
    c.out << csvLine({QStringLiteral("File"), QStringLiteral("Date"), QStringLiteral("Beginning"),
                      QStringLiteral("Balance")})
          << '\n';
    for (const FileRecord& f : store.files(*userId))
        c.out << csvLine({f.fileName, RegionalText::isoDate(f.fileDate), f.beginBal.toPlainString(),
                          f.balance.toPlainString()})
              << '\n';
    c.out.flush();
    return CliOk;
}

const CliRegistration regFile(QStringLiteral("file"), {kFileUsage, runFile});
const CliRegistration
    regFiles(QStringLiteral("files"),
             {QStringLiteral("files                 list the user's register files"), runFiles});

} // namespace
