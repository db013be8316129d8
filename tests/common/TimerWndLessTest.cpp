/*
 * Checks the rules of a timer that has separate interval and enabled settings, against real time.
 * The cases change the settings, let time pass with Pump or WaitFor, and compare tick counts or
 * elapsed time. The timer runs only with an interval above 0, and a refused or cancelled start is
 * not remembered. The last cases change or delete timers from inside their own tick handlers,
 * where the emitting object may be gone when the handler returns.
 */
#include "TestSupport.h"
#include "common/cTimerWndLess.h"

#include <QElapsedTimer>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts the ticks of one timer.
struct Ticks {
    int count = 0;
    explicit Ticks(cTimerWndLess& t)
    {
        // No context object, so the connection lasts as long as the timer and keeps a raw this. A
        // Ticks must stay where it is, and no tick may come after it is gone.
        QObject::connect(&t, &cTimerWndLess::Timer, [this] { ++count; });
    }
};

TEST(TimerWndLess, EnablingWithoutIntervalDoesNothingUntilEnabledAgain)
{
    cTimerWndLess t;
    Ticks ticks(t);
    EXPECT_EQ(t.Interval(), 0);
    EXPECT_FALSE(t.Enabled());
    // Refused rather than postponed: with the interval still 0 the request is lost, and the valid
    // interval set next does not start the timer.
    t.setEnabled(true);
    EXPECT_FALSE(t.Enabled());
    t.setInterval(10);
    EXPECT_FALSE(t.Enabled()); // a stopped timer stays stopped
    Pump(100);
    EXPECT_EQ(ticks.count, 0);
    t.setEnabled(true);
    EXPECT_TRUE(t.Enabled());
    EXPECT_TRUE(WaitFor([&] { return ticks.count >= 3; }));
    t.setEnabled(false);
    EXPECT_FALSE(t.Enabled());
    const int seen = ticks.count;
    Pump(100);
    EXPECT_EQ(ticks.count, seen);
    t.setEnabled(false); // stopping a stopped timer does nothing
    EXPECT_FALSE(t.Enabled());
}

TEST(TimerWndLess, RewritingTheSameIntervalOrEnabledKeepsThePeriod)
{
    cTimerWndLess t;
    Ticks ticks(t);
    t.setInterval(3000);
    QElapsedTimer clock;
    clock.start();
    t.setEnabled(true);
    Pump(1500);
    // Measured, since Pump may overrun. With the rewrite at 1500 ms the limit is 3750: a kept
    // period ticks near 3000, a restarted one near 4500.
    const qint64 rewrittenAt = clock.elapsed();
    t.setInterval(3000);
    t.setEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ticks.count >= 1; }, 10000));
    // The period kept ticks 3 s after the start; a restart would tick a
    // whole period after the rewrite. The line between them leaves either
    // side most of a second on a busy machine.
    EXPECT_LT(clock.elapsed(), rewrittenAt + 2250);
}

TEST(TimerWndLess, NewIntervalRestartsThePeriodAtOnce)
{
    cTimerWndLess t;
    Ticks ticks(t);
    t.setInterval(1500);
    t.setEnabled(true);
    Pump(600);
    QElapsedTimer sinceChange;
    sinceChange.start();
    // Changed about 600 ms into a 1500 ms period: the old period would end some 900 ms from here,
    // a restarted one after 1600. The 1400 limit below separates the two.
    t.setInterval(1600);
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.Interval(), 1600);
    ASSERT_TRUE(WaitFor([&] { return ticks.count >= 1; }, 10000));
    EXPECT_GE(sinceChange.elapsed(), 1400); // not at the end of the old period
}

TEST(TimerWndLess, IntervalZeroStopsARunningTimer)
{
    cTimerWndLess t;
    t.setInterval(10);
    t.setEnabled(true);
    // Unlike a QTimer, where 0 means a tick on every pass of the event loop, 0 here switches the
    // timer off, and a later interval does not revive it.
    t.setInterval(0);
    EXPECT_FALSE(t.Enabled());
    t.setInterval(10);
    EXPECT_FALSE(t.Enabled());
}

