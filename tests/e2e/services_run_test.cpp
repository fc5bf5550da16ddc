// The real binary against the game's servers on the loopback (tools/devserver), as a phone
// (--device ios: the desktop has no video network), headless on virtual time: with the
// servers up the footer banner, the full-screen promotion page on the title, the promotion
// wall, the idle advert and the resume interstitial show their pages, and a video button
// plays the desktop video panel and pays; with the servers stopped (nothing listening) the
// game plays on with no advert, its video buttons open the no-video notice, and every run
// ends within its time limit.
//
// The pictures stay in build/e2e/services_*/ to be looked at.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "devserver.h"
#include "game_run.h"
#include "render/render.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The colour of a picture's pixel, in the frame of a phone-shaped screenshot (the stage
// stands 133 units below the frame's top on the profile's 1179 x 2556 screen).
uint32_t colourAt(const fs::path& picture, int x, int y) {
    auto bitmap = render::loadPng(picture.string());
    return bitmap ? bitmap->getPixel32(x, y) & 0xFFFFFF : 0xFFFFFFFF;
}

std::string hex(uint32_t c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%06X", c);
    return s;
}

// The advert pages' own backgrounds (tools/devserver): the footer banner's and the one of
// the large pages (the interstitial overlay, the full-screen promotion page).
constexpr uint32_t kBannerPage = 0xFFF3D6;
constexpr uint32_t kLargePage = 0xE4F7D6;
// Where they show in the frame: the footer slot below the stage's controls, the middle of
// the overlay's panel below its page's button, the lower part of the promotion page.
constexpr int kBannerX = 300, kBannerY = 1318;
constexpr int kOverlayX = 320, kOverlayY = 850;
constexpr int kPromotionX = 320, kPromotionY = 940;
constexpr int kRectangleX = 320, kRectangleY = 1040;  // below the page's button, on a new-kind card

