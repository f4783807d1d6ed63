// user add NAME: adds a user; the password comes from LEDGERINE_PASSWORD or is
// typed twice without echo (empty for none).
// user passwd NAME: the user's password is checked, then the new one comes from
// LEDGERINE_NEW_PASSWORD or is typed twice; empty removes it.
// users: the users as CSV, whether each has a password.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"
#include "users/UserStore.h"

namespace {

const QString kUserUsage = QStringLiteral("user add NAME | user passwd NAME");

int addUser(CliContext& c, const QString& name) {
    const QString password =
        readSecret(c, "LEDGERINE_PASSWORD", QStringLiteral("Password (empty for none): "));
    // Must name the same variable as the readSecret call above, since that is how readRetype knows
    // the password was not typed and needs no second entry.
    const QString retype =
        readRetype(c, "LEDGERINE_PASSWORD", password, QStringLiteral("Retype password: "));
    // The entry is checked before c.database() is called, so a refused name or password ends the
    // command without opening the database.
    const QString refusal = UserStore::checkEntry(name, password, retype);
    if (!refusal.isEmpty())
        return c.fail(refusal);
    const UserStore::AddResult added = UserStore(c.database()).addUser(name, password);
    if (!added.error.isEmpty())
        return c.fail(added.error);
    c.out << "User added: " << name << Qt::endl;
    return CliOk;
}

// Standard input may be asked for two different secrets here. When neither variable is set and
// input is piped, the first line is the current password and the second the new one; for a user
// without a password the first line is already the new one. The current password is checked before
// the new one is read.
int changePassword(CliContext& c, const QString& name) {
    const UserStore store(c.database());
    const std::optional<UserRecord> user = store.findByName(name);
    if (!user)
        return c.fail(QStringLiteral("User \"%1\" does not exist.").arg(name));
    if (user->hasPassword) {
        const QString typed = readSecret(c, "LEDGERINE_PASSWORD",
                                         QStringLiteral("Password for %1: ").arg(user->name));
        if (!store.CheckPassword(user->userId, typed))
            return c.fail(UserText::InvalidPassword);
    }
    const QString password =
        readSecret(c, "LEDGERINE_NEW_PASSWORD", QStringLiteral("New password (empty for none): "));
    const QString retype =
        readRetype(c, "LEDGERINE_NEW_PASSWORD", password, QStringLiteral("Retype new password: "));
    // From here on the name as stored is used, not as typed on the command line, for the check as
    // well as the message.
    const QString refusal = UserStore::checkEntry(user->name, password, retype);
    if (!refusal.isEmpty())
        return c.fail(refusal);
    store.setPassword(user->userId, password);
    // An empty new password means the user has none from now on, hence the different message.
    c.out << (password.isEmpty() ? "Password removed: " : "Password changed: ") << user->name
          << Qt::endl;
    return CliOk;
}

int runUser(CliContext& c, const QStringList& args) {
    // Both sub-commands take exactly one name, so the count is checked once for the two and
    // args[1] exists in either branch.
    if (args.size() != 2)
        return c.usage(kUserUsage);
    if (args[0] == QLatin1String("add"))
        return addUser(c, args[1]);
    if (args[0] == QLatin1String("passwd"))
        return changePassword(c, args[1]);
    return c.usage(kUserUsage);
}

// Lists all users, so it does not call requireUser, and --user has no effect on it.
int runUsers(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(QStringLiteral("users"));
    c.out << csvLine({QStringLiteral("User"), QStringLiteral("Password")}) << '\n';
    for (const UserRecord& u : UserStore(c.database()).users())
        c.out << csvLine({u.name, u.hasPassword ? QStringLiteral("yes") : QStringLiteral("no")})
              << '\n';
    c.out.flush();
    return CliOk;
}

const CliRegistration regUser(QStringLiteral("user"), {kUserUsage, runUser});
const CliRegistration regUsers(QStringLiteral("users"),
                               {QStringLiteral("users                 list the users"), runUsers});

} // namespace
