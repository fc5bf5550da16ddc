// The title screen: its befriended customers, the saved sound setting, the start button
// that waits for the title's lettering, the logo's letter sounds, the privacy page, and the
// push prompt against the promotion page.
#include <gtest/gtest.h>

#include <set>

#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "screens/title_scene.h"
#include "shell/boot_fixture.h"
#include "shell/pro.h"
#include "sound/my_sound.h"
#include "sound/my_sound_manager.h"
#include "sound/sound_master.h"

namespace {

using boot::GameBoot;
namespace fs = std::filesystem;

// The tests reach the title through onTitle. The other helpers dereference title() without a
// check, so they may be called only while the title scene is the controller's target.
class Title : public GameBoot {
protected:
    std::shared_ptr<TitleScene> title() {
        return std::dynamic_pointer_cast<TitleScene>(controller().targetScene);
    }
    // Boots only when no runtime exists yet, so a test may start or restart by itself first and
    // fill the store. ASSERT_TRUE leaves only this helper, not the test that called it.
    void onTitle() {
        if (!runtime) start();
        settle();
        ASSERT_TRUE(title());
    }
    // Takes the centre of the object's bounds in stage units and sends press and release before a
    // single step, so both halves of the tap fall in the same frame.
    void tap(const rt::DisplayObject& obj) {
        const auto b = obj.getBounds(&runtime->stage());
        runtime->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        step();
    }
    std::shared_ptr<rt::MovieClip> startLettering() {
        return title()->titleMC->getChildByNameAs<rt::MovieClip>("start");
    }
    // The tests compare two readings of this number: a change means that the sound was played in
    // between.
    uint64_t playSeq(const char* name) { return main().soundMaster->sm->mySoundSEArr.at(name)->playSeq; }
};

TEST_F(Title, OnlyBefriendedCustomersOfASavedGameShow) {
    struct Case {
        int loadOK;
        // Slot 0 belongs to no customer: customer n's points are at index n, while shown is read
        // at n - 1. In the second row customers 1, 3 and 5 have 8, 8 and 9 points and show; 3 and
        // 0 points are too few. The third row puts the border between 7 and 8.
        IntVector points;
        std::vector<bool> shown;  // customers 1 to 5
    } cases[] = {
        {0, {0, 8, 8, 8, 8, 8}, {false, false, false, false, false}},  // no saved game yet
        {1, {0, 8, 3, 8, 0, 9}, {true, false, true, false, true}},
        {1, {0, 7, 7, 7, 7, 7}, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        // Each case boots twice: the values are written and flushed through a running app, then a
        // new boot reads them back.
        restart();
        store().data.set("loadOK", Value(int32_t(c.loadOK)));
        store().data.set("orderCharaFriendPoint", Value(std::make_shared<IntVector>(c.points)));
        store().flush();
        restart();
        onTitle();
        for (int n = 1; n <= 5; ++n) {
            auto chara = title()->titleMC->getChildByName("orderChara" + std::to_string(n));
            ASSERT_TRUE(chara);
            EXPECT_EQ(chara->visible(), c.shown[n - 1]) << "customer " << n << " with loadOK " << c.loadOK;
        }
    }
}

TEST_F(Title, TheSavedSoundSettingSilencesItFromItsFirstFrame) {
    start();
    store().data.set("soundNg", Value(int32_t{1}));
    store().flush();
    restart();
    onTitle();
    // The silenced track is still the current one: the saved switch sets offFlg on the sounds,
    // while nowBGM is filled in all the same.
    auto& music = *main().soundMaster->sm->mySoundBGMArr.at("bgm_main1");
    EXPECT_EQ(main().soundMaster->sm->nowBGM, "bgm_main1") << "started at construction";
    EXPECT_EQ(music.offFlg, 1);
    EXPECT_EQ(title()->soundSetFlg, 1);
    EXPECT_EQ(main().soundMaster->sm->mySoundSEArr.at("se_button")->offFlg, 1);
}

TEST_F(Title, TheStartButtonWaitsForTheLetteringThenOpensTheGame) {
    onTitle();
    ASSERT_TRUE(startLettering());
    // Well before the lettering: the tap does nothing.
    step(24);
    tap(*title()->startButton);
    step(2);
    EXPECT_EQ(controller().targetClass, sceneClass<TitleScene>());
    stepUntil([this] { return startLettering()->currentFrame() >= 4; });
    step();
    // Read just before the tap, so that the later comparison counts this tap and not an earlier
    // sound.
    const uint64_t button = playSeq("se_button");
    tap(*title()->startButton);
    step();
    // The target class changes within a step of the tap; the new scene object is checked only
    // after settling.
    EXPECT_EQ(controller().targetClass, sceneClass<MainScene>());
    EXPECT_EQ(main().pro->getTitleSceneToMainScene(), 1);
    EXPECT_GT(playSeq("se_button"), button);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<MainScene>(controller().targetScene));
}

TEST_F(Title, EachLetterOfTheLogoSoundsOnceAsItComes) {
    onTitle();
    auto rogo = title()->titleMC->getChildByNameAs<rt::MovieClip>("rogo");
    ASSERT_TRUE(rogo);
    // The two sounds take turns every 6 frames: 5, 11, 17, 23, 29, 35, 41.
    const std::set<int> moji = {5, 17, 29, 41}, moji2 = {11, 23, 35};
    int plays = 0, plays2 = 0;
    uint64_t seq = playSeq("se_titleMoji"), seq2 = playSeq("se_titleMoji2");
    int last = rogo->currentFrame();
    // 120 steps are five seconds at 24 frames a second.
    for (int i = 0; i < 24 * 5; ++i) {
        step();
        const int frame = rogo->currentFrame();
        // A sound is due only on the step that brings a new frame. Without this, a logo resting on
        // frame 41 would be expected to sound at every step.
        const bool arrived = frame != last;
        const bool played = playSeq("se_titleMoji") != seq, played2 = playSeq("se_titleMoji2") != seq2;
        EXPECT_EQ(played, arrived && moji.count(frame)) << "frame " << frame;
        EXPECT_EQ(played2, arrived && moji2.count(frame)) << "frame " << frame;
        plays += played;
        plays2 += played2;
        seq = playSeq("se_titleMoji");
        seq2 = playSeq("se_titleMoji2");
        last = frame;
    }
    // Guards against an empty success: if the logo stood still and stayed silent, the checks in
    // the loop would all hold.
    EXPECT_GE(plays, 4);
    EXPECT_GE(plays2, 3);
}

TEST_F(Title, ThePrivacyButtonOpensThePageAndTheTitleStays) {
    onTitle();
    tap(*title()->privacyPolicyButton);
    step();
    // The whole list is compared, so a page opened twice by one tap would fail as well.
    EXPECT_EQ(platform.browser->opened(),
              std::vector<std::string>{main().web_domain + "/app_p/privacy.html"});
    EXPECT_EQ(controller().targetClass, sceneClass<TitleScene>());
    EXPECT_TRUE(sceneStarted());
}

TEST_F(Title, ThePushPromptTakesThePlaceOfThePromotionPageOnce) {
    // Set before onTitle, which boots the app with this profile.
    device = "ios";
    onTitle();
    EXPECT_TRUE(controller().kxPushIOS);
    EXPECT_EQ(main().adManager->zengamenCnt, 1) << "the prompt counted; the page was not asked for";
    EXPECT_EQ(store().data.get("pushFlg").toInt32(), 1) << "asked once an install";
    // No token reached the push server on this platform; the next start asks no more and
    // shows the page.
    restart();
    onTitle();
    EXPECT_FALSE(controller().kxPushIOS);
    EXPECT_EQ(main().adManager->zengamenCnt, 1) << "the page, once";
}

TEST_F(Title, ItsMarginsFollowATallDisplay) {
    device = "ios";
    // At 640 units wide this screen would be about 1386 units high. The main record's
    // displayHeightMax is 1270, and (1270 - 1120) / 2 gives the 75 units expected below.
    screenWidth = 1125;
    screenHeight = 2436;
    onTitle();
    // 75 units of extra height above and below: the privacy button goes up, the rest down.
    EXPECT_EQ(title()->saUe, 75);
    auto fromArt = [&](const char* name) { return title()->mc->getChildByName(name)->y(); };
    // 46, 858 and 1012 are the heights without any margin. 46 - 75 = -29 puts the privacy button
    // above the clip's own origin.
    EXPECT_DOUBLE_EQ(fromArt("privacyPolicyButton"), 46 - 75);
    EXPECT_DOUBLE_EQ(fromArt("startButton"), 858 + 75);
    EXPECT_DOUBLE_EQ(fromArt("friendButton"), 1012 + 75);
}

}  // namespace
