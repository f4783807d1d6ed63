/*
 * Tests the path from a check template and a choice of register rows to a rendered job, and the
 * rule that checks are marked printed only when that job succeeds as a whole. The fixture's
 * print() builds a request, runs it and renders it; printedNumbers() then shows which checks carry
 * the mark, and checkItems() picks the laid-out fields of one check. Failure tests alter the
 * default template's description, turn it back into JSON and print with it, so the error arises on
 * the same path as in a normal run. Other tests cover the stock templates and their import and
 * export.
 */
#include "TestDatabase.h"

#include "printing/checks/CheckList.h"
#include "printing/checks/CheckPrinting.h"
#include "printing/checks/CheckTemplates.h"
#include "printing/checks/StockCheckTemplates.h"
#include "printing/numwords/NumWords.h"
#include "printing/numwords/NumWordsError.h"
#include "printing/report/ReportError.h"
#include "printing/report/ReportPainter.h"
#include "printing/report/ReportTemplate.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One register file with four checks (numbers 101 to 104), a check without a
// number and a debit card payment with a number.
class CheckPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString user = t.addUser(QStringLiteral("Ann"));
        fileId = t.addFile(user, QStringLiteral("Checking"));
        // The rows go in out of number order, so a test that sees 101, 102, 103, 104 proves the
        // sorting and not the order of insertion. Raw amounts have four decimal places: 12345600
        // is 1,234.56 and 1000 is 0.10.
        const struct {
            int number;
            const char* payee;
            qint64 raw;
        } checks[] = {{103, "Cobalt Roofing", 12345600},
                      {101, "Acme Market", 400000},
                      {104, "Delta Dental", 1000},
                      {102, "Bolt Hardware", 72500}};
        for (const auto& c : checks) {
            TestDatabase::Row r;
            r.payType = QStringLiteral("Check");
            r.checkNo = c.number;
            r.payee = QString::fromLatin1(c.payee);
            r.memo = QStringLiteral("Memo %1").arg(c.number);
            r.amount = Money::fromRaw(c.raw);
            ids[c.number] = t.addRow(fileId, r);
        }
        // This row and the card payment below must stay out of the check list: one is a check
        // without a number, the other has a number but is not a check. They still count as
        // register rows, which makes six in total.
        TestDatabase::Row unnumbered;
        unnumbered.payType = QStringLiteral("Check");
        unnumbered.payee = QStringLiteral("No Number");
        t.addRow(fileId, unnumbered);
        TestDatabase::Row card;
        card.payType = QStringLiteral("Debit Card");
        card.checkNo = 900;
        card.payee = QStringLiteral("Card Shop");
        t.addRow(fileId, card);
        source = ReportDataSource::open(t.dir(), QString::fromLatin1(TestDatabase::Password));
    }

    // The default template must exist, as the result of find is used without a test. Several tests
    // take this document as the starting point for their altered templates.
    QByteArray business() const {
        return CheckTemplates::document(
            t.db(), CheckTemplates::find(t.db(), CheckTemplates::DefaultName)->id);
    }

    // Takes check numbers, not register IDs, and looks them up in ids; a number missing there
    // would add an empty ID to the request. Rendering to the end is part of the helper, so by the
    // time it returns the checks are marked, and a failure in either step reaches the caller as an
    // exception.
    std::unique_ptr<ReportJob> print(const QList<int>& numbers, const QByteArray& document,
                                     int startLabel = 1) {
        CheckPrinting::Request request;
        request.templateDocument = document;
        for (int n : numbers)
            request.registerIds << ids[n];
        request.startLabel = startLabel;
        auto job = CheckPrinting::run(t.db(), *source, request, regional, words);
        job->renderAll();
        return job;
    }

    // A row without a number would appear as -1 and so break the comparison in the test instead of
    // being passed over.
    QList<int> printedNumbers(CheckList::View view) const {
        QList<int> numbers;
        for (const CheckListRow& r : CheckList::load(t.db(), fileId, view))
            numbers << r.checkNo.value_or(-1);
        return numbers;
    }

    // The text items of one rendered check (detail line index), by field name.
    static QHash<QString, PageItem> checkItems(const ReportJob& job, int detail) {
        // Items are keyed by name, so if two items of the same detail line share a name, the later
        // one replaces the earlier. A name that is not there gives a default item from value(),
        // with empty text.
        QHash<QString, PageItem> items;
        for (const RenderedPage& page : job.report().pages)
            for (const PageItem& item : page.items)
                if (item.band == BandKind::Detail && item.bandIndex == detail)
                    items.insert(item.name, item);
        return items;
    }

    // Members are destroyed in reverse order, so the data source opened on the database directory
    // goes before the test database itself. Keep source declared after t.
    TestDatabase t;
    Regional regional = Regional::defaults();
    TNumWords words{Regional::defaults()};
    QString fileId;
    QHash<int, QString> ids;
    std::unique_ptr<ReportDataSource> source;
};

} // namespace

