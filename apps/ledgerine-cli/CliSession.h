#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct CliContext;

// What commands share: the user they act for, that user's register files,
// passwords read without echo, and CSV lines.
//
// A command calls requireUser() first and returns CliFailed when it is empty:
// the reason has been written to standard error.
//
//     const auto userId = requireUser(c);
//     if (!userId)
//         return CliFailed;
//     const auto fileId = requireFile(c, *userId, fileName);
//     if (!fileId)
//         return CliFailed;

// The user of --user NAME (letter case ignored), or the only user when there
// is one. A user with a password must give it: LEDGERINE_PASSWORD, or a prompt
// without echo.
std::optional<QString> requireUser(CliContext& c);

// The user's register file named name (exact, else ignoring case); with an
// empty name the file open at the user's last exit, else the first.
std::optional<QString> requireFile(CliContext& c, const QString& userId, const QString& name);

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
