/*
 * Runs the command line program as a separate user would, with a data directory of its own, and
 * checks the forecast it prints and the arguments it refuses. SetUp() creates a user, a file and
 * two recurring items through the same program, so the tests start from data that its own commands
 * wrote. Dates are offsets from one stored day, which the forecast also receives as --today.
 */
#include "CliRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The editor refuses a past NextDate, so the items start after the real today.
class CliForecastTest : public ::testing::Test {
protected:
    QTemporaryDir data;
    CliRun cli{data.path()};
    // Read once per test, so the setup and the expected lines agree even if midnight passes in
    // between.
    QDate today = QDate::currentDate();

    // Arguments are split at each space, so a value given here cannot contain one.
    CliRun::Result run(const QString& args) { return cli(args.split(u' ')); }
    QString day(int offset) const { return today.addDays(offset).toString(Qt::ISODate); }

    void SetUp() override {
        if (!cli.available())
            GTEST_SKIP() << "ledgerine-cli is not built";
        // The order matters, since the recurring items name the file Checking. A failed step ends
        // SetUp() with a fatal failure, and the test body then does not run.
        for (const QString& setup :
             {QStringLiteral("user add Ann"), QStringLiteral("file add Checking --begin 200"),
              QStringLiteral("recurring add --file Checking --next %1 --repeat Weekly "
                             "--payee Grocer --amount 100")
                  .arg(day(2)),
              QStringLiteral("recurring add --file Checking --next %1 --repeat Monthly "
                             "--payee Employer --amount 1000 --income")
                  .arg(day(5))}) {
            const auto r = run(setup);
            ASSERT_EQ(r.status, 0) << setup.toStdString() << ": " << r.err.toStdString();
        }
    }
};

} // namespace

TEST_F(CliForecastTest, OneSignedLinePerOccurrenceInDateOrder) {
    // The month after the first income lies past the 30 days.
    const QString args = QStringLiteral("forecast --file Checking --days 30 --today ") + day(0);
    const auto r = run(args);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // From 200.00, the amounts give 100, 1100, 1000, 900, 800 and 700. The payment on day 30 shows
    // that the last day counts; the second income falls on day 33 at the earliest.
    EXPECT_EQ(r.out, QStringLiteral("Date,Payee,Amount,Balance\n"
                                    "%1,Grocer,-100.00,100.00\n"
                                    "%2,Employer,1000.00,1100.00\n"
                                    "%3,Grocer,-100.00,1000.00\n"
                                    "%4,Grocer,-100.00,900.00\n"
                                    "%5,Grocer,-100.00,800.00\n"
                                    "%6,Grocer,-100.00,700.00\n")
                         .arg(day(2), day(5), day(9), day(16), day(23), day(30)));
    // Nothing was written: the same forecast again.
    EXPECT_EQ(run(args).out, r.out);
}

TEST_F(CliForecastTest, RefusesBadArguments) {
    struct Case {
        const char* args;
        int status;
        const char* err;
    };
    // A bad value ends with status 1 and a message, a missing option or option value with status
    // 2. A null err leaves the message unchecked.
    const Case cases[] = {
        {"forecast --file Checking --days 0", 1, "'0' is not a number of days from 1 to 3660."},
        {"forecast --file Checking --days x", 1, "'x' is not a number of days from 1 to 3660."},
        {"forecast --file Checking --days 5 --today 2026-02-30", 1,
         "'2026-02-30' is not a valid date."},
        {"forecast --file Checking", 2, nullptr},
        {"forecast --days 5 --file", 2, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = run(QString::fromLatin1(c.args));
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.err) {
            EXPECT_EQ(r.err, QString::fromLatin1(c.err)) << c.args;
        }
        EXPECT_TRUE(r.out.isEmpty()) << c.args;
    }
    const auto missing = run(QStringLiteral("forecast --file Savings --days 5"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.isEmpty());
}
