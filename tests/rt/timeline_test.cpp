/*
 * Drives rt::MovieClip through a virtual frame clock and checks where its playhead stands and
 * which scripts ran. Most cases give a clip frame scripts that write to a log, put the clip on the
 * stage, move time with rt.step(n), one frame per step, and compare the log. Control reaches a
 * script by three routes: runInitialFrame(), a tick, or a goto, which runs its target before it
 * returns. Scripts may themselves jump, stop the clip or replace themselves, so several cases pin
 * down such re-entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/movie_clip.h"
#include "rt_fixture.h"

namespace {

// A clip of n frames whose every frame script logs its frame (and may do more).
std::shared_ptr<rt::MovieClip> loggingClip(int frames, std::vector<int>& log) {
    // The scripts keep a reference to log, so the caller's vector has to exist for as long as a
    // tick or goto can still run them.
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(frames);
    // f is captured by value because the loop variable changes; a reference would leave the
    // scripts without their own frame number.
    for (int f = 1; f <= frames; ++f) c->addFrameScript(f, [&log, f] { log.push_back(f); });
    return c;
}

using Timeline = RuntimeTest;

// Frame 1 comes from runInitialFrame(), so the six ticks give 2, 3, 4, then wrap to 1, 2, 3: seven
// entries in all.
TEST_F(Timeline, PlayingOnRunsEachScriptAsThePlayheadArrivesAndLoops) {
    std::vector<int> log;
    auto c = loggingClip(4, log);
    c->runInitialFrame();  // as the library does when construction is complete
    stage.addChild(c);
    rt.step(6);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(c->currentFrame(), 3);
}

// Without an early runInitialFrame() the first tick is spent on showing frame 1 and the playhead
// doesn't move until the second. A later runInitialFrame() finds that work done and leaves the log
// alone.
TEST_F(Timeline, ClipMadeInCodeShowsFrameOneOnItsFirstTickThenAdvances) {
    std::vector<int> log;
    auto c = loggingClip(3, log);
    stage.addChild(c);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<int>{1}));
    EXPECT_EQ(c->currentFrame(), 1);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    c->runInitialFrame();  // once only
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

// No tick is needed here: the clip isn't even on the stage until the end, yet both gotos run their
// scripts. The tick after gotoAndPlay(7) goes on to 8 and doesn't repeat 7.
TEST_F(Timeline, GotoRunsTheTargetScriptAtOnce) {
    std::vector<int> log;
    auto c = loggingClip(10, log);
    c->runInitialFrame();
    log.clear();

    c->gotoAndStop(5);
    EXPECT_EQ(log, (std::vector<int>{5}));
    EXPECT_FALSE(c->isPlaying());
    c->gotoAndStop(5);  // already there: nothing runs
    EXPECT_EQ(log, (std::vector<int>{5}));

    c->gotoAndPlay(7);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_EQ(log, (std::vector<int>{5, 7}));

    stage.addChild(c);
    rt.step(1);
    EXPECT_EQ(log, (std::vector<int>{5, 7, 8}));
}

// Targets outside 1 to totalFrames are pulled to the nearest end, so with six frames -3 becomes 1
// and 99 becomes 6.
TEST_F(Timeline, GotoClampsFramesAndNextPrevStopAtTheEnds) {
    struct Case {
        int to;
        int expected;
    } cases[] = {{0, 1}, {-3, 1}, {4, 4}, {6, 6}, {99, 6}};
    for (const auto& k : cases) {
        rt::MovieClip c;
        c.setTotalFrames(6);
        c.gotoAndStop(k.to);
        EXPECT_EQ(c.currentFrame(), k.expected) << "goto " << k.to;
    }
    rt::MovieClip c;
    c.setTotalFrames(3);
    c.gotoAndPlay(3);
    // Already on the last frame, so nextFrame() doesn't wrap as playing does; it stays on 3 and
    // also ends the playing state.
    c.nextFrame();
    EXPECT_EQ(c.currentFrame(), 3);
    EXPECT_FALSE(c.isPlaying());
    // Three steps back from frame 3 give 2, 1, 1: the third has nowhere to go.
    c.prevFrame();
    c.prevFrame();
    c.prevFrame();
    EXPECT_EQ(c.currentFrame(), 1);
    // A clip keeps at least one frame, so frame 1 remains a valid place for the playhead.
    c.setTotalFrames(0);
    EXPECT_EQ(c.totalFrames(), 1);
}

// currentLabel() is the nearest label at or before the playhead, while currentFrameLabel() needs
// one on that exact frame. At frame 11 the first still says "stay" and the second is empty; at
// frame 1, ahead of both labels, the two are empty.
TEST_F(Timeline, Labels) {
    rt::MovieClip c;
    c.setTotalFrames(60);
    c.addLabel("stay", 10);
    c.addLabel("walk", 30);
    struct Case {
        int frame;
        const char* label;
        const char* frameLabel;
    } cases[] = {{1, "", ""}, {10, "stay", "stay"}, {11, "stay", ""}, {30, "walk", "walk"}, {60, "walk", ""}};
    for (const auto& k : cases) {
        c.gotoAndStop(k.frame);
        EXPECT_EQ(c.currentLabel(), k.label) << k.frame;
        EXPECT_EQ(c.currentFrameLabel(), k.frameLabel) << k.frame;
    }
    c.gotoAndPlay("walk");
    EXPECT_EQ(c.currentFrame(), 30);
    EXPECT_TRUE(c.isPlaying());
    c.gotoAndStop("stay");
    EXPECT_EQ(c.currentFrame(), 10);
    // Frames count from 1, so 0 is free to mean that no such label exists. A goto to an unknown
    // label throws instead, and the playhead stays on 10.
    EXPECT_EQ(c.frameOfLabel("nowhere"), 0);
    EXPECT_THROW(c.gotoAndStop("nowhere"), std::invalid_argument);
    EXPECT_EQ(c.currentFrame(), 10);
}

TEST_F(Timeline, StopScriptHolds) {
    // Idle at frame 2: frame 1 goes to 2, frame 2 stops; the owner starts it at 3.
    std::vector<int> log;
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(5);
    // Scripts are held by the clip, so capturing the shared_ptr would make the clip own itself and
    // never be freed. A raw pointer breaks that cycle and is valid whenever the clip runs the
    // script.
    rt::MovieClip* raw = c.get();
    c->addFrameScript(1, [&, raw] { log.push_back(1), raw->gotoAndStop(2); });
    c->addFrameScript(2, [&, raw] { log.push_back(2), raw->stop(); });
    c->addFrameScript(5, [&, raw] { log.push_back(5), raw->stop(); });
    c->runInitialFrame();
    stage.addChild(c);
    rt.step(10);
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // Frame 3 has no script, so this only sets the clip playing; the ticks reach 4, then 5, where
    // the script stops it and the other eight change nothing.
    c->gotoAndPlay(3);
    rt.step(10);
    EXPECT_EQ(c->currentFrame(), 5);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 5}));
}

TEST_F(Timeline, ScriptThatJumpsInsideItsOwnClip) {
    // Frame 28 sends the clip back to frame 1, whose script stops it.
    std::vector<int> log;
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(28);
    rt::MovieClip* raw = c.get();
    c->addFrameScript(1, [&, raw] { log.push_back(1), raw->stop(); });
    c->addFrameScript(28, [&, raw] {
        log.push_back(28);
        // Running gotoAndStop() from a script is a nested jump: the playhead is on 1 by the next
        // statement, not at the next tick.
        raw->gotoAndStop(1);
        log.push_back(raw->currentFrame());  // the jump has happened when the call returns
    });
    c->runInitialFrame();
    stage.addChild(c);
    c->gotoAndPlay(26);
    // Drops the 1 logged by runInitialFrame(), so the list below holds only what the ticks cause.
    log.clear();
    rt.step(5);
    // Ticks reach 27 and then 28. One of the two ones is frame 1's script, the other the
    // currentFrame() read after the jump.
    EXPECT_EQ(log, (std::vector<int>{28, 1, 1}));
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_FALSE(c->isPlaying());
}

// Frame 76 never shows up in the samples, because its script jumps to 8 within the tick that
// arrives there. The goto to 74 also counts as the first showing, so the first tick already moves
// on to 75.
TEST_F(Timeline, LoopBackIntoTheMiddlePlaysOn) {
    // The last frame jumps to 8 and plays on, for ever.
    std::vector<int> seen;
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(76);
    rt::MovieClip* raw = c.get();
    c->addFrameScript(76, [raw] { raw->gotoAndPlay(8); });
    stage.addChild(c);
    c->gotoAndPlay(74);
    for (int i = 0; i < 4; ++i) {
        rt.step(1);
        seen.push_back(c->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{75, 8, 9, 10}));
}

// Frames 2 and 3 send the clip to each other without end, so the runtime has to cut the chain off.
// The test fixes only a range for the number of runs, not the exact limit.
TEST_F(Timeline, ScriptsThatJumpBackAndForthDoNotRunForEver) {
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(3);
    rt::MovieClip* raw = c.get();
    int runs = 0;
    c->addFrameScript(2, [&, raw] { ++runs, raw->gotoAndPlay(3); });
    c->addFrameScript(3, [&, raw] { ++runs, raw->gotoAndPlay(2); });
    c->gotoAndStop(2);
    EXPECT_GT(runs, 2);
    EXPECT_LT(runs, 1000);
}

// Content is applied on frames with no script too, and again on a goto, which is why 1 appears
// twice in the log.
TEST_F(Timeline, ContentIsAppliedBeforeTheFrameScript) {
    struct Recorder : rt::TimelineContent {
        std::vector<std::string>* log;
        void apply(rt::MovieClip&, int frame) override { log->push_back("content " + std::to_string(frame)); }
    };
    std::vector<std::string> log;
    auto content = std::make_shared<Recorder>();
    // apply() writes through this pointer, so it has to be set before the clip shows a frame.
    content->log = &log;
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(3);
    c->setTimelineContent(content);
    c->addFrameScript(2, [&] { log.push_back("script 2"); });
    c->runInitialFrame();
    stage.addChild(c);
    rt.step(2);
    c->gotoAndStop(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"content 1", "content 2", "script 2", "content 3", "content 1"}));
}

// Being on the stage decides whether a clip advances, not being visible: the hidden clip goes from
// 1 to 3 in two ticks, the detached one stays on 1.
TEST_F(Timeline, OnlyClipsOnTheStageAdvanceAndHiddenOnesToo) {
    std::vector<int> onLog, offLog;
    auto on = loggingClip(5, onLog);
    auto off = loggingClip(5, offLog);
    on->runInitialFrame();
    off->runInitialFrame();
    on->setVisible(false);
    stage.addChild(on);
    rt.step(2);
    EXPECT_EQ(on->currentFrame(), 3);
    EXPECT_EQ(off->currentFrame(), 1);
    EXPECT_EQ(offLog, (std::vector<int>{1}));
}

// A new clip has one frame. Its first tick runs the script, and looping from 1 to 1 doesn't count
// as arriving again.
TEST_F(Timeline, SingleFrameClipRunsItsScriptOnce) {
    int runs = 0;
    auto c = std::make_shared<rt::MovieClip>();
    c->addFrameScript(1, [&] { ++runs; });
    stage.addChild(c);
    rt.step(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(Timeline, ReplacingAScriptFromInsideItIsSafe) {
    auto c = std::make_shared<rt::MovieClip>();
    c->setTotalFrames(2);
    rt::MovieClip* raw = c.get();
    std::string big(100, 'x');  // a capture too large for the small-function buffer
    int second = 0;
    c->addFrameScript(2, [raw, big] {
        // Passing nullptr removes the script while it is still running. The read of big afterwards
        // needs the closure to stay alive until the call ends, even though its slot is already
        // empty.
        raw->addFrameScript(2, nullptr);
        EXPECT_EQ(big.size(), 100u);
    });
    c->gotoAndStop(2);
    EXPECT_FALSE(c->hasFrameScript(2));
    c->addFrameScript(1, [&] { ++second; });
    c->gotoAndStop(1);
    EXPECT_EQ(second, 1);
}

}  // namespace
