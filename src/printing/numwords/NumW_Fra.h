#pragma once

#include "printing/numwords/NumW.h"

// French: "deux Francs et cinquante Centimes". Numbers are spelled without sign.
class TNumWordsFrancais : public TNumWordsLangDriver {
public:
    explicit TNumWordsFrancais(int country);

    bool GenderSupported(quint8 gender) const override;
    QString NumberInWords(qint32 n, quint8 gender) const override;
    QString MoneyInWords(qint32 units, int cents, bool euro) const override;

private:
    class Reversed;
    void appendNumber(WordBuffer& out, qint32 n) const;
    void prependPair(Reversed& s, int tens, int ones) const;
    // Puts a group of three digits and its name in front of s.
    void prependGroup(Reversed& s, int group, QStringView name, bool pluralName,
                      bool skipLoneOne) const;

    std::array<QString, 20> units_; // 0 (empty) to 19
    std::array<QString, 8> tens_;   // 2 to 9
};
