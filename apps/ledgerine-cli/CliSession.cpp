/*
 * Turns the user, file, pay type and date names given on the command line into the ids and values
 * commands work with. requireUserFile chains requireUser and requireFile, and each lookup reports
 * its own reason through CliContext::fail before giving back an empty result, so a caller only has
 * to return its status. Secrets come from an environment variable, a hidden prompt or a plain
 * input line, and prompts go to standard error to keep them out of a command's output. CSV quoting
 * and the dispatch of sub-commands are here too.
 */
#include "CliSession.h"

#include "CliCommand.h"
#include "CliContext.h"
#include "platform/RegionalText.h"
#include "transactions/ListCommon.h"
#include "transactions/PayTypeList.h"
#include "users/FileStore.h"
#include "users/UserStore.h"

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Each call takes the next line of standard input, so several piped answers are read in the order
// they are asked for. getline removes only the '\n'; the '\r' of a line with Windows line ends is
// taken off here, or it would become part of a password.
QString readLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return {};
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Reads a line from the terminal with echo switched off, restoring it after.
QString readHidden(CliContext& c, const QString& prompt) {
    c.err << prompt;
    c.err.flush();
    termios saved{};
    // tcgetattr fails when input is not a terminal; then nothing is changed and nothing must be
    // restored.
    const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH drops input typed before the prompt, so that it does not end up in the secret.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const QString line = readLine();
    if (canHide)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter key was not echoed either, so the cursor is still on the prompt's line.
    c.err << Qt::endl;
    return line;
}

} // namespace

bool stdinIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

// A variable that is set but empty counts as an answer: it gives an empty secret and no prompt
// appears.
QString readSecret(CliContext& c, const char* environmentVariable, const QString& prompt) {
    if (qEnvironmentVariableIsSet(environmentVariable))
        return qEnvironmentVariable(environmentVariable);
    if (stdinIsTerminal())
        return readHidden(c, prompt);
    return readLine();
}

QString readRetype(CliContext& c, const char* environmentVariable, const QString& first,
                   const QString& prompt) {
    // These are the cases in which readSecret did not prompt, and the two functions must agree on
    // them. Otherwise a piped password would need a second line, or one taken from the environment
    // would be asked for again.
    if (qEnvironmentVariableIsSet(environmentVariable) || !stdinIsTerminal())
        return first;
    return readHidden(c, prompt);
}

std::optional<QString> requireUser(CliContext& c) {
    const UserStore store(c.database());
    std::optional<UserRecord> user;
    if (!c.userName.isEmpty()) {
        user = store.findByName(c.userName);
        if (!user) {
            c.fail(QStringLiteral("User \"%1\" does not exist.").arg(c.userName));
            return std::nullopt;
        }
    } else {
        const std::vector<UserRecord> all = store.users();
        // Without --user there is no guessing: both an empty user list and one with two or more
        // entries end here.
        if (all.size() != 1) {
            c.fail(UserText::SelectUser);
            return std::nullopt;
        }
        user = all.front();
    }
    if (user->hasPassword) {
        const QString typed = readSecret(c, "LEDGERINE_PASSWORD",
                                         QStringLiteral("Password for %1: ").arg(user->name));
        if (!store.CheckPassword(user->userId, typed)) {
            c.fail(UserText::InvalidPassword);
            return std::nullopt;
        }
    }
    return user->userId;
}

std::optional<QString> requireFile(CliContext& c, const QString& userId, const QString& name) {
    const std::vector<FileRecord> files = FileStore(c.database()).files(userId);
    if (files.empty()) {
        c.fail(QStringLiteral("The user has no register file."));
        return std::nullopt;
    }
    // The remembered file counts only if it is still among the user's files; otherwise the first
    // one is used, which exists because the empty list was turned away above.
    if (name.isEmpty()) {
        const std::optional<UserRecord> user = UserStore(c.database()).user(userId);
        for (const FileRecord& f : files)
            if (user && f.fileId == user->fileId)
                return f.fileId;
        return files.front().fileId;
    }
    // The exact pass comes first so that files differing only in case can both be reached. With
    // "Home" and "home", the name "home" finds one file in the first pass, while "HOME" finds none
    // there and two in the second, and is refused as ambiguous.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        QStringList found;
        for (const FileRecord& f : files)
            if (QString::compare(f.fileName, name, cs) == 0)
                found << f.fileId;
        if (found.size() > 1) {
            c.fail(QStringLiteral("More than one register file is named \"%1\".").arg(name));
            return std::nullopt;
        }
        if (found.size() == 1)
            return found.front();
    }
    c.fail(QStringLiteral("Register file \"%1\" does not exist.").arg(name));
    return std::nullopt;
}

QString csvLine(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields) {
        // Quotes inside a field are doubled and the whole field is quoted: a"b,c becomes "a""b,c".
        // The copy is needed because replace() changes the string it is called on. No line end is
        // added; callers write their own.
        if (f.contains(u',') || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r'))
            out << u'"' + QString(f).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            out << f;
    }
    return out.join(u',');
}

std::optional<UserFile> requireUserFile(CliContext& c, const QString& fileName) {
    const auto userId = requireUser(c);
    if (!userId)
        return std::nullopt;
    const auto fileId = requireFile(c, *userId, fileName);
    if (!fileId)
        return std::nullopt;
    return UserFile{*userId, *fileId};
}

std::optional<QString> requirePayType(CliContext& c, const std::vector<PayType>& list,
                                      const QString& name) {
    for (const PayType& p : list)
        if (ListCommon::sameName(p.name, name))
            return p.id;
    c.fail(QStringLiteral("Pay Type \"%1\" does not exist.").arg(name));
    return std::nullopt;
}

bool readDateOption(CliContext& c, const QMap<QString, QString>& options, const QString& name,
                    QDate& date) {
    // When the option is absent, date is left as it was, so a caller can set its default
    // beforehand.
    if (!options.contains(name))
        return true;
    const auto d = RegionalText::parseIsoDate(options.value(name));
    if (!d) {
        c.fail(QStringLiteral("'%1' is not a valid date.").arg(options.value(name)));
        return false;
    }
    date = *d;
    return true;
}

int runSubcommand(CliContext& c, const QStringList& args, const QString& usage,
                  const std::map<QString, CliSubcommand>& subcommands) {
    // The lookup is exact, letter case included. The sub-command gets its arguments without its
    // own name.
    const auto it = args.isEmpty() ? subcommands.end() : subcommands.find(args[0]);
    if (it == subcommands.end())
        return c.usage(usage);
    return it->second(c, args.mid(1));
}