TEST(TimerWndLess, TwoTimersTickIndependently)
{
    cTimerWndLess a;
    cTimerWndLess b;
    Ticks ta(a);
    Ticks tb(b);
    a.setInterval(20);
    b.setInterval(35);
    a.setEnabled(true);
    b.setEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return ta.count >= 3 && tb.count >= 3; }));
    a.setEnabled(false);
    const int aSeen = ta.count;
    const int bSeen = tb.count;
    // Five more ticks of b take about 175 ms, in which a running a would tick some eight times.
    EXPECT_TRUE(WaitFor([&] { return tb.count >= bSeen + 5; }));
    EXPECT_EQ(ta.count, aSeen);
    EXPECT_TRUE(b.Enabled());
}

TEST(TimerWndLess, DestructionStopsTheTimer)
{
    int count = 0;
    QObject receiver;
    auto t = std::make_unique<cTimerWndLess>();
    // The counter and the receiver outlive the timer, so a tick after its destruction would still
    // be counted.
    QObject::connect(t.get(), &cTimerWndLess::Timer, &receiver, [&] { ++count; });
    t->setInterval(10);
    t->setEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return count >= 1; }));
    t.reset();
    const int seen = count;
    Pump(150);
    EXPECT_EQ(count, seen);
}

TEST(TimerWndLess, HandlerMayStopOrRetimeItsOwnTimer)
{
    cTimerWndLess stopper;
    int stops = 0;
    QObject::connect(&stopper, &cTimerWndLess::Timer, [&] {
        ++stops;
        stopper.setEnabled(false);
        EXPECT_FALSE(stopper.Enabled());
    });
    cTimerWndLess retimer;
    int retimes = 0;
    QObject::connect(&retimer, &cTimerWndLess::Timer, [&] {
        ++retimes;
        // Alternates 10 and 15, so each call is a real change. Ticks fall near 10, 25, 35, 50, 60
        // and 75 ms, time enough for an unstopped stopper to tick about seven times.
        retimer.setInterval(retimer.Interval() == 10 ? 15 : 10);
        retimer.setEnabled(false);
        retimer.setEnabled(true);
    });
    stopper.setInterval(10);
    retimer.setInterval(10);
    stopper.setEnabled(true);
    retimer.setEnabled(true);
    EXPECT_TRUE(WaitFor([&] { return retimes >= 6; }));
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(retimer.Enabled());
}

TEST(TimerWndLess, HandlerMayDeleteItsOwnTimer)
{
    auto* t = new cTimerWndLess;
    QPointer<cTimerWndLess> watch(t);
    int count = 0;
    QObject::connect(t, &cTimerWndLess::Timer, [&] {
        ++count;
        // Destroys the sender while it is emitting, so the timer must not touch its own members
        // after the signal returns. The count is raised first, and nothing follows the delete.
        delete t;
    });
    t->setInterval(10);
    t->setEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return watch.isNull(); }));
    Pump(100);
    EXPECT_EQ(count, 1);
}

// Two timers due at the same moment, each deleting the other: the one
// deleted first must get no tick at all.
TEST(TimerWndLess, HandlerMayDeleteAnotherTimerWithATickDue)
{
    // QPointer turns null when its timer is deleted, so the survivor's later ticks delete a null
    // pointer, which does nothing.
    QPointer<cTimerWndLess> a = new cTimerWndLess;
    QPointer<cTimerWndLess> b = new cTimerWndLess;
    int ticksA = 0;
    int ticksB = 0;
    QObject::connect(a, &cTimerWndLess::Timer, [&] {
        ++ticksA;
        delete b.data();
    });
    QObject::connect(b, &cTimerWndLess::Timer, [&] {
        ++ticksB;
        delete a.data();
    });
    a->setInterval(10);
    b->setInterval(10);
    a->setEnabled(true);
    b->setEnabled(true);
    ASSERT_TRUE(WaitFor([&] { return a.isNull() || b.isNull(); }));
    Pump(100);
    // Exactly one must be gone. If a's handler ran first, b is null, ticksB must be 0 and ticksA
    // at least 2.
    ASSERT_NE(a.isNull(), b.isNull());
    EXPECT_EQ(a.isNull() ? ticksA : ticksB, 0) << "the deleted timer ticked";
    EXPECT_GE(a.isNull() ? ticksB : ticksA, 2) << "the survivor stopped";
    // One of the two is null by now; the other delete frees the survivor.
    delete a.data();
    delete b.data();
}

} // namespace
