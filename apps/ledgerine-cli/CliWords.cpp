// words AMOUNT [--country N] [--language N]: prints the amount as it is spelled on
// a check, in the language and currency of the regional settings or of the codes
// given.
#include "CliCommand.h"
#include "CliContext.h"
#include "data/Money.h"
#include "platform/LocaleCodes.h"
#include "printing/numwords/NumWords.h"
#include "printing/numwords/NumWordsError.h"

#include <optional>

namespace {

const QString kWordsUsage = QStringLiteral("words AMOUNT [--country N] [--language N]");

int runWords(CliContext& c, const QStringList& args) {
    std::optional<Money> amount;
    // A copy, so that the options change the wording of this amount and not the regional settings
    // in the context.
    Regional regional = c.regional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that is the last word has no value; it falls through to the next branch, which
        // answers with the usage line.
        if ((a == QLatin1String("--country") || a == QLatin1String("--language")) &&
            i + 1 < args.size()) {
            bool ok = false;
            const int code = args[++i].toInt(&ok);
            if (!ok)
                return c.usage(kWordsUsage);
            if (a == QLatin1String("--country")) {
                regional.country = code;
            } else {
                // The language's name must change together with its code. --country alone leaves
                // both as they were.
                regional.language = code;
                regional.languageName = LocaleCodes::nativeLanguageName(code);
            }
        } else if (a.startsWith(QLatin1String("--")) || amount) {
            // A second amount is refused too. Only a double dash marks an option, so "-5" goes on
            // to Money::parse.
            return c.usage(kWordsUsage);
        } else {
            // The decimal sign is a point whatever the country, so "12.50" works in any script.
            amount = Money::parse(a, u'.');
            if (!amount)
                return c.usage(kWordsUsage);
        }
    }
    if (!amount)
        return c.usage(kWordsUsage);

    TNumWords& words = TNumWords::instance();
    // The instance is shared, so the settings have to be in place before SpellAmount is called.
    words.setRegional(regional);
    try {
        c.out << words.SpellAmount(*amount) << Qt::endl;
    } catch (const NumWordsError& e) {
        return c.fail(e.message());
    }
    return CliOk;
}

const CliRegistration wordsRegistration(QStringLiteral("words"), {kWordsUsage, runWords});

} // namespace
