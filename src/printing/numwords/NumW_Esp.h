#pragma once

#include "printing/numwords/NumW.h"

// Spanish: whole numbers only; money amounts are not spelled yet.
class TNumWordsEspanol : public TNumWordsLangDriver {
public:
    explicit TNumWordsEspanol(int country);

    bool GenderSupported(quint8 gender) const override;
    // 0 to 999,999,999; the pieces keep their spaces ("doscientos ").
    QString NumberInWords(qint32 n, quint8 gender) const override;
    QString MoneyInWords(qint32 units, int cents, bool euro) const override;

private:
    const QString& unit(int n) const;
    void appendHundreds(QString& out, int digit, bool restNonZero) const;
    void appendTensAndOnes(QString& out, int tens, int ones, bool beforeThousand,
                           bool afterHundreds) const;

    std::array<QString, 15> words_; // 1 to 15
    std::array<QString, 8> tens_;   // 2 to 9
    QString empty_;
};
