/*
 * Declares the German driver, in which both public spelling methods go through appendNumber, and
 * that through appendWords.
 */
#pragma once

#include "printing/numwords/NumW.h"

// German: words joined without spaces, in lower case ("einundzwanzig").
class TNumWordsDeutch : public TNumWordsLangDriver {
public:
    explicit TNumWordsDeutch(int country);

    bool GenderSupported(quint8 gender) const override;
    QString NumberInWords(qint32 n, quint8 gender) const override;
    QString MoneyInWords(qint32 units, int cents, bool euro) const override;

private:
    void appendWords(WordBuffer& out, qint64 n) const;
    void appendNumber(WordBuffer& out, qint64 n) const;

    // The word for n, 1 to 17, is at index n - 1.
    std::array<QString, 17> table_;
    std::array<QString, 9> tens_;
};
