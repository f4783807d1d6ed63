/*
 * Checks the sort setting and the state behind the sort dialog without opening a window. A setting
 * is text such as "Register.TransDate= ASC", one quoted item per level joined by semicolons; it is
 * read into levels, written back from them, turned into an ORDER BY line and used to choose the
 * picture in each title. Title clicks need a view with rows, so they run on the register fixture,
 * while the other tests work on plain strings. Entry order has its own text, ascending RegisterID,
 * and counts as having no levels.
 */
#include "RegisterFixture.h"

#include "app/SortSetting.h"

namespace {

class SortSettingTest : public RegisterFixture {};

const QString kDateAsc = QStringLiteral("\"Register.TransDate= ASC\"");
const QString kTwoLevels = QStringLiteral("\"Register.TransDate= ASC\";\"Payee.Payee= DESC\"");

} // namespace

// Each click passes a grid field name and gets back the setting to store, or an empty string when
// the click does not sort. The view is re-sorted as part of the call.
TEST_F(SortSettingTest, TitleClicksToggleAscendingAndDescending) {
    // An empty view ignores the click.
    EXPECT_TRUE(SortSetting::sortByTitle(view, QStringLiteral("TransDate")).isEmpty());
    // The refused click leaves the query at its default order.
    EXPECT_EQ(view.query().orderByLine(), RegisterQuery::defaultOrderBy());

    // Dates, payees and amounts are arranged so that the order by date (C, B, A) differs from the
    // order by amount (B, C, A), which shows which column was used.
    add({.day = 2, .amount = 10, .payee = QStringLiteral("B")});
    add({.day = 1, .amount = 20, .payee = QStringLiteral("C")});
    add({.day = 3, .amount = 30, .payee = QStringLiteral("A")});
    // Rows reach the view only by a refresh; without it the view would still be empty and the
    // clicks would be ignored.
    view.RefreshRegister();

    struct Click {
        const char* gridField;
        const char* line;
        const char* setting;
        QStringList payees;
    };
    // The clicks build on each other and must stay in this order: the direction of each depends on
    // the sort left by the one before, as the three on TransDate show by going up, down and up
    // again.
    const Click clicks[] = {
        {"TransDate",
         "ORDER BY Register.TransDate ASC",
         "\"Register.TransDate= ASC\"",
         {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}},
        {"TransDate",
         "ORDER BY Register.TransDate DESC",
         "\"Register.TransDate= DESC\"",
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"TransDate",
         "ORDER BY Register.TransDate ASC",
         "\"Register.TransDate= ASC\"",
         {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}},
        // Another column always starts ascending.
        {"Payee",
         "ORDER BY Payee.Payee ASC",
         "\"Payee.Payee= ASC\"",
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"Amount",
         "ORDER BY Register.Amount ASC",
         "\"Register.Amount= ASC\"",
         {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}},
    };
    for (const Click& c : clicks) {
        EXPECT_EQ(SortSetting::sortByTitle(view, QLatin1String(c.gridField)),
                  QLatin1String(c.setting));
        EXPECT_EQ(view.query().orderByLine(), QLatin1String(c.line));
        EXPECT_EQ(payees(), c.payees) << c.line;
    }
    // The running balance follows the order the rows are shown in.
    EXPECT_EQ(view.rows()[0].balance, m(90));
    // Balance does not sort.
    EXPECT_TRUE(SortSetting::sortByTitle(view, QStringLiteral("Balance")).isEmpty());
    // After the refused click the order is still the one from the last entry in the table.
    EXPECT_EQ(view.query().orderByLine(), QStringLiteral("ORDER BY Register.Amount ASC"));
}

