#pragma once

#include "data/Money.h"

#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>
#include <array>
#include <cstddef>

// The abstract language driver: spells whole numbers and money amounts in one
// language, with the currency names of one country.
class TNumWordsLangDriver {
public:
    // Fills the currency names and gender of the country (telephone-style code);
    // throws NumWordsError "NumWords - Country Not Supported" for any other code.
    explicit TNumWordsLangDriver(int country);
    virtual ~TNumWordsLangDriver();

    TNumWordsLangDriver(const TNumWordsLangDriver&) = delete;
    TNumWordsLangDriver& operator=(const TNumWordsLangDriver&) = delete;

    QString UnitSingular;    // "Dollar"
    QString UnitPlural;      // "Dollars"
    QString SubUnitSingular; // "Cent"
    QString SubUnitPlural;   // "Cents"
    quint8 Gender = 0;       // grammatical gender of the currency: 0, 1 or 2

    virtual bool GenderSupported(quint8 gender) const = 0;
    virtual QString NumberInWords(qint32 n, quint8 gender) const = 0;
    // cents is 0 to 99. A true euro flag asks for "Euro"/"Euros" and "Cent"/"Cents"
    // in place of the country's names.
    virtual QString MoneyInWords(qint32 units, int cents, bool euro) const = 0;

    // Rounds to whole hundredths (half away from zero) and spells the amount. The
    // sign travels with the whole units, so an amount between -1 and 0 loses it.
    QString SpellAmount(Money amount, bool euro) const;
    // The double is taken to ten-thousandths first, the precision Money holds.
    QString SpellAmount(double amount, bool euro) const;

protected:
    const QString& unitName(qint32 units, bool euro) const;
    const QString& subUnitName(int cents, bool euro) const;
    // Guards the tables against a caller passing more than 99 hundredths.
    static void checkCents(int cents);
};

// Word tables are written as UTF-8 in the sources and turned into QString once,
// when a driver is made.
template <std::size_t N> std::array<QString, N> utf8Words(const char* const (&words)[N]) {
    std::array<QString, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = QString::fromUtf8(words[i]);
    return out;
}

// Collects the pieces of a text in one buffer: a check run spells many amounts,
// and growing a QString piece by piece costs more than the words themselves.
class WordBuffer {
public:
    WordBuffer& operator+=(QStringView piece) {
        buf_.append(piece.utf16(), piece.size());
        return *this;
    }
    template <std::size_t N> WordBuffer& operator+=(const char16_t (&literal)[N]) {
        buf_.append(literal, static_cast<qsizetype>(N - 1));
        return *this;
    }
    WordBuffer& operator+=(char16_t c) {
        buf_.append(c);
        return *this;
    }
    bool isEmpty() const { return buf_.isEmpty(); }
    qsizetype size() const { return buf_.size(); }
    char16_t at(qsizetype i) const { return buf_.at(i); }
    char16_t last() const { return buf_.back(); }
    void chop(qsizetype n) { buf_.resize(buf_.size() - n); }
    QString toString() const {
        return QString(reinterpret_cast<const QChar*>(buf_.constData()), buf_.size());
    }

private:
    QVarLengthArray<char16_t, 256> buf_;
};
