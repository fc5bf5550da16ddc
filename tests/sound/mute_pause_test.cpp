/*
 * Checks how mutes, a saved mute flag and pauses change what the sound system is asked to do. The
 * tests drive the master or the static facade, let virtual time pass with stepMs, and then read
 * the recorded log and the fields of the players. A play entry in the log carries the starting
 * volume and offset, while later volume changes are entries of their own for a channel. The pause
 * tests play, pause, often change something meanwhile, resume, and then look at where and how loud
 * the sound starts again.
 */
#include <cmath>

#include "sound_fixture.h"

namespace sound_test {
namespace {

// ---- mute by kind ----

TEST_F(SoundTest, MutedMusicLeavesEffectsSounding) {
    master().playBGM("bgm_main1");
    // The channel is taken before anything else plays, because volumesOf reads the log by channel
    // number.
    const int ch = lastChannel("bgm_main1");
    master().volOffBGM();
    EXPECT_EQ(volumesOf(ch), std::vector<double>{0}) << "silenced at once";

    master().playSE("se_button");
    EXPECT_DOUBLE_EQ(plays("se_button").at(0).volume, 1.0);
    master().playBGM("bgm_main3");
    EXPECT_EQ(plays("bgm_main3").at(0).volume, 0) << "a track started while muted starts silent";

    master().volOnBGM();
    EXPECT_DOUBLE_EQ(volumesOf(lastChannel("bgm_main3")).back(), 0.8)
        << "back at its registered volume at once";
}

TEST_F(SoundTest, MutedEffectsLeaveMusicSoundingAndStillRunTheirPasses) {
    setLength("se_kirakira", 1000);
    master().volOffSE();
    master().playSE("se_kirakira");
    master().playBGM("bgm_main1");
    EXPECT_EQ(plays("se_kirakira").at(0).volume, 0);
    EXPECT_DOUBLE_EQ(plays("bgm_main1").at(0).volume, 1.5);
    EXPECT_EQ(sm().cacheSEArray.count("se_kirakira"), 1u) << "a muted effect still takes its place";

    // The mute ends 400 ms into a 1000 ms pass, and the next step takes the clock past the end of
    // it. One pass end and one play then show that muting neither stopped nor restarted the
    // effect.
    stepMs(400);
    master().volOnSE();
    EXPECT_DOUBLE_EQ(volumesOf(lastChannel("se_kirakira")).back(), 0.8) << "audible in mid-pass";
    stepMs(1000);
    EXPECT_EQ(entries(Kind::passEnd, "se_kirakira").size(), 1u);
    EXPECT_EQ(plays("se_kirakira").size(), 1u);
}

struct SoundNgCase {
    const char* label;
    Value value;  // undefined: no key at all
    bool silent;
};

class SavedMuteFlag : public SoundTest, public ::testing::WithParamInterface<SoundNgCase> {};

TEST_P(SavedMuteFlag, SilencesBothKindsOnlyWhenItIsOne) {
    const SoundNgCase& c = GetParam();
    MySqlLite& so = openStore();
    // Start from the opposite state, so that the flag must act either way.
    if (c.silent) {
        master().volOnBGM();
        master().volOnSE();
    } else {
        master().volOffBGM();
        master().volOffSE();
    }
    // An undefined value is not stored at all, which keeps the missing key apart from the stored
    // empty text.
    if (!c.value.isUndefined()) so.data.set("soundNg", c.value);
    master().muteSet();
    master().playBGM("bgm_main1");
    master().playSE("se_button");
    // In the case "two" the music was muted first, so a start at 1.5 proves that muteSet lifted
    // the mute.
    EXPECT_DOUBLE_EQ(plays("bgm_main1").at(0).volume, c.silent ? 0 : 1.5);
    EXPECT_DOUBLE_EQ(plays("se_button").at(0).volume, c.silent ? 0 : 1.0);
}

TEST_P(SavedMuteFlag, TheStaticFacadeAppliesItTheSameWay) {
    const SoundNgCase& c = GetParam();
    MySqlLite& so = openStore();
    // A fresh master already sounds, so only the audible cases need a turn to the opposite state.
    // No muteSet follows: the facade calls must apply the flag themselves.
    if (!c.silent) {
        master().volOffBGM();
        master().volOffSE();
    }
    if (!c.value.isUndefined()) so.data.set("soundNg", c.value);
    SoundDG::regist();
    SoundDG::playBGM("bgm_main3");
    SoundDG::playSE("se_kago");
    EXPECT_DOUBLE_EQ(plays("bgm_main3").at(0).volume, c.silent ? 0 : 0.8);
    EXPECT_DOUBLE_EQ(plays("se_kago").at(0).volume, c.silent ? 0 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(Values, SavedMuteFlag,
                         ::testing::Values(SoundNgCase{"one", Value(1), true},
                                           SoundNgCase{"oneAsReadBackAfterARestart", Value("1"), true},
                                           SoundNgCase{"zero", Value(0), false},
                                           SoundNgCase{"two", Value(2), false},
                                           SoundNgCase{"empty", Value(""), false},
                                           SoundNgCase{"noKey", Value(), false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SoundTest, TheStaticFacadeDoesNothingForARootThatIsGone) {
    SoundDG::regist();
    SoundDG::playSE("se_button");
    EXPECT_EQ(plays("se_button").size(), 1u);
    // From here on master() and sm() must not be used, since both go through main. The log is
    // cleared next so that only what the facade does afterwards could fill it.
    main.reset();
    platform.sound->clearLog();
    SoundDG::playSE("se_button");
    SoundDG::stopFadeBGM();
    EXPECT_TRUE(plays().empty());
}

// ---- pause and resume around a suspension ----

TEST_F(SoundTest, PausedSoundsResumeFromWhereTheyWereAndCallsWaitMeanwhile) {
    master().playBGM("bgm_main1");
    master().playSE("se_newKinoko");
    stepMs(1000);

    // The suspension: the flag first, then the pauses (which act while suspended).
    main->chudanFlg = 1;
    master().chudanBGM();
    master().chudanSEAll();
    const auto bgmStop = stops("bgm_main1");
    const auto seStop = stops("se_newKinoko");
    ASSERT_EQ(bgmStop.size(), 1u);
    ASSERT_EQ(seStop.size(), 1u);
    MySound& bgm = player("bgm_main1");
    MySound& se = player("se_newKinoko");
    EXPECT_EQ(bgm.chudanFlg, 1);
    EXPECT_EQ(se.chudanFlg, 1);
    EXPECT_EQ(bgm.chudan_position, static_cast<int>(bgmStop[0].offsetMs));
    EXPECT_GT(bgm.chudan_position, 1000) << "80 ms offset plus the second it played";
    EXPECT_FALSE(bgm.sound) << "a paused sound holds no sound data";
    EXPECT_EQ(sm().cacheSEArray.count("se_newKinoko"), 0u);
    EXPECT_EQ(platform.sound->playingCount(), 0);

    // Everything but the pauses waits while the app is suspended.
    platform.sound->clearLog();
    master().chudanBGM();
    master().chudanSEAll();
    master().playSE("se_button");
    master().playBGM("bgm_main3");
    master().stopSE("se_newKinoko");
    master().stopSEAll();
    master().stopFadeBGM();
    master().volOffBGM();
    master().volOffSE();
    master().rePlayBGM();
    master().rePlaySEAll();
    sm().no_play_del_all();
    master().stopBGM();
    runtime.jump(60000);
    stepMs(500);
    // One empty log covers all the calls above: no play, stop or volume change got through.
    EXPECT_TRUE(platform.sound->log().empty());
    EXPECT_EQ(sm().nowBGM, "bgm_main1");
    EXPECT_EQ(bgm.chudanFlg, 1);
    EXPECT_EQ(se.chudanFlg, 1);
    EXPECT_EQ(bgm.offFlg, 0);
    EXPECT_EQ(bgm.chudan_position, static_cast<int>(bgmStop[0].offsetMs)) << "a second pause keeps the first";

    // The flag has to be cleared before the resumes, since the same two calls did nothing while it
    // was set.
    main->chudanFlg = 0;
    master().rePlayBGM();
    master().rePlaySEAll();
    auto p = plays();
    // Just the two paused sounds start: se_button and bgm_main3, asked for during the suspension,
    // were dropped and not queued.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(plays("bgm_main1").at(0).offsetMs, bgm.chudan_position);
    EXPECT_DOUBLE_EQ(plays("bgm_main1").at(0).volume, 1.5);
    EXPECT_EQ(plays("se_newKinoko").at(0).offsetMs, se.chudan_position);
    EXPECT_EQ(bgm.chudanFlg, 0);
    EXPECT_EQ(bgm.playFlg, 1);
    EXPECT_EQ(sm().cacheSEArray.count("se_newKinoko"), 0u)
        << "a resumed effect does not enter the cache again";
}

TEST_F(SoundTest, AResumedOnePassTrackEndsWithThatPassAndAnEndlessOneLoopsFromItsOffset) {
    setLength("bgm_orderStart", 1000);
    master().playBGM("bgm_orderStart");
    stepMs(400);
    // main->chudanFlg stays 0 here: pausing a track does not depend on it.
    master().chudanBGM();
    master().rePlayBGM();
    stepMs(2000);
    EXPECT_EQ(plays("bgm_orderStart").size(), 2u) << "the resumed part is its one pass";
    EXPECT_EQ(player("bgm_orderStart").playFlg, 0);

    setLength("bgm_main1", 1000);
    master().playBGM("bgm_main1");
    stepMs(400);
    master().chudanBGM();
    master().rePlayBGM();
    stepMs(1000);
    auto p = plays("bgm_main1");
    // The first play starts at 80 and is paused near 480. The resumed part has about 520 ms left
    // of the 1000, so the third play begins within the last step.
    ASSERT_GE(p.size(), 3u);
    EXPECT_GT(p[1].offsetMs, 400);
    EXPECT_EQ(p[2].offsetMs, 80) << "the next pass starts at the offset again";
}

TEST_F(SoundTest, APauseLostToTheIdleReleaseIsNotResumed) {
    master().playBGM("bgm_main1");
    stepMs(500);
    master().chudanBGM();
    // With the app not suspended this call acts, and a paused track counts as not playing, so its
    // pause mark is cleared.
    sm().no_play_del_all();
    EXPECT_EQ(player("bgm_main1").chudanFlg, 0);
    master().rePlayBGM();
    EXPECT_EQ(plays("bgm_main1").size(), 1u);
    EXPECT_EQ(sm().nowBGM, "bgm_main1") << "it stays the current track";
}

TEST_F(SoundTest, PausingReleasesEverySoundThatIsNotPlaying) {
    setLength("se_button", 200);
    setLength("bgm_orderStart", 200);
    master().playSE("se_button");
    master().playBGM("bgm_orderStart");
    stepMs(600);
    ASSERT_TRUE(player("se_button").sound);
    ASSERT_TRUE(player("bgm_orderStart").sound);
    master().chudanBGM();
    master().chudanSEAll();
    EXPECT_FALSE(player("se_button").sound);
    EXPECT_EQ(player("se_button").chudanFlg, 0);
    EXPECT_EQ(sm().cacheSEArray.count("se_button"), 0u);
    EXPECT_FALSE(player("bgm_orderStart").sound);
    EXPECT_EQ(player("bgm_orderStart").chudanFlg, 0);
}

TEST_F(SoundTest, AFadeCarriesOnAfterAPause) {
    master().playBGM("bgm_main3");
    master().stopFadeBGM(1500);
    stepMs(450);
    MySound& t = player("bgm_main3");
    const int cnt = t.fadeCnt;
    // Without a fade step already taken, the volume check below would also pass for a fade that
    // was lost.
    ASSERT_GT(cnt, 0);
    master().chudanBGM();
    EXPECT_EQ(t.fadeFlg, 1);
    master().rePlayBGM();
    // The volume falls in fifteenths of the registered 0.8: with a count of 4 it is 0.8 * 11 / 15,
    // about 0.587.
    EXPECT_NEAR(plays("bgm_main3").back().volume, 0.8 * (15 - cnt) / 15, 1e-9);
    stepMs(2000);
    EXPECT_TRUE(sm().nowBGM.empty());
    EXPECT_EQ(platform.sound->playingCount(), 0);
}

TEST_F(SoundTest, AResumeWhileMutedStartsSilent) {
    master().playBGM("bgm_main1");
    stepMs(300);
    master().chudanBGM();
    // A paused track has no channel to silence, so the mute must be remembered and used as the
    // starting volume of the resume.
    master().volOffBGM();
    master().rePlayBGM();
    EXPECT_EQ(plays("bgm_main1").back().volume, 0);
    EXPECT_EQ(player("bgm_main1").playFlg, 1);
}

}  // namespace
}  // namespace sound_test
