/*
 * Steps a runtime on a virtual clock and checks what happens inside one tick and in which order:
 * queued input, pollables, due timers, timelines, ENTER_FRAME listeners, then the render hook.
 * Many tests share one pattern: callbacks append words to a log, rt.step or rt.tick drives the
 * cycle, and the whole log is compared, so a missing, extra or misplaced call fails. The fixture
 * supplies rt and stage; rt before a dot is that runtime object, before :: it is the namespace.
 * The last tests build their own runtimes, because they check how one is set up and which is
 * current.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rt/movie_clip.h"
#include "rt/random.h"
#include "rt/sprite.h"
#include "rt/timer.h"
#include "rt_fixture.h"

namespace {

using FrameCycle = RuntimeTest;

// The log pointer has no default, so it must be set before the first tick polls the object, and
// the vector must outlive that polling.
struct LogPoll : rt::Pollable {
    std::vector<std::string>* log;
    void poll() override { log->push_back("poll"); }
};

TEST_F(FrameCycle, OneTickRunsInputTimersTimelinesFrameListenersAndRenderInOrder) {
    std::vector<std::string> log;
    auto button = std::make_shared<rt::Sprite>();
    button->graphics().beginFill(0);
    button->graphics().drawRect(0, 0, 100, 100);
    stage.addChild(button);
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, [&](rt::MouseEvent&) {
        log.push_back("input");
        // The tap manager's deferral: a 1 ms one-shot started during delivery.
        rt::callLater(1, [&] { log.push_back("timer 1ms"); });
    });
    // One tick at 24 frames a second covers about 41.7 ms, so the 30 ms and the 1 ms timers are
    // both due in it. They run by due time, not by creation: this one is made first and still
    // comes second.
    rt::callLater(30, [&] { log.push_back("timer 30ms"); });
    auto poller = std::make_shared<LogPoll>();
    poller->log = &log;
    rt.addPollable(poller);
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setTotalFrames(2);
    clip->addFrameScript(2, [&] { log.push_back("timeline"); });
    clip->runInitialFrame();
    stage.addChild(clip);
    // ENTER_FRAME goes to its subscribers wherever they are, so a sprite outside the display list
    // hears it too.
    auto listener = std::make_shared<rt::Sprite>();  // not on the stage
    listener->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("frame"); });
    rt.setRenderHook([&] { log.push_back("render"); });

    rt.pointerDown(50, 50);
    EXPECT_TRUE(log.empty()) << "input waits for the tick";
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "poll", "timer 1ms", "timer 30ms", "timeline", "frame",
                                             "render"}));
}

TEST_F(FrameCycle, OneMsTimerFromInputRunsInTheSameTickEvenWhenInputArrivedJustBefore) {
    // The real-time driver may tick right after the input came in: the deferral still
    // lands before this tick's timeline step.
    std::vector<std::string> log;
    stage.addEventListener(rt::MouseEvent::MOUSE_UP,
                           [&](rt::MouseEvent&) { rt::callLater(1, [&] { log.push_back("tap"); }); });
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setTotalFrames(3);
    clip->addFrameScript(2, [&] { log.push_back("timeline"); });
    clip->runInitialFrame();
    stage.addChild(clip);
    rt.step(1);  // the clip reaches frame 2
    log.clear();
    clip->gotoAndPlay(1);
    rt.pointerUp(5, 5);
    // tick() leaves the clock alone, where step() would move it on by a frame interval. The 1 ms
    // timer must therefore run although no millisecond has passed since it was started.
    rt.tick();  // same clock time as the input
    EXPECT_EQ(log, (std::vector<std::string>{"tap", "timeline"}));
}

TEST_F(FrameCycle, TimelinesAdvanceInDisplayOrder) {
    std::vector<std::string> log;
    auto make = [&](const std::string& name) {
        auto c = std::make_shared<rt::MovieClip>();
        c->setTotalFrames(2);
        c->addFrameScript(2, [&log, name] { log.push_back(name); });
        c->runInitialFrame();
        return c;
    };
    auto parent = make("parent");
    auto a = make("a");
    auto b = make("b");
    auto aChild = make("a.child");
    auto later = make("later");
    parent->addChild(a);
    parent->addChild(b);
    a->addChild(aChild);
    stage.addChild(parent);
    stage.addChild(later);
    // Adding a child that is already there moves it. The walk takes a clip before its children and
    // siblings by index, which gives parent, b, a, a.child.
    parent->addChildAt(b, 0);  // b now before a
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "b", "a", "a.child", "later"}));

    // The order follows every later change of the display between ticks.
    auto extra = make("extra");
    // After one tick the clips on the stage stand on frame 2. Were extra still on 1 when it joins,
    // it would log in the first of the two ticks below and so come out ahead of the others.
    extra->gotoAndPlay(2);  // in step with the others
    // The changes add up: each one starts from the tree the one before it left. For instance,
    // extra goes in at index 1, between a and b, because an earlier entry put a back in front of
    // b. With the stage emptied nothing logs, so clips off the stage do not advance.
    const std::vector<std::pair<std::function<void()>, std::vector<std::string>>> changes = {
        {[&] { parent->setChildIndex(*a, 0); }, {"parent", "a", "a.child", "b", "later"}},
        {[&] { stage.swapChildren(*parent, *later); }, {"later", "parent", "a", "a.child", "b"}},
        {[&] { a->removeChild(*aChild); }, {"later", "parent", "a", "b"}},
        {[&] { b->addChild(aChild); }, {"later", "parent", "a", "b", "a.child"}},
        {[&] { parent->addChildAt(extra, 1); }, {"later", "parent", "a", "extra", "b", "a.child"}},
        {[&] { stage.removeChildren(); }, {}},
        {[&] { stage.addChild(b); }, {"b", "a.child"}},
    };
    for (const auto& [change, order] : changes) {
        change();
        log.clear();
        rt.step(2);  // back to frame 1, then on to 2 where each one logs
        EXPECT_EQ(log, order);
    }
}

TEST_F(FrameCycle, AChildCuedByItsParentsFrameScriptShowsTheCuedFrame) {
    // The owner's frame 2 starts the child from frame 3; the child must stand on 3 when the
    // frame is drawn, and move on from there on the following ticks.
    auto parent = std::make_shared<rt::MovieClip>();
    parent->setTotalFrames(4);
    auto child = std::make_shared<rt::MovieClip>();
    child->setTotalFrames(10);
    child->runInitialFrame();
    child->stop();
    parent->addChild(child);
    parent->addFrameScript(2, [&] { child->gotoAndPlay(3); });
    parent->runInitialFrame();
    stage.addChild(parent);
    rt.step(1);  // parent arrives on 2 and cues the child
    EXPECT_EQ(parent->currentFrame(), 2);
    // The parent's turn comes before the child's in the same pass, so a child cued to 3 could
    // still advance at its own turn and be drawn on 4. The cue has to use up its step for this
    // tick.
    EXPECT_EQ(child->currentFrame(), 3);
    rt.step(1);
    EXPECT_EQ(child->currentFrame(), 4);
}

TEST_F(FrameCycle, ClipsAddedDuringATickStartNextTickAndRemovedOnesAreSkipped) {
    auto added = std::make_shared<rt::MovieClip>();
    added->setTotalFrames(10);
    added->runInitialFrame();
    auto removed = std::make_shared<rt::MovieClip>();
    removed->setTotalFrames(10);
    removed->runInitialFrame();

    auto first = std::make_shared<rt::MovieClip>();
    first->setTotalFrames(10);
    first->addFrameScript(2, [&] {
        stage.addChild(added);
        stage.removeChild(*removed);
    });
    first->runInitialFrame();
    stage.addChild(first);
    stage.addChild(removed);  // after `first` in display order

    rt.step(1);
    EXPECT_EQ(first->currentFrame(), 2);
    EXPECT_EQ(added->currentFrame(), 1) << "joined during the tick";
    EXPECT_EQ(removed->currentFrame(), 1) << "left before its turn";
    rt.step(1);
    EXPECT_EQ(added->currentFrame(), 2);
    EXPECT_EQ(removed->currentFrame(), 1);

    // A clip added in the timer step of a tick waits for the next tick too.
    auto fromTimer = std::make_shared<rt::MovieClip>();
    fromTimer->setTotalFrames(10);
    fromTimer->runInitialFrame();
    // Timers run before timelines, so this clip is on the stage when the timeline step begins and
    // still must not advance. Being on the stage at the start of the tick is what counts.
    rt::callLater(1, [&] { stage.addChild(fromTimer); });
    rt.step(1);
    EXPECT_EQ(fromTimer->currentFrame(), 1);
    rt.step(1);
    EXPECT_EQ(fromTimer->currentFrame(), 2);
}

TEST_F(FrameCycle, AClipMovedBetweenParentsOnTheStageKeepsItsPace) {
    auto from = std::make_shared<rt::Sprite>();
    auto to = std::make_shared<rt::Sprite>();
    stage.addChild(from);
    stage.addChild(to);
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setTotalFrames(10);
    clip->runInitialFrame();
    auto inner = std::make_shared<rt::MovieClip>();
    inner->setTotalFrames(10);
    inner->runInitialFrame();
    clip->addChild(inner);
    from->addChild(clip);
    rt.step(1);
    ASSERT_EQ(clip->currentFrame(), 2);

    // Moved by a handler in the timer step of a tick (where the game's taps run), it still
    // advances in that tick's timeline step, and so do its children; the move is heard.
    int added = 0;
    clip->addEventListener(rt::Event::ADDED_TO_STAGE, [&](rt::Event&) { ++added; });
    // addChild under a new parent takes the clip out of the old one without a removeChild call,
    // which sets this apart from the remove-and-add case at the end.
    rt::callLater(1, [&] { to->addChild(clip); });
    rt.step(1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(inner->currentFrame(), 3);
    // Moved by its own frame script during the pass: not advanced twice.
    clip->addFrameScript(4, [&] { from->addChild(clip); });
    // The clip goes from 3 to 4, is moved by its script, then goes to 5 on the second tick; an
    // extra advance after the move would give 6.
    rt.step(2);
    EXPECT_EQ(clip->currentFrame(), 5);

    // Off the stage and back in a tick is a new arrival: it waits for the next tick.
    rt::callLater(1, [&] {
        from->removeChild(*clip);
        to->addChild(clip);
    });
    rt.step(1);
    EXPECT_EQ(clip->currentFrame(), 5);
    rt.step(1);
    EXPECT_EQ(clip->currentFrame(), 6);
}

TEST_F(FrameCycle, ServicingEventsDeliversInputAndTimersWithoutAFrame) {
    std::vector<std::string> log;
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setTotalFrames(5);
    clip->runInitialFrame();
    stage.addChild(clip);
    rt.step(1);
    auto s = std::make_shared<rt::Sprite>();
    s->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("frame"); });
    rt.application().addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) {
        log.push_back("deactivate at " + std::to_string(static_cast<int>(rt.clock().nowMs())));
        rt::callLater(1, [&] { log.push_back("timer"); });
    });
    const double before = rt.clock().nowMs();
    const int frame = clip->currentFrame();
    // The event is dispatched during this call instead of being queued. The 1 ms timer started by
    // its listener runs as well, before the call returns and with the clock standing still.
    rt.deliverApplicationEvent(rt::Event::DEACTIVATE);
    EXPECT_EQ(rt.clock().nowMs(), before) << "no time passes";
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate at " + std::to_string(static_cast<int>(before)),
                                             "timer"}));
    EXPECT_EQ(clip->currentFrame(), frame) << "no frame";
    EXPECT_EQ(rt.queuedInputCount(), 0u);
}

TEST_F(FrameCycle, FrameListenersRunInSubscriptionOrderAndChangesWaitForTheNextTick) {
    std::vector<std::string> log;
    auto onStage = std::make_shared<rt::Sprite>();
    auto offStage = std::make_shared<rt::Sprite>();
    stage.addChild(onStage);
    rt::ListenerId late = 0;
    offStage->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("off 1"); });
    rt::ListenerId second = onStage->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event& e) {
        log.push_back("on 2");
        EXPECT_EQ(e.currentTarget(), onStage.get());
        if (!late)
            late =
                onStage->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("late"); });
    });
    rt::ListenerId third =
        offStage->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("off 3"); });
    offStage->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("off 4"); });
    offStage->removeEventListener(third);
    rt.step(1);
    // Both sprites share one subscription order, so calls are not grouped by object. The third
    // listener was removed before the tick, and the late one, added while the tick was
    // dispatching, has to wait.
    EXPECT_EQ(log, (std::vector<std::string>{"off 1", "on 2", "off 4"}));
    log.clear();
    onStage->removeEventListener(second);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"off 1", "off 4", "late"}));
}

TEST_F(FrameCycle, ListenerRemovedDuringDispatchIsNotCalled) {
    std::vector<std::string> log;
    auto s = std::make_shared<rt::Sprite>();
    // The first listener needs the id of the second, which does not exist yet, so it captures this
    // variable by reference and reads it when it runs.
    rt::ListenerId victim = 0;
    s->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) {
        log.push_back("first");
        s->removeEventListener(victim);
    });
    victim = s->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("victim"); });
    // On the second tick the listener removes an id that is already gone, which must change
    // nothing.
    rt.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST_F(FrameCycle, WeaklyHeldFrameHandlerOfAGoneOwnerIsSkipped) {
    int calls = 0;
    auto owner = std::make_shared<int>(7);
    auto s = std::make_shared<rt::Sprite>();
    // The third argument ties the handler to owner without keeping it alive. The sprite itself
    // lives through the whole test, so only the end of owner can stop the calls.
    s->addEventListener(
        rt::Event::ENTER_FRAME, [&](rt::Event&) { ++calls; }, owner);
    rt.step(1);
    EXPECT_EQ(calls, 1);
    owner.reset();
    rt.step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rt.frameListenerCount(), 0u) << "dropped once found gone";
}

TEST_F(FrameCycle, ListenerOfAFreedObjectIsSkipped) {
    int calls = 0;
    auto s = std::make_shared<rt::Sprite>();
    s->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++calls; });
    rt.step(1);
    s.reset();
    rt.step(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameCycle, ObjectFreedByItsOwnFrameListenerIsSafe) {
    auto holder = std::make_shared<rt::Sprite>();
    int calls = 0;
    // Capturing holder by reference matters: a copy would keep the sprite alive through its own
    // listener, and the reset would free nothing.
    holder->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event& e) {
        ++calls;
        holder.reset();  // the last owner lets go while its listener runs
        EXPECT_EQ(e.type(), rt::Event::ENTER_FRAME);
    });
    rt.step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameCycle, VirtualClockAdvancesOneFrameIntervalPerTickAndJumpDoesNotTick) {
    EXPECT_DOUBLE_EQ(rt.clock().nowMs(), 0);
    rt.step(1);
    EXPECT_DOUBLE_EQ(rt.clock().nowMs(), 1000.0 / 24);
    rt.step(23);
    EXPECT_NEAR(rt.clock().nowMs(), 1000.0, 1e-9);
    EXPECT_EQ(rt.tickCount(), 24u);
    rt.jump(900000);
    EXPECT_EQ(rt.tickCount(), 24u);
    EXPECT_NEAR(rt.clock().nowMs(), 901000.0, 1e-6);
    stage.setFrameRate(60);
    rt.step(1);
    EXPECT_NEAR(rt.clock().nowMs(), 901000.0 + 1000.0 / 60, 1e-6);
}

TEST_F(FrameCycle, AtFrameRateZeroTimersAndPlatformEventsRunButNoFrames) {
    std::vector<std::string> log;
    auto clip = std::make_shared<rt::MovieClip>();
    clip->setTotalFrames(5);
    clip->runInitialFrame();
    stage.addChild(clip);
    auto s = std::make_shared<rt::Sprite>();
    s->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { log.push_back("frame"); });
    rt.setRenderHook([&] { log.push_back("render"); });
    rt.application().addEventListener(rt::Event::ACTIVATE, [&](rt::Event&) { log.push_back("activate"); });
    // It falls due at 100 and 200 within the 250 ms below, then at 300. The later tick ends at
    // about 291.7 ms, so it adds no third entry.
    rt::Timer retry(100, 0);
    retry.addEventListener(rt::TimerEvent::TIMER, [&](rt::TimerEvent&) { log.push_back("timer"); });

    stage.setFrameRate(0);
    retry.start();
    // With no rate to derive an interval from, step() keeps the last one above zero: 6 times
    // 1000/24 ms is 250.
    rt.step(6);  // 250 ms at the last active pace
    EXPECT_NEAR(rt.clock().nowMs(), 250, 1e-9);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "timer"}));
    EXPECT_EQ(clip->currentFrame(), 1);

    log.clear();
    // Posting, unlike delivering, queues the event; it comes out in the next tick, ahead of the
    // frame.
    rt.postApplicationEvent(rt::Event::ACTIVATE);
    stage.setFrameRate(24);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "frame", "render"}));
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST_F(FrameCycle, TickInsideATickIsRefused) {
    bool threw = false;
    rt::callLater(1, [&] {
        // The exception is caught inside the callback, so it does not pass through the outer tick
        // that is running it.
        try {
            rt.tick();
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    rt.step(1);
    EXPECT_TRUE(threw);
}

TEST_F(FrameCycle, ExpiredPollablesAreDropped) {
    std::vector<std::string> log;
    auto p = std::make_shared<LogPoll>();
    p->log = &log;
    rt.addPollable(p);
    rt.step(1);
    // The runtime does not own its pollables, so this frees the object and the second tick adds no
    // poll.
    p.reset();
    rt.step(1);
    EXPECT_EQ(log.size(), 1u);
}

TEST(RuntimeServices, PartlyEmptyServicesGetARealClockAndASeededRandom) {
    rt::Runtime r{rt::Services{}};
    EXPECT_EQ(&rt::Runtime::current(), &r);
    ASSERT_NE(r.services().clock, nullptr);
    ASSERT_NE(r.services().random, nullptr);
    double u = r.random().next();
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
    EXPECT_THROW(r.step(1), std::logic_error) << "the virtual driver needs a virtual clock";
    r.tickRealTime();
    EXPECT_EQ(r.tickCount(), 1u);
    EXPECT_GT(r.msUntilNextTick(), 0);
    EXPECT_LE(r.msUntilNextTick(), 1000.0 / 24);
}

TEST(RuntimeServices, FrameListenersAddedBeforeTheRuntimeExistsAreAdopted) {
    int calls = 0;
    auto early = std::make_shared<rt::Sprite>();
    // No runtime exists at this point, so the subscription has to be kept until one is
    // constructed; both of its ticks then reach the listener.
    early->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++calls; });
    rt::Services s;
    s.clock = std::make_shared<rt::VirtualClock>(0);
    rt::Runtime r(s);
    r.step(2);
    EXPECT_EQ(calls, 2);
}

TEST(RuntimeServices, TheNewestRuntimeIsCurrentUntilItGoes) {
    // Holds only if earlier tests have destroyed their runtimes. With none alive this returns null
    // where current() throws, as checked at the end.
    EXPECT_EQ(rt::Runtime::currentOrNull(), nullptr);
    {
        rt::Runtime a{rt::Services{}};
        {
            rt::Runtime b{rt::Services{}};
            EXPECT_EQ(&rt::Runtime::current(), &b);
            // makeCurrent overrides the order of creation, so b ends while it is not the current
            // one and a must stay current.
            a.makeCurrent();
            EXPECT_EQ(&rt::Runtime::current(), &a);
        }
        EXPECT_EQ(&rt::Runtime::current(), &a);
    }
    EXPECT_THROW(rt::Runtime::current(), std::logic_error);
}

}  // namespace
