#pragma once

#include "printing/numwords/NumW.h"

// Italian: words joined without spaces, keeping their capitals, with a vowel
// dropped where two meet ("VentUno").
class TNumWordsItaliano : public TNumWordsLangDriver {
public:
    explicit TNumWordsItaliano(int country);

    bool GenderSupported(quint8 gender) const override;
    QString NumberInWords(qint32 n, quint8 gender) const override;
    // No currency names: "Dodici virgola Cinquanta".
    QString MoneyInWords(qint32 units, int cents, bool euro) const override;

private:
    void appendBelow100(WordBuffer& out, qint64 n, bool afterPiece) const;
    void appendBelow1000(WordBuffer& out, qint64 n) const;
    void appendBelowMillion(WordBuffer& out, qint64 n) const;
    void appendBelowBillion(WordBuffer& out, qint64 n) const;
    void appendAny(WordBuffer& out, qint64 n) const;
    void appendMagnitude(WordBuffer& out, qint64 n) const;

    std::array<QString, 21> table_; // 0 to 20
    std::array<QString, 8> tens_;   // 2 to 9
};
