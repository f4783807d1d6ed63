// rules list | add (--contains|--starts-with|--pattern) TEXT --payee NAME
// [--memo TEXT] [--paytype NAME] | delete N: the user's payee rules, tried in
// the order list numbers them; delete takes that number.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"

#include "transfer/PayeeRuleStore.h"

namespace {

const QString kRulesUsage = QStringLiteral(
    "rules list | add (--contains|--starts-with|--pattern) TEXT --payee NAME [--memo TEXT] "
    "[--paytype NAME] | delete N");

// The numbers are positions counted afresh for this listing, not the ids the rules carry. After
// "delete 2" in a list of three, the former rule 3 is shown as 2, so a script that deletes several
// rules must count down or list again between calls.
int rulesList(CliContext& c, const QString& userId, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(kRulesUsage);
    c.out << csvLine({QStringLiteral("N"), QStringLiteral("Match"), QStringLiteral("Text"),
                      QStringLiteral("Payee"), QStringLiteral("Memo"), QStringLiteral("Pay Type")})
          << '\n';
    int n = 0;
    for (const PayeeRule& r : PayeeRuleStore(c.database()).list(userId))
        c.out << csvLine({QString::number(++n), PayeeRule::matchName(r.match), r.text, r.payee,
                          r.memo, r.payType})
              << '\n';
    return CliOk;
}

int rulesAdd(CliContext& c, const QString& userId, const QStringList& args) {
    PayeeRule rule;
    bool matchGiven = false;
    // Options and values are taken two at a time, and the loop stops short of a last word without
    // a partner. "--contains ACME --payee" has three words: the pass at i = 0 runs, i = 2 fails
    // the bound, and the odd-count test after the loop answers with the usage line.
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--contains") || key == QLatin1String("--starts-with") ||
            key == QLatin1String("--pattern")) {
            // A rule has one kind of match and one text, so a second match option is refused, even
            // of the same kind. The other options may be repeated, and the last one wins.
            if (matchGiven)
                return c.usage(kRulesUsage);
            matchGiven = true;
            rule.match = key == QLatin1String("--contains")      ? PayeeRule::Match::Contains
                         : key == QLatin1String("--starts-with") ? PayeeRule::Match::StartsWith
                                                                 : PayeeRule::Match::Pattern;
            // Text and memo are kept with their spaces, whereas payee and pay type are trimmed.
            // The emptiness test further down trims a copy only, so a text of blanks is refused
            // but " ACME" is stored as typed.
            rule.text = value;
        } else if (key == QLatin1String("--payee")) {
            rule.payee = value.trimmed();
        } else if (key == QLatin1String("--memo")) {
            rule.memo = value;
        } else if (key == QLatin1String("--paytype")) {
            rule.payType = value.trimmed();
        } else {
            return c.usage(kRulesUsage);
        }
    }
    if (args.size() % 2 != 0 || !matchGiven)
        return c.usage(kRulesUsage);
    if (rule.text.trimmed().isEmpty() || rule.payee.isEmpty())
        return c.fail(QStringLiteral("A payee rule needs a text to look for and a payee."));
    PayeeRuleStore(c.database()).add(userId, rule);
    c.out << "Rule added: " << rule.describe() << Qt::endl;
    return CliOk;
}

int rulesDelete(CliContext& c, const QString& userId, const QStringList& args) {
    bool ok = false;
    // With a wrong number of arguments toInt is not called and ok stays false, so that case and a
    // word that is not a number share one test. Past it, args[0] is known to exist.
    const int n = args.size() == 1 ? args[0].toInt(&ok) : 0;
    if (!ok)
        return c.usage(kRulesUsage);
    const PayeeRuleStore store(c.database());
    // One fetched list serves the range check, the id and the message, so the rule named as
    // deleted is the one removed. Number 3 means rules[2].
    const QList<PayeeRule> rules = store.list(userId);
    if (n < 1 || n > rules.size())
        return c.fail(QStringLiteral("There is no rule %1.").arg(args[0]));
    store.remove(userId, rules[n - 1].id);
    c.out << "Rule deleted: " << rules[n - 1].describe() << Qt::endl;
    return CliOk;
}

int rulesCommand(CliContext& c, const QStringList& args) {
    const std::optional<QString> user = requireUser(c);
    if (!user)
        return CliFailed;
    // Fits the three functions, which also need the user's id, to the CliSubcommand signature. The
    // inner lambda refers to the local user, which holds because runSubcommand calls it before
    // this function returns; it must not be stored for later.
    const auto bound = [&user](int (*f)(CliContext&, const QString&, const QStringList&)) {
        return [f, &user](CliContext& ctx, const QStringList& a) { return f(ctx, *user, a); };
    };
    return runSubcommand(c, args, kRulesUsage,
                         {{QStringLiteral("list"), bound(rulesList)},
                          {QStringLiteral("add"), bound(rulesAdd)},
                          {QStringLiteral("delete"), bound(rulesDelete)}});
}

const CliRegistration rulesRegistration(QStringLiteral("rules"), {kRulesUsage, rulesCommand});

} // namespace
