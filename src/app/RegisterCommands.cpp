/*
 * Changes rows of the register table by SQL and then brings the open RegisterView into line with
 * them. Deleting and copying end in RefreshRegister(), while the toggles, setAllTags() and move()
 * go through thenReopen(), which closes and opens the view. Errors leave as exceptions, so a
 * normal return means that no statement failed, though not that a row was changed.
 */
#include "app/RegisterCommands.h"

#include "app/SortSetting.h"
#include "data/RecordId.h"
#include "data/RegisterView.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "transactions/NextCheckNo.h"

namespace RegisterCommands {

namespace {

// Runs step, then re-opens the view whether or not step failed; a failure is
// passed on after the view is open again.
template <typename Step> void thenReopen(RegisterView& view, Step step) {
    try {
        step();
    } catch (...) {
        // If closing or opening throws here, that exception leaves instead of the one from step.
        view.close();
        view.open();
        throw;
    }
    view.close();
    view.open();
}

// The exception leaves move() before its commit, so a missing row cannot end in half a swap being
// committed.
void renameRow(const Database& db, const QString& from, const QString& to) {
    Statement s =
        db.prepare(QStringLiteral("UPDATE register SET RegisterID = ?1 WHERE RegisterID = ?2"));
    s.bind(1, to).bind(2, from).exec();
    // A row gone missing would leave the other one under the wrong identifier.
    if (db.changes() != 1)
        throw EngineError(QStringLiteral("The transaction %1 no longer exists.").arg(from));
}

} // namespace

QString deleteQuestion() {
    return QStringLiteral("Are you sure you want to delete selected transaction?");
}

// An identifier that matches no row is not an error: nothing is deleted and the view is still
// refreshed.
void deleteTransaction(const Database& db, RegisterView& view, const QString& registerId) {
    try {
        db.prepare(QStringLiteral("DELETE FROM REGISTER\nWHERE REGISTER.RegisterID = ?1"))
            .bind(1, registerId)
            .exec();
    } catch (...) {
        view.RefreshRegister();
        throw;
    }
    view.RefreshRegister();
}

QString copyTransaction(const Database& db, RegisterView& view, const QString& registerId,
                        const QDate& today) {
    QString fileId;
    QString storedPayType;
    {
        // Finished before the insert: a reading left open would make the
        // insert a write from inside a read, which the engine refuses at once
        // ("database is locked") while another connection, such as the
        // automatic backup's, holds the write lock, instead of waiting for it.
        Statement source = db.prepare(QStringLiteral(
            "SELECT Register.FileID, Paytype.PayType FROM register Register "
            "LEFT OUTER JOIN paytype Paytype ON (Register.PayTypeID = Paytype.PayTypeID) "
            "WHERE Register.RegisterID = ?1"));
        source.bind(1, registerId);
        // The transaction is gone: returns before a check number is looked up or anything is
        // written.
        if (!source.step())
            return {};
        fileId = source.text(0);
        storedPayType = source.text(1);
    }
    // The view's text decides, as the user saw it.
    const int shown = view.indexOf(registerId);
    // A transaction the view does not hold falls back on the pay type just read from the database.
    const QString payType = shown >= 0 ? view.row(shown).payType : storedPayType;
    std::optional<int> checkNo;
    if (payType == QLatin1String("Check")) {
        checkNo = NextCheckNo(db, fileId);
        if (!checkNo)
            throw EngineError(CheckNoExhausted);
    }

    // The row is copied inside the database, so columns that are not replaced keep their stored
    // values. For pay types other than "Check", checkNo is empty and the CASE keeps the source's
    // own number; a check whose file is next at 1043 gets 1043.
    const QString copyId = NewRecordId();
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO register (RegisterID, FileID, TransDate, CheckNo, ClearDate, PayTypeID, "
        "PayeeID, MemoID, Expense, Amount, Tag, Print) "
        "SELECT ?1, FileID, ?2, CASE WHEN ?3 IS NULL THEN CheckNo ELSE ?3 END, ClearDate, "
        "PayTypeID, PayeeID, MemoID, Expense, Amount, Tag, Print "
        "FROM register WHERE RegisterID = ?4"));
    insert.bind(1, copyId).bind(2, today).bind(3, checkNo).bind(4, registerId).exec();
    // Reached only after a successful insert; when there is no source row or an error is thrown,
    // the view is left as it was.
    view.RefreshRegister();
    return copyId;
}

