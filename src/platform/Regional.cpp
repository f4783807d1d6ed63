/*
 * Fills a Regional in layers: the struct's US defaults, then what a Qt locale reports, then the
 * settings file. The order matters, because applyOverrides passes each field's present value as
 * the default of its read, so a missing key keeps what the locale gave. convertDateFormat brings
 * Qt's date pattern into the form that shortDateFormat uses.
 */
#include "platform/Regional.h"

#include "platform/IniFile.h"
#include "platform/LocaleCodes.h"

#include <QLocale>

namespace {

const QString kRegionalSection = QStringLiteral("Regional");

// Qt's "dd.MM.yyyy" becomes "dd/mm/yyyy" with separator '.'.
void convertDateFormat(const QString& qtFormat, Regional& r) {
    QString out;
    bool separatorSeen = false;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        qsizetype run = 1;
        while (i + run < qtFormat.size() && qtFormat[i + run] == c)
            ++run;
        if (c == u'd' || c == u'M' || c == u'y') {
            // Runs are narrowed to the widths the pattern knows: "MMM" becomes "mm", a single "y"
            // becomes "yy", and three or more become "yyyy".
            const QChar letter = c == u'M' ? QChar(u'm') : c;
            int n = static_cast<int>(run);
            if (c == u'y')
                n = n <= 2 ? 2 : 4;
            else
                n = n >= 2 ? 2 : 1;
            out += QString(n, letter);
        } else if (c != u'\'') {
            // The first literal becomes the separator and is written as "/" wherever it recurs;
            // other literals stay. "d. M. yyyy" gives separator '.' and "d/ m/ yyyy".
            if (!separatorSeen) {
                r.dateSeparator = c;
                separatorSeen = true;
            }
            out += c == r.dateSeparator ? QChar(u'/') : c;
        }
        i += run;
    }
    // A pattern that lacks the day, month or year leaves the default format in place.
    if (out.contains(u'd') && out.contains(u'm') && out.contains(u'y'))
        r.shortDateFormat = out;
}

} // namespace

Regional Regional::fromLocale(const QLocale& locale) {
    Regional r;
    // The bare C locale of a server or container carries no regional choice.
    if (locale.language() == QLocale::C)
        return r;
    convertDateFormat(locale.dateFormat(QLocale::ShortFormat), r);
    if (!locale.decimalPoint().isEmpty())
        r.decimalSeparator = locale.decimalPoint().at(0);
    r.thousandSeparator = locale.groupSeparator().isEmpty() ? QChar(u' ')
                                                            : locale.groupSeparator().at(0);
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!symbol.isEmpty())
        r.currencyString = symbol;
    // Placement from the locale's own rendering of 1 and -1.
    const QString pos = locale.toCurrencyString(1.0);
    const bool prefix = pos.startsWith(r.currencyString);
    // The blank may be an ordinary one, a no-break space (U+00A0) or a narrow no-break space
    // (U+202F).
    const bool spaced = pos.contains(QChar(u' ')) || pos.contains(QChar(0xA0)) ||
                        pos.contains(QChar(0x202F));
    // The negative code follows the positive placement and puts the minus in front: "$1" gives 0
    // and 1 ("-$1"), "1 €" gives 3 and 8 ("-1 €").
    r.currencyFormat = prefix ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    r.negCurrFormat = prefix ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
    r.country = LocaleCodes::countryCode(locale.territory());
    r.language = LocaleCodes::languageCode(locale.language());
    r.languageName = locale.nativeLanguageName();
    if (!r.languageName.isEmpty())
        r.languageName[0] = r.languageName[0].toUpper();
    return r;
}

Regional Regional::fromSystem(const IniFile& settings) {
    Regional r = fromLocale(QLocale::system());
    r.applyOverrides(settings);
    return r;
}

void Regional::applyOverrides(const IniFile& s) {
    auto text = [&](const char* key, QString& field) {
        field = s.readString(kRegionalSection, QLatin1String(key), field);
    };
    auto character = [&](const char* key, QChar& field) {
        // An empty value keeps the present character, since v[0] needs one; of a longer value only
        // the first character counts.
        const QString v = s.readString(kRegionalSection, QLatin1String(key), QString(field));
        if (!v.isEmpty())
            field = v[0];
    };
    auto integer = [&](const char* key, int& field) {
        field = s.readInteger(kRegionalSection, QLatin1String(key), field);
    };
    text("ShortDateFormat", shortDateFormat);
    character("DateSeparator", dateSeparator);
    character("DecimalSeparator", decimalSeparator);
    character("ThousandSeparator", thousandSeparator);
    text("CurrencyString", currencyString);
    // Numbers are stored without a range check. RegionalText::formatCurrency copes with odd ones:
    // it clamps the decimals to 0..4 and gives unknown format codes a default placement.
    integer("CurrencyFormat", currencyFormat);
    integer("NegCurrFormat", negCurrFormat);
    integer("CurrencyDecimals", currencyDecimals);
    integer("Country", country);
    integer("Language", language);
    text("LanguageName", languageName);
}
