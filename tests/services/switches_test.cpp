// The analytics and attribution switches against a real server on the loopback, and the
// share sheet's hold on the app.
#include <fstream>

#include "ads/ad_manager.h"
#include "ads/loopback_fixture.h"
#include "rt/bitmap.h"
#include "services/analytics.h"
#include "platform/phone_standins.h"
#include "services/my_share.h"
#include "shell/main_shori.h"

namespace {

// An analytics kit that accepts everything and keeps the event names in order; the parameters are
// dropped.
struct Recorded : rt::AnalyticsKit {
    bool isSupported() const override { return true; }
    bool initialise() override { return true; }
    void logEvent(const std::string& name, const std::map<std::string, std::string>&) override {
        events.push_back(name);
    }
    std::vector<std::string> events;
};

// One device, its language and the server's reply, with what must follow. The two flags are
// separate because a device may ask and still stay off.
struct SwitchCase {
    const char* device;
    const char* lang;
    const char* reply;
    // Whether a request for the switch must reach the server.
    bool asked;
    // Whether an event sent afterwards must reach the kit.
    bool on;
};

class Switches : public loopback::LoopbackTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    Switches() : LoopbackTest(GetParam().device) {}
};

TEST_P(Switches, TheServerSwitchDecidesAndOnlyJapaneseDevicesAsk) {
    const SwitchCase c = GetParam();
    // Language, kit and route are in place before MyFireBase is constructed, because nothing else
    // in the test sets off its request.
    platform.services.device->language = c.lang;
    auto kit = std::make_shared<Recorded>();
    runtime.services().phone->analytics = kit;
    server.route("/firebase/get_firebase_stat.php", {200, c.reply});
    MyFireBase fb;
    if (c.asked) {
        ASSERT_TRUE(pump([&] { return fb.done; }));
    } else {
        // Without a request, done is no use as a sign, so the network is given time to show a
        // stray one.
        settleNetwork();
    }
    const auto asked = server.requests("/firebase/get_firebase_stat.php");
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        // The desktop has no name for the server: its query ends in an empty os value.
        const std::string os = std::string(c.device) == "ios"       ? "ios"
                               : std::string(c.device) == "android" ? "android"
                                                                    : "";
        EXPECT_EQ(asked[0], "/firebase/get_firebase_stat.php?app_id=154&os=" + os);
    }
    fb.send("kinokoRank_2");
    EXPECT_EQ(fb.isSupport, c.on);
    EXPECT_EQ(kit->events.size(), c.on ? 1u : 0u) << "events before or without the switch are dropped";
}

// Only a reply of 1 switches on, and a line break after it does no harm; 0, 2 and an empty reply
// leave it off. The desktop asks but stays off even with a 1, and the English device does not ask
// at all.
INSTANTIATE_TEST_SUITE_P(Replies, Switches,
                         ::testing::Values(SwitchCase{"android", "ja", "1\r\n", true, true},
                                           SwitchCase{"ios", "ja", "1", true, true},
                                           SwitchCase{"ios", "ja", "0", true, false},
                                           SwitchCase{"ios", "ja", "", true, false},
                                           SwitchCase{"ios", "ja", "2", true, false},
                                           SwitchCase{"desktop", "ja", "1", true, false},
                                           SwitchCase{"ios", "en", "1", false, false}));

class Share : public loopback::LoopbackTest {
protected:
    Share() : LoopbackTest("android") {}
};

// A sheet that reports its error before share returns. An app that marked itself suspended only
// after the call would then stay suspended.
struct FailingSheet : rt::ShareSheet {
    bool isSupported() const override { return true; }
    void setHandlers(Handlers h) override { handlers = std::move(h); }
    void share(const std::string&, const rt::BitmapData*, const std::string&) override {
        if (handlers.error) handlers.error("no app to share with");
    }
    Handlers handlers;
};

TEST_F(Share, ASheetThatFailsToOpenResumesTheApp) {
    // Put in place before MyShare is constructed.
    runtime.services().phone->shareSheet = std::make_shared<FailingSheet>();
    server.route("/api_v1/ad_ng_list.php", {200, ""});
    // The manager has to be there before the share, since the resume uses it: the next test reads
    // fukki_no_ad from it.
    main->adManager = std::make_shared<AdManager>(main.get(), main->domain, 154, "tavi", "1.0");
    MyShare share;
    ASSERT_TRUE(share._isSupported);
    share.shareStrImage("text", std::make_shared<rt::BitmapData>(4, 4));
    EXPECT_EQ(main->chudanFlg, 0) << "not left suspended";
    EXPECT_EQ(MainShori::chudanSystemFlg, 0);
    // The manager was given a plain pointer to main, so it goes before the fixture takes main
    // down.
    main->adManager.reset();
}

TEST_F(Share, TheSheetHoldsTheAppUntilItClosesAndKeepsWhatItWasGiven) {
    runtime.services().phone = platform::makePhoneServices(*platform.services.settings, *platform.services.device);
    runtime.services().imageCodec = render::makeImageCodec();
    server.route("/api_v1/ad_ng_list.php", {200, ""});
    main->adManager = std::make_shared<AdManager>(main.get(), main->domain, 154, "tavi", "1.0");
    MyShare share;
    ASSERT_TRUE(share._isSupported);
    // Opaque and of one colour, so any pixel of the saved file can stand for the whole picture.
    auto picture = std::make_shared<rt::BitmapData>(8, 8, false, 0xFFCC8844);
    share.shareStrImage("もふりんタケ\nシメジ君が仲間になったよ！", picture);
    EXPECT_EQ(main->chudanFlg, 1);
    EXPECT_EQ(MainShori::chudanSystemFlg, 1);
    MainShori::_active(*main);  // the player comes back from the chosen app: the sheet still holds
    EXPECT_EQ(main->chudanFlg, 1);
    // The desktop sheet closes by itself between the first and the second of these two seconds.
    stepSeconds(1);
    EXPECT_EQ(main->chudanFlg, 1) << "only the sheet's close resumes";
    stepSeconds(1);
    EXPECT_EQ(main->chudanFlg, 0);
    EXPECT_EQ(MainShori::chudanSystemFlg, 0);
    EXPECT_EQ(main->adManager->fukki_no_ad, 0) << "taken by the resume";
    const std::string folder = platform.services.settings->dataDir + "/share/";
    std::ifstream text(folder + "share_1.txt");
    // Read through stream buffer iterators, which skip no white space, so the line break in the
    // text is compared too.
    std::string got((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "もふりんタケ\nシメジ君が仲間になったよ！");
    auto png = render::loadPng(folder + "share_1.png");
    ASSERT_TRUE(png);
    // The colour must come through the PNG file unchanged, alpha included.
    EXPECT_EQ(png->getPixel32(3, 3), 0xFFCC8844u);
    main->adManager.reset();
}

}  // namespace
