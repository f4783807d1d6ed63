/*
 * Exercises what happens to checks already marked as printed when they are to be printed again
 * under the next number, again under the same number, or simply put back as unprinted. The fixture
 * fills a test database and marks its three checks printed. A test then passes register IDs to
 * CheckConfirmation::apply, which returns the IDs to print again, and looks at the register
 * through plain SQL or CheckList. In the first test the returned IDs go on through a real print
 * run, which sets the printed mark again.
 */
#include "TestDatabase.h"

#include "engine/EngineError.h"
#include "printing/checks/CheckConfirmation.h"
#include "printing/checks/CheckList.h"
#include "printing/checks/CheckPrinting.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/numwords/NumWords.h"

#include <gtest/gtest.h>

namespace {

// Three checks (101 to 103) just printed.
class CheckConfirmationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString user = t.addUser(QStringLiteral("Ann"));
        fileId = t.addFile(user, QStringLiteral("Operating"));
        for (int n : {101, 102, 103}) {
            TestDatabase::Row r;
            r.payType = QStringLiteral("Check");
            r.checkNo = n;
            r.payee = QStringLiteral("Payee %1").arg(n);
            r.memo = QStringLiteral("Memo %1").arg(n);
            r.amount = Money::fromUnits(n);
            ids[n] = t.addRow(fileId, r);
        }
        // The tests start from checks that carry the printed mark, so it is set here directly,
        // without a print run. QHash gives its values in arbitrary order, which does not matter
        // for marking.
        CheckPrinting::markPrinted(t.db(), ids.values());
    }

    // Every register row: number, pay type, payee, amount, printed.
    QStringList rows() const {
        // The memo is a LEFT JOIN so that a row without one still shows, while pay type and payee
        // must exist. Sorting by number and then pay type keeps the order fixed even if two rows
        // share a number.
        Statement s = t.db().prepare(QStringLiteral(
            "SELECT r.CheckNo, pt.PayType, p.Payee, r.Amount, r.Print, m.Memo FROM register r "
            "JOIN paytype pt ON pt.PayTypeID = r.PayTypeID JOIN payee p ON p.PayeeID = "
            "r.PayeeID LEFT JOIN memo m ON m.MemoID = r.MemoID ORDER BY r.CheckNo, pt.PayType"));
        QStringList out;
        while (s.step())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(s.integer(0))
                       .arg(s.text(1), s.text(2))
                       .arg(Money::fromRaw(s.integer(3)).toPlainString(2))
                       .arg(s.integer(4) ? QStringLiteral("printed") : QStringLiteral("unprinted"),
                            s.text(5));
        return out;
    }

    TestDatabase t;
    QString fileId;
    QHash<int, QString> ids;
};

} // namespace

TEST_F(CheckConfirmationTest, NextNumberLeavesAVoidUnderTheSpoiledNumberAndReprintsUnderTheNext) {
    // Check 102 is the spoiled one. Its register row keeps its ID and moves to 104, one above the
    // highest number 103, while a new Void row stands under 102. That is why the ID returned is
    // the ID passed in.
    const QStringList again = CheckConfirmation::apply(t.db(), fileId, {ids[102]},
                                                       CheckConfirmation::Reprint::Next);
    EXPECT_EQ(again, QStringList{ids[102]});
    // Printed again: the run marks it.
    const auto source = ReportDataSource::open(t.dir(), QString::fromLatin1(TestDatabase::Password));
    CheckPrinting::Request request;
    request.templateDocument = CheckTemplates::document(
        t.db(), CheckTemplates::find(t.db(), CheckTemplates::DefaultName)->id);
    request.registerIds = again;
    TNumWords words{Regional::defaults()};
    CheckPrinting::run(t.db(), *source, request, Regional::defaults(), words)->renderAll();
    EXPECT_EQ(rows(), QStringList({QStringLiteral("101 Check Payee 101 101.00 printed Memo 101"),
                                   QStringLiteral("102 Void Payee 102 102.00 printed Memo 102"),
                                   QStringLiteral("103 Check Payee 103 103.00 printed Memo 103"),
                                   QStringLiteral("104 Check Payee 102 102.00 printed Memo 102")}));
}

TEST_F(CheckConfirmationTest, AnEngineErrorInTheMiddleChangesNothing) {
    const QStringList before = rows();
    // The void copy goes in; renumbering the spoiled check then fails.
    t.db().exec(QStringLiteral("CREATE TRIGGER fail_renumber BEFORE UPDATE OF CheckNo ON register "
                               "BEGIN SELECT RAISE(ABORT, 'the disk has gone'); END"));
    try {
        CheckConfirmation::apply(t.db(), fileId, {ids[103], ids[101]},
                                 CheckConfirmation::Reprint::Next);
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("the disk has gone")));
    }
    // The full list is compared, so a void row left behind by the half-done work would show up as
    // a fourth line.
    EXPECT_EQ(rows(), before);
}

TEST_F(CheckConfirmationTest, SameNumberAndUnprintedOnlyTakeThePrintedMark) {
    EXPECT_EQ(CheckConfirmation::apply(t.db(), fileId, {ids[101], ids[103]},
                                       CheckConfirmation::Reprint::Same),
              QStringList({ids[101], ids[103]}));
    // Unprinted asks for no new print, so no ID comes back, yet 102 loses its mark just as 101 and
    // 103 did above. The list below therefore holds all three.
    EXPECT_TRUE(CheckConfirmation::apply(t.db(), fileId, {ids[102]},
                                         CheckConfirmation::Reprint::Unprinted)
                    .isEmpty());
    QList<int> unprinted;
    for (const CheckListRow& r : CheckList::load(t.db(), fileId, CheckList::View::Unprinted))
        unprinted << r.checkNo.value_or(-1);
    EXPECT_EQ(unprinted, QList<int>({101, 102, 103}));
    EXPECT_EQ(t.count(QStringLiteral("register")), 3);
    // A check of another file is not touched.
    EXPECT_TRUE(CheckConfirmation::apply(t.db(), QStringLiteral("elsewhere"), {ids[101]},
                                         CheckConfirmation::Reprint::Next)
                    .isEmpty());
    EXPECT_EQ(t.count(QStringLiteral("register")), 3);
}