// The picture number is twice the level's position, counted from 0, plus 1 for descending. Seven
// levels fill 0 to 13, so 14 is left for a title without a direction. For example, ClearDate
// descending as the fifth level gives 2 * 4 + 1 = 9.
TEST(SortIndicatorTest, PicturesFollowLevelsOrTheOrderByLine) {
    struct Case {
        QString setting;
        QString line;
        QList<std::pair<const char*, int>> pictures;
    };
    // With at most one level the unsorted titles show 14, and with two or more they show -1;
    // Balance is -1 either way. Entry order counts as no level, so its titles show 14. The last
    // case has no ORDER BY line, so its pictures come from the setting alone.
    const Case cases[] = {
        // After a start with no setting no title has a direction.
        {QString(),
         RegisterQuery::defaultOrderBy(),
         {{"TransDate", 14},
          {"PayType", 14},
          {"CheckNo", 14},
          {"Payee", 14},
          {"Memo", 14},
          {"Amount", 14},
          {"ClearDate", 14},
          {"Balance", -1}}},
        {kDateAsc,
         QStringLiteral("ORDER BY Register.TransDate ASC"),
         {{"TransDate", 0}, {"Payee", 14}, {"Balance", -1}}},
        {QStringLiteral("\"Register.TransDate= DESC\""),
         QStringLiteral("ORDER BY Register.TransDate DESC"),
         {{"TransDate", 1}, {"Amount", 14}}},
        {SortSetting::entryOrder(),
         QStringLiteral("ORDER BY Register.RegisterID ASC"),
         {{"TransDate", 14}, {"CheckNo", 14}}},
        {kTwoLevels,
         QStringLiteral("ORDER BY Register.TransDate ASC, Payee.Payee DESC"),
         {{"TransDate", 0}, {"Payee", 3}, {"Memo", -1}, {"PayType", -1}, {"Balance", -1}}},
        {QStringLiteral("\"Memo.Memo= DESC\";\"Paytype.PayType= ASC\";\"Register.CheckNo= ASC\";"
                        "\"Payee.Payee= ASC\";\"Register.ClearDate= DESC\";"
                        "\"Register.Amount= ASC\";\"Register.TransDate= DESC\""),
         QString(),
         {{"Memo", 1},
          {"PayType", 2},
          {"CheckNo", 4},
          {"Payee", 6},
          {"ClearDate", 9},
          {"Amount", 10},
          {"TransDate", 13}}},
    };
    for (const Case& c : cases)
        for (const auto& [field, picture] : c.pictures)
            EXPECT_EQ(SortSetting::indicator(c.setting, c.line, QLatin1String(field)), picture)
                << c.setting.toStdString() << " " << field;
}

// In a level, true means ascending. The damaged setting below keeps one item: "desc" is accepted
// in lower case, "UP" is no direction, the second Register.Amount repeats a field already taken,
// and "x" is no field.
TEST(SortSettingLevelsTest, ItemsReadAndWrittenAsTheDialogDoes) {
    using SortSetting::Level;
    EXPECT_EQ(SortSetting::levels(kTwoLevels),
              (QList<Level>{{QStringLiteral("Register.TransDate"), true},
                            {QStringLiteral("Payee.Payee"), false}}));
    // The settings file drops the outer quotes; unknown and repeated items are left out.
    EXPECT_EQ(SortSetting::levels(
                  QStringLiteral("Register.Amount= desc\";\"Memo.Memo= UP;Register.Amount= ASC;x")),
              (QList<Level>{{QStringLiteral("Register.Amount"), false}}));
    // Reading and writing a well-formed setting gives the same text back, and no levels at all
    // give entry order.
    EXPECT_EQ(SortSetting::fromLevels(SortSetting::levels(kTwoLevels)), kTwoLevels);
    EXPECT_EQ(SortSetting::fromLevels({}), QStringLiteral("Register.RegisterID= ASC"));
}

