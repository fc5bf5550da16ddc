// What the player sees of the adverts, drawn as the binary draws it and written to
// build/screenshots/ads/ for a look: the promotion wall with its page, the interstitial
// overlay with its advert, and a rewarded video's panel, each with a pixel probe.
#include <filesystem>

#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "ads/video_rewards_plus.h"
#include "common/scenario.h"
#include "game/main_scene.h"
#include "loopback_fixture.h"
#include "platform/curl_http.h"
#include "platform/video_standins.h"
#include "render/render.h"
#include "shell/scene_controller.h"

namespace {

using namespace std::chrono_literals;

class AdsOnScreen : public scenario::AppTest {
protected:
    void SetUp() override {
        server.route("/api_v1/ad_ng_list.php", {200, ""});
        server.route("/install/", {200, "OK"});
        device = "android";
        adHost = server.base();
        standIns = platform::makeVideoStandIns();
        standIns.control->readyAfterMs = 50;
        configure = [this](rt::VirtualPlatform& p) {
            p.services.http = std::make_shared<platform::CurlHttpClient>();
            auto phone = std::make_shared<rt::PhoneServices>();
            phone->webViews = std::make_shared<platform::HtmlWebViewFactory>();
            phone->video = standIns.networks;
            p.services.phone = phone;
            render::installRenderServices(p.services, rt::defaultAssetDir());
        };
        std::filesystem::create_directories(shots);
    }
    // With frames set, every round plays one frame and so moves the game's clock; without it only
    // replies are let in. Waiting for something timed by the game, such as a video getting ready,
    // needs the frames.
    bool pump(const std::function<bool()>& done, bool frames = false) {
        auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            frames ? runtime->step(1) : runtime->tick();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    const rt::BitmapData& shot(const std::string& name) {
        // The android profile's display: 640 by 1422 units, the stage in its middle.
        const rt::BitmapData& frame = renderer.renderFrame(stage(), 640, 1422);
        // The picture is saved before any pixel is checked, so a failed probe leaves the file to
        // look at.
        render::writePng((shots / name).string(), frame);
        return frame;
    }
    void onGameScreen() {
        start();
        settle();
        ASSERT_TRUE(pump([this] { return main().adManager->sinsaCheck(); }));
        controller().toScene(sceneClass<MainScene>());
        settle();
    }
    AdManager& ads() { return *main().adManager; }

    loopback::Server server;
    platform::VideoStandIns standIns;
    render::StageRenderer renderer{render::sharedTextLayout()};
    std::filesystem::path shots = std::filesystem::path(KINOKO_BINARY_DIR) / "screenshots" / "ads";
};

TEST_F(AdsOnScreen, TheWallTheOverlayAndTheVideoPanel) {
    // The devserver's pages are the game's own: reuse its routes' look through a page with
    // a coloured body, a picture-less list and a link.
    server.route("/prof/",
                 {200,
                  "<html><head><title>アプリ一覧</title></head><body style=\"background-color:#e4f7d6\">"
                  "<h2>もりのきのこ図鑑</h2><p>あつめて、ながめて、ほっこり。</p>"
                  "<a href=\"/landing\">くわしく見る</a></body></html>",
                  "text/html; charset=utf-8"});
    server.route("/ad/",
                 {200,
                  "<html><head><title>きのこ広告</title></head><body style=\"background-color:#fff3d6\">"
                  "<h1>きのこの森の おみせやさん</h1><p>かわいいきのこが 100しゅるい以上！</p></body></html>",
                  "text/html; charset=utf-8"});
    // The routes are all in place before onGameScreen() boots the app, so whatever it asks for on
    // the way finds its answer.
    server.route("/api_v1/get_reword_ver2.php", {200,
                                                 "maio_key_and=ma&maio_zone_and=za&maio_per_and=50&nend_key_"
                                                 "and=na&nend_zone_and=sa&nend_per_and=30"});
    onGameScreen();

    ads()._start_jishaWall();
    ASSERT_TRUE(pump([this] { return ads().jishaWall && ads().jishaWall->stat == 2; }));
    const rt::BitmapData& wall = shot("wall.png");
    // The expected value is the body colour of the page served under /prof/, #e4f7d6, at a spot
    // free of text.
    EXPECT_EQ(wall.getPixel(320, 600), 0xE4F7D6u) << "the wall's page stands in its place";
    ads()._stop_jishaWall();

    ASSERT_TRUE(ads()._start_interAdMC());
    ASSERT_TRUE(pump([this] { return ads().interAdMC->ad->compFlg == 1; }));
    // One more frame is played after the page is accepted, so that the overlay is drawn with it.
    runtime->step(1);
    // The stage is 1120 high in a frame of 1422, which leaves 302 pixels, 151 above and 151 below.
    // Stage y 200 is therefore frame y 351. The colour is kept to compare with the same spot under
    // the video panel.
    const uint32_t dimmed = shot("overlay.png").getPixel(320, 200 + 151);
    EXPECT_EQ(shot("overlay.png").getPixel(320, 700 + 151), 0xFFF3D6u)
        << "the overlay's advert in its placeholder";
    ads()._stop_interAdMC();

    auto& video = *main().videoRewards;
    // The video becomes ready only as the game's clock moves, so this wait plays frames.
    ASSERT_TRUE(pump([&] { return video.isAdAvailable(); }, true));
    bool paid = false;
    ASSERT_TRUE(video.playAd([&](bool watched) { paid = watched; }));
    runtime->step(24);
    EXPECT_NE(shot("video.png").getPixel(320, 200 + 151), dimmed) << "the panel covers the game";
    // Lets the video run for another 120 frames before the panel is closed, so that closing it
    // counts as watched and the callback gets true.
    runtime->step(5 * 24);
    standIns.currentPanel()->pressClose();
    EXPECT_TRUE(paid);
    // The game must no longer be held once the video is over.
    EXPECT_EQ(main().chudanFlg, 0);
}

TEST_F(AdsOnScreen, TheNewKindCardShowsTheRectangleAdvertInItsPlaceholder) {
    server.route("/ad/",
                 {200,
                  "<html><head><title>きのこ広告</title></head><body style=\"background-color:#dff3ff\">"
                  "<h1>きのこの森の おみせやさん</h1><p>かわいいきのこが 100しゅるい以上！</p></body></html>",
                  "text/html; charset=utf-8"});
    onGameScreen();
    auto* game = dynamic_cast<MainScene*>(controller().targetScene.get());
    ASSERT_TRUE(game);
    // The rank and the event are set by hand, so the card comes up without playing the game as far
    // as a new kind.
    game->kinokoMaxRank = 12;
    game->newKinokoEvent = 2;
    Ad& slot = *main().ad_rectan_540;
    // Both conditions have to hold in the same frame: the card's animation has reached frame 17,
    // and the advert's page has been accepted.
    ASSERT_TRUE(pump(
        [&] {
            return game->newKinokoEnsyutsu && game->newKinokoEnsyutsu->currentFrame() == 17 && slot.compFlg == 1;
        },
        true));
    // Gives the card and the advert 60 more frames to settle before the picture is taken.
    runtime->step(60);
    EXPECT_EQ(slot.adW, 540);
    EXPECT_EQ(slot.adH, 450);
    // The page's colour fills the placeholder's box, well inside it (the frame shows the
    // stage 151 pixels down).
    const rt::BitmapData& frame = shot("new_kind_card.png");
    // The box is 540 by 450, so the probes lie 20 pixels in from its left and right edges and 20
    // above its lower edge. The page's text stands at the top, which leaves the plain body colour
    // there.
    EXPECT_EQ(frame.getPixel(slot.adX + 20, slot.adY + 151 + 430), 0xDFF3FFu);
    EXPECT_EQ(frame.getPixel(slot.adX + 520, slot.adY + 151 + 430), 0xDFF3FFu);
}

}  // namespace
