#pragma once

#include "data/Money.h"
#include "platform/Regional.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstring>
#include <optional>

// Small conversions shared by the import readers, the staging grid and the
// posting, so that a cell a reader wrote is read back by the same rules.
namespace ReaderText {

// A whole number as the staging cells hold check numbers: leading blanks, an
// optional sign and decimal digits, nothing after them, within 32 bits.
std::optional<int> readWholeNumber(QStringView text);
// True when the text reads as a whole number other than zero.
bool isNonZeroWholeNumber(QStringView text);

// An amount cell: a plain decimal with "." or the user's decimal separator and
// an optional sign. Empty when it does not read or is out of range.
std::optional<Money> readAmount(const QString& text, const Regional& regional);

// The number formatted as "%7.2f" does it: rounded half away from zero to two
// decimals, the user's decimal separator, blanks in front up to seven
// characters. Empty when the text does not read as a number.
std::optional<QString> formatFixed72(QStringView number, const Regional& regional);

// A cheap hash of a short text, for the small tables of recently met cells
// that spare the readers and the sort making the same cell twice.
inline size_t quickHash(QStringView text) {
    size_t h = size_t(text.size());
    for (const QChar c : text)
        h = h * 31 + c.unicode();
    return h ^ (h >> 15);
}

// Whether two short texts are the same, compared in place.
inline bool sameText(QStringView a, QStringView b) {
    return a.size() == b.size() &&
           (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// Payees and memos repeat from row to row: a text seen lately is shared
// instead of held once more. A small table of recent texts by hash keeps the
// look-up cheap and its memory fixed.
class RecentTexts {
public:
    QString shared(QStringView value) {
        QString& slot = recent_[quickHash(value) % recent_.size()];
        if (!sameText(slot, value))
            slot = value.toString();
        return slot;
    }

private:
    std::array<QString, 1024> recent_;
};

// The messages of a failed conversion; each names the text.
QString invalidDateMessage(const QString& text);
QString invalidNumberMessage(const QString& text);
// A row of a file that gives no amount, named by its line (from 1).
QString noAmountMessage(int line);

} // namespace ReaderText
