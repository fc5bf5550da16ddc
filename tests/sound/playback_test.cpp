/*
 * Follows plays through their life on the virtual clock: how many passes run, when one music track
 * replaces another, and which effects the cache keeps loaded. Where a length matters it is set
 * before the play, and then frames are stepped so that the poll sees a pass end and the next one
 * starts or the channel is let go. The checks compare log entries, filtered by asset, with the
 * player's counters and the contents of cacheSEArray.
 */
#include <algorithm>

#include "sound_fixture.h"

namespace sound_test {
namespace {

// ---- passes ----

TEST_F(SoundTest, AOnePassEffectEndsAfterItsOnePass) {
    setLength("se_button", 300);
    master().playSE("se_button");
    // Ten times the pass length, so that an unwanted second pass would show in the log.
    stepMs(3000);

    EXPECT_EQ(plays("se_button").size(), 1u) << "no second pass of a one-pass effect";
    EXPECT_EQ(entries(Kind::passEnd, "se_button").size(), 1u);
    MySound& s = player("se_button");
    EXPECT_EQ(s.playFlg, 0);
    EXPECT_EQ(s.loop_cnt, 1);
    EXPECT_FALSE(s.soundChannel);
    EXPECT_TRUE(s.sound) << "an ended effect stays loaded";
    EXPECT_EQ(sm().cacheSEArray.count("se_button"), 1u) << "and stays in the cache";
    EXPECT_EQ(platform.sound->playingCount(), 0);
}

TEST_F(SoundTest, APlayRunsExactlyItsPlayCount) {
    for (int loops : {1, 2, 3, 5}) {
        SCOPED_TRACE(loops);
        // A new name for every count, because registering a name again leaves the first
        // registration in force.
        const std::string name = "se_count" + std::to_string(loops);
        setLength(name, 200);
        sm().addSE(name, name, 40, loops, 1.0);
        master().playSE(name);
        // A pass takes 160 ms (200 less the offset of 40) plus the wait for the next poll. Five
        // passes need about 800 ms of the 1600 given, which leaves room for a sixth to show.
        stepMs(200.0 * (loops + 3));
        auto p = plays(name);
        EXPECT_EQ(p.size(), static_cast<size_t>(loops));
        for (const auto& e : p) EXPECT_EQ(e.offsetMs, 40) << "every pass starts at the offset";
        EXPECT_EQ(player(name).playFlg, 0);
    }
}

TEST_F(SoundTest, EndlessMusicLoopsFromItsStartOffset) {
    setLength("bgm_main1", 500);
    master().playBGM("bgm_main1");
    stepMs(5000);

    // 5000 / 420 allows about 12 starts. The waits for the polls can lower that a little, so the
    // test asks for 10 rather than an exact number.
    auto p = plays("bgm_main1");
    // Passes of 420 ms (500 less the 80 ms offset), each restarted at the next poll.
    EXPECT_GE(p.size(), 10u);
    for (const auto& e : p) {
        EXPECT_EQ(e.offsetMs, 80);
        EXPECT_DOUBLE_EQ(e.volume, 1.5);
    }
    MySound& s = player("bgm_main1");
    EXPECT_EQ(s.playFlg, 1);
    // The counter holds finished passes, without the one now sounding: 12 plays give 11.
    EXPECT_EQ(s.loop_cnt, static_cast<int>(p.size()) - 1);
    EXPECT_EQ(platform.sound->playingCount(), 1) << "one channel at a time for a name";
}

TEST_F(SoundTest, PlayingAnEffectAgainCutsOffItsPassAndStartsOver) {
    setLength("se_kirakira", 2000);
    master().playSE("se_kirakira");
    // Read before the second play, after which lastChannel would give the newer channel.
    const int first = lastChannel("se_kirakira");
    stepMs(500);
    master().playSE("se_kirakira");

    auto s = stops("se_kirakira");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].channel, first);
    auto p = plays("se_kirakira");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].offsetMs, 0);
    EXPECT_EQ(platform.sound->playingCount(), 1);

    // The cut-off pass counts for nothing: the new one is the only pass.
    stepMs(3000);
    EXPECT_EQ(plays("se_kirakira").size(), 2u);
    EXPECT_EQ(player("se_kirakira").loop_cnt, 1);
}

TEST_F(SoundTest, TheTwoTitleLetterNamesSoundTogetherFromOneAsset) {
    // The two names have a player each, though they share an asset. plays filters by asset, so
    // both entries appear in one list.
    master().playSE("se_titleMoji");
    master().playSE("se_titleMoji2");
    auto p = plays("se_titleMoji");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NE(p[0].channel, p[1].channel);
    EXPECT_TRUE(stops().empty());
    EXPECT_EQ(platform.sound->playingCount(), 2);
}

// ---- one music track at a time ----

TEST_F(SoundTest, AnotherTrackStopsTheCurrentOne) {
    master().playBGM("bgm_main1");
    stepMs(1000);
    master().playBGM("bgm_main3");

    EXPECT_EQ(sm().nowBGM, "bgm_main3");
    ASSERT_EQ(stops("bgm_main1").size(), 1u);
    EXPECT_EQ(player("bgm_main1").playFlg, 0);
    EXPECT_FALSE(player("bgm_main1").sound) << "the stopped track lets go of its asset";
    EXPECT_EQ(platform.sound->playingCount(), 1);

    master().playBGM("bgm_main1");
    EXPECT_EQ(plays("bgm_main1").back().offsetMs, 80) << "it starts over, not from where it was stopped";
    EXPECT_EQ(stops("bgm_main3").size(), 1u);
}

