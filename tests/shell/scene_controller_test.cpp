// Switching scenes behind the curtain: the settle check, the swap at frame 10 with its
// backup, requests in every state of a switch, suspension during a switch, the strip of a
// deleted scene, parking, the push prompt and the interstitials under the curtain.
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "ads/video_rewards_plus.h"
#include "boot_fixture.h"
#include "game/main_scene.h"
#include "probe_scenes.h"
#include "screens/title_scene.h"
#include "shell/my_click_manager.h"

namespace {

using boot::GameBoot;
using probe::journal;
namespace fs = std::filesystem;

// Time runs on the virtual runtime at 1000/24 ms a tick, so the frame counts expected below are
// exact. The probe journal is a function static that outlives each test: startOnTitle() empties
// it, and tests that call only start() do not read it.
class SceneSwitch : public GameBoot {
protected:
    // The title is up; the probe scenes may be switched to.
    void startOnTitle() {
        start();
        settle();
        // probe::Unregistered is not in this list, and the test of the unregistered class depends
        // on that: adding it here would take away the error expected there.
        for (SceneClass c : {sceneClass<probe::A>(), sceneClass<probe::B>(), sceneClass<probe::C>()})
            controller().registScence(c);
        journal().clear();
    }
    // Ticks from now until the scene of the current switch is made, and until it starts.
    struct Timing {
        // Ticks are counted from 1, so 0 means the event was not seen within the 400 ticks.
        int made = 0;
        int started = 0;
    };
    // Call it right after a request, while sceneStarted() is still false; otherwise the loop does
    // not run and both numbers stay 0. A new request leaves targetScene null until the swap, which
    // is how the tick of the making is told apart from the scene that was there before.
    Timing timeSwitch(double extraMsPerTick = 0) {
        Timing t;
        for (int i = 1; i <= 400 && !sceneStarted(); ++i) {
            // The jump comes before the step, so the extra time belongs to the frame that step()
            // runs: 1000/24 ms of its own plus the extra.
            if (extraMsPerTick > 0) runtime->jump(extraMsPerTick);
            step();
            if (!t.made && controller().targetScene) t.made = i;
            if (sceneStarted()) t.started = i;
        }
        return t;
    }
};

// The window runs from the request, not from the closed curtain. On later switches the 8 closing
// frames are part of the 20, and 20 frames at 41.67 ms take 833 ms, inside the 1000 allowed. On
// the first switch the second window ends on tick 10 and the scene starts on tick 11.
TEST_F(SceneSwitch, TheFirstSwitchSettlesOnTwoFramesAndLaterOnesOnTwenty) {
    start();
    // Made on the frame the curtain closes (frame 10, 8 frames after it began at 2); the
    // first window fails (8 frames in 333 ms), the next one takes 2 frames in 83 ms.
    Timing first = timeSwitch();
    EXPECT_EQ(first.made, 8);
    EXPECT_EQ(first.started, 11);
    EXPECT_DOUBLE_EQ(controller().onetime_fps_ok_per, 0) << "the one-time values are used up";
    EXPECT_DOUBLE_EQ(controller().onetime_fps_ok_sec, 0);
    settle();
    // Two rounds, to show that the default values stay in force and are not used up as the
    // one-time ones are. Asking for the class that is already up still makes a new scene with the
    // full timing.
    for (int n = 0; n < 2; ++n) {
        controller().toScene(sceneClass<MainScene>());
        EXPECT_DOUBLE_EQ(controller().use_fps_ok_per, 0.8);
        EXPECT_DOUBLE_EQ(controller().use_fps_ok_sec, 1.0);
        Timing later = timeSwitch();
        EXPECT_EQ(later.made, 8);
        EXPECT_EQ(later.started, 21) << "20 frames within 1000 ms, then the next frame";
        settle();
    }
}

TEST_F(SceneSwitch, TheCurtainHoldsOnElevenThenOpensAndLeavesTheRoot) {
    start();
    std::vector<int> frames;
    while (!sceneStarted()) {
        step();
        frames.push_back(curtainFrame());
    }
    // Seven ticks close the curtain from 2 to 9. The eighth passes frame 10, where the swap
    // happens, and already reads 11, so 10 is never seen between ticks. The eleventh starts the
    // scene, and the curtain moves on only from the tick after.
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 11, 11, 11, 11}));
    EXPECT_TRUE(controller().loading->visible());
    for (int f = 12; f <= 18; ++f) {
        step();
        EXPECT_EQ(curtainFrame(), f);
    }
    EXPECT_FALSE(curtainOnRoot());
    step(5);
    EXPECT_EQ(curtainFrame(), 18) << "it waits on its last frame for the next switch";
}

