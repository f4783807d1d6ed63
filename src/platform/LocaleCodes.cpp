/*
 * Translates Qt's language and territory values into small integer codes through two constant hash
 * tables that are built on first use. The language table serves both directions: languageCode
 * looks up a key, while nativeLanguageName searches the values for a code. A miss gives 0 in the
 * first direction and an empty name in the second.
 */
#include "platform/LocaleCodes.h"

#include <QHash>

namespace LocaleCodes {

namespace {

// Apart from 9, which English and C share, no code occurs twice. A further language with a code
// already in use would make the result of the reverse search depend on hash order.
const QHash<int, int>& languageCodes() {
    static const QHash<int, int> codes = {
        {QLocale::English, 9},
        {QLocale::German, 7},
        {QLocale::Spanish, 10},
        {QLocale::French, 12},
        {QLocale::Italian, 16},
        {QLocale::Turkish, 31},
        {QLocale::Dutch, 19},
        {QLocale::Portuguese, 22},
        {QLocale::Danish, 6},
        {QLocale::Swedish, 29},
        {QLocale::Finnish, 11},
        {QLocale::Greek, 8},
        {QLocale::Polish, 21},
        {QLocale::Russian, 25},
        {QLocale::Japanese, 17},
        {QLocale::Chinese, 4},
        {QLocale::Czech, 5},
        {QLocale::Hungarian, 14},
        {QLocale::NorwegianBokmal, 20},
        {QLocale::Arabic, 1},
        // A system without a locale runs in "C": it takes the US defaults.
        {QLocale::C, 9},
    };
    return codes;
}

} // namespace

// Not every value is a dialling prefix: Canada has 2, although it dials with 1, which keeps it
// distinct from the United States.
int countryCode(QLocale::Territory territory) {
    static const QHash<int, int> codes = {
        {QLocale::UnitedStates, 1},
        {QLocale::Canada, 2},
        {QLocale::Mexico, 52},
        {QLocale::UnitedKingdom, 44},
        {QLocale::Ireland, 353},
        {QLocale::Germany, 49},
        {QLocale::Austria, 43},
        {QLocale::Switzerland, 41},
        {QLocale::France, 33},
        {QLocale::Belgium, 32},
        {QLocale::Italy, 39},
        {QLocale::Spain, 34},
        {QLocale::Turkey, 90},
        {QLocale::Netherlands, 31},
        {QLocale::Australia, 61},
        {QLocale::NewZealand, 64},
        {QLocale::Argentina, 54},
        {QLocale::Chile, 56},
        {QLocale::Colombia, 57},
        {QLocale::Peru, 51},
        {QLocale::Venezuela, 58},
        {QLocale::Luxembourg, 352},
        {QLocale::Portugal, 351},
        {QLocale::Brazil, 55},
        {QLocale::SouthAfrica, 27},
        {QLocale::India, 91},
        {QLocale::Denmark, 45},
        {QLocale::Sweden, 46},
        {QLocale::Norway, 47},
        {QLocale::Finland, 358},
        {QLocale::Greece, 30},
        {QLocale::Poland, 48},
        {QLocale::Russia, 7},
        {QLocale::Japan, 81},
        {QLocale::China, 86},
        {QLocale::CzechRepublic, 420},
        {QLocale::Hungary, 36},
        // The amount-in-words currency table knows the dirham under this code rather
        // than the telephone code 971.
        {QLocale::UnitedArabEmirates, 14},
        // Only the "C" locale has no territory; like its language it reads as US.
        {QLocale::AnyTerritory, 1},
    };
    return codes.value(territory, 0);
}

int languageCode(QLocale::Language language) {
    return languageCodes().value(language, 0);
}

QString nativeLanguageName(int languageCode) {
    const auto& codes = languageCodes();
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        // Code 9 belongs to both English and C, and a QHash has no fixed order: without this skip,
        // 9 could return the name of the C locale.
        if (it.value() != languageCode || it.key() == QLocale::C)
            continue;
        QString name = QLocale(static_cast<QLocale::Language>(it.key())).nativeLanguageName();
        // Some languages write their own name in lower case: "français" becomes "Français". An
        // empty name has no first character to change.
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        return name;
    }
    return {};
}

} // namespace LocaleCodes
