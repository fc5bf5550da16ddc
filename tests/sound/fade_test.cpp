/*
 * Drives background music through fades and checks the result against the platform's sound log and
 * the player's own state. A test usually starts a track, asks for a fade, advances simulated time
 * with `stepMs` or a single `runtime.step()`, then reads the volume, play and stop entries that
 * the frames produced. Fades move in 100 ms steps of play position, so a fade of N ms has N / 100
 * steps, and the expected volumes are fractions of the registered volume (0.8 for `bgm_main3`, 1.5
 * for `bgm_main1`). Later tests cover pass changes, muting, suspension and a per-pass envelope.
 */
#include <cmath>

#include "sound_fixture.h"

namespace sound_test {
namespace {

// The 100 ms step of a channel's play position at a logged time, for a pass started at
// `startMs` from `offset`, exactly as the channel reports its position.
int stepAt(double timeMs, double startMs, double offset) {
    // Rounding up puts an exact multiple in the step it closes: with offset 50, 50 ms elapsed
    // gives 100 / 100 = 1, while 60 ms gives 1.1 and so step 2.
    return static_cast<int>(std::ceil((offset + (timeMs - startMs)) / 100));
}

// Keeps log order, so index i - 1 in the result is the i-th volume change on that channel.
std::vector<rt::SoundLogEntry> volumeEntries(const std::vector<rt::SoundLogEntry>& log, int channel) {
    std::vector<rt::SoundLogEntry> out;
    for (const auto& e : log)
        if (e.kind == Kind::volume && e.channel == channel) out.push_back(e);
    return out;
}

TEST_F(SoundTest, AFadeOutFallsInFifteenStepsOfPlayPositionAndEndsTheTrack) {
    master().playBGM("bgm_main3");
    const auto start = plays("bgm_main3").at(0);
    master().stopFadeBGM(1500);
    stepMs(2500);

    auto v = volumeEntries(platform.sound->log(), start.channel);
    // 1500 ms makes fifteen steps, but the last one stops the track instead of logging a volume,
    // which leaves fourteen entries.
    ASSERT_EQ(v.size(), 14u);
    for (int i = 1; i <= 14; ++i) {
        const auto& e = v[static_cast<size_t>(i - 1)];
        // Step 1 gives 0.8 * 14 / 15, about 0.747, and step 14 gives 0.8 / 15, about 0.053.
        EXPECT_NEAR(e.volume, 0.8 * (15 - i) / 15, 1e-9) << "step " << i;
        // One step each time the position enters another 100 ms.
        EXPECT_EQ(stepAt(e.timeMs, start.timeMs, 50), i) << "step " << i;
    }
    auto s = stops("bgm_main3");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(stepAt(s[0].timeMs, start.timeMs, 50), 15) << "the track stops on the fifteenth step";
    EXPECT_TRUE(sm().nowBGM.empty());
    EXPECT_EQ(player("bgm_main3").fadeFlg, 0);
    EXPECT_EQ(plays("bgm_main3").size(), 1u);
}

TEST_F(SoundTest, AFadeInRisesInTenStepsToTheRegisteredVolume) {
    master().playFadeBGM("bgm_main1", 1000);
    const auto start = plays("bgm_main1").at(0);
    EXPECT_EQ(start.volume, 0);
    EXPECT_EQ(sm().nowBGM, "bgm_main1");
    stepMs(3000);

    auto v = volumeEntries(platform.sound->log(), start.channel);
    ASSERT_EQ(v.size(), 10u) << "no volume change after the fade-in";
    // The pass starts 80 ms in, already inside the first 100 ms step: the fade takes its
    // first step on the first frame, then one each time the position enters the next step.
    const int first = stepAt(v[0].timeMs, start.timeMs, 80);
    // Step 2 means the first frame ends more than 20 ms after the start, since 80 + 20 would still
    // round to step 1. Later steps are counted from here.
    EXPECT_EQ(first, 2);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_NEAR(v[static_cast<size_t>(i - 1)].volume, 1.5 * i / 10, 1e-9) << "step " << i;
        EXPECT_EQ(stepAt(v[static_cast<size_t>(i - 1)].timeMs, start.timeMs, 80), first + i - 1)
            << "step " << i;
    }
    EXPECT_EQ(player("bgm_main1").fadeFlg, 0);
    EXPECT_EQ(player("bgm_main1").playFlg, 1);
}

TEST_F(SoundTest, AFadeShorterThanOneStepEndsOnTheFirstStep) {
    master().playBGM("bgm_main3");
    // 50 ms holds no whole 100 ms step, so a single frame is enough to stop the track.
    master().stopFadeBGM(50);
    runtime.step();
    EXPECT_EQ(stops("bgm_main3").size(), 1u);
    EXPECT_TRUE(sm().nowBGM.empty());

    master().playFadeBGM("bgm_main1", 99);
    const int ch = lastChannel("bgm_main1");
    runtime.step();
    // The fade-in goes straight to the registered volume, with no level in between.
    EXPECT_EQ(volumesOf(ch), std::vector<double>{1.5});
    EXPECT_EQ(player("bgm_main1").fadeFlg, 0);
}

TEST_F(SoundTest, AFadeCarriesOnIntoTheNextPass) {
    setLength("bgm_main3", 550);  // passes of 500 ms
    master().playBGM("bgm_main3");
    const int first = lastChannel("bgm_main3");
    master().stopFadeBGM(1500);
    // Long enough to cross the 500 ms pass boundary once, while the fade still has steps left.
    stepMs(700);

    auto p = plays("bgm_main3");
    ASSERT_EQ(p.size(), 2u);
    const auto v1 = volumesOf(first);
    ASSERT_FALSE(v1.empty());
    EXPECT_DOUBLE_EQ(p[1].volume, v1.back()) << "the new pass starts at the fade's volume";
    EXPECT_LT(p[1].volume, 0.8);

    stepMs(2000);
    size_t steps = 0;
    // Adding up per play relies on each pass having its own channel; a shared one would be counted
    // twice.
    for (const auto& e : plays("bgm_main3")) steps += volumesOf(e.channel).size();
    EXPECT_EQ(steps, 14u) << "fourteen volume steps in all, whatever the passes";
    EXPECT_TRUE(sm().nowBGM.empty());
    EXPECT_EQ(platform.sound->playingCount(), 0);
}

TEST_F(SoundTest, ASecondFadeOutStartsAgainFromTheVolumeOfThatMoment) {
    master().playBGM("bgm_main3");
    const int ch = lastChannel("bgm_main3");
    master().stopFadeBGM(1500);
    stepMs(450);
    const auto before = volumesOf(ch);
    ASSERT_GE(before.size(), 3u);
    const double from = before.back();

    master().stopFadeBGM(500);
    stepMs(1000);
    auto after = volumesOf(ch);
    // `volumesOf` returns the channel's whole history, so the first fade's entries are dropped to
    // leave only the second's.
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size()));
    ASSERT_EQ(after.size(), 4u);
    // The second fade has 500 / 100 = 5 steps and scales from `from`, not from 0.8; its fifth step
    // is the stop.
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(after[static_cast<size_t>(i - 1)], from * (5 - i) / 5, 1e-9);
    EXPECT_EQ(stops("bgm_main3").size(), 1u);
}