// The failed time is looked at only when a window of 20 frames ends, so a start falls one tick
// after a multiple of 20. At 100 ms a frame the windows add up to 2000 and then 4000 ms; the
// second passes 3000, which gives 2 * 20 + 1 = 41.
TEST_F(SceneSwitch, ADisplayThatDoesNotKeepUpOpensAfterThreeSecondsOfFailedWindows) {
    start();
    settle();
    struct Case {
        double frameMs;
        int started;
    } cases[] = {
        {1000.0 / 24, 21},  // keeps up
        {50, 21},           // 20 frames in exactly 1000 ms
        {52, 61},           // windows of 1040 ms fail three times (3120 ms), then it opens
        {100, 41},          // windows of 2000 ms fail twice
        {400, 21},          // one 8000 ms window is already more than 3 s of failure
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameMs);
        controller().toScene(sceneClass<MainScene>());
        // step() already advances 1000/24 ms, so only the difference is passed on. For the first
        // case it is 0 and no jump is made.
        EXPECT_EQ(timeSwitch(c.frameMs - 1000.0 / 24).started, c.started);
        settle();
    }
}

// The backup file is removed before a switch so that its existence afterwards tells whether that
// very switch copied. A file left from an earlier copy would hide a missing one.
TEST_F(SceneSwitch, TheSwapBacksTheSaveUpOnlyWhenSomethingWasWritten) {
    start();
    settle();
    const fs::path backup = store().getbackupDB_PATH();
    // The title's push prompt wrote since the first backup: this switch copies.
    fs::remove(backup);
    controller().toScene(sceneClass<MainScene>());
    // Seven ticks bring the curtain from 2 to 9, one short of the swap; the single step below is
    // the one that copies.
    step(7);
    EXPECT_FALSE(fs::exists(backup)) << "not before the curtain is closed";
    step();
    EXPECT_TRUE(fs::exists(backup));
    settle();

    fs::remove(backup);
    controller().toScene(sceneClass<MainScene>());
    settle();
    EXPECT_FALSE(fs::exists(backup)) << "nothing written since the last copy";

    store().data.set("probe", Value(int32_t{7}));
    store().flush();
    controller().toScene(sceneClass<MainScene>());
    settle();
    EXPECT_TRUE(fs::exists(backup));
}

TEST_F(SceneSwitch, ASecondRequestBeforeFrameTenMakesOnlyTheNewestScene) {
    startOnTitle();
    controller().toScene(sceneClass<probe::A>());
    settle();
    journal().clear();
    const int counted = main().adManager->kirikaeCntNow;

    controller().toScene(sceneClass<probe::B>());
    // Three ticks take the curtain from 2 to 5, well before frame 10, so B is asked for but never
    // made. That is why the journal below has no line of B, and A hears _remove once although two
    // requests came.
    step(3);
    controller().toScene(sceneClass<probe::C>());
    EXPECT_EQ(curtainFrame(), 2) << "the curtain closes again from the start";
    settle();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:_remove", "A:_delete", "C:new", "C:_start"}));
    EXPECT_EQ(main().adManager->kirikaeCntNow, counted + 2) << "both requests count as switches";
}

