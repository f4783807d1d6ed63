#pragma once

#include "data/Money.h"

#include <QDate>
#include <QStringList>
#include <vector>

class Database;
class IniFile;

// The issued-check file that banks ask for to refuse forged checks ("Positive
// Pay"): one line per check written in a period, with the account number, the
// check number, the issue date, the amount, the payee and a mark for a check
// that was voided. The column order and the date form are the user's choice
// (each bank asks for its own) and are remembered in the settings file.
namespace PositivePay {

inline const QString AccountColumn = QStringLiteral("Account Number");
inline const QString CheckColumn = QStringLiteral("Check Number");
inline const QString DateColumn = QStringLiteral("Issue Date");
inline const QString AmountColumn = QStringLiteral("Amount");
inline const QString PayeeColumn = QStringLiteral("Payee");
inline const QString VoidColumn = QStringLiteral("Void");
// The mark of a voided check in the Void column.
inline const QString VoidMark = QStringLiteral("V");

inline const QString NoAccountMessage = QStringLiteral(
    "The register file has no account number. Enter it in the file's bank details first.");

struct Layout {
    QStringList columns; // a permutation of the six columns
    QString dateFormat;  // one of dateFormats()

    // Account, check number, date, amount, payee, void; dates mm/dd/yyyy.
    static Layout defaults();
    // The layout stored under section "Positive Pay"; an unknown or
    // incomplete one falls back to the defaults.
    static Layout read(const IniFile& settings);
    void write(IniFile& settings) const;
    bool valid() const;
    bool operator==(const Layout&) const = default;
};

QStringList allColumns();
// The date forms offered, in the regional pattern letters.
QStringList dateFormats();
QString formatDate(const QDate& date, const QString& format);

struct IssuedCheck {
    qint64 checkNo = 0;
    QDate date;
    Money amount;
    QString payee;
    bool voided = false;
};

// The file's checks ("Check" and "Void" transactions with a number) dated
// from..to, both included, by number.
std::vector<IssuedCheck> issuedChecks(const Database& db, const QString& fileId, const QDate& from,
                                      const QDate& to);

// The whole file: the title line, then one line per check.
QByteArray csv(const std::vector<IssuedCheck>& checks, const QString& accountNumber,
               const Layout& layout);

// Writes the file of the register file's checks of the period to path, the
// whole file or nothing; returns the number of checks. Throws
// PositivePayError (no account number, a file that cannot be written),
// EngineError.
int write(const Database& db, const QString& fileId, const QDate& from, const QDate& to,
          const Layout& layout, const QString& path);

} // namespace PositivePay

class PositivePayError : public std::runtime_error {
public:
    explicit PositivePayError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
