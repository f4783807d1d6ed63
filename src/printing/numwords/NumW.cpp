/*
 * Supplies what the language drivers share: a country's currency names, the choice of singular or
 * plural, and the split of an amount into whole units and hundredths. The constructor copies the
 * names from a fixed table, and unitName and subUnitName hand them to the derived classes. Both
 * SpellAmount overloads end in the virtual MoneyInWords, so rounding and range checks happen here
 * and the wording is left to the language.
 */
#include "printing/numwords/NumW.h"

#include "printing/numwords/NumWordsError.h"

#include <cmath>
#include <cstdint>

namespace {

struct Currency {
    std::array<int, 4> countries; // 0 ends a shorter list
    const char* unitSingular;
    const char* unitPlural;
    const char* subUnitSingular;
    const char* subUnitPlural;
    quint8 gender;
};

// A code listed in two rows would only ever find the first, as the constructor stops at its first
// match.
const Currency kCurrencies[] = {
    {{1, 2, 61, 64}, "Dollar", "Dollars", "Cent", "Cents", 0},
    {{44, 353, 0, 0}, "Pound", "Pounds", "Penny", "Pence", 2},
    {{49, 0, 0, 0}, "Mark", "Mark", "Pfennig", "Pfennige", 0},
    {{43, 0, 0, 0}, "Schilling", "Schillinge", "Grosche", "Groschen", 0},
    {{39, 0, 0, 0}, "Lira", "Lire", "", "", 1},
    {{33, 0, 0, 0}, "Franc", "Francs", "Centime", "Centimes", 0},
    {{41, 0, 0, 0}, "Franken", "Franken", "Rappen", "Rappen", 0},
    {{90, 0, 0, 0}, "Lira", "Lira", "Kuruş", "Kuruş", 0},
    {{14, 0, 0, 0}, "Dirahm", "Dirahms", "Fil", "Fils", 0},
};

const QString& euroName(bool one) {
    static const QString singular = QStringLiteral("Euro");
    static const QString plural = QStringLiteral("Euros");
    return one ? singular : plural;
}

const QString& euroCentName(bool one) {
    static const QString singular = QStringLiteral("Cent");
    static const QString plural = QStringLiteral("Cents");
    return one ? singular : plural;
}

// Beyond this the whole units no longer fit the drivers' 32-bit counts.
constexpr std::uint64_t kMaxUnits = 2147483647u;

} // namespace

TNumWordsLangDriver::TNumWordsLangDriver(int country) {
    for (const Currency& c : kCurrencies) {
        for (int code : c.countries) {
            // The zero test keeps country 0 from matching the filler of a shorter list; it ends in
            // the error below.
            if (code != 0 && code == country) {
                UnitSingular = QString::fromUtf8(c.unitSingular);
                UnitPlural = QString::fromUtf8(c.unitPlural);
                SubUnitSingular = QString::fromUtf8(c.subUnitSingular);
                SubUnitPlural = QString::fromUtf8(c.subUnitPlural);
                Gender = c.gender;
                return;
            }
        }
    }
    throw NumWordsError(QStringLiteral("NumWords - Country Not Supported"));
}

TNumWordsLangDriver::~TNumWordsLangDriver() = default;

// Only exactly 1 takes the singular; 0 and -1 both get the plural.
const QString& TNumWordsLangDriver::unitName(qint32 units, bool euro) const {
    if (euro)
        return euroName(units == 1);
    return units == 1 ? UnitSingular : UnitPlural;
}

const QString& TNumWordsLangDriver::subUnitName(int cents, bool euro) const {
    if (euro)
        return euroCentName(cents == 1);
    return cents == 1 ? SubUnitSingular : SubUnitPlural;
}

void TNumWordsLangDriver::checkCents(int cents) {
    if (cents < 0 || cents > 99)
        throw NumWordsError(QStringLiteral("NumWords - Invalid hundredths: %1").arg(cents));
}

QString TNumWordsLangDriver::SpellAmount(Money amount, bool euro) const {
    const std::int64_t raw = amount.raw();
    // Negating as unsigned stays defined for the smallest 64-bit value, where -raw would overflow.
    const std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    // Rounding comes before the split so that a carry reaches the units: raw 19999 (1.9999) gives
    // 199 + 1 = 200 hundredths, which is 2 units and 0 cents.
    const std::uint64_t hundredths = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    const std::uint64_t units = hundredths / 100;
    const int cents = static_cast<int>(hundredths % 100);
    // A negative amount may reach one unit further than a positive one.
    if (units > kMaxUnits + (raw < 0 ? 1 : 0))
        throw NumWordsError(
            QStringLiteral("NumWords - Amount out of range: %1").arg(amount.toPlainString(2)));
    // Negated in 64 bits, because 2147483648 units fit qint32 only with the minus sign.
    const qint32 signedUnits = raw < 0 ? static_cast<qint32>(-static_cast<std::int64_t>(units))
                                       : static_cast<qint32>(units);
    return MoneyInWords(signedUnits, cents, euro);
}

// NaN would slip through the size test, as it compares false with everything, hence isfinite. An
// amount such as 3e9 passes here and is refused by the Money overload, whose limit is tighter.
QString TNumWordsLangDriver::SpellAmount(double amount, bool euro) const {
    // Checked here so that the conversion to ten-thousandths cannot overflow.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e13)
        throw NumWordsError(QStringLiteral("NumWords - Amount out of range: %1")
                                .arg(QString::number(amount, 'f', 2)));
    return SpellAmount(Money::fromDouble(amount), euro);
}
