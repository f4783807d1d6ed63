#pragma once

#include "data/RegisterQuery.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

struct CliContext;
class RegisterView;

// The register view as the commands that read it set it up: --sort SETTING
// (as stored by the sort dialog) and --filter COLUMN=VALUE (as typed into the
// filter dialog, dates "yyyy-mm-dd", amounts with ".").
struct CliViewSetup {
    QString sort;
    QVector<RegisterQuery::Condition> filter;

    // The options "--sort" and "--filter", for the commands' argument parsing.
    static bool isViewOption(const QString& arg);
    // Reads option/value pairs (only --sort and --filter). Empty after writing
    // the reason; status is then the usage or failure status.
    static std::optional<CliViewSetup> read(CliContext& c, const QStringList& pairs,
                                            const QString& usage, int* status);

    // The refreshed, sorted and filtered register view of the file.
    std::unique_ptr<RegisterView> open(CliContext& c, const QString& fileId) const;
};
