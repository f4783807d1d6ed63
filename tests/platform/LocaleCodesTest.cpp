/*
 * Checks the numeric country and language codes that Regional takes from a QLocale, the native
 * language names that belong to the language codes, and the settings that replace them. fromLocale
 * supplies the starting values and applyOverrides then lays the values of an ini file over them.
 */
#include "platform/LocaleCodes.h"
#include "platform/IniFile.h"
#include "platform/Regional.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LocaleCodes, MapsLocalesOfTheAmountInWordsCurrencies) {
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        int country;
        int languageCode;
    };
    // The country code follows the territory alone and the language code the language alone:
    // Switzerland is 41 with both 7 and 12, and French is 12 in Canada, Switzerland and France.
    // The codes are not simply telephone prefixes, as Canada has 2. The C locale gives the same
    // pair as English in the United States.
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, 1, 9},
        {QLocale::English, QLocale::Canada, 2, 9},
        {QLocale::French, QLocale::Canada, 2, 12},
        {QLocale::English, QLocale::Australia, 61, 9},
        {QLocale::English, QLocale::NewZealand, 64, 9},
        {QLocale::English, QLocale::UnitedKingdom, 44, 9},
        {QLocale::English, QLocale::Ireland, 353, 9},
        {QLocale::German, QLocale::Germany, 49, 7},
        {QLocale::German, QLocale::Austria, 43, 7},
        {QLocale::German, QLocale::Switzerland, 41, 7},
        {QLocale::French, QLocale::Switzerland, 41, 12},
        {QLocale::Italian, QLocale::Italy, 39, 16},
        {QLocale::French, QLocale::France, 33, 12},
        {QLocale::Turkish, QLocale::Turkey, 90, 31},
        {QLocale::Spanish, QLocale::Spain, 34, 10},
        {QLocale::English, QLocale::UnitedArabEmirates, 14, 9},
        {QLocale::Dutch, QLocale::Netherlands, 31, 19},
        {QLocale::C, QLocale::AnyTerritory, 1, 9},
    };
    for (const Case& c : cases) {
        const Regional r = Regional::fromLocale(QLocale(c.language, c.territory));
        EXPECT_EQ(r.country, c.country) << c.territory;
        EXPECT_EQ(r.language, c.languageCode) << c.language;
    }
    // A territory or language without a code gives 0, not an error.
    EXPECT_EQ(LocaleCodes::countryCode(QLocale::Antarctica), 0);
    EXPECT_EQ(LocaleCodes::languageCode(QLocale::Esperanto), 0);
}

TEST(LocaleCodes, NativeLanguageNames) {
    EXPECT_EQ(Regional::fromLocale(QLocale(QLocale::Dutch, QLocale::Netherlands)).languageName,
              QStringLiteral("Nederlands"));
    // The name is looked up by language code alone, without a territory, so 9 gives one fixed name
    // for all the English locales above.
    EXPECT_EQ(LocaleCodes::nativeLanguageName(9), QStringLiteral("American English"));
    EXPECT_EQ(LocaleCodes::nativeLanguageName(7), QStringLiteral("Deutsch"));
    EXPECT_EQ(LocaleCodes::nativeLanguageName(31), QStringLiteral("Türkçe"));
    EXPECT_EQ(LocaleCodes::nativeLanguageName(19), QStringLiteral("Nederlands"));
    // An unknown code gives an empty name. QString compares null and empty as equal, so either
    // would pass.
    EXPECT_EQ(LocaleCodes::nativeLanguageName(0), QString());
    EXPECT_EQ(LocaleCodes::nativeLanguageName(255), QString());
}

TEST(LocaleCodes, SettingsOverrideCountryAndLanguage) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("settings.ini")));
    ini.writeInteger(QStringLiteral("Regional"), QStringLiteral("Country"), 44);
    ini.writeInteger(QStringLiteral("Regional"), QStringLiteral("Language"), 12);
    ini.writeString(QStringLiteral("Regional"), QStringLiteral("LanguageName"),
                    QStringLiteral("Français"));
    // Starts from Germany, with 49, 7 and a German name, so that each of the three overrides has
    // to change something. Country 44 with language 12 also shows that the two are set
    // independently and need not form a real locale.
    Regional r = Regional::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    r.applyOverrides(ini);
    EXPECT_EQ(r.country, 44);
    EXPECT_EQ(r.language, 12);
    EXPECT_EQ(r.languageName, QStringLiteral("Français"));
}