TEST_F(SoundTest, FadingOutATrackThatHasNoChannelStopsItAtOnceAndKeepsItCurrent) {
    setLength("bgm_orderStart", 400);
    master().playBGM("bgm_orderStart");
    stepMs(1000);
    // The 400 ms track has run out by now and does not loop, so the fade has nothing to act on.
    ASSERT_EQ(player("bgm_orderStart").playFlg, 0);
    master().stopFadeBGM(1500);
    EXPECT_FALSE(player("bgm_orderStart").sound);
    // Unlike a fade that runs to its end, this path does not clear `nowBGM`.
    EXPECT_EQ(sm().nowBGM, "bgm_orderStart");
}

TEST_F(SoundTest, MutingHaltsAFadeAndUnmutingResumesIt) {
    // A second pass would move to another channel and `ch` would miss its volume changes.
    setLength("bgm_main3", 60000);  // one pass for the whole test
    master().playBGM("bgm_main3");
    const int ch = lastChannel("bgm_main3");
    master().stopFadeBGM(1500);
    stepMs(450);
    const int cnt = player("bgm_main3").fadeCnt;
    ASSERT_GT(cnt, 0);

    master().volOffBGM();
    const size_t muted = volumesOf(ch).size();
    EXPECT_EQ(volumesOf(ch).back(), 0);
    stepMs(3000);
    EXPECT_EQ(player("bgm_main3").fadeCnt, cnt) << "a muted fade does not advance";
    EXPECT_EQ(volumesOf(ch).size(), muted);
    EXPECT_EQ(sm().nowBGM, "bgm_main3");

    master().volOnBGM();
    EXPECT_DOUBLE_EQ(volumesOf(ch).back(), 0.8) << "unmuted at once at the registered volume";
    const size_t unmuted = volumesOf(ch).size();
    // The next change comes only when the position enters another 100 ms step, so a few frames may
    // pass; stopping at the first new entry keeps the count exact.
    for (int i = 0; i < 5 && volumesOf(ch).size() == unmuted; ++i) runtime.step();
    ASSERT_EQ(volumesOf(ch).size(), unmuted + 1);
    // The level jumps back down to the fade's own: with `cnt` at 5 it would be 0.8 * 9 / 15 =
    // 0.48.
    EXPECT_NEAR(volumesOf(ch).back(), 0.8 * (15 - cnt - 1) / 15, 1e-9) << "then the fade counts on";
}