// A is made on the eighth tick but still waits for the display to settle. The new request sends it
// _remove immediately, while _delete waits for the next swap and comes before B is made. No
// "A:_start" may appear in between.
TEST_F(SceneSwitch, ASceneReplacedWhileTheCurtainHoldsIsDeletedWithoutStarting) {
    startOnTitle();
    controller().toScene(sceneClass<probe::A>());
    stepUntil([this] { return controller().targetScene != nullptr; });
    ASSERT_FALSE(sceneStarted());
    controller().toScene(sceneClass<probe::B>());
    EXPECT_EQ(journal().back(), "A:_remove") << "at once";
    settle();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:new", "A:_remove", "A:_delete", "B:new", "B:_start"}));
}

TEST_F(SceneSwitch, SuspensionDuringASwitchFreezesItAndReachesNoScene) {
    startOnTitle();
    controller().toScene(sceneClass<probe::A>());
    settle();
    controller().toScene(sceneClass<probe::B>());
    step(3);
    runtime->postApplicationEvent("deactivate");
    step();
    // Read only after a tick has delivered the posted event. This is the value that has to stand
    // still through the next 24 ticks, one second of frames, which would otherwise be enough to
    // reach the swap and make B.
    const int frozen = curtainFrame();
    step(24);
    EXPECT_EQ(curtainFrame(), frozen);
    EXPECT_EQ(probe::count("B:new"), 0);
    runtime->jump(5000);
    runtime->postApplicationEvent("activate");
    stepUntil([this] { return controller().targetScene != nullptr; });
    // Suspended again while B is made but not started: neither call reaches it.
    runtime->postApplicationEvent("deactivate");
    step(2);
    runtime->postApplicationEvent("activate");
    settle();
    EXPECT_EQ(probe::count("A:_chudan"), 0);
    EXPECT_EQ(probe::count("B:_chudan"), 0);
    EXPECT_EQ(probe::count("B:_active"), 0);
    EXPECT_EQ(probe::count("B:_start"), 1);
    // Once started, the scene hears both.
    runtime->postApplicationEvent("deactivate");
    step();
    runtime->postApplicationEvent("activate");
    step();
    EXPECT_EQ(probe::count("B:_chudan"), 1);
    EXPECT_EQ(probe::count("B:_active"), 1);
}

// The local pointer keeps A alive after the controller has dropped it, so its emptied state can be
// looked at. The strip has to reach the nested container too: the picture hangs in inner, not
// directly in the scene.
TEST_F(SceneSwitch, ADeletedSceneIsStrippedAndItsTapsDropped) {
    startOnTitle();
    controller().toScene(sceneClass<probe::A>());
    settle();
    auto a = std::dynamic_pointer_cast<probe::A>(controller().targetScene);
    ASSERT_TRUE(a);
    // Taken before the switch, because the picture no longer leads to its data once it is
    // stripped.
    auto data = a->picture->bitmapData();
    main().myClickManager->addEventListener(*a->inner, [](rt::MouseEvent&) {});
    // Checked while the listener is still there; without this the false expected at the end could
    // also mean that it had never been added.
    ASSERT_TRUE(main().myClickManager->hitCheck(*a->inner));
    controller().toScene(sceneClass<probe::B>());
    settle();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(a->inner->numChildren(), 0);
    EXPECT_EQ(a->picture->bitmapData(), nullptr) << "detached";
    EXPECT_FALSE(data->disposed()) << "let go, not freed";
    EXPECT_FALSE(main().myClickManager->hitCheck(*a->inner));
}

TEST_F(SceneSwitch, AnUnregisteredClassIsReportedWhenTheCurtainCloses) {
    startOnTitle();
    controller().toScene(sceneClass<probe::Unregistered>());
    // The request itself and the seven closing ticks must pass without an error. Only the eighth
    // tick, which makes the scene, throws, and the exception comes out of step().
    step(7);
    try {
        step();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "★ERROR:[class Unregistered]はシーンコントローラーに登録されていません！！");
    }
}

