#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

// Repairing and reorganising the data directory's database: the engine's
// integrity check, then a rebuild of every table into a new file with its
// indexes made afresh, which replaces the old file only once it is complete and
// passes the integrity check; the old file stays beside it as
// "ledgerine.dat.before-repair". Last the two column upgrades run again.
namespace DatabaseRepair {

constexpr const char* BeforeRepairName = "ledgerine.dat.before-repair";

// The database could not be repaired; it is left as it was.
class Failed : public std::runtime_error {
public:
    explicit Failed(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Percent done (0-100) after each table.
using Progress = std::function<void(int percent)>;

struct Result {
    QString problemBefore; // the integrity check's first complaint; empty: none
};

// Throws EngineError (the engine's own message, for example a database that
// does not open) or Failed; in both cases the database file is unchanged.
Result run(const QString& dataDirectory, const QString& password, const Progress& progress);

QString statusText(int percent);

} // namespace DatabaseRepair
