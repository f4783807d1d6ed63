#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct CliContext;
struct PayType;

// What commands share: the user they act for, that user's register files,
// passwords read without echo, and CSV lines.
//
// A command calls requireUser() (or requireUserFile()) first and returns
// CliFailed when it is empty: the reason has been written to standard error.
//
//     const auto target = requireUserFile(c, fileName);
//     if (!target)
//         return CliFailed;

// The user of --user NAME (letter case ignored), or the only user when there
// is one. A user with a password must give it: LEDGERINE_PASSWORD, or a prompt
// without echo.
std::optional<QString> requireUser(CliContext& c);

// The user's register file named name (exact, else ignoring case); with an
// empty name the file open at the user's last exit, else the first.
std::optional<QString> requireFile(CliContext& c, const QString& userId, const QString& name);

// The user, then that user's register file named fileName, as above.
struct UserFile {
    QString userId;
    QString fileId;
};
std::optional<UserFile> requireUserFile(CliContext& c, const QString& fileName);

// The pay type named name (ignoring case) among list; says so and gives nothing
// when there is none.
std::optional<QString> requirePayType(CliContext& c, const std::vector<PayType>& list,
                                      const QString& name);

// The yyyy-mm-dd date of option name into date, when the option is given;
// false (after saying so) when it is not a valid date.
bool readDateOption(CliContext& c, const QMap<QString, QString>& options, const QString& name,
                    QDate& date);

// Runs the sub-command that args[0] names with the arguments after it; the
// usage line when there is none or it is unknown.
using CliSubcommand = std::function<int(CliContext&, const QStringList&)>;
int runSubcommand(CliContext& c, const QStringList& args, const QString& usage,
                  const std::map<QString, CliSubcommand>& subcommands);

// A secret from the environment variable, else typed after the prompt without
// echo on a terminal, else the next line of standard input (empty at its end).
QString readSecret(CliContext& c, const char* environmentVariable, const QString& prompt);
// The second typing of a new password: the same value when it came from the
// environment or a pipe, else typed again after the prompt.
QString readRetype(CliContext& c, const char* environmentVariable, const QString& first,
                   const QString& prompt);
bool stdinIsTerminal();

// One CSV line: fields with commas, quotes or line breaks are quoted.
QString csvLine(const QStringList& fields);
