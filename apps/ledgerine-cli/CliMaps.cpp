// maps list | show NAME | delete NAME: the saved column maps of bank files.
// list gives each map's name and its columns in the form --columns takes;
// show gives each column of the header with what it maps to, then the
// settings the map keeps.
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSession.h"

#include "transfer/CsvMapStore.h"

namespace {

const QString kMapsUsage = QStringLiteral("maps list | show NAME | delete NAME");

int mapsList(CliContext& c, const QStringList& args) {
    if (!args.isEmpty())
        return c.usage(kMapsUsage);
    c.out << csvLine({QStringLiteral("Name"), QStringLiteral("Columns")}) << '\n';
    for (const SavedCsvMap& m : CsvMapStore(c.database()).list())
        c.out << csvLine({m.name, m.map.toColumns(m.header)}) << '\n';
    return CliOk;
}

int mapsShow(CliContext& c, const QStringList& args) {
    if (args.size() != 1)
        return c.usage(kMapsUsage);
    const std::optional<SavedCsvMap> m = CsvMapStore(c.database()).find(args[0]);
    if (!m)
        return c.fail(QStringLiteral("There is no saved map \"%1\".").arg(args[0]));
    c.out << csvLine({QStringLiteral("Column"), QStringLiteral("Maps to")}) << '\n';
    for (int col = 0; col < m->header.size(); ++col)
        c.out << csvLine({m->header[col], CsvColumnMap::roleKey(m->map.role(col))}) << '\n';
    c.out << '\n' << csvLine({QStringLiteral("Setting"), QStringLiteral("Value")}) << '\n';
    for (const QString& setting : m->map.settingsText().split(u';'))
        c.out << csvLine({setting.section(u'=', 0, 0), setting.section(u'=', 1)}) << '\n';
    return CliOk;
}

int mapsDelete(CliContext& c, const QStringList& args) {
    if (args.size() != 1)
        return c.usage(kMapsUsage);
    if (!CsvMapStore(c.database()).remove(args[0]))
        return c.fail(QStringLiteral("There is no saved map \"%1\".").arg(args[0]));
    c.out << "Map deleted: " << args[0] << Qt::endl;
    return CliOk;
}

int mapsCommand(CliContext& c, const QStringList& args) {
    if (!requireUser(c))
        return CliFailed;
    return runSubcommand(c, args, kMapsUsage,
                         {{QStringLiteral("list"), mapsList},
                          {QStringLiteral("show"), mapsShow},
                          {QStringLiteral("delete"), mapsDelete}});
}

const CliRegistration mapsRegistration(QStringLiteral("maps"), {kMapsUsage, mapsCommand});

} // namespace
