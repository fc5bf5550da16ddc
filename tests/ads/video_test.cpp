// The video networks' configuration fetched from a real server on the loopback, and the
// mediator over the desktop's network stand-ins: choice by weight, one callback per play in
// its place between the suspension and the resume, and the watchdog.
#include <map>
#include <set>

#include "ads/ad_manager.h"
#include "ads/video_rewards_plus.h"
#include "loopback_fixture.h"
#include "platform/video_standins.h"
#include "shell/main_shori.h"

namespace {

// One reply carries the keys of both systems, told apart by the _ios and _and endings. On iOS the
// three networks have rewarded keys but only admob has interstitial ones. On Android maio weighs
// 10, nend has a key with an empty weight, and admob is absent. Several tests rely on these gaps,
// so a key added here can change what they expect.
const std::string kBoth =
    "maio_key_ios=mi&maio_zone_ios=zi&maio_per_ios=50&nend_key_ios=ni&nend_zone_ios=si&nend_per_ios=30"
    "&admob_key_ios=ai&admob_zone_ios=ui&admob_per_ios=12.7&admob_key_ios_inter=ai&admob_zone_ios_inter=uii"
    "&admob_per_ios_inter=50"
    "&maio_key_and=ma&maio_zone_and=za&maio_per_and=10&nend_key_and=na&nend_zone_and=sa&nend_per_and="
    "&chd=1";

class Video : public loopback::LoopbackTest {
protected:
    explicit Video(const std::string& device = "desktop") : LoopbackTest(device) {}
    // The base set-up must run first, because it installs the phone services that receive the
    // video networks here. The advert list route is set before AdManager is made, so a request for
    // it gets an empty 200 instead of the server's 404 page.
    void SetUp() override {
        LoopbackTest::SetUp();
        standIns = platform::makeVideoStandIns();
        standIns.control->readyAfterMs = 100;
        runtime.services().phone->video = standIns.networks;
        server.route("/api_v1/ad_ng_list.php", {200, ""});
        main->adManager = std::make_shared<AdManager>(main.get(), main->domain, 154, "tavi", "1.0");
    }
    // The mediator holds a plain pointer to the root, so it is dropped here while the root still
    // stands. chudanSystemFlg is static and would otherwise carry over into the next test.
    void TearDown() override {
        mediator.reset();
        main->adManager.reset();
        MainShori::chudanSystemFlg = 0;
    }
    // A mediator of its own (the process-wide one belongs to the booted app).
    VideoRewardsPlus& fresh() {
        // A second call replaces the mediator, so a reference from an earlier call must not be
        // used afterwards.
        mediator = std::make_shared<VideoRewardsPlus>();
        mediator->main = main.get();
        return *mediator;
    }
    platform::VideoStandIns standIns;
    std::shared_ptr<VideoRewardsPlus> mediator;
};

// One row of the profile table. maioZone is both an expected value and the switch for the test's
// branches: "zi" means the iOS keys were taken, "za" the Android ones.
struct DeviceCase {
    const char* device;
    const char* os;
    int osNumber;
    const char* maioZone;  // "" when nothing is set up
};

class VideoConfig : public Video, public ::testing::WithParamInterface<DeviceCase> {
protected:
    // GetParam() is static, so it can be read here while the Video base is still being built.
    VideoConfig() : Video(GetParam().device) {}
};

TEST_P(VideoConfig, EachSystemAsksWithItsNumberAndTakesItsOwnKeys) {
    const DeviceCase c = GetParam();
    // The iPad row shares the device name "ios" with the iPhone row, so only the system name
    // separates number 3 from 2. It has to be set before the number is read or the request is
    // made.
    if (std::string(c.os).find("iPad") != std::string::npos) platform.services.device->os = c.os;
    // The line break lands directly behind chd=1, the last pair, so the child-directed check below
    // also shows that it does not spoil that value.
    server.route("/api_v1/get_reword_ver2.php", {200, kBoth + "\r\n"});
    EXPECT_EQ(VideoRewardID::osNumber(), c.osNumber);
    auto& m = fresh();
    m.videoNG = std::make_shared<VideoRewardID>(&m, main.get());
    ASSERT_TRUE(pump([&] { return m.videoNG->done; }));
    const auto asked = server.requests("/api_v1/get_reword_ver2.php");
    ASSERT_EQ(asked.size(), 1u);
    // A starts-with check: the value of xram is left open.
    EXPECT_EQ(asked[0].rfind(
                  "/api_v1/get_reword_ver2.php?app_id=154&os=" + std::to_string(c.osNumber) + "&xram=", 0),
              0u)
        << asked[0];
    EXPECT_EQ(m.maio_zone, c.maioZone);
    EXPECT_EQ(m.isMaioCreated, *c.maioZone != '\0');
    if (std::string(c.maioZone) == "zi") {
        EXPECT_EQ(m.priority_maio_per, 50);
        EXPECT_EQ(m.priority_admob_per, 12) << "a weight is cut towards zero";
        EXPECT_EQ(m.admob_zone_inter, "uii");
        EXPECT_TRUE(m.admobChildDirected);
        EXPECT_EQ(m.priority_maio_per_inter, -1) << "no interstitial key for maio";
    } else if (std::string(c.maioZone) == "za") {
        EXPECT_EQ(m.priority_nend_per, 0) << "an empty weight beside a key";
        EXPECT_FALSE(m.isAdmobCreated);
    } else {
        EXPECT_FALSE(m.isNendCreated);
        EXPECT_FALSE(m.isAdmobCreated);
    }
    ASSERT_TRUE(play([&] { return *c.maioZone == '\0' || m.isAdAvailable(); }));
    EXPECT_EQ(m.isAdAvailable(), *c.maioZone != '\0');
}

INSTANTIATE_TEST_SUITE_P(Profiles, VideoConfig,
                         ::testing::Values(DeviceCase{"desktop", "Linux", 4, ""},
                                           DeviceCase{"ios", "iOS 17.2", 2, "zi"},
                                           DeviceCase{"ios", "iPadOS 17.2", 3, "zi"},
                                           DeviceCase{"android", "Android 13", 1, "za"}));

class AndroidVideo : public Video {
protected:
    // The Android profile takes the _and keys, which give these tests networks to play; the
    // desktop profile would get none.
    AndroidVideo() : Video("android") {}
};

TEST_F(AndroidVideo, AnUnreadableReplyIsAskedAgainFifteenSecondsLater) {
    server.route("/api_v1/get_reword_ver2.php", {200, "this is no query string"});
    auto& m = fresh();
    m.videoNG = std::make_shared<VideoRewardID>(&m, main.get());
    // The server logs a request before answering it, so the count alone could hold with the reply
    // still on its way. The cleared request shows that the reply has been dealt with.
    ASSERT_TRUE(pump(
        [&] { return server.requests("/api_v1/get_reword_ver2.php").size() == 1u && !m.videoNG->request; }));
    EXPECT_FALSE(m.videoNG->done);
    // 14 s is 336 frames, and the 1.1 s below adds 26, making 362 frames or about 15.08 s, just
    // past the retry. The route is changed in between, so the second request gets a readable
    // reply.
    stepSeconds(14);
    settleNetwork();
    EXPECT_EQ(server.requests("/api_v1/get_reword_ver2.php").size(), 1u);
    server.route("/api_v1/get_reword_ver2.php", {200, kBoth});
    stepSeconds(1.1);
    ASSERT_TRUE(pump([&] { return m.videoNG->done; }));
    EXPECT_TRUE(m.isMaioCreated);
}

TEST_F(AndroidVideo, AnEmptyReplyEndsTheFetchWithoutNetworks) {
    server.route("/api_v1/get_reword_ver2.php", {200, " \r\n"});
    auto& m = fresh();
    m.videoNG = std::make_shared<VideoRewardID>(&m, main.get());
    ASSERT_TRUE(pump([&] { return m.videoNG->done; }));
    // Twice the retry delay, so a fetch that had only been put off would show up as a second
    // request.
    stepSeconds(30);
    settleNetwork();
    EXPECT_EQ(server.requests("/api_v1/get_reword_ver2.php").size(), 1u);
    EXPECT_FALSE(m.isAdAvailable());
    EXPECT_FALSE(m.playAd([](bool) { ADD_FAILURE() << "no callback after a refusal"; }));
}

TEST_F(AndroidVideo, TheBagHoldsOneEntryPerFivePointsAndTheFallbackFollowsTheWeights) {
    auto& m = fresh();
    m.priority_maio_per = 50;
    m.priority_nend_per = 30;
    m.priority_admob_per = 20;
    std::map<int, int> drawn;
    // The weights 50, 30 and 20 put 10, 6 and 4 entries in the bag. Twenty draws empty it exactly,
    // so the totals are certain although the order of the draws is random.
    for (int i = 0; i < 20; ++i) {
        const auto order = m.candidates(0);
        ASSERT_EQ(order.size(), 3u);
        ++drawn[order[0]];
        const std::vector<int32_t> expected =
            order[0] == 2 ? std::vector<int32_t>{2, 3, 4}
                          : (order[0] == 3 ? std::vector<int32_t>{3, 2, 4} : std::vector<int32_t>{4, 2, 3});
        EXPECT_EQ(order, expected);
    }
    EXPECT_EQ(drawn, (std::map<int, int>{{2, 10}, {3, 6}, {4, 4}}));
    EXPECT_TRUE(m.isPlayPriority.empty()) << "refilled at the next request";
    // Weights below 5 put nothing in the bag: only the networks weighing 0 are tried.
    auto& low = fresh();
    low.priority_maio_per = 3;
    low.priority_nend_per = 0;
    // The 3 is nend's number, not maio's weight: maio is 2, nend 3 and admob 4.
    EXPECT_EQ(low.candidates(0), std::vector<int32_t>{3});
}

TEST_F(AndroidVideo, TheFallbackShuffleTreatsEveryOrderAlike) {
    auto& m = fresh();
    m.priority_maio_per_inter = 0;
    m.priority_nend_per_inter = 0;
    m.priority_admob_per_inter = 0;
    std::map<std::vector<int32_t>, int> seen;
    // A swap with any position has 27 equally likely paths for three networks, which cannot be
    // shared evenly among 6 orders: some get 4 paths and others 5. With 27000 rounds each path
    // stands for 1000. An even shuffle strays by about 61 per order, so the 300 allowed either way
    // rarely fails by chance.
    const int n = 27000;
    for (int i = 0; i < n; ++i) ++seen[m.candidates(1)];
    ASSERT_EQ(seen.size(), 6u);
    // Each order near 4500; a swap with any position would give some 4000 and others 5000.
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 4200);
        EXPECT_LT(count, 4800);
    }
}

