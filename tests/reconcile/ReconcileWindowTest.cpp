// GCC 12 sees a false "maybe uninitialized" in the scripted input queue once
// this file's inlining reaches it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedPrompts.h"
#pragma GCC diagnostic pop
#include "TestDatabase.h"

#include "platform/IniFile.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiContext.h"
#include "reconcile/StatementMemory.h"
#include "reconcile/ui/TfrmReconcile.h"
#include "users/ui/DateBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Button = Prompts::Button;
Money m(double v) {
    return Money::fromDouble(v);
}
const QDate kStatement(2024, 3, 31);

// Begin 500.00; four uncleared rows up to the statement date and one after.
class ReconcileWindowTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the file needs the user, and the
    // rows below need the file, so none of them can be moved up.
    TestDatabase t;
    ScriptedPrompts prompts;
    QTemporaryDir settingsDir;
    IniFile settings{settingsDir.filePath(QStringLiteral("ledgerine.ini"))};
    ScriptedModalRunner modal{[](QDialog&) { return false; }};
    UiContext ui{prompts, modal, settings, Regional::defaults()};
    QString user = t.addUser(QStringLiteral("Ann"));
    QString file = t.addFile(user, QStringLiteral("Checking"), m(500));

    QString add(QDate date, double amount, bool expense) {
        TestDatabase::Row r;
        r.date = date;
        r.amount = m(amount);
        r.expense = expense;
        r.payType = QStringLiteral("Debit Card");
        return t.addRow(file, r);
    }
    // Ticking a, b and c gives 500 - 120 + 1000 - 35.50 = 1344.50; ticking d as well gives
    // 1284.50. The tests' statement balances are built on these sums.
    QString a = add({2024, 3, 2}, 120, true);
    QString b = add({2024, 3, 9}, 1000, false);
    QString c = add({2024, 3, 16}, 35.5, true);
    QString d = add({2024, 3, 23}, 60, true);
    QString e = add({2024, 4, 2}, 9, true);

    // Prepares a window without running it modally, so a test can click its buttons and read
    // result() directly. The order matters: openQuery() fills in the starting values, the typed
    // date then replaces the offered one, and reload() rebuilds the list for that date before rows
    // are ticked.
    std::unique_ptr<TfrmReconcile> open(const QString& date, const QString& balance) {
        auto w = std::make_unique<TfrmReconcile>(ui, t.db(), file);
        w->openQuery();
        w->edtStatementDate->setText(date);
        w->reload();
        w->edtStatementBalance->setText(balance);
        return w;
    }
    // COUNT(*) yields one row even when nothing matches, so the result of step() needs no check.
    int clearedRows(const QDate& on) const {
        Statement s = t.db().prepare(
            QStringLiteral("SELECT COUNT(*) FROM register WHERE FileID = ?1 AND ClearDate = ?2"));
        s.bind(1, file).bind(2, on);
        s.step();
        return static_cast<int>(s.integer(0));
    }
    // Looks at the whole table whatever the file or date. Compared with clearedRows(), it reveals
    // rows cleared with a wrong date or in another file.
    int anyCleared() const {
        Statement s = t.db().prepare(
            QStringLiteral("SELECT COUNT(*) FROM register WHERE ClearDate IS NOT NULL"));
        s.step();
        return static_cast<int>(s.integer(0));
    }
};

} // namespace

TEST_F(ReconcileWindowTest, ThreeTickedRowsMatchingTheStatementAreClearedOnFinish) {
    auto w = open(QStringLiteral("03/31/2024"), QStringLiteral("1,344.50"));
    // Row e, dated April 2, is beyond the statement date and is left out.
    ASSERT_EQ(w->gridReconcile->model()->rowCount(), 4);
    // A click on the box ticks through the model; a double click on the row too.
    w->gridReconcile->model()->setData(w->gridReconcile->model()->index(0, 0), Qt::Checked,
                                       Qt::CheckStateRole);
    w->setTicked(1, true);
    w->setTicked(2, true);
    // 500 - 120 + 1000 - 35.50 = 1344.50. The balance was typed with a thousands separator, so the
    // zero difference below also shows that such input is parsed.
    EXPECT_EQ(w->lblCleared->text(), QStringLiteral("Cleared Balance $1,344.50"));
    EXPECT_EQ(w->lblDifference->text(), QStringLiteral("Difference $0.00"));
    w->btnFinish->click();
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(u'|').toStdString();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(w->clearedCount(), 3);
    EXPECT_EQ(clearedRows(kStatement), 3);
    // The same count as for the statement date, so no row was cleared with another date.
    EXPECT_EQ(anyCleared(), 3);

    // The statement is offered next time, with its rows gone from the list.
    const auto last = StatementMemory::read(settings, file);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->balance, m(1344.5));
    auto again = std::make_unique<TfrmReconcile>(ui, t.db(), file);
    again->openQuery();
    EXPECT_EQ(again->edtStatementDate->text(), QStringLiteral("3/31/2024"));
    // The edit box is filled without a thousands separator, while the label shows the amount
    // formatted as currency.
    EXPECT_EQ(again->edtStatementBalance->text(), QStringLiteral("1344.50"));
    // Row d was never ticked and is still offered; e stays outside the remembered statement date.
    EXPECT_EQ(again->gridReconcile->model()->rowCount(), 1);
    EXPECT_TRUE(again->lblLastStatement->text().contains(QStringLiteral("$1,344.50")));
}

