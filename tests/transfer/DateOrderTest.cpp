#include "transfer/DateOrder.h"
#include "ImportTestSupport.h"
#include "transfer/ImportReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace importtest;

TEST(DateOrder, FilesOwnOrderIsTheOneOtherOrderThatReadsEveryDate) {
    struct Case {
        const char* userFormat;
        QStringList dates;
        std::optional<DateOrder> expected;
    };
    const Case cases[] = {
        // Early days read month first by mistake; the 31st shows the order.
        {"m/d/yyyy", {s("05/01/2024"), s("31/01/2024")}, DateOrder::Dmy},
        {"dd/mm/yyyy", {s("01/31/24"), s("12/25/2024")}, DateOrder::Mdy},
        {"m/d/yyyy", {s("2024/01/31"), s("24/2/29")}, DateOrder::Ymd},
        // Everything reads as the user writes dates: nothing to offer.
        {"m/d/yyyy", {s("01/02/2024"), s("03/04/2024")}, std::nullopt},
        // No order reads them all, or two do.
        {"m/d/yyyy", {s("31/01/2024"), s("01/31/2024")}, std::nullopt},
        {"yyyy/mm/dd", {s("01/02/2024"), s("03/04/2024")}, std::nullopt},
        {"m/d/yyyy", {s("31/01/2024"), s("1/2/3/4")}, std::nullopt},
        {"m/d/yyyy", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateOrders::guess(c.dates, regional(c.userFormat)), c.expected)
            << c.userFormat << ' ' << c.dates.join(u' ').toStdString();
    }
    EXPECT_EQ(DateOrders::fromName(s("YMD")), DateOrder::Ymd);
    EXPECT_EQ(DateOrders::fromName(s("ydm")), std::nullopt);
}

TEST(DateOrder, TextFileReadsInTheGivenOrderAndCellsKeepTheUsersFormat) {
    QTemporaryDir dir;
    const QString path = dir.filePath(s("bank.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("13-02-2024\t\tShop\t\t\t5.00\n05/01/24\t\tBakery\t\t\t1.00\n");
    f.close();
    ImportOptions o = options(regional("mm/dd/yyyy"));
    o.dateOrder = DateOrder::Dmy;
    const ImportReadResult r = readImportFile(path, o);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.table.rowCount(), 2);
    EXPECT_EQ(r.table.cell(0, StagingTable::PostDate), s("01/05/2024"));
    EXPECT_EQ(r.table.cell(1, StagingTable::PostDate), s("02/13/2024"));

    // Without an order, a declined offer stops at the first date as before.
    ImportOptions declined = options(regional("mm/dd/yyyy"));
    std::optional<DateOrder> offered;
    declined.offerDateOrder = [&offered](DateOrder order) {
        offered = order;
        return false;
    };
    const ImportReadResult stopped = readImportFile(path, declined);
    EXPECT_EQ(offered, DateOrder::Dmy);
    EXPECT_EQ(stopped.error, s("'13/02/2024' is not a valid date"));
}

// A large statement in another order is gathered for the guess by its
// distinct days, not by a copy of every row's date.
TEST(DateOrder, GuessingALargeFilesOrderHoldsEachDayOnce) {
    constexpr int kRows = 50000;
    QTemporaryDir dir;
    const QString path = dir.filePath(s("bank.qif"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("!Type:Bank\n");
    for (int i = 0; i < kRows; ++i)
        f.write(QStringLiteral("D%1/%2/2024\nT-1.00\nPShop\n^\n")
                    .arg(13 + i % 16)
                    .arg(1 + i % 12)
                    .toLatin1());
    f.close();
    ImportOptions o = options(regional("m/d/yyyy"));
    const size_t before = heapInUse();
    size_t held = 0;
    o.offerDateOrder = [&](DateOrder order) {
        held = heapInUse() - before;
        return order == DateOrder::Dmy;
    };
    const ImportReadResult r = readImportFile(path, o);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.table.rowCount(), kRows);
    EXPECT_LT(held / kRows, 16u) << held / kRows << " bytes per row";
}
