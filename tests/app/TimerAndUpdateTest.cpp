/*
 * Checks the timer for due items, with the guard that pauses it during commands, and the text
 * handling of the update check. The timer tests run on real time and pump events themselves; the
 * update tests work on fixed strings.
 */
#include "app/DueTimer.h"
#include "app/UpdateCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DueTimer, PauseRestartsOnEveryWayOutUnlessAlreadyStopped) {
    DueTimer timer;
    timer.start();
    try {
        TimerPause pause(timer);
        EXPECT_FALSE(timer.isActive());
        {
            // Finds the timer already stopped, so its end must not start it again.
            TimerPause nested(timer);
        }
        EXPECT_FALSE(timer.isActive()) << "a nested command leaves it to the outer one";
        // Unwinding destroys pause before the handler is entered, which restarts the timer.
        throw std::runtime_error("command failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(timer.isActive());

    timer.stop();
    {
        TimerPause pause(timer);
    }
    EXPECT_FALSE(timer.isActive()) << "the start-up keeps it stopped";
}

TEST(DueTimer, TicksOnlyWhileStarted) {
    DueTimer timer;
    timer.setInterval(20);
    int ticks = 0;
    QObject::connect(&timer, &DueTimer::tick, &timer, [&] { ++ticks; });
    auto spin = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    spin(80);
    EXPECT_EQ(ticks, 0);
    timer.start();
    spin(150);
    // The exact number of ticks depends on the machine's load, so only their presence is checked.
    EXPECT_GT(ticks, 0);
    timer.stop();
    const int stopped = ticks;
    spin(80);
    EXPECT_EQ(ticks, stopped);

    // A plain QTimer with interval 0 would fire on every pass of the event loop.
    timer.setInterval(0);
    timer.start();
    spin(50);
    EXPECT_EQ(ticks, stopped) << "an interval of 0 never ticks";
}

TEST(UpdateCheck, VersionsAndAddresses) {
    EXPECT_EQ(UpdateCheck::offeredVersion("Version=3.09\r\n"), u"3.09"_s);
    EXPECT_EQ(UpdateCheck::offeredVersion("<p>Ledgerine 3.10 is out</p>"), u"3.10"_s);
    EXPECT_FALSE(UpdateCheck::offeredVersion("no version here"));
    // Parts compare as numbers, so 10 is above 9 and 8 equals 08.
    EXPECT_GT(UpdateCheck::compareVersions(u"3.10"_s, u"3.09"_s), 0);
    EXPECT_EQ(UpdateCheck::compareVersions(u"3.8"_s, u"3.08"_s), 0);
    EXPECT_LT(UpdateCheck::compareVersions(u"3.08"_s, u"3.08.1"_s), 0);
    EXPECT_TRUE(UpdateCheck::resultMessage(u"3.09"_s).contains(u"3.09 of Ledgerine is available"_s));
    // Together with the line above, this relies on the program's own version lying from 3.08 up
    // to, but not including, 3.09.
    EXPECT_TRUE(UpdateCheck::resultMessage(u"3.08"_s).contains(u"newest version"_s));
    EXPECT_TRUE(UpdateCheck::isUsableAddress(u"https://updates.example.org/ledgerine.txt"_s));
    EXPECT_FALSE(UpdateCheck::isUsableAddress(u"file:///etc/passwd"_s));
    EXPECT_FALSE(UpdateCheck::isUsableAddress(u"not an address"_s));
}