TEST_F(SoundTest, AFadeOutAskedForWhileMutedLeavesTheTrackPlayingSilently) {
    master().volOffBGM();
    master().playBGM("bgm_main3");
    EXPECT_EQ(plays("bgm_main3").at(0).volume, 0);
    master().stopFadeBGM(1500);
    stepMs(5000);
    EXPECT_EQ(sm().nowBGM, "bgm_main3");
    EXPECT_EQ(player("bgm_main3").playFlg, 1);
    EXPECT_TRUE(stops("bgm_main3").empty());

    // Starting another track still stops the silent one, so the unfinished fade does not leave it
    // playing.
    master().playBGM("bgm_main1");
    EXPECT_EQ(stops("bgm_main3").size(), 1u);
}

TEST_F(SoundTest, TheFrameStepWaitsWhileTheAppIsSuspended) {
    master().playBGM("bgm_main3");
    const int ch = lastChannel("bgm_main3");
    master().stopFadeBGM(1500);
    main->chudanFlg = 1;
    stepMs(2000);
    EXPECT_TRUE(volumesOf(ch).empty());
    EXPECT_EQ(player("bgm_main3").fadeCnt, 0);
    main->chudanFlg = 0;
    runtime.step();
    // One step only: the 2000 ms spent suspended are not caught up.
    EXPECT_EQ(volumesOf(ch).size(), 1u);
}

}  // namespace
}  // namespace sound_test

namespace sound_test {
namespace {

// The game sets no envelope, but the registry keeps the operation: a fade in and out of
// every pass.
TEST_F(SoundTest, ALoopFadeGivesEveryPassAnEnvelope) {
    setLength("bgm_main1", 5080);  // 50 steps after the 80 ms offset
    sm().setLoopFedeBGM("bgm_main1", 1000);
    MySound& t = player("bgm_main1");
    ASSERT_EQ(t.soundLen, 50);
    // The corners are in 100 ms steps: 1000 ms is 10 steps, so the rise ends at 10 and the fall
    // begins at 50 - 10 = 40.
    EXPECT_EQ(t.posArr, (std::vector<int>{0, 10, 40, 50}));
    EXPECT_EQ(t.loopFlg, 1);
    // Halfway up the rise, 1.5 * 5 / 10 = 0.75; index 45 mirrors it on the way down.
    EXPECT_DOUBLE_EQ(t.volumeArr[5], 0.75);
    EXPECT_DOUBLE_EQ(t.volumeArr[25], 1.5);
    EXPECT_DOUBLE_EQ(t.volumeArr[45], 0.75);

    master().playBGM("bgm_main1");
    const int ch = lastChannel("bgm_main1");
    EXPECT_EQ(plays("bgm_main1").at(0).volume, 0);
    stepMs(1500);
    // At about 1580 ms the position is past step 10 and well before step 40, on the flat part of
    // the envelope.
    EXPECT_DOUBLE_EQ(volumesOf(ch).back(), 1.5);

    sm().resetBGM("bgm_main1");
    // `t` is a reference to the registered player, so these checks see what the reset did to it.
    EXPECT_EQ(t.namiFlg(), 0);
    EXPECT_TRUE(t.posArr.empty());
    EXPECT_EQ(t.playFlg, 0);
}

}  // namespace
}  // namespace sound_test
