/*
 * Turns --sort and --filter options into a register view in two steps. read() checks the option
 * pairs and converts them into a sort setting and filter conditions without touching the database,
 * so a command can refuse bad options early. open() then creates the view for one file and applies
 * both to it. The setup is not changed by open().
 */
#include "CliView.h"

#include "CliCommand.h"
#include "CliContext.h"

#include "app/RegisterFilter.h"
#include "data/RegisterView.h"

namespace {

// Filter values as scripts write them, whatever the locale: dates
// "yyyy-mm-dd", amounts with ".".
Regional scriptRegional() {
    // The format marks the separator's place with a slash and dateSeparator supplies the dash, so
    // that 2024-03-05 is read the same under any system setting.
    Regional r = Regional::defaults();
    r.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    r.dateSeparator = u'-';
    return r;
}

} // namespace

bool CliViewSetup::isViewOption(const QString& arg) {
    return arg == QLatin1String("--sort") || arg == QLatin1String("--filter");
}

std::optional<CliViewSetup> CliViewSetup::read(CliContext& c, const QStringList& pairs,
                                               const QString& usage, int* status) {
    CliViewSetup setup;
    RegisterFilter::Entries entries;
    // Any option other than --sort is handled as a filter, so callers must pass only the two that
    // isViewOption accepts, each with its value. A repeated --sort replaces the earlier one, while
    // filters add up.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QString& value = pairs[i + 1];
        if (pairs[i] == QLatin1String("--sort")) {
            if (RegisterQuery::orderByFromSetting(value).isEmpty()) {
                c.err << QStringLiteral("\"%1\" is not a sort setting such as "
                                        "\"Register.TransDate= DESC;Payee.Payee= ASC\".")
                             .arg(value)
                      << Qt::endl;
                *status = c.usage(usage);
                return std::nullopt;
            }
            setup.sort = value;
            continue;
        }
        // Only the first "=" divides column from value: "Memo=a=b" looks for "a=b" in Memo. A
        // value without the sign, or starting with it, names no column and is refused below.
        const qsizetype eq = value.indexOf(u'=');
        const auto field =
            eq > 0 ? RegisterFilter::fieldFromName(value.left(eq).trimmed()) : std::nullopt;
        if (!field) {
            c.err << QStringLiteral("\"%1\" does not name a column: TransDate, Expense, Print, "
                                    "PayType, CheckNo, Payee, Memo, Amount or ClearDate.")
                         .arg(value.left(eq > 0 ? eq : value.size()))
                  << Qt::endl;
            *status = c.usage(usage);
            return std::nullopt;
        }
        entries.criteria.append({*field, value.mid(eq + 1), {}, {}});
    }
    // Values are converted once all columns are known. An unknown column gets the usage line, but
    // a value that does not suit its column gets only its message and the failure status.
    const RegisterFilter::Result filter = RegisterFilter::build(entries, scriptRegional());
    if (!filter.ok()) {
        *status = c.fail(filter.error);
        return std::nullopt;
    }
    setup.filter = filter.conditions;
    *status = CliOk;
    return setup;
}

std::unique_ptr<RegisterView> CliViewSetup::open(CliContext& c, const QString& fileId) const {
    auto view = std::make_unique<RegisterView>(c.database(), c.regional);
    view->setFileId(fileId);
    RegisterFilter::apply(c.database(), *view, filter, sort);
    return view;
}
