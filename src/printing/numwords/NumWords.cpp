/*
 * Holds one language driver and passes amounts to it for spelling. The first SpellAmount goes
 * through ensureDriver, which picks the driver from regional_; later calls reuse it. mutex_ is
 * taken by setRegional and the SpellAmount overloads, not by the functions that choose the driver.
 */
#include "printing/numwords/NumWords.h"

#include "printing/numwords/NumW_Deu.h"
#include "printing/numwords/NumW_Eng.h"
#include "printing/numwords/NumW_Esp.h"
#include "printing/numwords/NumW_Fra.h"
#include "printing/numwords/NumW_Ita.h"
#include "printing/numwords/NumW_Trk.h"
#include "printing/numwords/NumWordsError.h"

#include <QLocale>

namespace {

// Primary language codes.
enum Language { English = 9, German = 7, Spanish = 10, French = 12, Italian = 16, Turkish = 31 };

} // namespace

TNumWords::TNumWords(const Regional& regional) : regional_(regional) {}

TNumWords::~TNumWords() = default;

TNumWords& TNumWords::instance() {
    // Built on the first call; C++ guarantees that this happens once even when several threads
    // arrive together.
    static TNumWords converter(Regional::fromLocale(QLocale::system()));
    return converter;
}

void TNumWords::setRegional(const Regional& regional) {
    const std::lock_guard lock(mutex_);
    regional_ = regional;
}

// Takes no lock, nor does SetDriver: ensureDriver gets here with mutex_ held, and a std::mutex
// cannot be locked again by the same thread.
void TNumWords::SelectDriverFromLocale() {
    SetDriver(regional_.country, regional_.language, regional_.languageName);
}

void TNumWords::SetDriver(int country, int language, const QString& languageName) {
    // Dropped first, so an unsupported language leaves no driver behind and ensureDriver will
    // choose again next time.
    Driver.reset();
    switch (language) {
    case English:
        Driver = std::make_unique<TNumWordsEnglish>(country);
        break;
    case German:
        Driver = std::make_unique<TNumWordsDeutch>(country);
        break;
    case Spanish:
        Driver = std::make_unique<TNumWordsEspanol>(country);
        break;
    case Italian:
        Driver = std::make_unique<TNumWordsItaliano>(country);
        break;
    case French:
        Driver = std::make_unique<TNumWordsFrancais>(country);
        break;
    case Turkish:
        Driver = std::make_unique<TNumWordsTurkce>(country);
        break;
    default:
        throw NumWordsError(QStringLiteral("Language not supported: ") + languageName);
    }
}

const TNumWordsLangDriver& TNumWords::ensureDriver() {
    if (!Driver)
        SelectDriverFromLocale();
    return *Driver;
}

QString TNumWords::SpellAmount(Money amount, bool euro) {
    const std::lock_guard lock(mutex_);
    // The lock lasts until the text is made, since the reference points at the object Driver owns.
    return ensureDriver().SpellAmount(amount, euro);
}

QString TNumWords::SpellAmount(double amount, bool euro) {
    const std::lock_guard lock(mutex_);
    return ensureDriver().SpellAmount(amount, euro);
}
