/*
 * Supplies the bank details of a check as named report values, among them the bank line in a
 * personal and a business form. micrLine() places each part in a Positions row counted from the
 * right edge, which refuses a part too long for its field, and reads the row out as one string.
 * fill() stores both forms beside the plain details, under the names that names() lists.
 */
#include "printing/checks/CheckBankFields.h"

#include "printing/report/MicrShapes.h"
#include "printing/report/ReportError.h"

#include <array>

namespace CheckBankFields {

namespace {

constexpr int kPositions = 64;
// Position 1 is the rightmost; each pair bounds a field, both ends included.
constexpr int kOnUsFirst = 14, kOnUsLast = 32;
constexpr int kTransitRight = 33, kTransitLeft = 43;
constexpr int kAuxFirst = 45;

// Positions 1..64, blank where nothing is printed.
class Positions {
public:
    Positions() { slots_.fill(u' '); }
    // Puts text so that its last character stands at position `first` and the
    // rest to its left, within `last`.
    void put(const QString& text, int first, int last, const QString& field) {
        // Both ends count: a nine-digit routing number with its two symbols is 11 characters and
        // exactly fills 33 to 43.
        if (first + int(text.size()) - 1 > last)
            throw ReportError(
                QStringLiteral("The %1 of the bank line holds %2 characters; it has room for %3.")
                    .arg(field)
                    .arg(text.size())
                    .arg(last - first + 1));
        for (qsizetype i = 0; i < text.size(); ++i)
            slots_[size_t(first + (text.size() - 1 - i))] = text[i];
    }
    QString text() const {
        // Only blanks left of the leftmost character are dropped. Those on the right stay, so the
        // string's end remains position 1 and the distances from the right edge hold.
        int used = kPositions;
        while (used > 0 && slots_[size_t(used)] == u' ')
            --used;
        QString out;
        for (int p = used; p >= 1; --p)
            out += slots_[size_t(p)];
        return out;
    }

private:
    // Indexed by position, so slot 0 is not used.
    std::array<QChar, kPositions + 1> slots_;
};

QString magnetic(const QString& number) {
    QString out = number;
    out.replace(u'-', QChar(MicrShapes::Dash));
    return out;
}

} // namespace

QStringList names() {
    return {QStringLiteral("AccountHolder"),     QStringLiteral("AccountHolderAddress"),
            QStringLiteral("BankName"),          QStringLiteral("BankAddress"),
            QStringLiteral("FractionalRouting"), QStringLiteral("RoutingNumber"),
            QStringLiteral("AccountNumber"),     MicrLine,
            MicrLineBusiness};
}

QString micrLine(const BankDetails& bank, std::optional<qint64> checkNo, bool business) {
    if (!bank.hasBankLine())
        return {};
    const QString number = checkNo ? QString::number(*checkNo) : QString();
    const QChar onUs(MicrShapes::OnUs);
    const QChar transit(MicrShapes::Transit);
    Positions p;
    p.put(transit + bank.routingNumber + transit, kTransitRight, kTransitLeft,
          QStringLiteral("routing field"));
    const QString account = magnetic(bank.accountNumber) + onUs;
    // The business form puts the check number in a field of its own at the left; the other form
    // appends it to the account. Account 12345678 with number 1001 then takes 14 characters,
    // positions 27 down to 14.
    if (business) {
        p.put(account, kOnUsFirst, kOnUsLast, QStringLiteral("on-us field"));
        if (!number.isEmpty())
            p.put(onUs + number + onUs, kAuxFirst, kPositions,
                  QStringLiteral("auxiliary on-us field"));
    } else {
        p.put(number.isEmpty() ? account : account + u' ' + number, kOnUsFirst, kOnUsLast,
              QStringLiteral("on-us field"));
    }
    return p.text();
}

bool printsBankLine(const ReportDescription& d) {
    for (const ReportDataset& ds : d.datasets)
        if (ds.calculatedFields.contains(MicrLine, Qt::CaseInsensitive) ||
            ds.calculatedFields.contains(MicrLineBusiness, Qt::CaseInsensitive))
            return true;
    return false;
}

// Both bank lines are built on each call, whichever one a template prints, so a part too long for
// either form throws ReportError here. AccountNumber passes through masked(), while the bank lines
// take the number unmasked.
void fill(QHash<QString, ReportValue>& values, const BankDetails& bank,
          std::optional<qint64> checkNo) {
    values.insert(QStringLiteral("AccountHolder"), bank.holder);
    values.insert(QStringLiteral("AccountHolderAddress"), bank.holderAddress);
    values.insert(QStringLiteral("BankName"), bank.bankName);
    values.insert(QStringLiteral("BankAddress"), bank.bankAddress);
    values.insert(QStringLiteral("FractionalRouting"), bank.fractionalRouting);
    values.insert(QStringLiteral("RoutingNumber"), bank.routingNumber);
    values.insert(QStringLiteral("AccountNumber"), BankNumbers::masked(bank.accountNumber));
    values.insert(MicrLine, micrLine(bank, checkNo, false));
    values.insert(MicrLineBusiness, micrLine(bank, checkNo, true));
}

} // namespace CheckBankFields
