/*
 * Looks up the number of each spoiled check, sorts the checks by it and walks the sorted list
 * inside one transaction, voiding and renumbering where that was chosen and clearing the printed
 * mark. reprintFrom turns the text form of the choice into the value apply takes. The ids come
 * back in check number order, which can differ from the order they were passed in.
 */
#include "printing/checks/CheckConfirmation.h"

#include "data/RecordId.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "transactions/NextCheckNo.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace CheckConfirmation {

std::optional<Reprint> reprintFrom(const QString& text) {
    if (text == u"same")
        return Reprint::Same;
    if (text == u"next")
        return Reprint::Next;
    if (text == u"unprinted")
        return Reprint::Unprinted;
    return std::nullopt;
}

QStringList apply(const Database& db, const QString& fileId, const QStringList& spoiled,
                  Reprint reprint) {
    Transaction tx(db);
    // The spoiled checks of the file by number, so renumbering keeps their order.
    std::vector<std::pair<qint64, QString>> checks;
    {
        Statement s = db.prepare(QStringLiteral(
            "SELECT COALESCE(CheckNo, 0) FROM register WHERE RegisterID = ?1 AND FileID = ?2"));
        for (const QString& id : spoiled) {
            // An id that is not in this file gives no row and drops out here, so it is neither
            // changed nor returned. A check without a number counts as 0 and sorts first.
            s.bind(1, id).bind(2, fileId);
            if (s.step())
                checks.emplace_back(s.integer(0), id);
            s.reset();
        }
    }
    std::sort(checks.begin(), checks.end());
    QString voidType;
    {
        Statement t =
            db.prepare(QStringLiteral("SELECT PayTypeID FROM paytype WHERE PayType = 'Void'"));
        if (t.step())
            voidType = t.text(0);
    }
    Statement unprint =
        db.prepare(QStringLiteral("UPDATE register SET Print = 0 WHERE RegisterID = ?1"));
    QStringList again;
    for (const auto& [number, id] : checks) {
        if (reprint == Reprint::Next) {
            // The copy must come before the renumbering below, because it takes the spoiled number
            // from the row itself.
            db.prepare(QStringLiteral(
                   "INSERT INTO register (RegisterID, FileID, TransDate, CheckNo, PayTypeID, "
                   "PayeeID, MemoID, Expense, Amount, Tag, Print) SELECT ?1, FileID, TransDate, "
                   "CheckNo, ?2, PayeeID, MemoID, 1, Amount, 0, 1 FROM register "
                   "WHERE RegisterID = ?3"))
                .bind(1, NewRecordId())
                .bind(2, voidType)
                .bind(3, id)
                .exec();
            // Asked inside the loop, after the previous check's new number is stored; a number
            // fetched once up front would be out of date for the second check.
            const std::optional<int> next = NextCheckNo(db, fileId);
            if (!next)
                throw EngineError(CheckNoExhausted);
            db.prepare(QStringLiteral("UPDATE register SET CheckNo = ?1 WHERE RegisterID = ?2"))
                .bind(1, *next)
                .bind(2, id)
                .exec();
        }
        unprint.bind(1, id).exec();
        unprint.reset();
        if (reprint != Reprint::Unprinted)
            again << id;
    }
    tx.commit();
    return again;
}

} // namespace CheckConfirmation
