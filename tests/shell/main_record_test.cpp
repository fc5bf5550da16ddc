/*
 * Checks that the first Main constructed becomes the one root that getInstance returns until it is
 * destroyed, and how settings turn into its constants and host addresses. The root pointer and
 * TEST_FLAG are static and shared by all the tests here, so each test must let go of its root and
 * put a changed flag back before the next one runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "rt/runtime.h"
#include "rt/settings.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"

namespace {

TEST(MainRecord, NoRootBeforeTheFirstConstruction) {
    EXPECT_EQ(Main::getInstance(), nullptr);
}

TEST(MainRecord, TheFirstConstructionIsTheRootForGood) {
    rt::Settings s;
    auto root = std::make_shared<Main>(s);
    EXPECT_EQ(Main::getInstance(), root.get());
    EXPECT_EQ(Main::getInstance(), root.get());

    // Differs from the defaults in prefix, host and test flag, so a second construction that
    // overwrote anything checked below would show.
    rt::Settings other;
    other.appPrefix = "zzz";
    other.adHost = "elsewhere.example";
    other.test = true;
    auto second = std::make_shared<Main>(other);
    EXPECT_EQ(Main::getInstance(), root.get()) << "a second construction changes nothing";
    EXPECT_EQ(root->appPrefix, "tavi");
    EXPECT_EQ(root->domain, "http://127.0.0.1:8765");
    EXPECT_FALSE(Main::TEST_FLAG);
    second.reset();
    EXPECT_EQ(Main::getInstance(), root.get()) << "the refused one leaves the root in place";
    // Destroying the root clears the instance, which lets a later test construct its own.
    root.reset();
    EXPECT_EQ(Main::getInstance(), nullptr);
}

TEST(MainRecord, ConstantsAndInitialValues) {
    auto root = std::make_shared<Main>(rt::Settings{});
    EXPECT_EQ(root->appID, 154);
    EXPECT_EQ(root->appName, "もふりんタケ");
    EXPECT_EQ(root->appPrefix, "tavi");
    EXPECT_EQ(root->push_app_id, "qv-tavi");
    EXPECT_EQ(root->push_client_id, "1");
    EXPECT_EQ(root->vNo, "");
    // Until the display set-up runs, anything measured sees the stage's size.
    EXPECT_EQ(Main::stageWidth, 640);
    EXPECT_EQ(Main::stageHeight, 1120);
    EXPECT_EQ(root->displayWidth, 640);
    EXPECT_EQ(root->displaynHeight, 1120);
    EXPECT_EQ(root->displayHeightMax, 1270);
    EXPECT_EQ(root->fps, 24);
    EXPECT_EQ(root->chudanFlg, 0);
    EXPECT_FALSE(Main::TEST_FLAG);
    EXPECT_FALSE(root->so);
    EXPECT_FALSE(root->sceneController);
    EXPECT_FALSE(root->myDB);
}

TEST(MainRecord, SettingsFillTheConstantsAndHosts) {
    rt::Settings s;
    s.appPrefix = "demo";
    s.adHost = "ads.example.com";              // no scheme: https
    s.pushHost = "http://push.example:9000/";  // kept, without the slash
    s.switchHost = "not a host";               // unusable: the local stand-in
    s.test = true;
    auto root = std::make_shared<Main>(s);
    // The push id is "qv-" followed by the prefix.
    EXPECT_EQ(root->push_app_id, "qv-demo");
    EXPECT_EQ(root->domain, "https://ads.example.com");
    EXPECT_EQ(root->push_domain, "http://push.example:9000");
    EXPECT_EQ(root->switch_domain, "http://127.0.0.1:8765");
    // No web host was set, so the default address stands.
    EXPECT_EQ(root->web_domain, "http://127.0.0.1:8765");
    EXPECT_TRUE(Main::TEST_FLAG);
    // The static flag outlives the root; left true, it would upset the tests that expect false.
    Main::TEST_FLAG = false;
}

TEST(MainRecord, WithoutSettingsItTakesTheRunningRuntimes) {
    rt::VirtualOptions o;
    o.settings.adHost = "http://ads.test:1234";
    o.settings.appPrefix = "demo";
    auto services = rt::makeVirtualServices(o);
    // Read now, because the folder is removed after the inner scope has ended.
    std::string storage = services.files->storageDir();
    {
        // The runtime must exist before Main is constructed without settings. Being declared
        // first, it is also destroyed last.
        rt::Runtime runtime(services);
        auto root = std::make_shared<Main>();
        EXPECT_EQ(root->domain, "http://ads.test:1234");
        EXPECT_EQ(root->push_app_id, "qv-demo");
    }
    std::filesystem::remove_all(storage);
}

}  // namespace
