#pragma once

#include "data/Money.h"
#include "platform/Regional.h"
#include "printing/numwords/NumW.h"

#include <QString>
#include <memory>
#include <mutex>

// Spells money amounts in the language and currency of the regional settings.
// The driver is chosen on the first conversion and kept for the rest of the run;
// if choosing it fails, the next conversion tries again. Failures are thrown as
// NumWordsError carrying the text to show.
class TNumWords {
public:
    explicit TNumWords(const Regional& regional);
    ~TNumWords();

    TNumWords(const TNumWords&) = delete;
    TNumWords& operator=(const TNumWords&) = delete;

    // The process-wide converter. Start-up hands it the regional settings with
    // setRegional; until then it uses those of the system locale.
    static TNumWords& instance();

    // The settings the next choice of driver reads. A driver already chosen is
    // kept: a change of settings takes effect at the next start.
    void setRegional(const Regional& regional);

    QString SpellAmount(Money amount, bool euro = false);
    QString SpellAmount(double amount, bool euro = false);

    // Chooses the driver from the country and language codes of the settings.
    void SelectDriverFromLocale();
    // Drops the current driver and makes the one of the language with the
    // currency names of the country. languageName goes into the message of an
    // unsupported language.
    void SetDriver(int country, int language, const QString& languageName);

    // The current driver, null until one is chosen.
    const TNumWordsLangDriver* driver() const { return Driver.get(); }

private:
    const TNumWordsLangDriver& ensureDriver();

    std::unique_ptr<TNumWordsLangDriver> Driver;
    Regional regional_;
    std::mutex mutex_;
};
