// The frame protocol the owners drive, on the virtual runtime: each clip on the stage,
// started the way its owner starts it, stepped tick by tick. The owners watch for the frames
// checked here, so a frame count or a script off by one strands an effect on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "pieces/board_marks.h"
#include "pieces/fever_effects.h"
#include "pieces/merge_effects.h"
#include "pieces/sprayer_effects.h"
#include "rt/runtime.h"

namespace {

using effects_test::drawsSomething;
using effects_test::EffectsTest;

// One owner step: optionally send the clip somewhere, then let `ticks` frames pass and look.
struct Step {
    enum class Go { none, play, stop } go = Go::none;
    int frame = 0;
    int ticks = 0;
    int expectFrame = 0;
    bool expectPlaying = false;
    std::set<int> seen = {};    // frames the owner gets to see on the way
    std::set<int> unseen = {};  // frames it never sees (a script jumps away from them)
};

Step wait(int ticks, int frame, bool playing, std::set<int> seen = {}, std::set<int> unseen = {}) {
    return {Step::Go::none, 0, ticks, frame, playing, std::move(seen), std::move(unseen)};
}
Step playFrom(int from, int ticks, int frame, bool playing, std::set<int> seen = {},
              std::set<int> unseen = {}) {
    return {Step::Go::play, from, ticks, frame, playing, std::move(seen), std::move(unseen)};
}
Step stopAt(int at, int ticks, int frame) {
    return {Step::Go::stop, at, ticks, frame, false, {}, {}};
}

struct Protocol {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<Protocol>& protocols() {
    static const std::vector<Protocol> table = {
        // Idle at frame 2, an end pose on the last frame.
        {"BookJoukaEnsyutsu", {wait(5, 2, false), playFrom(3, 29, 32, false, {31}), wait(10, 32, false)}},
        {"ComboBonus", {wait(5, 2, false), playFrom(3, 24, 27, false, {26}), wait(5, 27, false)}},
        {"ComboMC", {wait(5, 2, false), playFrom(3, 33, 36, false, {35}), wait(5, 36, false)}},
        {"JissekiOshirase", {wait(5, 2, false), playFrom(3, 124, 127, false, {126}), wait(30, 127, false)}},
        {"KinokoEne", {wait(5, 2, false), playFrom(3, 44, 47, false), wait(5, 47, false), stopAt(2, 3, 2)}},
        {"OrderStart", {wait(5, 2, false), playFrom(3, 65, 68, false, {67}), wait(5, 68, false)}},
        {"WaterMC1", {wait(5, 2, false), playFrom(3, 47, 50, false, {26, 40}), wait(5, 50, false)}},
        {"WindowKey",
         {wait(5, 2, false), playFrom(3, 36, 39, false, {8}), wait(5, 39, false),
          playFrom(3, 36, 39, false, {8})}},
        // Two-stage clips: a shown pose, then a closing stretch started on the next frame.
        {"FeverNokoriMC",
         {wait(5, 2, false), playFrom(3, 11, 14, false), wait(20, 14, false), playFrom(15, 6, 21, false)}},
        {"Kiri",
         {wait(5, 2, false), playFrom(3, 40, 43, false), wait(20, 43, false), playFrom(44, 12, 56, false)}},
        {"TutorialHaikei1",
         {wait(5, 2, false), playFrom(3, 13, 16, false), playFrom(17, 11, 28, false), wait(40, 28, false)}},
        // Self-resetting clips go back to their idle frame and can be started again.
        {"KinokoMergeMC",
         {playFrom(3, 22, 2, false, {24}, {25}), wait(5, 2, false), playFrom(3, 22, 2, false, {24}, {25})}},
        {"FeverEf",
         {playFrom(3, 29, 2, false, {31}, {32}), wait(6, 2, false), playFrom(3, 29, 2, false, {31}, {32})}},
        {"FeverNokoriFive", {playFrom(3, 24, 2, false, {26}, {27})}},
        // Clips standing at frame 1, started from frame 2.
        {"BookJouka",
         {wait(10, 1, false), playFrom(2, 26, 1, false, {27}, {28}), wait(10, 1, false),
          playFrom(2, 26, 1, false, {27}, {28})}},
        {"OrderEne", {wait(10, 1, false), playFrom(2, 26, 28, false, {27}), wait(5, 28, false)}},
        {"WaterMC2", {wait(10, 1, false), playFrom(2, 24, 26, false, {25}), wait(5, 26, false)}},
        {"NewKinokoMC", {wait(10, 1, false), playFrom(2, 66, 2, true, {2, 23}, {1, 24})}},
        {"Yubi2", {wait(10, 1, false), playFrom(2, 66, 2, true, {2, 23}, {1, 24})}},
        // The merge finger is only ever glided: it stays on frame 1 although it has a loop.
        {"Yubi1", {wait(48, 1, false, {1}, {2, 24}), playFrom(2, 22, 2, true, {23}, {24})}},
        // Looping until freed: the glow of a new kind shines up, then loops 8 to 75.
        {"NewKinokoHikari",
         {wait(5, 2, false), playFrom(3, 72, 75, true), wait(1, 8, true, {}, {76}),
          wait(68 * 3, 8, true, {8, 75}, {2, 3, 7, 76})}},
        // No script of its own: the caption plays all its frames, over and over.
        {"Moji", {playFrom(3, 200, 0, true)}},
        // Looks picked by the popup.
        {"CharaTicket", {wait(5, 1, false), stopAt(2, 5, 2)}},
        {"CharaWater", {wait(5, 1, false), stopAt(2, 5, 2)}},
        {"RankHyouji", {stopAt(2, 10, 2), stopAt(1, 10, 1)}},
        // Single frames nobody starts.
        {"Cell", {wait(10, 1, true)}},
        {"CellMark", {wait(10, 1, true)}},
        {"CellMark2", {wait(10, 1, true)}},
        {"CharaHa", {wait(10, 1, true)}},
        {"DummyMC", {wait(10, 1, true)}},
    };
    return table;
}

TEST_F(EffectsTest, EachClipFollowsTheFramesItsOwnerWatches) {
    for (const Protocol& p : protocols()) {
        SCOPED_TRACE(p.name);
        auto clip = staged(p.name);
        ASSERT_TRUE(clip);
        for (std::size_t i = 0; i < p.steps.size(); ++i) {
            const Step& s = p.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            if (s.go == Step::Go::play) clip->gotoAndPlay(s.frame);
            if (s.go == Step::Go::stop) clip->gotoAndStop(s.frame);
            std::set<int> seen{clip->currentFrame()};
            for (int t = 0; t < s.ticks; ++t) {
                step();
                seen.insert(clip->currentFrame());
            }
            if (s.expectFrame) {
                EXPECT_EQ(clip->currentFrame(), s.expectFrame);
            }
            if (clip->totalFrames() > 1) {
                EXPECT_EQ(clip->isPlaying(), s.expectPlaying);
            }
            for (int f : s.seen) EXPECT_TRUE(seen.count(f)) << "frame " << f << " is shown on the way";
            for (int f : s.unseen) EXPECT_FALSE(seen.count(f)) << "frame " << f << " is never shown";
            if (std::string(p.name) == "Moji") {
                EXPECT_EQ(seen.size(), std::size_t(clip->totalFrames())) << "every frame comes round";
            }
        }
    }
}

TEST_F(EffectsTest, TheRankLabelHasNoStopOfItsOwn) {
    auto label = staged<RankHyouji>("RankHyouji");
    ASSERT_TRUE(label);
    std::set<int> seen;
    for (int t = 0; t < 6; ++t) {
        step();
        seen.insert(label->currentFrame());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2})) << "left alone it runs on, so owners always stop it";
}