TEST_F(CheckPrintingTest, NewDatabaseHasTheStockTemplatesOnceAndGetsThemBackWhenNoneAreLeft) {
    auto names = [&] {
        QStringList n;
        for (const auto& e : CheckTemplates::list(t.db()))
            n << e.name;
        return n;
    };
    // The order counts as well as the names, because the lists are compared element by element.
    const QStringList stock{QStringLiteral("Business 3 Per Pg Laser"),
                            QStringLiteral("Personal Wallet Single"),
                            QStringLiteral("Voucher - Check on Top"),
                            QStringLiteral("Voucher - Check in Middle"),
                            QStringLiteral("Voucher - Check at Bottom"),
                            QStringLiteral("Blank Business Check"),
                            QStringLiteral("Blank Personal Check")};
    EXPECT_EQ(names(), stock);
    for (const auto& e : CheckTemplates::list(t.db())) {
        const ReportDescription d = ReportTemplate::fromJson(CheckTemplates::document(t.db(), e.id));
        ASSERT_EQ(d.datasets.size(), 1u);
        EXPECT_EQ(d.datasets[0].name, QStringLiteral("Data"));
        // Only the first two calculated fields are compared, so a template may have more after
        // them, but these two must come first and in this order.
        EXPECT_EQ(d.datasets[0].calculatedFields.mid(0, 2),
                  QStringList({QStringLiteral("AmountInWords"), QStringLiteral("AmountInCurrency")}));
    }
    const ReportDescription b = ReportTemplate::fromJson(business());
    EXPECT_TRUE(b.labels.enabled);
    EXPECT_EQ(b.labels.perSheet(), 3);
    // Page sizes are in millimetres: 215.9 by 279.4 is US Letter, 8.5 by 11 inches.
    EXPECT_NEAR(b.page.paper.width(), 215.9, 0.01);
    EXPECT_NEAR(b.page.paper.height(), 279.4, 0.01);

    // Opening the database a second time must not add the templates again. Once the list has been
    // emptied, though, the next opening brings the full set back.
    t.reopen();
    EXPECT_EQ(names(), stock);
    for (const auto& e : CheckTemplates::list(t.db()))
        CheckTemplates::remove(t.db(), e.id);
    t.reopen();
    EXPECT_EQ(names(), stock);
}

TEST_F(CheckPrintingTest, CheckListHoldsNumberedChecksByNumberInTwoViews) {
    EXPECT_EQ(printedNumbers(CheckList::View::Unprinted), QList<int>({101, 102, 103, 104}));
    EXPECT_TRUE(printedNumbers(CheckList::View::Printed).isEmpty());
    const auto rows = CheckList::load(t.db(), fileId);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].payee, QStringLiteral("Cobalt Roofing"));
    EXPECT_EQ(rows[2].amount, Money::fromRaw(12345600));
    EXPECT_EQ(rows[2].registerId, ids[103]);
}

TEST_F(CheckPrintingTest, SelectionGoesInAtTheNamedLinesAsBoundParameters) {
    // The selection goes in after the first five lines of the query, ahead of the GROUP BY and
    // ORDER BY lines, so templates depend on that line structure. The three IDs become p1 to p3 by
    // position, but the conditions appear as p1, p3, p2. The quote in the first ID shows that it
    // travels as a value and is not pasted into the SQL text.
    DatasetQuery q{QStringLiteral("Data"), StockCheckTemplates::dataQuery(), {}};
    CheckPrinting::selectRows(q, {QStringLiteral("A'x"), QStringLiteral("B"), QStringLiteral("C")});
    const QStringList head = StockCheckTemplates::dataQuery().mid(0, 5);
    const QStringList expected = head + QStringList{
        QStringLiteral("WHERE ((Register.RegisterID = :p1)"),
        QStringLiteral("OR (Register.RegisterID = :p3)"),
        QStringLiteral("OR (Register.RegisterID = :p2)"),
        QStringLiteral(")"),
        QStringLiteral("GROUP BY Register.RegisterID"),
        QStringLiteral("ORDER BY Register.CheckNo")};
    EXPECT_EQ(q.lines, expected);
    EXPECT_EQ(q.parameters.value(QStringLiteral("p1")).toString(), QStringLiteral("A'x"));
    EXPECT_EQ(q.parameters.value(QStringLiteral("p3")).toString(), QStringLiteral("C"));

    // A query with a single line has no place for the selection, so it is refused instead of being
    // run without a filter.
    DatasetQuery shortQuery{QStringLiteral("Data"), {QStringLiteral("SELECT 1")}, {}};
    EXPECT_THROW(CheckPrinting::selectRows(shortQuery, {QStringLiteral("A")}), ReportError);
}