TEST_F(SoundTest, PlayingTheCurrentTrackDoesNothingEvenAfterItEnded) {
    master().playBGM("bgm_main1");
    master().playBGM("bgm_main1");
    EXPECT_EQ(plays("bgm_main1").size(), 1u);

    setLength("bgm_orderStart", 500);
    master().playBGM("bgm_orderStart");
    stepMs(1500);
    EXPECT_EQ(player("bgm_orderStart").playFlg, 0);
    // What counts is the current name, nowBGM, not whether the track still sounds. The stopBGM
    // below empties nowBGM, and the same call then plays again.
    master().playBGM("bgm_orderStart");
    EXPECT_EQ(plays("bgm_orderStart").size(), 1u) << "an ended one-pass track stays current and silent";
    EXPECT_EQ(sm().nowBGM, "bgm_orderStart");

    master().stopBGM();
    EXPECT_TRUE(sm().nowBGM.empty());
    master().playBGM("bgm_orderStart");
    EXPECT_EQ(plays("bgm_orderStart").size(), 2u);
}

// ---- the effect cache ----

const char* const kSix[] = {"se_newKinoko", "se_button", "se_kago", "se_suiteki", "se_gomi", "se_chara"};

TEST_F(SoundTest, TheSixthEffectEvictsTheOldestEvenWhileItSounds) {
    for (const char* name : kSix) {
        master().playSE(name);
        // A frame between the plays gives them different start times; the next test does without
        // it.
        runtime.step();
    }
    // The first name in kSix is an endless effect, so it is still sounding when the sixth play
    // evicts it.
    MySound& endless = player("se_newKinoko");
    EXPECT_EQ(sm().cacheSEArray.size(), 5u);
    EXPECT_EQ(sm().cacheSEArray.count("se_newKinoko"), 0u);
    ASSERT_EQ(stops("se_newKinoko").size(), 1u) << "its channel is stopped although it loops on";
    EXPECT_FALSE(endless.sound);
    EXPECT_EQ(endless.playFlg, 0);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(sm().cacheSEArray.count(kSix[i]), 1u) << kSix[i];
}

TEST_F(SoundTest, TheCacheEvictsTheLeastRecentlyStartedWithinOneFrame) {
    // All in one frame: the same millisecond, so the order of the plays decides.
    for (int i = 0; i < 5; ++i) master().playSE(kSix[i]);
    master().playSE("se_button");  // cached: started again, now the most recent
    master().playSE(kSix[5]);
    EXPECT_EQ(sm().cacheSEArray.count("se_newKinoko"), 0u);
    EXPECT_EQ(sm().cacheSEArray.count("se_button"), 1u);

    // By start order the cache now holds se_kago, se_suiteki, se_gomi, se_button and se_chara. Had
    // the second play of se_button not counted, se_button would be the one to go.
    master().playSE("se_kirakira");
    EXPECT_EQ(sm().cacheSEArray.count("se_kago"), 0u) << "se_button was started after se_kago";
    EXPECT_EQ(sm().cacheSEArray.count("se_button"), 1u);
    EXPECT_EQ(sm().cacheSEArray.size(), 5u);
}

TEST_F(SoundTest, StopSETakesAnEndedEffectOutOfTheCache) {
    setLength("se_button", 200);
    master().playSE("se_button");
    stepMs(1000);
    ASSERT_EQ(sm().cacheSEArray.count("se_button"), 1u);
    // Nothing sounds under this name any more, so the call is checked for its release alone.
    master().stopSE("se_button");
    EXPECT_EQ(sm().cacheSEArray.count("se_button"), 0u);
    EXPECT_FALSE(player("se_button").sound);
}

TEST_F(SoundTest, ReleasingIdleSoundsKeepsWhatPlays) {
    setLength("se_button", 200);
    master().playSE("se_button");
    master().playSE("se_newKinoko");
    master().playBGM("bgm_main1");
    // The step ends the 200 ms effect but not the other two, so the release finds one idle sound
    // and two playing ones.
    stepMs(1000);
    sm().no_play_del_all();

    EXPECT_FALSE(player("se_button").sound);
    EXPECT_EQ(sm().cacheSEArray.count("se_button"), 0u);
    EXPECT_TRUE(player("se_newKinoko").sound);
    EXPECT_EQ(sm().cacheSEArray.count("se_newKinoko"), 1u);
    EXPECT_EQ(player("bgm_main1").playFlg, 1);
    EXPECT_TRUE(stops("se_newKinoko").empty());
    EXPECT_TRUE(stops("bgm_main1").empty());
}

TEST_F(SoundTest, StopSEAllStopsEveryEffectButNotTheMusic) {
    master().playSE("se_newKinoko");
    master().playSE("se_kirakira");
    master().playBGM("bgm_main1");
    master().stopSEAll();
    EXPECT_EQ(stops("se_newKinoko").size(), 1u);
    EXPECT_EQ(stops("se_kirakira").size(), 1u);
    EXPECT_TRUE(sm().cacheSEArray.empty());
    EXPECT_EQ(platform.sound->playingCount(), 1);
    EXPECT_EQ(player("bgm_main1").playFlg, 1);
}

}  // namespace
}  // namespace sound_test