void toggleCleared(const Database& db, RegisterView& view, const QString& registerId,
                   const QDate& today) {
    // The try stands around thenReopen(), not inside it, so that the Bank total is updated after
    // the view is open again, whether or not the update failed.
    try {
        thenReopen(view, [&] {
            Statement s = db.prepare(QStringLiteral(
                "UPDATE register SET ClearDate = CASE WHEN ClearDate IS NULL THEN ?1 ELSE NULL "
                "END WHERE RegisterID = ?2 AND FileID = ?3"));
            // The stored ClearDate decides the direction, not the row on display, so a stale view
            // cannot turn it round. The step runs before the view is closed, and the file
            // condition leaves a row of another file alone.
            s.bind(1, today).bind(2, registerId).bind(3, view.fileId()).exec();
        });
    } catch (...) {
        view.UpdateBankTotal();
        throw;
    }
    view.UpdateBankTotal();
}

void toggleTag(const Database& db, RegisterView& view, const QString& registerId) {
    thenReopen(view, [&] {
        // Only false becomes true; true and null become false.
        Statement s = db.prepare(QStringLiteral(
            "UPDATE register SET Tag = CASE WHEN Tag = 0 THEN 1 ELSE 0 END WHERE RegisterID = ?1"));
        s.bind(1, registerId).exec();
    });
}

void setAllTags(const Database& db, RegisterView& view, bool tag) {
    thenReopen(view, [&] {
        // The number of changed rows is not checked: a file without transactions simply changes
        // nothing.
        Statement s =
            db.prepare(QStringLiteral("UPDATE REGISTER\nSET Tag = ?1\nWHERE REGISTER.FileID = ?2"));
        s.bind(1, tag).bind(2, view.fileId()).exec();
    });
}

QString move(const Database& db, RegisterView& view, const QString& registerId,
             Direction direction) {
    // The neighbour is taken from the view, so the swap is with the next row the view holds, in
    // its current order.
    const int at = view.indexOf(registerId);
    const int neighbour = direction == Direction::Up ? at - 1 : at + 1;
    // The position needs its own test: for an identifier that is not found, -1 with Down would
    // give neighbour 0, which can be a real row.
    if (at < 0 || neighbour < 0 || neighbour >= view.rowCount())
        return {};
    const QString a = registerId;
    // Copied before the reopening, as the row's position may mean another transaction afterwards.
    const QString b = view.row(neighbour).registerId;
    thenReopen(view, [&] {
        // A fresh identifier serves as a stopover, so that two rows never share one. With a = 5
        // and b = 6: 5 becomes t, 6 becomes 5, t becomes 6. The transaction ends inside this step,
        // before the view is opened again.
        const QString t = NewRecordId();
        Transaction tx(db);
        renameRow(db, a, t);
        renameRow(db, b, a);
        renameRow(db, t, b);
        tx.commit();
    });
    // The moved transaction now carries the neighbour's former identifier, so this is the one to
    // select.
    return b;
}

bool moveEnabled(const QString& sortSetting) {
    return SortSetting::isEntryOrder(sortSetting);
}

// An invalid date counts as uncleared, and with no row the caption is the same as for an uncleared
// one.
QString clearedCaption(const RegisterRow* row) {
    return row && row->clearDate.isValid() ? QStringLiteral("Set Transaction Uncleared")
                                           : QStringLiteral("Set Transaction Cleared");
}

// The row pointer is tested first, so no selection gives the caption of an untagged row.
QString tagCaption(const RegisterRow* row) {
    return row && row->tag ? QStringLiteral("Untag Transaction")
                           : QStringLiteral("Tag Transaction");
}

} // namespace RegisterCommands
