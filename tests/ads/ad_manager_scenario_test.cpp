// The booted app with its advert pages from a real server on the loopback: the idle advert
// after a minute without a touch, the resume interstitial and the push prompt that skips it
// once, the time since the last interstitial, and a video's hold on the slots.
#include "ads/ad_manager.h"
#include "common/scenario.h"
#include "game/main_scene.h"
#include "loopback_fixture.h"
#include "platform/curl_http.h"
#include "shell/my_click_manager.h"
#include "shell/scene_controller.h"

namespace {

using namespace std::chrono_literals;

// Boots the whole app on a virtual platform whose HTTP client is the real curl one, so replies
// arrive in real time while the game's clock moves only when a test steps it. The routes and the
// configure hook are set here, before start() boots the app.
class AdsInTheGame : public scenario::AppTest {
protected:
    void SetUp() override {
        server.route("/ad/", {200, loopback::page("きのこ広告"), "text/html; charset=utf-8"});
        server.route("/api_v1/ad_ng_list.php", {200, ""});
        server.route("/install/", {200, "OK"});
        adHost = server.base();
        configure = [this](rt::VirtualPlatform& p) {
            auto curl = std::make_shared<platform::CurlHttpClient>();
            p.services.http = curl;
            auto phone = std::make_shared<rt::PhoneServices>();
            phone->html = render::makeHtmlEngine(render::sharedTextLayout());
            phone->webViews = std::make_shared<platform::HtmlWebViewFactory>();
            p.services.phone = phone;
        };
    }
    // Lets the network's replies in without moving the clock.
    bool pump(const std::function<bool()>& done) {
        // The limit is five seconds of real time, not game time. The condition is tested once more
        // after the deadline, so a reply that came in at the last moment still counts.
        auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            runtime->tick();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // The game screen, with an advert page accepted.
    void onGameScreen() {
        start();
        settle();
        ASSERT_TRUE(pump([this] { return main().adManager->sinsaCheck(); })) << "the overlay's page loaded";
        controller().toScene(sceneClass<MainScene>());
        settle();
    }
    AdManager& ads() { return *main().adManager; }

    loopback::Server server;
};

TEST_F(AdsInTheGame, TheIdleAdvertComesAfterAMinuteWithoutATouch) {
    onGameScreen();
    const int fps = main().fps;
    step(2);
    // The counter is cleared after the first two frames, so the minute starts at a known frame. At
    // 24 frames a second, say, 1439 steps must show nothing and the 1440th must bring the advert.
    ads().houchiFPSCntNow = 0;
    step(60 * fps - 1);
    EXPECT_FALSE(ads()._is_disp_interAdMC()) << "one frame short";
    step(1);
    ASSERT_TRUE(ads()._is_disp_interAdMC());
    EXPECT_EQ(ads().interAdMC->houtiDisp, 1);
    EXPECT_EQ(ads().interKubun, 1);
    EXPECT_FALSE(ads().interFlg);
}

TEST_F(AdsInTheGame, ThePushPromptSkipsTheResumeInterstitialOnce) {
    device = "ios";
    onGameScreen();
    ASSERT_EQ(controller().pushCnt, 1) << "the title asked for push";
    // The same absence is played twice: the first return must show no interstitial because the
    // prompt used up that turn, the second must show one.
    for (bool shows : {false, true}) {
        SCOPED_TRACE(shows ? "the next resume" : "the first resume");
        suspend();
        step();
        away(30000);
        resume();
        step(2);
        EXPECT_EQ(ads()._is_disp_interAdMC(), shows);
        if (shows) {
            EXPECT_EQ(ads().interKubun, 2);
        }
        // Clears the overlay, so that the next pass cannot mistake an old one for a new one.
        ads()._stop_interAdMC();
    }
}

TEST_F(AdsInTheGame, TheTimeSinceTheLastInterstitialCountsWholeSeconds) {
    onGameScreen();
    // The seconds are counted from this clear: 89000 ms later the answer is 89, and one more
    // second makes it 90.
    ads().interAdMC->clear();
    away(89000);
    EXPECT_EQ(ads().getLastInterSec(), 89);
    away(1000);
    EXPECT_EQ(ads().getLastInterSec(), 90);
}

TEST_F(AdsInTheGame, APromotionPageClosedUnderAVideoBringsNoSlotBack) {
    onGameScreen();
    // The footer's first page has to be in before the requests are counted, or its own late
    // request would look like a load behind the video.
    ASSERT_TRUE(pump([this] { return main().ad_fotter->compFlg == 1; }));
    ads()._start_jishaWall();
    const auto before = server.requests("/ad/").size();
    ads()._videoStart();
    EXPECT_FALSE(main().ad_fotter->webView) << "the footer's page went with the video";
    // A load started by mistake would need real time to reach the server, so the test waits before
    // it counts again.
    std::this_thread::sleep_for(100ms);
    runtime->tick();
    EXPECT_EQ(server.requests("/ad/").size(), before) << "nothing loads behind the video";
    ads()._videoEnd();
    ASSERT_TRUE(pump([&] { return main().ad_fotter->compFlg == 1; })) << "back after the video";
}

}  // namespace