TEST(SortDialogStateTest, OpensFromTheSetting) {
    // All seven labels are free to choose, listed alphabetically.
    const SortDialogState entry(SortSetting::entryOrder());
    EXPECT_TRUE(entry.levels().isEmpty());
    EXPECT_EQ(entry.available(), (QStringList{QStringLiteral("Amount"), QStringLiteral("Check No."),
                                              QStringLiteral("Cleared"), QStringLiteral("Date"),
                                              QStringLiteral("Memo"), QStringLiteral("Pay Type"),
                                              QStringLiteral("Payee")}));
    // Cancelled at once, the entry order would be stored unchanged.
    EXPECT_EQ(entry.setting(), SortSetting::entryOrder());

    const SortDialogState two(kTwoLevels);
    EXPECT_EQ(two.levelTexts(), (QStringList{QStringLiteral("Date= Ascending"),
                                             QStringLiteral("Payee= Descending")}));
    // Seven labels less the two in use: a label is either a level or available, never both.
    EXPECT_EQ(two.available().size(), 5);
    EXPECT_FALSE(two.available().contains(QStringLiteral("Date")));
    EXPECT_EQ(two.setting(), kTwoLevels);
}

// Levels and available labels are addressed by index. Each change returns the index to select
// next, or -1 when nothing can be done.
TEST(SortDialogStateTest, AddRemoveAndReorderLevels) {
    SortDialogState s(kTwoLevels);
    // The first argument is an index into the available labels, the second is true for ascending.
    // The new level goes to the end, here index 2 after Date and Payee.
    EXPECT_EQ(s.add(-1, true), -1); // nothing selected
    // "Amount" is the first available label.
    EXPECT_EQ(s.add(0, false), 2);
    EXPECT_EQ(s.levelTexts().last(), QStringLiteral("Amount= Descending"));
    EXPECT_FALSE(s.available().contains(QStringLiteral("Amount")));

    // The first level cannot go up and the last cannot go down; the list stays as it was.
    EXPECT_EQ(s.moveUp(0), -1);
    EXPECT_EQ(s.moveDown(2), -1);
    EXPECT_EQ(s.moveUp(2), 1);
    EXPECT_EQ(s.levelTexts(),
              (QStringList{QStringLiteral("Date= Ascending"), QStringLiteral("Amount= Descending"),
                           QStringLiteral("Payee= Descending")}));
    EXPECT_EQ(s.moveDown(0), 1);
    EXPECT_EQ(s.levelTexts().first(), QStringLiteral("Amount= Descending"));

    // Dropped on a level: just before it; below the last: at the end.
    EXPECT_EQ(s.moveBefore(0, 3), 2);
    // Amount was taken from 0 and put before position 3, the end. Taking it out shifts everything
    // after it down by one, so it lands at 2.
    EXPECT_EQ(s.levelTexts(),
              (QStringList{QStringLiteral("Date= Ascending"), QStringLiteral("Payee= Descending"),
                           QStringLiteral("Amount= Descending")}));
    EXPECT_EQ(s.moveBefore(2, 0), 0);
    EXPECT_EQ(s.levelTexts().first(), QStringLiteral("Amount= Descending"));
    // The same shift applies here: Payee is at 2, and once Amount is taken from 0 it is at 1, so
    // Amount goes in at 1.
    EXPECT_EQ(s.moveBefore(0, 2), 1);
    EXPECT_EQ(s.levelTexts(),
              (QStringList{QStringLiteral("Date= Ascending"), QStringLiteral("Amount= Descending"),
                           QStringLiteral("Payee= Descending")}));
    EXPECT_EQ(s.setting(), QStringLiteral("\"Register.TransDate= ASC\";\"Register.Amount= "
                                          "DESC\";\"Payee.Payee= DESC\""));

    // Removed labels go back in alphabetical order.
    EXPECT_EQ(s.remove(1), 0);
    // Amount was at 1 and the call returned 0, the level above it, as the next selection.
    EXPECT_EQ(s.available().first(), QStringLiteral("Amount"));
    s.remove(0);
    s.remove(0);
    // The list is empty by now, so there is nothing to remove.
    EXPECT_EQ(s.remove(0), -1);
    EXPECT_EQ(s.available().size(), 7);
    EXPECT_EQ(s.setting(), SortSetting::entryOrder());
}