TEST_F(EffectsTest, TheLastFiveCountHidesItselfOnItsIdleFrame) {
    auto count = staged<FeverNokoriFive>("FeverNokoriFive");
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->visible()) << "made hidden on frame 2";

    // Each second the owner shows it and plays it from 3: seen throughout, hidden on return.
    for (int second = 5; second >= 1; --second) {
        SCOPED_TRACE(second);
        count->setVisible(true);
        count->gotoAndPlay(3);
        auto mc = count->getChildByNameAs<rt::MovieClip>("mc");
        ASSERT_TRUE(mc);
        mc->gotoAndStop(second);
        for (int t = 0; t < 23; ++t) {
            step();
            ASSERT_TRUE(count->visible()) << "tick " << t;
            if (t == 8) {
                EXPECT_TRUE(drawsSomething(*count)) << "the number shows while it plays";
            }
        }
        step();
        EXPECT_EQ(count->currentFrame(), 2);
        EXPECT_FALSE(count->visible());
        EXPECT_EQ(mc->currentFrame(), second) << "the count stays where the owner put it";
    }
    // A count nobody restarts stays hidden; sent to frame 2 again it hides again.
    step(60);
    EXPECT_FALSE(count->visible());
    count->setVisible(true);
    count->gotoAndPlay(10);
    count->gotoAndStop(2);
    EXPECT_FALSE(count->visible());
}

