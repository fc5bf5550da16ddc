// The advertising id, the helpers' status events and the push registration of each device
// profile, over the desktop's stand-ins and a real server on the loopback.
#include "ads/loopback_fixture.h"
#include "platform/phone_standins.h"
#include "services/kx_push_ios.h"
#include "services/my_tweet.h"

namespace {

// Runs each test once per device profile, with phone services that match the profile.
class OnDevice : public loopback::LoopbackTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The base needs the profile while it is being constructed; gtest has set the parameter by
    // then.
    OnDevice() : LoopbackTest(GetParam()) {}
    void SetUp() override {
        LoopbackTest::SetUp();
        // Must follow the base's SetUp. It replaces the runtime's phone services with ones built
        // from this profile's settings and device.
        runtime.services().phone =
            platform::makePhoneServices(*platform.services.settings, *platform.services.device);
    }
};

TEST_P(OnDevice, TheAdvertisingIdComesFromTheSystemsOwnHelper) {
    const std::string device = GetParam();
    MyTweet tweet(main->domain, "もふりんタケ", "tavi");
    const std::string id = tweet.get_ad_id();
    // Each profile has a text of its own, so the id also tells which helper gave the answer.
    const std::string expected = device == "desktop" ? "windows dummy ad_id"
                                 : device == "ios"   ? "0A1B2C3D-IOS-DESKTOP-STANDIN"
                                                     : "android-desktop-standin-adid";
    EXPECT_EQ(id, expected);
    // A helper holds a context only on its own system; on the desktop neither does.
    EXPECT_EQ(tweet.tweetExtension.hasContext(), device == "android");
    EXPECT_EQ(tweet.tweetExtensionIOS.hasContext(), device == "ios");
}

TEST_P(OnDevice, PushIsRegisteredOnIosOnlyAndItsTokenSentOnce) {
    const std::string device = GetParam();
    server.route("/APN/regist.php", {200, "OK"});
    KxPushIOS push(main->push_app_id, main->push_client_id, main->push_domain);
    EXPECT_EQ(push.apn_div, "development");
    push._regist();
    push._regist();  // within a minute: nothing more
    stepSeconds(1);
    if (device != "ios") {
        // A request that must not come cannot be waited for, so the network is left to settle
        // before the log is read.
        settleNetwork();
        EXPECT_TRUE(server.requests("/APN/").empty());
        return;
    }
    // Waits for both ends: the server has logged the request and the registration has let go of
    // its request object.
    ASSERT_TRUE(pump([&] { return server.requests("/APN/").size() == 1u && !push.request; }));
    EXPECT_EQ(
        server.requests("/APN/"),
        std::vector<std::string>{"/APN/regist.php?registration_id=desktop-standin-device-token&app_id=qv-tavi"
                                 "&client_id=1&apn_div=development"});
}

INSTANTIATE_TEST_SUITE_P(Profiles, OnDevice, ::testing::Values("desktop", "ios", "android"));

// A suite of its own, since tests named OnDevice would run with all three profiles.
class IosPush : public OnDevice {};

TEST_P(IosPush, ARegistrationTheServerRefusedLeavesTheAskedFlagAlone) {
    // The prompt counts as asked from the moment it was asked; a refusal takes nothing back.
    MySqlLite& so = openStore();
    // Set by hand, as if the prompt had been shown before; the refusal must leave this 1 in place.
    so.data.set("pushFlg", Value(int32_t{1}));
    so.flush();
    server.route("/APN/regist.php", {500, "down"});
    KxPushIOS push(main->push_app_id, main->push_client_id, main->push_domain);
    push._regist();
    stepSeconds(1);
    // A refused request has to end too: request is released after the 500 just as after a success.
    ASSERT_TRUE(pump([&] { return server.requests("/APN/").size() == 1u && !push.request; }));
    stepSeconds(2);
    EXPECT_EQ(server.requests("/APN/").size(), 1u) << "nothing is sent again";
    EXPECT_EQ(so.data.get("pushFlg").toInt32(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ios, IosPush, ::testing::Values("ios"));

TEST(PushEnvironment, TheDescriptorsUncommentedEntryDecides) {
    EXPECT_EQ(
        KxPushIOS::pushEnvironment("<x>\n <string>development</string>\n <!--<string>production</string>-->"),
        "development");
    // With its one entry commented out the descriptor names no environment, and the answer is the
    // empty text.
    EXPECT_EQ(KxPushIOS::pushEnvironment("<!-- <string>development</string> -->"), "");
    // With both entries live the answer is production.
    EXPECT_EQ(KxPushIOS::pushEnvironment("<string>development</string><string>production</string>"),
              "production");
    // The three bytes are a full-width space in UTF-8; it is skipped like other white space before
    // the name.
    EXPECT_EQ(KxPushIOS::pushEnvironment("<string>\xE3\x80\x80production</string>"), "production");
}

// EXPECT_EXIT runs its statement in a child process, so the test program survives. In the second
// check the exit code 3 can come only from the line after onStatus, which proves that the call
// returned; 0 would mean that it had ended the app.
TEST(AndroidHelper, OnlyItsClosingCodeEndsTheApp) {
    EXPECT_EXIT(TweetExtension::onStatus(TweetExtension::CLOSE_CODE, "info"), ::testing::ExitedWithCode(0),
                "");
    // Anything else is no command: the helper's handler returns and the app goes on.
    EXPECT_EXIT(
        {
            TweetExtension::onStatus("LOG", "a line of the helper");
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
