/*
 * Checks, masks and stores the bank details of register files. save() passes its input through
 * checked(), which trims every field and throws on a bad number before the table is touched, so a
 * refusal leaves the stored row as it was. Details that are empty after trimming delete the row,
 * and load() returns empty details when there is no row, so a caller sees both cases alike.
 */
#include "users/BankDetails.h"

#include "data/Schema.h"
#include "engine/Database.h"

bool BankDetails::isEmpty() const {
    return holder.isEmpty() && holderAddress.isEmpty() && bankName.isEmpty() &&
           bankAddress.isEmpty() && fractionalRouting.isEmpty() && routingNumber.isEmpty() &&
           accountNumber.isEmpty();
}

namespace BankNumbers {

// For 123456780 the products are 3, 14, 3, 12, 35, 6, 21, 56 and 0. They add up to 150, so the
// number passes; with a final 1 the sum is 151 and it is refused.
bool routingValid(const QString& routing) {
    if (routing.size() != 9)
        return false;
    static constexpr int weights[] = {3, 7, 1};
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        const QChar c = routing[i];
        // Compared with the plain digits 0 to 9 because QChar::isDigit() also accepts digits of
        // other scripts, which would spoil the subtraction below.
        if (c < u'0' || c > u'9')
            return false;
        sum += weights[i % 3] * (c.unicode() - u'0');
    }
    return sum % 10 == 0;
}

// Dashes count towards the 17 characters, and at least one digit is needed: "12-34" passes, "---"
// does not.
bool accountValid(const QString& account) {
    if (account.isEmpty() || account.size() > 17)
        return false;
    bool digit = false;
    for (const QChar c : account) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u'-')
            return false;
    }
    return digit;
}

// The length is kept, so "12345678" becomes "****5678".
QString masked(const QString& number) {
    if (number.size() <= 4)
        return number;
    return QString(number.size() - 4, u'*') + number.right(4);
}

} // namespace BankNumbers

BankDetails BankDetailsStore::checked(const BankDetails& d) {
    BankDetails t{d.holder.trimmed(),            d.holderAddress.trimmed(),
                  d.bankName.trimmed(),          d.bankAddress.trimmed(),
                  d.fractionalRouting.trimmed(), d.routingNumber.trimmed(),
                  d.accountNumber.trimmed()};
    // Both numbers are optional; the checks apply only to one that is still there after trimming.
    if (!t.routingNumber.isEmpty() && !BankNumbers::routingValid(t.routingNumber))
        throw BankDetailsError(BankNumbers::RoutingRefused);
    if (!t.accountNumber.isEmpty() && !BankNumbers::accountValid(t.accountNumber))
        throw BankDetailsError(BankNumbers::AccountRefused);
    return t;
}

BankDetails BankDetailsStore::load(const QString& fileId) const {
    Statement s = db_.prepare(u"SELECT Holder, HolderAddress, BankName, BankAddress, "
                              u"FractionalRouting, RoutingNumber, AccountNumber FROM " +
                              Schema::BankTable + u" WHERE FileID = ?1");
    s.bind(1, fileId);
    if (!s.step())
        return {};
    return BankDetails{s.text(0), s.text(1), s.text(2), s.text(3), s.text(4), s.text(5), s.text(6)};
}

void BankDetailsStore::save(const QString& fileId, const BankDetails& details) const {
    const BankDetails d = checked(details);
    if (d.isEmpty()) {
        remove(fileId);
        return;
    }
    // All seven fields are written anew, so a field the user cleared does not keep its old value.
    db_.prepare(u"INSERT OR REPLACE INTO " + Schema::BankTable +
                u" (FileID, Holder, HolderAddress, BankName, BankAddress, FractionalRouting, "
                u"RoutingNumber, AccountNumber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, fileId)
        .bind(2, d.holder)
        .bind(3, d.holderAddress)
        .bind(4, d.bankName)
        .bind(5, d.bankAddress)
        .bind(6, d.fractionalRouting)
        .bind(7, d.routingNumber)
        .bind(8, d.accountNumber)
        .exec();
}

void BankDetailsStore::remove(const QString& fileId) const {
    db_.prepare(u"DELETE FROM " + Schema::BankTable + u" WHERE FileID = ?1").bind(1, fileId).exec();
}
