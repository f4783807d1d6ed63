#pragma once

#include "printing/numwords/NumW.h"

// English: "One Thousand, Two Hundred and Thirty Four Dollars and Fifty Six Cents".
class TNumWordsEnglish : public TNumWordsLangDriver {
public:
    explicit TNumWordsEnglish(int country);

    bool GenderSupported(quint8 gender) const override;
    QString NumberInWords(qint32 n, quint8 gender) const override;
    QString MoneyInWords(qint32 units, int cents, bool euro) const override;

    // 0 to 999: "Two Hundred and Thirty Four"; 0 gives the empty text.
    QString Hundreds(int n) const;

private:
    void appendTensAndOnes(WordBuffer& out, int n) const;
    void appendHundreds(WordBuffer& out, int n) const;
    void appendNumber(WordBuffer& out, qint64 n) const;

    std::array<QString, 9> ones_;
    std::array<QString, 9> teens_;
    std::array<QString, 9> tens_;
};
