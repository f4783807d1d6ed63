#pragma once

#include <QLocale>
#include <QString>

// Telephone-style country codes and primary language codes of the old platform,
// derived from a Qt locale.
namespace LocaleCodes {

// 1 for the United States, 2 for Canada, 44 for the United Kingdom, ...; 0 when unknown.
int countryCode(QLocale::Territory territory);
// 9 English, 7 German, 10 Spanish, 12 French, 16 Italian, 31 Turkish, ...; 0 when unknown.
int languageCode(QLocale::Language language);
// The language's own name with a capital first letter ("Deutsch", "Nederlands") for a
// primary language code; empty when the code is unknown.
QString nativeLanguageName(int languageCode);

} // namespace LocaleCodes