TEST_F(ReconcileWindowTest, StartsFromAnImportedStatementNewerThanTheLastReconciled) {
    // The import of March 31 is newer than the statement of February 29, so it fills the date and
    // balance fields, while the label goes on naming the statement that was really reconciled.
    StatementMemory::write(settings, file, {{2024, 2, 29}, m(500)});
    StatementMemory::writeImported(settings, file, {kStatement, m(1284.5)});
    TfrmReconcile w(ui, t.db(), file);
    w.openQuery();
    EXPECT_EQ(w.edtStatementDate->date(), kStatement);
    EXPECT_EQ(w.edtStatementBalance->text(), QStringLiteral("1284.50"));
    EXPECT_TRUE(w.lblLastStatement->text().startsWith(QStringLiteral("Last statement: 2/29/2024")))
        << w.lblLastStatement->text().toStdString();
}

TEST_F(ReconcileWindowTest, CancelChangesNothing) {
    auto w = open(QStringLiteral("03/31/2024"), QStringLiteral("1344.50"));
    // Ticks are held in memory until Finish, so even four ticked rows leave the database untouched
    // after Cancel. No statement is remembered either.
    w->btnTickAll->click();
    EXPECT_EQ(w->reconciliation().tickedCount(), 4);
    w->btnCancel->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(anyCleared(), 0);
    EXPECT_FALSE(StatementMemory::read(settings, file));
}

TEST_F(ReconcileWindowTest, ADifferenceAsksBeforeFinishing) {
    auto w = open(QStringLiteral("03/31/2024"), QStringLiteral("1000"));
    w->setTicked(0, true);
    // With a alone ticked the cleared balance is 500 - 120 = 380, and 1000 - 380 = 620.
    EXPECT_EQ(w->lblDifference->text(), QStringLiteral("Difference $620.00"));
    // Answering No must leave the window open with nothing written.
    prompts.answers = {Button::No};
    w->btnFinish->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("by $620.00")));
    EXPECT_EQ(anyCleared(), 0);
    EXPECT_NE(w->result(), QDialog::Accepted);

    // The tick has survived the refusal, so a second click with Yes clears that one row despite
    // the difference.
    prompts.answers = {Button::Yes};
    w->btnFinish->click();
    EXPECT_EQ(clearedRows(kStatement), 1);
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(ReconcileWindowTest, BadInputIsRefusedWithAMessage) {
    struct Case {
        const char* date;
        const char* balance;
        const char* message;
    };
    // Each case spoils one field and keeps the other valid, so the expected message can have just
    // one cause.
    const Case cases[] = {{"13/45/2024", "10", "'13/45/2024' is not a valid date."},
                          {"03/31/2024", "ten", "'ten' is not a valid amount."}};
    for (const Case& c : cases) {
        // The prompts object outlives the window of each round, so its messages would otherwise
        // add up.
        prompts.shown.clear();
        // The window opens with a valid date so that there is a row to tick; the case's date is
        // typed afterwards, without a reload, and is first judged by Finish.
        auto w = open(QStringLiteral("03/31/2024"), QString::fromLatin1(c.balance));
        w->setTicked(0, true);
        w->edtStatementDate->setText(QString::fromLatin1(c.date));
        w->btnFinish->click();
        EXPECT_EQ(prompts.shown, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(anyCleared(), 0);
    }
}

TEST_F(ReconcileWindowTest, AnEngineErrorLeavesTheWindowOpenAndNothingCleared) {
    auto w = open(QStringLiteral("03/31/2024"), QStringLiteral("1344.50"));
    for (int row : {0, 1, 2})
        w->setTicked(row, true);
    // The three ticked rows match the statement, so no question about a difference comes first.
    // The trigger rejects b, the middle one, and a must not stay cleared on its own.
    t.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON register "
                               "WHEN NEW.RegisterID = '%1' "
                               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                    .arg(b));
    w->btnFinish->click();
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral("the disk is full")});
    EXPECT_EQ(anyCleared(), 0);
    EXPECT_NE(w->result(), QDialog::Accepted);
    // The statement must not be remembered when its rows could not be cleared.
    EXPECT_FALSE(StatementMemory::read(settings, file));
}