// Two scenes can be parked, one under the other. With A, B and C added in turn, B is the nearer
// and A the deeper one. A return drops the current scene C and also the deeper A, and wakes B with
// _fukki instead of a second _start.
TEST_F(SceneSwitch, ParkedScenesWaitUnderTheCurrentOneAndComeBack) {
    startOnTitle();
    controller().toScene(sceneClass<probe::A>());
    settle();
    controller().addScene(sceneClass<probe::B>());
    settle();
    controller().addScene(sceneClass<probe::C>());
    settle();
    EXPECT_EQ(controller().getTaikiClass(), sceneClass<probe::B>());
    EXPECT_EQ(controller().getTaikiAndTaikiClass(), sceneClass<probe::A>());
    EXPECT_THROW(
        {
            try {
                // The inner catch compares the text and throws again, so that the outer macro
                // still sees the exception and checks its type.
                controller().addScene(sceneClass<probe::A>());
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "★ERROR:addSceneは二回まで！！！");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(controller().getStartClass(), sceneClass<probe::C>()) << "nothing changed";

    controller().toTaikiFukki();
    settle();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A:new", "A:_start", "A:_taiki", "B:new", "B:_start",
                                                   "B:_taiki", "C:new", "C:_start", "C:_remove", "C:_delete",
                                                   "A:_delete", "B:_fukki"}));
    EXPECT_EQ(controller().getStartClass(), sceneClass<probe::B>());
    EXPECT_EQ(controller().getTaikiClass(), nullptr) << "after a return nothing stays parked";
}

TEST_F(SceneSwitch, ThePushPromptIsAskedOnceAnInstallOnIosOnlyWhateverItsOutcome) {
    // This platform has no notifier: the registration never reaches the push server.
    for (const char* d : {"desktop", "ios", "android"}) {
        SCOPED_TRACE(d);
        const bool ios = std::string(d) == "ios";
        stop();
        // The data folder is removed while the app is stopped, so each device begins as a new
        // install. The restart() further down keeps the folder, which is what makes runs 2 and 3
        // later starts of the same install.
        fs::remove_all(dir / "data");
        device = d;
        start();
        settle();  // the title's start asks
        // Flushed at the asking, before any answer.
        if (ios) {
            ASSERT_TRUE(savedRow("pushFlg"));
            EXPECT_EQ(savedRow("pushFlg")->value, "1");
        } else {
            EXPECT_EQ(store().data.get("pushFlg").toInt32(), 0);
        }
        EXPECT_EQ(controller().pushCnt, ios ? 1 : 0);
        EXPECT_EQ(main().adManager->zengamenCnt, 1) << "the prompt, or else the promotion page";
        controller().push_display();
        EXPECT_EQ(controller().pushCnt, ios ? 1 : 0) << "the second call does nothing";
        // The next two starts neither ask again nor skip the promotion page and the first
        // resume interstitial.
        for (int run = 2; run <= 3; ++run) {
            SCOPED_TRACE(run);
            restart();
            settle();
            EXPECT_FALSE(controller().kxPushIOS);
            EXPECT_EQ(controller().pushCnt, 0);
            EXPECT_EQ(main().adManager->zengamenCnt, 1) << "the promotion page";
            EXPECT_EQ(store().data.get("pushFlg").toInt32(), ios ? 1 : 0);
        }
    }
}

// A mediator with a video interstitial ready that plays until the test closes it.
class ReadyVideo : public VideoRewardsPlus {
public:
    bool isAdAvailable_Inter() override { return available; }
    bool playAd_Inter(OnAdViewed onAdViewed) override {
        // Counts attempts, including those refused when starts is false; the last test relies on
        // this to find the frame of the attempt.
        ++plays;
        if (!starts) return false;
        isVideoPlaying = true;
        // The callback is kept instead of called, so the video counts as playing for as many
        // frames as a test wants.
        onClose = std::move(onAdViewed);
        return true;
    }
    void close() {
        // The flag falls before the callback runs, so code called from it already finds no video
        // playing.
        isVideoPlaying = false;
        if (onClose) onClose(true);
    }
    bool available = true;
    bool starts = true;
    int plays = 0;
    OnAdViewed onClose;
};

