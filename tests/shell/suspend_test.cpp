// The display set-up, the suspension of the app, its resumption (with the return to the
// title after a long absence and the resume interstitial) and the exit.
#include <gtest/gtest.h>

#include <set>

#include "ads/ad_manager.h"
#include "boot_fixture.h"
#include "game/main_scene.h"
#include "rt/number.h"
#include "screens/title_scene.h"
#include "services/analytics.h"
#include "shell/main_shori.h"
#include "shell/pro.h"
#include "sound/my_sound_manager.h"
#include "sound/sound_master.h"

namespace {

using boot::GameBoot;
namespace fs = std::filesystem;

// A screen narrower than the stage keeps the width of 640 and gains height, a wider one keeps the
// height of 1120 and gains width: 1920 * 640 / 1080 = 1137.8 gives 1137, and 1536 * 1120 / 2048
// gives 840. No cap applies at this step, so 1385 stands here although the display set-up below
// stops at 1270.
TEST(DisplaySetUp, TheVisibleSizeFollowsTheScreensProportions) {
    struct Case {
        double w, h;
        int width, height;
    } cases[] = {
        {1080, 1920, 640, 1137},  // 9:16, the fraction dropped
        {1125, 2436, 640, 1385},  // 9:19.5, before the cap
        {1536, 2048, 840, 1120},  // 3:4
        {1280, 2240, 640, 1120},  // the stage's own proportions
        {0, 0, 640, 1120},        // a screen the platform could not measure
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto size = MainShori::visibleSize(c.w, c.h, 640, 1120);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

class Display : public GameBoot {};

// The margins are half of what the stage lacks, cut towards zero: (1120 - 1137) / 2 = -8.5 gives
// -8, and (640 - 840) / 2 gives -100. The landscape screen would come to -426 that way, but its
// side margin is held at -120.
TEST_F(Display, EachProfileGetsItsVisibleAreaAndMargins) {
    struct Case {
        const char* device;
        int w, h;
        int displayWidth, displayHeight, stdX, stdY;
    } cases[] = {
        {"desktop", 1080, 1920, 640, 1120, 0, 0},  // the desktop build always shows the stage
        {"desktop", 1536, 2048, 640, 1120, 0, 0},     {"ios", 1080, 1920, 640, 1137, 0, -8},
        {"ios", 1125, 2436, 640, 1270, 0, -75},  // capped
        {"android", 1080, 2400, 640, 1270, 0, -75},   {"android", 1536, 2048, 840, 1120, -100, 0},
        {"android", 2048, 1536, 1493, 1120, -120, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        device = c.device;
        screenWidth = c.w;
        screenHeight = c.h;
        restart();
        EXPECT_EQ(main().displayWidth, c.displayWidth);
        EXPECT_EQ(main().displaynHeight, c.displayHeight);
        EXPECT_EQ(main().pro->getStdX(), c.stdX);
        EXPECT_EQ(main().pro->getStdY(), c.stdY);
        EXPECT_EQ(main().fps, 24);
        EXPECT_EQ(main().vNo, "1.0.0");
        EXPECT_EQ(runtime->stage().quality(), "low");
    }
}

class Suspend : public GameBoot {
protected:
    // The game screen is up and started (its footer banner shows).
    void startOnGame() {
        start();
        settle();
        controller().toScene(sceneClass<MainScene>());
        settle();
    }
    void deactivate() {
        // The event takes effect in the tick that follows, so a time stamped by the suspension is
        // the wall time of that tick, which nextTickMs() gives beforehand and nowSec() afterwards
        // in whole seconds.
        runtime->postApplicationEvent("deactivate");
        step();
    }
    void activate() {
        runtime->postApplicationEvent("activate");
        step();
    }
    double nowSec() { return std::floor(runtime->clock().wallMs() / 1000); }
    // The wall time of the next tick, in ms.
    double nextTickMs() { return runtime->clock().wallMs() + 1000.0 / 24; }
    // Moves the clock on so that the next tick lies `sec` whole seconds after the saved
    // suspension time (half-way into that second).
    void awayFor(double sec) {
        const double stamp = store().data.get("lastAppData").number();
        // activate() runs one tick after the jump, so that tick is taken off here. With a stamp of
        // 1000 and sec = 900 the tick falls at 1900500 ms, which floors to 1900, exactly 900 s
        // away; the half second keeps rounding in 1000 / 24 from tipping it into a neighbouring
        // second. Call this between deactivate() and activate(), as it reads the stamp of the
        // suspension.
        runtime->jump((stamp + sec) * 1000 + 500 - nextTickMs());
    }
};

TEST_F(Suspend, SuspendingStampsTheTimeAndStopsTheFramesOnce) {
    startOnGame();
    // A rate other than the launch's 24 shows that the resumption gives back the rate found at the
    // suspension, not a fixed one.
    runtime->stage().setFrameRate(30);
    deactivate();
    EXPECT_EQ(main().chudanFlg, 1);
    EXPECT_EQ(runtime->stage().frameRate(), 0);
    EXPECT_EQ(main().fps, 30) << "read again before it is set to 0";
    EXPECT_TRUE(main().ad_fotter->chudanFlg);
    const double stamp = nowSec();
    EXPECT_EQ(store().data.get("lastAppData").number(), stamp);
    // A second deactivation while suspended changes nothing.
    runtime->jump(60000);
    deactivate();
    EXPECT_EQ(store().data.get("lastAppData").number(), stamp);
    activate();
    EXPECT_EQ(main().chudanFlg, 0);
    EXPECT_EQ(runtime->stage().frameRate(), 30);
}

TEST_F(Suspend, TheGameAndTheTimeOfTheSuspensionAreWrittenInOneTransaction) {
    traceSql = true;
    startOnGame();
    step(3 * 24);  // the play time moves on
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Dropping the statements so far leaves those of this suspension, so the transaction
        // counted below cannot come from the launch or from play.
        statements.clear();
        deactivate();
        // A kill after any commit leaves the game and its suspension time of one suspension.
        const auto tx = transactions();
        ASSERT_EQ(tx.size(), 1u);
        const std::set<std::string> keys(tx[0].begin(), tx[0].end());
        EXPECT_TRUE(keys.count("lastAppData"));
        EXPECT_TRUE(keys.count("playTime"));
        if (round == 1) {
            EXPECT_TRUE(keys.count("chudanTimeMoney")) << "the first stamp goes with them";
        }
        EXPECT_EQ(savedRow("lastAppData")->value, rt::numberToString(nowSec()));
        EXPECT_EQ(savedRow("playTime")->value, std::to_string(store().data.get("playTime").toInt32()));
        activate();
        // Two more seconds of play change the play time, so the second suspension has a new value
        // to write.
        step(2 * 24);
    }
}

TEST_F(Suspend, ResumingAfterFifteenMinutesReturnsToTheTitle) {
    struct Case {
        double awaySec;
        bool title;
    } cases[] = {{899, false}, {900, true}, {100000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awaySec);
        restart();
        settle();
        controller().toScene(sceneClass<MainScene>());
        settle();
        // Holding the old scene keeps it alive past the swap, so its missing parent can be checked
        // at the end.
        auto game = controller().targetScene;
        main().soundMaster->playBGM("bgm_main1");
        // The 3 is a marker: it must survive a plain resumption, and the 1 expected after a return
        // to the title cannot be a leftover of it.
        main().adManager->zengamenCnt = 3;
        deactivate();
        awayFor(c.awaySec);
        activate();
        EXPECT_EQ(main().chudanFlg, 0);
        EXPECT_EQ(runtime->stage().frameRate(), 24);
        if (c.title) {
            // The target class changes in the tick of the activation, while the swap itself is
            // still to come; the old scene's parent is therefore checked after settle().
            EXPECT_EQ(controller().targetClass, sceneClass<TitleScene>());
            EXPECT_FALSE(sceneStarted()) << "the game screen was told to stop, not to resume";
            EXPECT_EQ(main().soundMaster->sm->nowBGM, "");
            EXPECT_FALSE(main().ad_fotter->startFlg);
            settle();
            EXPECT_EQ(main().adManager->zengamenCnt, 1) << "the title opened the promotion page again";
            EXPECT_EQ(game->parent(), nullptr);
        } else {
            EXPECT_EQ(controller().targetScene, game);
            EXPECT_TRUE(sceneStarted());
            EXPECT_EQ(main().soundMaster->sm->nowBGM, "bgm_main1");
            EXPECT_TRUE(main().ad_fotter->startFlg);
            EXPECT_FALSE(main().ad_fotter->chudanFlg);
            EXPECT_EQ(main().adManager->zengamenCnt, 3);
        }
    }
}

TEST_F(Suspend, BackFromAScreenOfTheAppsOwnNeverReturnsToTheTitle) {
    startOnGame();
    deactivate();
    // The 5000 s away are far past the limit of 900, so this flag alone keeps the game screen up.
    // The resumption uses it up, hence the 0 at the end.
    main().adManager->fukki_no_ad = 1;
    runtime->jump(5000 * 1000.0);
    activate();
    EXPECT_EQ(controller().targetClass, sceneClass<MainScene>());
    EXPECT_TRUE(sceneStarted());
    EXPECT_EQ(main().adManager->fukki_no_ad, 0);
}

TEST_F(Suspend, AVideoHoldsTheSuspensionAgainstThePlatformsActivate) {
    startOnGame();
    main().adManager->_videoStart();
    EXPECT_EQ(main().chudanFlg, 1);
    EXPECT_EQ(MainShori::chudanSystemFlg, 1);
    main().myFireBase->chudanFlg = 1;
    main().myTenjin->chudanFlg = 1;
    // After a plain suspension 2000 s would lead to the title, which gives the last check its
    // meaning.
    runtime->jump(2000 * 1000.0);
    activate();
    EXPECT_EQ(main().chudanFlg, 1) << "the video still plays";
    EXPECT_EQ(runtime->stage().frameRate(), 0);
    EXPECT_EQ(main().myFireBase->chudanFlg, 0) << "the clients resume even so";
    EXPECT_EQ(main().myTenjin->chudanFlg, 0);
    main().adManager->_videoEnd();
    EXPECT_EQ(main().chudanFlg, 0);
    EXPECT_EQ(controller().targetClass, sceneClass<MainScene>()) << "no return to the title after a video";
}

TEST_F(Suspend, AnActivateWhileRunningCallsNothing) {
    startOnGame();
    // The flag serves as a probe: a resumption clears it, as the video test shows, so a 1 left
    // standing means that the activation was dropped.
    main().myFireBase->chudanFlg = 1;
    activate();
    EXPECT_EQ(main().myFireBase->chudanFlg, 1);
}

TEST_F(Suspend, TheResumeInterstitialHasItsExceptions) {
    struct Case {
        const char* what;
        std::function<void(Suspend&)> arrange;
        bool shows;
    } cases[] = {
        {"the game screen", [](Suspend&) {}, true},
        {"after the push prompt", [](Suspend& t) { t.controller().pushCnt = 1; }, false},
        {"back from the share sheet", [](Suspend& t) { t.main().adManager->fukki_no_ad = 1; }, false},
        {"a switch in progress",
         [](Suspend& t) {
             // A single tick after the request leaves the switch unfinished when the suspension
             // comes; the title case settles instead, so that the title is the current scene.
             t.controller().toScene(sceneClass<MainScene>());
             t.step();
         },
         false},
        {"the title (its setting is off)",
         [](Suspend& t) {
             t.controller().toScene(sceneClass<TitleScene>());
             t.settle();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        settle();
        controller().toScene(sceneClass<MainScene>());
        settle();
        main().ad_fotter->loaded = true;  // the advert check has passed
        // Cleared before arrange(), so the count is 1 in the push prompt case alone. The last
        // check wants it back at 0 there too, which makes that exception good for one resumption.
        controller().pushCnt = 0;
        c.arrange(*this);
        deactivate();
        activate();
        EXPECT_EQ(main().adManager->_is_disp_interAdMC(), c.shows);
        if (c.shows) {
            EXPECT_FALSE(main().adManager->interFlg);
            EXPECT_EQ(main().adManager->interKubun, 2);
        }
        EXPECT_EQ(controller().pushCnt, 0);
    }
}

TEST_F(Suspend, ExitingSavesAsTheSuspensionDoes) {
    startOnGame();
    const double at = nextTickMs();
    runtime->postApplicationEvent("exiting");
    step();
    restart();
    // The stamps differ in unit: lastAppData holds whole seconds, the idle clocks hold
    // milliseconds with their fraction. Reading them after restart() shows that they reached the
    // save, and the exact comparison that no digit was lost on the way.
    EXPECT_EQ(store().data.get("lastAppData").number(), std::floor(at / 1000));
    EXPECT_EQ(store().data.get("chudanTimeMoney").number(), at) << "the game screen's idle clocks";
    EXPECT_EQ(store().data.get("chudanTimeOther").number(), at);
}

TEST_F(Suspend, TheGameScreenRestampsAnIdleClockOnlyWhenTheRunAllowsIt) {
    startOnGame();
    const double first = nextTickMs();
    deactivate();  // no clock yet: both are stamped
    activate();
    runtime->jump(10000);
    // The permissions matter from the second stamp on, as the first suspension stamps both clocks
    // while neither has a time yet. The activate() above is needed because a deactivation while
    // suspended changes nothing, and the jump keeps the two times at least 10 s apart.
    main().pro->setChudanOK_money(1);
    main().pro->setChudanOK_other(0);
    const double second = nextTickMs();
    deactivate();
    EXPECT_EQ(store().data.get("chudanTimeMoney").number(), second);
    EXPECT_EQ(store().data.get("chudanTimeOther").number(), first);
}

TEST_F(Suspend, ExitingWhileSuspendedKeepsTheTimeOfTheSuspension) {
    startOnGame();
    deactivate();
    const double stamp = store().data.get("lastAppData").number();
    // Were the exit to stamp anew, the saved time would be 30 s late and the absence would count
    // that much too short.
    runtime->jump(30000);
    runtime->postApplicationEvent("exiting");
    step();
    EXPECT_EQ(savedAfterRestart("lastAppData").number(), stamp);
}

}  // namespace
