#pragma once

#include <QChar>
#include <QString>

class IniFile;
class QLocale;

// The user's regional settings, read once at start. Logic receives a Regional and
// never looks at the environment itself, so tests can set any locale directly.
//
// shortDateFormat uses the pattern letters d, dd, m, mm, yy, yyyy with "/"
// standing for dateSeparator, so "mm/dd/yyyy" compares exactly whatever the
// separator is.
struct Regional {
    QString shortDateFormat = QStringLiteral("m/d/yyyy");
    QChar dateSeparator = u'/';
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QString currencyString = QStringLiteral("$");
    int currencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 0;  // 0..15, the usual negative currency placements
    int currencyDecimals = 2;
    int country = 1;  // telephone-style country code
    int language = 9; // primary language code (9 English, 7 German, ...)
    QString languageName = QStringLiteral("English");

    // The US defaults above.
    static Regional defaults() { return {}; }
    static Regional fromLocale(const QLocale& locale);
    // The system locale with the overrides of section "Regional" of the settings.
    static Regional fromSystem(const IniFile& settings);
    void applyOverrides(const IniFile& settings);
};