TEST_F(CheckPrintingTest, PrintingMarksExactlyTheChosenChecksAndFillsTheAmountLines) {
    // The IDs are passed in the order 104, 103, 101, but the sheet runs by check number: detail 0
    // is 101, detail 1 is 103 and detail 2 is 104. Check 102 was not chosen and has to stay
    // unprinted.
    const auto job = print({104, 103, 101}, business());
    EXPECT_EQ(printedNumbers(CheckList::View::Unprinted), QList<int>({102}));
    EXPECT_EQ(printedNumbers(CheckList::View::Printed), QList<int>({101, 103, 104}));

    // By check number, three to the sheet.
    ASSERT_EQ(job->pageCount(), 1);
    EXPECT_EQ(job->rows().size(), 3u);
    const auto third = checkItems(*job, 1);
    EXPECT_EQ(third.value(QStringLiteral("Payee")).text, QStringLiteral("Cobalt Roofing"));
    EXPECT_EQ(third.value(QStringLiteral("AmountInCurrency")).text, QStringLiteral("$1,234.56"));
    const QString spelled = QStringLiteral(
        "One Thousand, Two Hundred and Thirty Four Dollars and Fifty Six Cents");
    EXPECT_EQ(CheckPrinting::asteriskFill().size(), 107);
    EXPECT_TRUE(CheckPrinting::asteriskFill().startsWith(u"* *"));
    EXPECT_TRUE(CheckPrinting::asteriskFill().endsWith(u"* *"));
    // The fill runs to the end of its box in whole asterisks: one more would
    // be cut.
    const struct {
        // A long and a short amount are tried, since the room left for the fill differs. Check 104
        // holds raw 1000, which is 0.10, so its dollars are spelled as "no".
        int detail;
        QString spelled;
    } lines[] = {{1, spelled}, {2, QStringLiteral("no Dollars and Ten Cents")}};
    for (const auto& l : lines) {
        const PageItem item = checkItems(*job, l.detail).value(QStringLiteral("AmountInWords"));
        // Measures with the item's own font and box width on one line, so the result can be
        // compared with the space the text really has.
        auto width = [&](const QString& text) {
            return ReportPainter::textSize(text, item.font, item.rect.width(), false).width();
        };
        EXPECT_TRUE(item.text.startsWith(l.spelled + QStringLiteral("* *"))) << item.text.toStdString();
        EXPECT_TRUE(item.text.endsWith(u'*')) << item.text.toStdString();
        EXPECT_LE(width(item.text), item.rect.width());
        EXPECT_GT(width(item.text + QStringLiteral(" *")), item.rect.width());
    }
    EXPECT_EQ(checkItems(*job, 0).value(QStringLiteral("Memo")).text, QStringLiteral("Memo 101"));
}

TEST_F(CheckPrintingTest, StartLabelPutsTheFirstCheckInALaterSlot) {
    // The pitch is the distance from the top of one label to the top of the next. Starting at
    // label 2 moves the first check down by one pitch and the next by two, which fills slots 2 and
    // 3 of the same sheet.
    const double pitch = ReportTemplate::fromJson(business()).labels.pitchY;
    const auto fromTop = print({101}, business(), 1);
    const auto second = print({102, 103}, business(), 2);
    const double y1 = checkItems(*fromTop, 0).value(QStringLiteral("Payee")).rect.top();
    EXPECT_NEAR(checkItems(*second, 0).value(QStringLiteral("Payee")).rect.top(), y1 + pitch, 1e-6);
    EXPECT_NEAR(checkItems(*second, 1).value(QStringLiteral("Payee")).rect.top(), y1 + 2 * pitch,
                1e-6);
    EXPECT_EQ(second->pageCount(), 1);
    // The third slot and then a new sheet from its first.
    const auto third = print({101, 104}, business(), 3);
    EXPECT_EQ(third->pageCount(), 2);
}

