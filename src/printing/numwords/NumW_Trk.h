#pragma once

#include "printing/numwords/NumW.h"

// Turkish: "on iki Lira elli Kuruş".
class TNumWordsTurkce : public TNumWordsLangDriver {
public:
    explicit TNumWordsTurkce(int country);

    // Throws NumWordsError: the driver has no notion of gender.
    bool GenderSupported(quint8 gender) const override;
    QString NumberInWords(qint32 n, quint8 gender) const override;
    QString MoneyInWords(qint32 units, int cents, bool euro) const override;

    // 0 to 999: "iki yüz on", "yüz bir"; 0 gives the empty text.
    QString Hundreds(int n) const;

private:
    void appendHundreds(WordBuffer& out, int n) const;
    void appendNumber(WordBuffer& out, qint64 n) const;

    std::array<QString, 9> ones_;
    std::array<QString, 9> teens_;
    std::array<QString, 9> tens_;
};