TEST_F(EffectsTest, TheLastFiveCountShowsEachSecondOnItsOwnFrame) {
    auto count = make<FeverNokoriFive>("FeverNokoriFive");
    ASSERT_TRUE(count);
    auto mc = count->getChildByNameAs<rt::MovieClip>("mc");
    ASSERT_TRUE(mc);
    ASSERT_GE(mc->totalFrames(), 5);
    std::set<const rt::DisplayObject*> drawn;
    for (int second = 1; second <= 5; ++second) {
        mc->gotoAndStop(second);
        std::vector<const rt::DisplayObject*> shown;
        for (const auto& child : mc->children())
            if (drawsSomething(*child)) shown.push_back(child.get());
        ASSERT_EQ(shown.size(), 1u) << "one number on frame " << second;
        drawn.insert(shown.front());
    }
    EXPECT_EQ(drawn.size(), 5u) << "five different numbers";
}

TEST_F(EffectsTest, TheAchievementNoticeRestartsWhilePlaying) {
    auto notice = staged("JissekiOshirase");
    ASSERT_TRUE(notice);
    notice->gotoAndPlay(3);
    step(57);
    ASSERT_EQ(notice->currentFrame(), 60);
    notice->gotoAndPlay(3);
    EXPECT_EQ(notice->currentFrame(), 3);
    step(124);
    EXPECT_EQ(notice->currentFrame(), 127);
    EXPECT_FALSE(notice->isPlaying());
}

TEST_F(EffectsTest, TheNewKindGlowReachesFrame75OnItsFirstPass) {
    auto glow = staged("NewKinokoHikari");
    ASSERT_TRUE(glow);
    glow->gotoAndPlay(3);
    int ticks = 0;
    while (glow->currentFrame() != 75 && ticks < 200) {
        step();
        ++ticks;
    }
    EXPECT_EQ(ticks, 72);
    // It goes on looping until the card frees it.
    step(300);
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_GE(glow->currentFrame(), 8);
    EXPECT_LE(glow->currentFrame(), 75);
}

// The particle only shows the flight: whatever launch place the owner gives it, the clip does
// the same thing, so the experience of a merge can only be counted by the game screen.
TEST_F(EffectsTest, AnExperienceParticleCarriesNothingButItsLook) {
    std::vector<std::vector<int>> traces;
    for (int32_t haichi : {0, 1, 2, 3, 4}) {
        auto particle = staged<BookJouka>("BookJouka");
        ASSERT_TRUE(particle);
        particle->haichi = haichi;
        std::vector<int> trace;
        particle->gotoAndPlay(2);
        for (int t = 0; t < 30; ++t) {
            step();
            trace.push_back(particle->currentFrame() * 10 + (drawsSomething(*particle) ? 1 : 0));
        }
        EXPECT_EQ(particle->haichi, haichi) << "the clip never writes the field";
        traces.push_back(trace);
    }
    for (const auto& t : traces) EXPECT_EQ(t, traces.front());
}

}  // namespace