TEST_F(CheckPrintingTest, TemplateWhoseQueryIsRefusedPrintsAndMarksNothing) {
    // Each entry has to be refused for a different reason: a write, a read of the schema table,
    // another table, an attached database, and a second statement behind a harmless first one.
    const char* queries[] = {
        "DELETE FROM Register",
        "SELECT name FROM sqlite_master",
        "SELECT * FROM Secrets",
        "ATTACH DATABASE '/tmp/x.db' AS x",
        "SELECT Register.RegisterID, Register.Amount FROM Register; DELETE FROM Register",
    };
    for (const char* sql : queries) {
        ReportDescription d = ReportTemplate::fromJson(business());
        QStringList lines = QString::fromLatin1(sql).split(u'\n');
        // Keep the line structure printing inserts into.
        while (lines.size() < 7)
            lines << QStringLiteral("--");
        d.datasets[0].sql = lines;
        // The altered template goes back through JSON, because a request takes a document and not
        // a description.
        EXPECT_THROW(print({101, 102}, ReportTemplate::toJson(d)), ReportError) << sql;
        EXPECT_TRUE(printedNumbers(CheckList::View::Printed).isEmpty()) << sql;
    }
    // Four numbered checks, the unnumbered one and the card payment are still there, so neither
    // DELETE took effect.
    EXPECT_EQ(t.count(QStringLiteral("register")), 6);
}

TEST_F(CheckPrintingTest, AmountThatCannotBeSpelledStopsTheRunWithItsMessage) {
    // With four decimal places this raw amount is 1,000,000,000.00, just one more than the largest
    // whole amount that can be spelled. The error keeps its own type, NumWordsError, so the user
    // sees the message about the amount.
    t.db().exec(QStringLiteral("UPDATE register SET Amount = 10000000000000 WHERE CheckNo = 102"));
    try {
        print({102}, business());
        FAIL() << "no error";
    } catch (const NumWordsError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Can't express more than 999,999,999 in words"));
    }
    EXPECT_TRUE(printedNumbers(CheckList::View::Printed).isEmpty());
}

// Whatever stops a job before it is whole (its data, its layout, its output)
// leaves every chosen check unprinted.
TEST_F(CheckPrintingTest, JobThatFailsAnywhereMarksNothing) {
    using Edit = std::function<void(ReportDescription&)>;
    // Returns a reference into the description, so that the edits below change the template
    // itself. It is good only while d and its list of bands stay as they are.
    auto detail = [](ReportDescription& d) -> ReportBand& {
        for (ReportBand& b : d.bands)
            if (b.kind == BandKind::Detail)
                return b;
        throw std::logic_error("no detail band");
    };
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"a field the query lacks",
         [&](ReportDescription& d) { detail(d).elements[1].text = QStringLiteral("Payees"); }},
        {"a formula that cannot be read",
         [&](ReportDescription& d) {
             // The element is copied before the push, because adding to the same list may move its
             // elements and leave a reference hanging. The copy turns into a broken expression
             // while the original stays valid.
             ReportElement e = detail(d).elements[1];
             e.kind = ReportElement::Kind::Expression;
             e.text = QStringLiteral("SUM(");
             detail(d).elements.push_back(e);
         }},
        {"an engine error while the rows are read",
         [](ReportDescription& d) {
             // SQLite accepts this text, but the positive value of the smallest 64-bit integer
             // does not fit, so abs() fails with an overflow when it is evaluated. The error thus
             // comes while rows are fetched, not when the statement is prepared.
             d.datasets[0].sql[1] += QStringLiteral(", abs(-9223372036854775808) AS Broken");
         }},
    };
    for (const auto& c : cases) {
        ReportDescription d = ReportTemplate::fromJson(business());
        c.edit(d);
        EXPECT_THROW(print({101, 102}, ReportTemplate::toJson(d)), ReportError) << c.what;
        EXPECT_TRUE(printedNumbers(CheckList::View::Printed).isEmpty()) << c.what;
    }

    // Output that cannot be written (the command line's PDF) marks nothing
    // either; output that was written marks the checks.
    CheckPrinting::Request request;
    request.templateDocument = business();
    request.registerIds = {ids[103]};
    EXPECT_THROW(CheckPrinting::run(t.db(), *source, request, regional, words,
                                    [](const ReportJob&) { throw ReportError(QStringLiteral("full")); }),
                 ReportError);
    EXPECT_TRUE(printedNumbers(CheckList::View::Printed).isEmpty());
    // Set inside the output function, this also proves that the function was called; otherwise the
    // two checks in it could be skipped unnoticed. It sees a finished job whose checks are still
    // unmarked, and the mark follows only after it returns.
    int pagesWritten = 0;
    CheckPrinting::run(t.db(), *source, request, regional, words, [&](const ReportJob& job) {
        EXPECT_TRUE(job.finished());
        EXPECT_TRUE(printedNumbers(CheckList::View::Printed).isEmpty());
        pagesWritten = job.pageCount();
    });
    EXPECT_EQ(pagesWritten, 1);
    EXPECT_EQ(printedNumbers(CheckList::View::Printed), QList<int>({103}));
}

