/*
 * Checks rt::Timer and the one-shot rt::callLater against a virtual clock that moves only by
 * rt.step(n), or by rt.jump(ms) for a long gap. Due work runs at ticks, so a callback comes at the
 * first tick at or after its due time, in due order. Both kinds wait in the runtime's shared timer
 * queue, whose size shows whether cancelled or dropped work was really removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/timer.h"
#include "rt_fixture.h"

namespace {

using Timers = RuntimeTest;

// At 24 fps the ticks fall at 41.67, 83.33, 125, 166.67, 208.33, 250 ms...
TEST_F(Timers, RepeatCountAndCompletion) {
    // Due times 100, 200 and 300 are met by the ticks at 125, 208 and 333. They count from the
    // schedule, not from the late firing, or the second would be due at 225 and come at 250.
    // Completion follows the third event in the same tick.
    rt::Timer t(100, 3);
    std::vector<std::string> log;
    t.addEventListener(rt::TimerEvent::TIMER, [&](rt::TimerEvent&) {
        log.push_back("timer " + std::to_string(t.currentCount()) + " at " + std::to_string(int(rt.now())));
    });
    t.addEventListener(rt::TimerEvent::TIMER_COMPLETE, [&](rt::TimerEvent&) { log.push_back("complete"); });
    t.start();
    EXPECT_TRUE(t.running());
    rt.step(24);
    EXPECT_EQ(log,
              (std::vector<std::string>{"timer 1 at 125", "timer 2 at 208", "timer 3 at 333", "complete"}));
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 3);
}

TEST_F(Timers, StopKeepsTheCountResetClearsIt) {
    rt::Timer t(50);
    t.start();
    rt.step(3);  // 125 ms: fired at 83 (due 50) and 125 (due 100)
    EXPECT_EQ(t.currentCount(), 2);
    t.stop();
    rt.step(10);
    EXPECT_EQ(t.currentCount(), 2);
    // Starting again begins a new full wait: from 541.67 ms the next firing is due at 591.67 and
    // comes at 625. Had the second start() queued another entry, the count would be 4.
    t.start();
    t.start();  // a second start changes nothing
    rt.step(2);
    EXPECT_EQ(t.currentCount(), 3);
    t.reset();
    EXPECT_EQ(t.currentCount(), 0);
    EXPECT_FALSE(t.running());
}

// All three short delays fall due within the first tick at 41.67 ms, so their order comes from the
// queue: by due time, then by order of scheduling.
TEST_F(Timers, DueOrderWithTiesInStartOrder) {
    std::vector<std::string> log;
    rt::callLater(30, [&] { log.push_back("30 first"); });
    rt::callLater(10, [&] { log.push_back("10"); });
    rt::callLater(30, [&] { log.push_back("30 second"); });
    rt::callLater(500, [&] { log.push_back("500"); });
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"10", "30 first", "30 second"}));
}

TEST_F(Timers, ARepeatingTimerThatFellBehindFiresOnceAndKeepsItsDelayFromThen) {
    rt::Timer t(1000);
    std::vector<int> at;
    t.addEventListener(rt::TimerEvent::TIMER, [&](rt::TimerEvent&) { at.push_back(int(rt.now())); });
    t.start();
    // Moves the clock past ten due times without a tick between them; the next tick fires once for
    // them all and counts the following delay from there.
    rt.jump(10000);
    rt.step(1);  // 10041.67
    EXPECT_EQ(at, (std::vector<int>{10041}));
    rt.step(23);  // no catching up on the missed seconds
    EXPECT_EQ(at.size(), 1u);
    rt.step(2);  // a second after the tick that fired (24 frame intervals, give or take rounding)
    ASSERT_EQ(at.size(), 2u);
    // Rounding may push the firing to the next tick, so one frame interval of tolerance is
    // allowed.
    EXPECT_NEAR(at[1], 11041, 42);
}

TEST_F(Timers, OneShotDeferralsAndOwners) {
    std::vector<std::string> log;
    auto owner = std::make_shared<int>(1);
    auto gone = std::make_shared<int>(2);
    rt::callLater(
        1, [&] { log.push_back("owned"); }, owner);
    rt::callLater(
        1, [&] { log.push_back("owner gone"); }, gone);
    rt::TimerId cancelled = rt::callLater(1, [&] { log.push_back("cancelled"); });
    // callLater does not keep its owner alive. Once the last reference is gone the callback is
    // dropped, not run, and its entry still leaves the queue at the tick.
    gone.reset();
    EXPECT_TRUE(rt::cancelCallLater(cancelled));
    EXPECT_FALSE(rt::cancelCallLater(cancelled));
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"owned"}));
    EXPECT_EQ(rt.timers().size(), 0u);
}

TEST_F(Timers, ZeroDelayWaitsAMillisecondSoATimerRestartingItselfCannotSpin) {
    int runs = 0;
    // The lambda refers to again itself, so that variable has to outlive the ticks below.
    std::function<void()> again = [&] {
        ++runs;
        // Scheduled during the tick at 41.67 ms, this is due at 42.67, so it has to wait for the
        // next tick instead of running in the same one.
        rt::callLater(0, again);
    };
    rt::callLater(0, again);
    rt.step(1);
    EXPECT_EQ(runs, 1);
    rt.step(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(Timers, ADestroyedTimerNeverFiresEvenFromItsOwnHandler) {
    int calls = 0;
    auto t = std::make_unique<rt::Timer>(10, 0);
    t->addEventListener(rt::TimerEvent::TIMER, [&](rt::TimerEvent&) {
        ++calls;
        // Destroys the timer in the middle of its own dispatch, so nothing in the handler may
        // touch the timer after this.
        t.reset();  // the owner drops its timer inside the handler
    });
    t->start();
    rt.step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rt.timers().size(), 0u);

    auto u = std::make_unique<rt::Timer>(10, 0);
    u->addEventListener(rt::TimerEvent::TIMER, [&](rt::TimerEvent&) { ++calls; });
    u->start();
    u.reset();
    rt.step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, ChangingTheDelayRestartsTheWait) {
    rt::Timer t(1000);
    t.start();
    rt.step(10);  // 416 ms
    // The new wait counts from the change at 416.67 ms, not from start(), which puts it at 516.67:
    // after the tick at 500, before the one at 541.67.
    t.setDelay(100);
    rt.step(2);  // 500: not yet (due 516)
    EXPECT_EQ(t.currentCount(), 0);
    rt.step(1);
    EXPECT_EQ(t.currentCount(), 1);
    // One firing has already been counted, so lowering the limit to 1 reaches it and stops the
    // timer at once.
    t.setRepeatCount(1);
    EXPECT_FALSE(t.running());
}

// Uses no fixture, so no runtime exists. Constructing a timer works without one; start() and
// callLater need it and throw.
TEST(TimerWithoutRuntime, StartingNeedsARuntimeAndATimerMayOutliveIt) {
    rt::Timer lonely(5);
    EXPECT_THROW(lonely.start(), std::logic_error);
    EXPECT_THROW(rt::Timer(-1), std::invalid_argument);
    EXPECT_THROW(rt::callLater(1, [] {}), std::logic_error);

    auto t = std::make_unique<rt::Timer>(5);
    {
        rt::Services s;
        s.clock = std::make_shared<rt::VirtualClock>(0);
        rt::Runtime r(s);
        // The timer is still running when r goes out of scope, so its destructor later has to cope
        // with a runtime that is gone.
        t->start();
    }
    t.reset();  // its runtime went first: nothing to cancel, no crash
}

}  // namespace
