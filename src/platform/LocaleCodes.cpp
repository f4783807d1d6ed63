#include "platform/LocaleCodes.h"

#include <QHash>

namespace LocaleCodes {

int countryCode(QLocale::Territory territory) {
    static const QHash<int, int> codes = {
        {QLocale::UnitedStates, 1},  {QLocale::Canada, 2},       {QLocale::Mexico, 52},
        {QLocale::UnitedKingdom, 44}, {QLocale::Ireland, 353},   {QLocale::Germany, 49},
        {QLocale::Austria, 43},      {QLocale::Switzerland, 41}, {QLocale::France, 33},
        {QLocale::Belgium, 32},      {QLocale::Italy, 39},       {QLocale::Spain, 34},
        {QLocale::Turkey, 90},       {QLocale::Netherlands, 31}, {QLocale::Australia, 61},
        {QLocale::NewZealand, 64},   {QLocale::Argentina, 54},   {QLocale::Chile, 56},
        {QLocale::Colombia, 57},     {QLocale::Peru, 51},        {QLocale::Venezuela, 58},
        {QLocale::Luxembourg, 352},  {QLocale::Portugal, 351},   {QLocale::Brazil, 55},
        {QLocale::SouthAfrica, 27},  {QLocale::India, 91},
    };
    return codes.value(territory, 0);
}

int languageCode(QLocale::Language language) {
    static const QHash<int, int> codes = {
        {QLocale::English, 9},  {QLocale::German, 7},     {QLocale::Spanish, 10},
        {QLocale::French, 12},  {QLocale::Italian, 16},   {QLocale::Turkish, 31},
        {QLocale::Dutch, 19},   {QLocale::Portuguese, 22}, {QLocale::Danish, 6},
        {QLocale::Swedish, 29}, {QLocale::Finnish, 11},   {QLocale::Greek, 8},
        {QLocale::Polish, 21},  {QLocale::Russian, 25},   {QLocale::Japanese, 17},
        {QLocale::Chinese, 4},  {QLocale::Czech, 5},      {QLocale::Hungarian, 14},
        {QLocale::NorwegianBokmal, 20},
    };
    return codes.value(language, 0);
}

} // namespace LocaleCodes