// Template queries that would run until memory runs out stop, under the
// bounds every template runs with, with a message, and mark nothing.
TEST_F(CheckPrintingTest, TemplateQueryThatNeverEndsStopsWithAMessageAndMarksNothing) {
    // The endless rows lead, so they stream: kept, or filtered away.
    const QStringList head = {
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c)"),
        QStringLiteral("SELECT c.x AS RegisterID, c.x AS Amount"),
        QStringLiteral("FROM c LEFT OUTER JOIN Register ON (Register.RegisterID = c.x)"),
        QStringLiteral("--"), QStringLiteral("--")};
    // The selection lands between the head and the line with OR or AND. With "OR c.x > 0" each
    // counted row passes, so the row limit stops the query. With "AND c.x < 0" none passes, as x
    // starts at 1 and grows, so no row is ever counted and the time limit has to step in. The last
    // query is turned down for the function it calls.
    const struct {
        QStringList sql;
        const char* message;
    } cases[] = {
        {head + QStringList{QStringLiteral("OR c.x > 0"), QStringLiteral("--")},
         "returns more than 100000 rows"},
        {head + QStringList{QStringLiteral("AND c.x < 0"), QStringLiteral("--")},
         "stopped because it took too long"},
        {{QStringLiteral("SELECT Register.RegisterID, randomblob(999999999) AS Amount"),
          QStringLiteral("FROM Register"), QStringLiteral("--"), QStringLiteral("--"),
          QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")},
         "may not call the function randomblob"},
    };
    for (const auto& c : cases) {
        ReportDescription d = ReportTemplate::fromJson(business());
        d.datasets[0].sql = c.sql;
        // These queries deliver only RegisterID and Amount. With the layout emptied, no element
        // can fail over a field the query lacks, and the error left is that of the query.
        for (ReportBand& b : d.bands)
            b.elements.clear();
        try {
            print({101, 102}, ReportTemplate::toJson(d));
            // ADD_FAILURE records the failure and goes on to the next case, where FAIL would leave
            // the test.
            ADD_FAILURE() << c.message << ": no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.message().toStdString();
        }
        EXPECT_TRUE(printedNumbers(CheckList::View::Printed).isEmpty()) << c.message;
    }
}

TEST_F(CheckPrintingTest, TemplateFilesRoundTripByteForByteAndBadFilesAddNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("business.ctf"));
    const auto stock = CheckTemplates::find(t.db(), CheckTemplates::DefaultName);
    CheckTemplates::exportFile(t.db(), stock->id, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), business());
    const QString copy = CheckTemplates::importFile(t.db(), path, QStringLiteral("Copy"));
    EXPECT_EQ(CheckTemplates::document(t.db(), copy), business());
    EXPECT_EQ(CheckTemplates::find(t.db(), QStringLiteral("Copy"))->id, copy);

    const QString notJson = dir.filePath(QStringLiteral("notes.ctf"));
    const QString otherJson = dir.filePath(QStringLiteral("other.ctf"));
    for (const auto& [file, bytes] : {std::pair{notJson, QByteArray("just some notes")},
                                      std::pair{otherJson, QByteArray(R"({"name": "x"})")}}) {
        // The file closes at the end of each pass, so its bytes are on disk before the import
        // reads it. One file is not JSON; the other is valid JSON without the contents of a
        // template.
        QFile w(file);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(bytes);
    }
    // Counted after the good import, so the copy is included and any row added by a failed import
    // would show.
    const qint64 before = t.count(QStringLiteral("check"));
    struct Case {
        QString path;
        QString start;
    } cases[] = {{dir.filePath(QStringLiteral("missing.ctf")), QStringLiteral("The check template \"")},
                 {notJson, u'"' + notJson + QStringLiteral("\" is not a check template: ")},
                 {otherJson, u'"' + otherJson + QStringLiteral("\" is not a check template: ")}};
    for (const Case& c : cases) {
        try {
            CheckTemplates::importFile(t.db(), c.path, QStringLiteral("Bad"));
            ADD_FAILURE() << c.path.toStdString();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().startsWith(c.start)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(t.count(QStringLiteral("check")), before);

    // A failed export names the reason and leaves no file.
    const QString blocked = dir.filePath(QStringLiteral("no-such-folder/x.ctf"));
    EXPECT_THROW(CheckTemplates::exportFile(t.db(), stock->id, blocked), ReportError);
    EXPECT_FALSE(QFile::exists(blocked));
}