class ServicesRun : public e2e::GameRun {
protected:
    ServicesRun()
        : GameRun(std::string("services_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    void SetUp() override {
        GameRun::SetUp();
        if (!e2e::Devserver::available()) GTEST_SKIP() << "this build has no kinoko_devserver";
    }

    // The phone's profile and the servers' addresses.
    std::vector<std::string> args(const e2e::Devserver& server) const {
        std::vector<std::string> a{"--device", "ios"};
        for (auto& s : server.gameArgs()) a.push_back(s);
        return a;
    }

    // A first run over a fresh folder with the servers up (the push registration is done
    // then, so later titles open with the promotion page), then a save well into the game:
    // every tutorial done, ten kinds on the board, five million in money.
    void aGameWellUnderWay(const e2e::Devserver& server) {
        ASSERT_NO_FATAL_FAILURE(stage("00_first_run", "wait 20", args(server)));
        ASSERT_EQ(savedInt("pushFlg"), 1) << "the push token was sent to the server";
        std::string board;
        const int ranks[26] = {0, 0, 0, 0, 0, 0, 3, 3, 5, 6, 2, 8, 10, 12, 4, 7};
        for (int r : ranks) board += std::to_string(r) + "\n";
        setSaved(
            {{"tutorialEvent", "255"}, {"kinokoMaxRank", "12"}, {"money", "5000000"}, {"kinokoRank", board}});
    }

    // Three of the best kind, two side by side and one beside them: dragging that one onto
    // the pair makes a new kind, whose card shows.
    void aNewKindOneDragAway() const {
        int ranks[26] = {0, 0, 0, 0, 0, 0, 3, 5, 6, 2, 0, 8, 12, 12, 0, 0, 4, 7, 12};
        std::string board;
        for (int r : ranks) board += std::to_string(r) + "\n";
        setSaved({{"kinokoRank", board}, {"kinokoMaxRank", "12"}});
    }
    static constexpr const char* kMakeANewKind = "drag kinoko_18 cell_14 8\nwait 200\n";

    // The player left two hours ago: the next game screen offers the idle bonus.
    void leftTwoHoursAgo() const {
        const double now =
            std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        setSaved({{"chudanTimeMoney", std::to_string(now - 2 * 3600 * 1000.0)}});
    }
};

// The title with the servers up: the promotion page opens over it (its close button is
// found by name, so a title without the page stops the run); then the game screen.
const std::string kTitleUp = "wait 100\ntap ad_waku.close_btn\nwait 30\ntap startButton\nwait 100\n";
// With the servers down the promotion page fails and closes itself within 3 s.
const std::string kTitleDown = "wait 150\ntap startButton\nwait 100\n";
// The kind-3 piece on cell 6 carried into the customer's basket: the order of one kind-3
// piece is filled and its reward popup opens.
const std::string kDeliver =
    "press kinoko_6\nmove 320 740\nwait 6\nmove 123 880\nwait 1\nrelease 123 880\nwait 80\n";
const std::map<std::string, std::string> kOrderOfOneKind3 = {
    {"orderFlg", "1"},        {"orderCharaNo", "1"},    {"orderInterval", "0"},     {"orderKinoko1Rank", "3"},
    {"orderKinoko1Max", "1"}, {"orderKinoko1Num", "0"}, {"orderHousyuu", "1000000"}};
// The no-video notice's close button (stage units).
const std::string kNoticeClose = "320 664";
// The video button of the order reward's doubling popup (stage units).
const std::string kRewardVideo = "320 652";

TEST_F(ServicesRun, VideoButtonsPayWithTheServersUpAndLeadToTheNoticeWithThemDown) {
    e2e::Devserver server;
    ASSERT_TRUE(server.started()) << server.why();
    ASSERT_NO_FATAL_FAILURE(aGameWellUnderWay(server));
    // Every video button on offer: the fever waits 50 minutes (its video button stands
    // beside the fever button), the next customer five, the sprayer is empty.
    setSaved({{"feverInterval", "3000"},
              {"orderInterval", "300"},
              {"kirifuki", "0"},
              {"kirifukiKaifukuTime", "0"}});
    leftTwoHoursAgo();
    keepSave("away.db");
    const double m0 = savedNumber("money");
    ASSERT_EQ(savedInt("orderCharaNo"), 0) << "no customer yet";

    // Up: the idle bonus's doubling video plays the panel (a picture mid-countdown), is
    // closed once the countdown has run out, and pays twice the bonus.
    ASSERT_NO_FATAL_FAILURE(rawStage("01_idle_bonus_video",
                                     kTitleUp + "tap dougaButton\nwait 30\n" + picture("01_video_panel") +
                                         "wait 130\n" + picture("01_video_watched") +
                                         "tap videoPanel.close\nwait 30\ntap closeButton\nwait 30",
                                     args(server), 60s));
    EXPECT_TRUE(server.asked("/api_v1/get_reword_ver2.php"))
        << "the video networks' configuration was fetched";
    EXPECT_EQ(savedInt("dougaJisseki"), 1) << "one video counted";
    const double paidUp = savedNumber("money") - m0;

    // The sprayer's quick recovery: a video closed before its countdown ends pays nothing,
    // the button comes back once a video is ready again, and the next one, watched,
    // fills the sprayer.
    const std::string quick = "320 732";  // the quick recovery popup's video button
    ASSERT_NO_FATAL_FAILURE(rawStage("02_sprayer_video",
                                     kTitleUp +
                                         "tap footer.kirifukiFukidashi\nwait 40\ntap dougaButton\nwait 30\n" +
                                         picture("02_quick_recovery") + "tap " + quick +
                                         "\nwait 30\ntap videoPanel.close\nwait 60\ntap " + quick +
                                         "\nwait 160\ntap videoPanel.close\nwait 200",
                                     args(server), 60s));
    EXPECT_GT(savedInt("kirifuki"), 0) << "the sprayer was filled";
    EXPECT_EQ(savedInt("dougaJisseki"), 2) << "the video closed early was not counted";

    // The order button's video calls the next customer at once.
    ASSERT_NO_FATAL_FAILURE(rawStage("03_order_video",
                                     kTitleUp + "tap footer.orderButton\nwait 30\n" +
                                         picture("03_order_popup") +
                                         "tap dougaButton\nwait 160\ntap videoPanel.close\nwait 30",
                                     args(server), 60s));
    EXPECT_EQ(savedInt("orderInterval"), 0);
    EXPECT_GT(savedInt("orderCharaNo"), 0) << "a customer was drawn";
    EXPECT_EQ(savedInt("dougaJisseki"), 3);

    // The order reward's video doubles the reward.
    setSaved(kOrderOfOneKind3);
    ASSERT_NO_FATAL_FAILURE(rawStage("04_order_reward_video",
                                     kTitleUp + kDeliver + "tap dougaButton\nwait 30\n" +
                                         picture("04_order_reward_popup") + "tap " + kRewardVideo +
                                         "\nwait 160\ntap videoPanel.close\nwait 30",
                                     args(server), 60s));
    EXPECT_EQ(savedNumber("orderHousyuu"), 2000000) << "the reward doubled";
    EXPECT_EQ(savedInt("dougaJisseki"), 4);

    // The fever's video starts the fever at once (last: the sprayer's window waits for a
    // fever to end).
    ASSERT_NO_FATAL_FAILURE(rawStage("05_fever_video",
                                     kTitleUp + "tap feverDougaButton\nwait 30\n" +
                                         picture("05_fever_popup") +
                                         "tap dougaButton\nwait 160\ntap videoPanel.close\nwait 60",
                                     args(server), 60s));
    EXPECT_EQ(savedInt("feverNumJisseki"), 1) << "the video started a fever";
    EXPECT_EQ(savedInt("dougaJisseki"), 5);

    // Down, from the same save: nothing listens on the port any more.
    server.stop();
    restoreSave("away.db");
    leftTwoHoursAgo();
    // The idle bonus's video button opens the no-video notice, which covers the popup: the
    // tap on the popup's own close button lands on the notice and pays nothing. The
    // bonus stays on offer for the next start.
    ASSERT_NO_FATAL_FAILURE(rawStage("06_down_idle_bonus_notice",
                                     kTitleDown + "tap dougaButton\nwait 30\ntap closeButton\nwait 30",
                                     args(server), 60s));
    EXPECT_LT(savedNumber("money") - m0, paidUp / 4) << "no bonus paid while the notice stands";
    // Closing the notice returns to the popup, whose close pays the bonus once.
    ASSERT_NO_FATAL_FAILURE(rawStage(
        "07_down_idle_bonus_paid",
        kTitleDown + "tap dougaButton\nwait 30\ntap " + kNoticeClose + "\nwait 30\ntap closeButton\nwait 30",
        args(server), 60s));
    const double paidDown = savedNumber("money") - m0;
    ASSERT_GT(paidDown, 0) << "the bonus itself is paid without a video";
    EXPECT_NEAR(paidUp / paidDown, 2.0, 0.03)
        << "the video doubled the bonus: " << paidUp << " against " << paidDown;

    // The other video buttons open the notice too, and grant nothing.
    ASSERT_NO_FATAL_FAILURE(rawStage("08_down_fever_notice",
                                     kTitleDown + "tap feverDougaButton\nwait 30\ntap dougaButton\nwait 30",
                                     args(server), 60s));
    EXPECT_EQ(savedInt("feverNumJisseki"), 0);
    EXPECT_GT(savedInt("feverInterval"), 0) << "the fever still waits";
    ASSERT_NO_FATAL_FAILURE(rawStage("09_down_order_notice",
                                     kTitleDown + "tap footer.orderButton\nwait 30\ntap dougaButton\nwait 30",
                                     args(server), 60s));
    EXPECT_GT(savedInt("orderInterval"), 0) << "the customer still keeps them waiting";
    EXPECT_EQ(savedInt("orderCharaNo"), 0);
    ASSERT_NO_FATAL_FAILURE(
        rawStage("10_down_sprayer_notice",
                 kTitleDown + "tap footer.kirifukiFukidashi\nwait 40\ntap dougaButton\nwait 30\ntap " +
                     quick + "\nwait 30",
                 args(server), 60s));
    EXPECT_EQ(savedInt("kirifuki"), 0) << "the sprayer stays empty";
    setSaved(kOrderOfOneKind3);
    ASSERT_NO_FATAL_FAILURE(
        rawStage("11_down_order_reward_notice",
                 kTitleDown + kDeliver + "tap dougaButton\nwait 30\ntap " + kRewardVideo + "\nwait 30",
                 args(server), 60s));
    EXPECT_EQ(savedNumber("orderHousyuu"), 1000000) << "the reward as it was";
    EXPECT_EQ(savedInt("dougaJisseki"), 0) << "no video was counted";
}

TEST_F(ServicesRun, AdvertsShowWithTheServersUpAndTheGamePlaysOnWithoutThem) {
    e2e::Devserver server;
    ASSERT_TRUE(server.started()) << server.why();
    ASSERT_NO_FATAL_FAILURE(aGameWellUnderWay(server));

    // The title's promotion page, then the footer banner on the game screen.
    ASSERT_NO_FATAL_FAILURE(rawStage("01_banner",
                                     "wait 100\n" + picture("01_promotion_page") +
                                         "tap ad_waku.close_btn\nwait 30\ntap startButton\nwait 240",
                                     args(server), 60s));
    EXPECT_EQ(hex(colourAt(shot("01_promotion_page"), kPromotionX, kPromotionY)), hex(kLargePage));
    EXPECT_EQ(hex(colourAt(shot("01_banner"), kBannerX, kBannerY)), hex(kBannerPage));

    // The header's button opens the wall of the maker's apps; its close button (drawn
    // above the stage's top) closes it, and the banner comes back.
    ASSERT_NO_FATAL_FAILURE(rawStage(
        "02_wall",
        kTitleUp + "tap jisyaButton\nwait 150\n" + picture("02_wall_open") + "tap 584 -28\nwait 60",
        args(server), 60s));
    EXPECT_TRUE(server.asked("/prof/index_ver3.php")) << "the wall asked for its page";
    EXPECT_NE(hex(colourAt(shot("02_wall_open"), kBannerX, kBannerY)), hex(kBannerPage))
        << "the wall covers the banner";
    EXPECT_EQ(hex(colourAt(shot("02_wall"), kBannerX, kBannerY)), hex(kBannerPage));

    // A minute without a touch brings the idle advert; a return from the background shows
    // the resume interstitial.
    ASSERT_NO_FATAL_FAILURE(rawStage("03_idle_advert", kTitleUp + "wait 1500", args(server), 60s));
    EXPECT_EQ(hex(colourAt(shot("03_idle_advert"), kOverlayX, kOverlayY)), hex(kLargePage));
    ASSERT_NO_FATAL_FAILURE(rawStage("04_resume_interstitial",
                                     kTitleUp + "wait 48\nsuspend\naway 10000\nresume\nwait 120",
                                     args(server), 60s));
    EXPECT_EQ(hex(colourAt(shot("04_resume_interstitial"), kOverlayX, kOverlayY)), hex(kLargePage));

    // The new kind's card lays the rectangle advert over its placeholder.
    aNewKindOneDragAway();
    ASSERT_NO_FATAL_FAILURE(rawStage("05_new_kind_card", kTitleUp + kMakeANewKind, args(server), 60s));
    EXPECT_EQ(savedInt("kinokoMaxRank"), 13);
    EXPECT_EQ(hex(colourAt(shot("05_new_kind_card"), kRectangleX, kRectangleY)), hex(kLargePage));

    // Down: no banner, no idle advert, no interstitial; the game plays on and every run
    // ends well within its limit.
    server.stop();
    const double before = savedNumber("money");
    ASSERT_NO_FATAL_FAILURE(rawStage("07_down_no_banner", kTitleDown + "wait 240", args(server), 60s));
    EXPECT_NE(hex(colourAt(shot("07_down_no_banner"), kBannerX, kBannerY)), hex(kBannerPage));
    ASSERT_NO_FATAL_FAILURE(rawStage(
        "08_down_no_idle_advert",
        kTitleDown + "wait 1500\n" + picture("08_down_idle") + "suspend\naway 10000\nresume\nwait 120",
        args(server), 60s));
    EXPECT_NE(hex(colourAt(shot("08_down_idle"), kOverlayX, kOverlayY)), hex(kLargePage));
    EXPECT_NE(hex(colourAt(shot("08_down_no_idle_advert"), kOverlayX, kOverlayY)), hex(kLargePage));
    // The new kind's card comes without its rectangle.
    aNewKindOneDragAway();
    ASSERT_NO_FATAL_FAILURE(rawStage("09_down_new_kind_card", kTitleDown + kMakeANewKind, args(server), 60s));
    EXPECT_EQ(savedInt("kinokoMaxRank"), 13);
    EXPECT_NE(hex(colourAt(shot("09_down_new_kind_card"), kRectangleX, kRectangleY)), hex(kLargePage));
    // The wall opens on the header's button all the same and closes again.
    ASSERT_NO_FATAL_FAILURE(rawStage("10_down_wall",
                                     kTitleDown + "tap jisyaButton\nwait 150\n" +
                                         picture("10_down_wall_open") + "tap 584 -28\nwait 30",
                                     args(server), 60s));
    // The game went on playing: the board's output was paid all along.
    EXPECT_GT(savedNumber("money"), before);

    // A server that takes every request and never answers: the game plays on at the
    // clock's real pace while its requests wait, shows no advert, and ends when asked.
    e2e::Devserver hanging({"--hang", "/"});
    ASSERT_TRUE(hanging.started()) << hanging.why();
    const double beforeHang = savedNumber("money");
    ASSERT_NO_FATAL_FAILURE(rawStage("11_hanging_server", kTitleDown + "wait 120", args(hanging), 60s));
    EXPECT_TRUE(hanging.asked("/ad/")) << "the game did ask for its adverts";
    EXPECT_NE(hex(colourAt(shot("11_hanging_server"), kBannerX, kBannerY)), hex(kBannerPage));
    EXPECT_GT(savedNumber("money"), beforeHang);
    EXPECT_TRUE(hanging.stop()) << "the server ends when asked, its held requests let go";
}

// On virtual time the frames run far faster than the clock on the wall; a server that
// takes a second to answer must still be in time for the promotion page's 3 s limit,
// as it is for a player.
TEST_F(ServicesRun, ASlowServerIsInTimeOnVirtualTime) {
    e2e::Devserver server({"--delay", "/app_cm/=1000"});
    ASSERT_TRUE(server.started()) << server.why();
    ASSERT_NO_FATAL_FAILURE(stage("00_first_run", "wait 20", args(server)));
    ASSERT_NO_FATAL_FAILURE(rawStage("01_slow_promotion_page", kTitleUp, args(server), 60s));
}

}  // namespace