TEST_F(AndroidVideo, APlaySuspendsCallsBackOnceAndThenResumes) {
    server.route("/api_v1/get_reword_ver2.php", {200, kBoth});
    auto& m = fresh();
    m.videoNG = std::make_shared<VideoRewardID>(&m, main.get());
    ASSERT_TRUE(play([&] { return m.isAdAvailable(); }));
    std::vector<std::string> steps;
    struct Case {
        bool waitOut;
        bool watched;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        steps.clear();
        // The second round has to wait for a video to be ready again after the first was played.
        ASSERT_TRUE(play([&] { return m.isAdAvailable(); }));
        // The callback notes the suspend flag at the moment it runs, which is how the test proves
        // that it comes before the resume.
        ASSERT_TRUE(m.playAd([&](bool watched) {
            steps.push_back(std::string(watched ? "watched" : "not watched") +
                            (main->chudanFlg == 1 ? " while suspended" : " after the resume"));
        }));
        EXPECT_EQ(main->chudanFlg, 1) << "the video holds the app suspended";
        EXPECT_TRUE(m.isVideoPlaying);
        // If this refused call ever ran its callback, "second" would appear in steps and fail the
        // comparison below.
        EXPECT_FALSE(m.playAd([&](bool) { steps.push_back("second"); })) << "one video at a time";
        auto panel = standIns.currentPanel();
        ASSERT_TRUE(panel);
        if (c.waitOut) stepSeconds(5.5);
        panel->pressClose();
        // The repeated press must not add a second entry to steps.
        panel->pressClose();
        EXPECT_EQ(steps, std::vector<std::string>{std::string(c.watched ? "watched" : "not watched") +
                                                  " while suspended"});
        EXPECT_EQ(main->chudanFlg, 0) << "resumed after the callback";
        EXPECT_FALSE(m.isVideoPlaying);
    }
}

