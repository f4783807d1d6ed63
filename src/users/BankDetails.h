#pragma once

#include <QString>
#include <stdexcept>

class Database;

// The bank details of a register file, for printing checks on blank stock:
// who holds the account, the bank, and the numbers of the bank line.
struct BankDetails {
    QString holder;
    QString holderAddress;
    QString bankName;
    QString bankAddress;
    QString fractionalRouting; // as printed near the check number, e.g. "12-3456/7890"
    QString routingNumber;     // nine digits
    QString accountNumber;     // digits, dashes allowed

    // Enough to print the bank line.
    bool hasBankLine() const { return !routingNumber.isEmpty() && !accountNumber.isEmpty(); }
    bool isEmpty() const;
    bool operator==(const BankDetails&) const = default;
};

// A routing or account number that the bank line cannot carry.
class BankDetailsError : public std::runtime_error {
public:
    explicit BankDetailsError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

namespace BankNumbers {

inline const QString RoutingRefused =
    QStringLiteral("The routing number must be nine digits whose check digit is right.");
// Said wherever checks on blank stock are set up or printed.
inline const QString BlankStockNotice = QStringLiteral(
    "Checks printed on blank stock need MICR toner in the printer, and a test sheet that your "
    "bank has accepted before they are used.");
inline const QString AccountRefused =
    QStringLiteral("The account number may hold only digits and dashes, at most 17 of them.");

// Nine digits whose weighted sum (3, 7, 1 repeated) is a multiple of ten: the
// check digit banks use to catch a mistyped routing number.
bool routingValid(const QString& routing);
bool accountValid(const QString& account);
// Everything but the last four characters shown as "*", so a screen or a
// stub never shows a whole account number.
QString masked(const QString& number);

} // namespace BankNumbers

// The bank details of the register files, one row per file, in the encrypted
// database but outside the tables that check template queries may read.
class BankDetailsStore {
public:
    explicit BankDetailsStore(const Database& db) : db_(db) {}

    // The file's details; all empty when it has none.
    BankDetails load(const QString& fileId) const;
    // Stores the file's details, trimmed. A routing or account number that is
    // given but refused throws BankDetailsError and nothing is written; all
    // empty details remove the file's row.
    void save(const QString& fileId, const BankDetails& details) const;
    void remove(const QString& fileId) const;

    // The details as they will be stored: trimmed, numbers checked. Throws
    // BankDetailsError.
    static BankDetails checked(const BankDetails& details);

private:
    const Database& db_;
};
