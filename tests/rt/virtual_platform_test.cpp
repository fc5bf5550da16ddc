/*
 * Checks what rt::makeVirtualPlatform and rt::makeVirtualServices build from a VirtualOptions, and
 * the device profiles looked up by name. The first returns the services together with typed
 * pointers to the same objects, the second the services alone. Where a test names a data folder,
 * it lies in the fixture's temporary folder and goes at TearDown. Without one the factory makes a
 * folder whose life is tied to the services, so the order in which they are released matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rt/device.h"
#include "rt/fixed_text_layout.h"
#include "rt/virtual_platform.h"
#include "virtual_test_dir.h"

namespace {

class VirtualPlatformTest : public rt_test::TempDirTest {};

TEST_F(VirtualPlatformTest, FillsEveryServiceButRasterizerAndLibrary) {
    rt::VirtualOptions o;
    o.settings.dataDir = path("storage");
    o.settings.assetDir = path("install");
    o.settings.device = "ios";
    o.settings.language = "en";
    auto p = rt::makeVirtualPlatform(o);
    const rt::Services& s = p.services;
    // These compare pointers, not contents: what a test does through p.clock or p.http has to
    // reach the very object the game uses through the services.
    EXPECT_EQ(s.clock, p.clock);
    EXPECT_EQ(s.random, p.random);
    EXPECT_EQ(s.http, p.http);
    EXPECT_EQ(s.files, p.files);
    EXPECT_EQ(s.textLoader, p.textLoader);
    EXPECT_EQ(s.sound, p.sound);
    EXPECT_EQ(s.kvStore, p.kvStore);
    EXPECT_EQ(s.browser, p.browser);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::FixedTextLayout>(s.textLayout));
    EXPECT_FALSE(s.rasterizer);
    EXPECT_FALSE(s.library);
    ASSERT_TRUE(s.device);
    EXPECT_EQ(s.device->profile, "ios");
    EXPECT_EQ(s.device->language, "en");
    ASSERT_TRUE(s.settings);
    // The options above set neither virtualTime nor a seed, so these two values come from the
    // defaults.
    EXPECT_TRUE(s.settings->virtualTime);
    EXPECT_EQ(s.settings->seed, 1u);
    EXPECT_EQ(s.files->storageDir(), path("storage"));
    EXPECT_EQ(s.files->installDir(), path("install"));
    EXPECT_DOUBLE_EQ(s.clock->wallMs(), o.wallStartMs);
    EXPECT_DOUBLE_EQ(s.clock->nowMs(), 0);

    // A size of 3 together with three hits means the list holds these objects once each and
    // nothing else.
    auto polled = p.pollables();
    auto has = [&](const std::shared_ptr<rt::Pollable>& x) {
        return std::find(polled.begin(), polled.end(), x) != polled.end();
    };
    EXPECT_EQ(polled.size(), 3u);
    EXPECT_TRUE(has(p.http));
    EXPECT_TRUE(has(p.textLoader));
    EXPECT_TRUE(has(p.sound));
}

TEST_F(VirtualPlatformTest, SameSeedSameDraws) {
    rt::VirtualOptions o;
    o.settings.dataDir = path("a");
    o.settings.seed = 77;
    auto a = rt::makeVirtualServices(o);
    // Only the folder changes between the two platforms, so equal draws show that the sequence
    // depends on the seed and not on the storage path.
    o.settings.dataDir = path("b");
    auto b = rt::makeVirtualServices(o);
    // Each side must own its generator: with a shared one the two calls would take successive
    // values and differ.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.random->next(), b.random->next());
}

TEST_F(VirtualPlatformTest, WithoutAFolderItMakesAFreshOne) {
    auto a = rt::makeVirtualServices();
    auto b = rt::makeVirtualServices();
    EXPECT_NE(a.files->storageDir(), b.files->storageDir());
    EXPECT_TRUE(std::filesystem::is_directory(a.files->storageDir()));
    std::filesystem::remove_all(a.files->storageDir());
    std::filesystem::remove_all(b.files->storageDir());
}

TEST(DeviceProfile, ThreeProfilesAndOneDesktopTest) {
    auto desktop = rt::deviceProfile("desktop");
    auto ios = rt::deviceProfile("ios", "en");
    auto android = rt::deviceProfile("android");
    // The profiles are dereferenced below, so a missing one has to end the test here; an unknown
    // name such as "windows" gives an empty result.
    ASSERT_TRUE(desktop && ios && android);
    EXPECT_FALSE(rt::deviceProfile("windows"));

    EXPECT_TRUE(desktop->isDesktop());
    EXPECT_FALSE(ios->isDesktop());
    EXPECT_FALSE(android->isDesktop());
    EXPECT_EQ(ios->language, "en");
    // No language was passed for the desktop, so this is the fallback.
    EXPECT_EQ(desktop->language, "ja");

    // The game tells iOS and Android by the manufacturer text; the desktop must match
    // neither (nor "Linux", which the share set-up takes for Android).
    auto has = [](const std::string& s, const char* w) { return s.find(w) != std::string::npos; };
    EXPECT_TRUE(has(ios->manufacturer, "iOS"));
    EXPECT_FALSE(has(ios->manufacturer, "Android"));
    EXPECT_TRUE(has(android->manufacturer, "Android"));
    EXPECT_FALSE(has(android->manufacturer, "iOS"));
    for (const char* w : {"iOS", "Android", "Linux", "Windows"})
        EXPECT_FALSE(has(desktop->manufacturer, w)) << w;

    for (const auto& d : {*desktop, *ios, *android}) {
        EXPECT_GT(d.screenWidth, 0) << d.profile;
        EXPECT_GT(d.screenHeight, 0) << d.profile;
        EXPECT_GT(d.dpi, 0) << d.profile;
        EXPECT_NE(d.os, "") << d.profile;
        EXPECT_NE(d.runtimeVersion, "") << d.profile;
    }
    // Phones are portrait and taller than the stage's 640:1120.
    EXPECT_GT(static_cast<double>(ios->screenHeight) / ios->screenWidth, 1120.0 / 640);
    // The cast keeps the division from being done in integers: 1920 / 1080 would give 1, below the
    // stage's 1.75, where the true ratio is 1.78.
    EXPECT_GT(static_cast<double>(android->screenHeight) / android->screenWidth, 1120.0 / 640);
}

}  // namespace

namespace {

// A platform made without a storage folder gets a temporary one of its own, and takes it
// away (with what the game wrote there) when its last service goes; a folder it was given
// stays.
TEST_F(VirtualPlatformTest, ATemporaryStorageFolderGoesWithItsPlatform) {
    // Declared outside the block so that the path can still be checked once the services are gone.
    std::string made;
    {
        rt::Services services = rt::makeVirtualServices();
        made = services.files->storageDir();
        ASSERT_FALSE(made.empty());
        ASSERT_TRUE(std::filesystem::is_directory(made));
        ASSERT_TRUE(services.files->writeFile(made + "/taviDB.db", "saved"));
        // A second owner of the file service. Clearing the services then leaves this one holder,
        // which must keep the folder alive until the block ends.
        auto files = services.files;
        services = {};
        EXPECT_TRUE(std::filesystem::exists(made + "/taviDB.db")) << "still held by a service";
    }
    EXPECT_FALSE(std::filesystem::exists(made));

    rt::VirtualOptions o;
    o.settings.dataDir = path("given");
    // The returned platform is dropped at the end of this statement, so the next line looks at the
    // folder after every service has gone. Nothing in the test creates "given", so the platform
    // must have made it.
    rt::makeVirtualPlatform(o);
    EXPECT_TRUE(std::filesystem::is_directory(path("given")));
}

}  // namespace