TEST_F(AndroidVideo, AVideoThatNeverClosesIsClosedByTheWatchdog) {
    server.route("/api_v1/get_reword_ver2.php", {200, kBoth});
    auto& m = fresh();
    m.videoNG = std::make_shared<VideoRewardID>(&m, main.get());
    ASSERT_TRUE(play([&] { return m.isAdAvailable(); }));
    standIns.control->neverClose = true;
    std::vector<bool> calls;
    ASSERT_TRUE(m.playAd([&](bool watched) { calls.push_back(watched); }));
    ASSERT_EQ(main->chudanFlg, 1);
    // Stops one second short of the limit; the 48 frames further down then carry the clock one
    // second past it.
    runtime.step(static_cast<int>((VideoRewardsPlus::WATCHDOG_MS - 1000) / 1000 * 24));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(main->chudanFlg, 1);
    runtime.step(2 * 24);
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(main->chudanFlg, 0) << "the app is not left suspended";
    EXPECT_FALSE(m.isVideoPlaying);
    EXPECT_EQ(main->adManager->auto_active_ng, 0);
}

TEST_F(AndroidVideo, AVideoInterstitialAlwaysReportsNotWatched) {
    // kBoth has no Android interstitial keys, so an admob set is added for this test.
    server.route("/api_v1/get_reword_ver2.php",
                 {200, kBoth + "&admob_key_and_inter=aa&admob_zone_and_inter=ua&admob_per_and_inter=50"});
    auto& m = fresh();
    m.videoNG = std::make_shared<VideoRewardID>(&m, main.get());
    ASSERT_TRUE(play([&] { return m.isAdAvailable_Inter(); }));
    std::vector<bool> calls;
    ASSERT_TRUE(m.playAd_Inter([&](bool watched) { calls.push_back(watched); }));
    // Longer than the 5.5 s that earns "watched" for a rewarded video, so the false below comes
    // from the interstitial itself and not from closing early.
    stepSeconds(6);
    standIns.currentPanel()->pressClose();
    EXPECT_EQ(calls, std::vector<bool>{false});
}

}  // namespace