class Interstitials : public SceneSwitch {
protected:
    void SetUp() override {
        SceneSwitch::SetUp();
        startOnTitle();
        video = std::make_shared<ReadyVideo>();
        main().videoRewards = video;
        // None of these three is a value that a reset leaves behind, so countersReset() can turn
        // true only after the code under test has written them.
        main().adManager->kirikaeCntNow = 5;
        main().adManager->houchiFPSCntNow = 77;
        main().adManager->lastCMTime = 1;
    }
    bool countersReset() {
        auto& ads = *main().adManager;
        // The time is compared for equality with the present second, so ask right after the reset;
        // a few dozen frames later it would be false.
        return ads.kirikaeCntNow == 0 && ads.houchiFPSCntNow == 0 && ads.lastCMTime == AdManager::nowSec();
    }
    std::shared_ptr<ReadyVideo> video;
};

TEST_F(Interstitials, NothingToShowMeansNoCurtain) {
    video->available = false;
    controller().showInterNow();
    step();
    EXPECT_FALSE(curtainOnRoot());
}

TEST_F(Interstitials, AVideoUnderTheCurtainHoldsItAndReportsKindThree) {
    controller().showInterNow();
    EXPECT_EQ(controller().loading->_in->currentFrame(), 2);
    const int closed = stepUntil([this] { return curtainFrame() == 11; });
    EXPECT_EQ(closed, 8);
    // The frame of frame 10 counts first; the attempt is on the twentieth.
    step(18);
    EXPECT_EQ(video->plays, 0);
    step();
    EXPECT_EQ(video->plays, 1);
    EXPECT_TRUE(main().adManager->interFlg);
    EXPECT_EQ(main().adManager->interKubun, 3);
    EXPECT_TRUE(countersReset());
    // Made non-zero again after the first reset, so that the check after close() proves a second
    // one.
    main().adManager->kirikaeCntNow = 3;
    step(30);
    EXPECT_EQ(curtainFrame(), 11) << "held while the video plays";
    video->close();
    EXPECT_TRUE(countersReset()) << "again at its end";
    step();
    EXPECT_TRUE(controller().loading->isPlaying()) << "let go on the first frame after the video";
    step();
    EXPECT_EQ(curtainFrame(), 12);
    EXPECT_EQ(probe::count("A:_start"), 0) << "no scene operation without a switch";
}

TEST_F(Interstitials, TheOverlayShowsWhenNoVideoStarts) {
    video->starts = false;
    main().ad_fotter->loaded = true;  // the advert check has passed
    controller().showInterNow();
    stepUntil([this] { return main().adManager->_is_disp_interAdMC(); });
    EXPECT_FALSE(main().adManager->interFlg);
    EXPECT_EQ(main().adManager->interKubun, 3);
    step(10);
    EXPECT_EQ(curtainFrame(), 11);
    // While the overlay is up it holds the curtain just as a video does. Once it is stopped, one
    // tick sets the curtain playing and the next shows frame 12.
    main().adManager->_stop_interAdMC();
    step();
    EXPECT_TRUE(controller().loading->isPlaying());
    step();
    EXPECT_EQ(curtainFrame(), 12);
}

// Without an advert a scene starts on the frame after settling. Here the start waits for the
// attempt: if the display settles on tick 20, the attempt is expected on tick 32. Since the video
// refuses, the scene starts in that same tick, which also ends the loop.
TEST_F(Interstitials, ASwitchThatAskedForOneTriesOnTheTwelfthFrameAfterSettling) {
    video->starts = false;  // available when asked, but it will not start
    controller().callChangeFunction = [this](SceneClass, SceneClass) { controller().showInterSceneChange(); };
    controller().toScene(sceneClass<probe::A>());
    EXPECT_EQ(controller().loading->_in->currentFrame(), 2);
    int settled = 0;
    for (int i = 1; i < 100 && !sceneStarted(); ++i) {
        step();
        if (!settled && controller().fps_ok_flg == 1) settled = i;
        if (video->plays) {
            EXPECT_EQ(i, settled + 12);
            EXPECT_TRUE(sceneStarted()) << "none started: it opens in that frame";
        }
    }
    EXPECT_EQ(video->plays, 1);
}

}  // namespace
