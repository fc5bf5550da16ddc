#pragma once
// A runtime on the virtual platform with the application root made, files in a fresh
// temporary folder (removed afterwards), and the helpers' hooks cleared around each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "rt/random.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"
#include "store/my_sql_lite.h"
#include "store/one_sql.h"
#include "util/util_hooks.h"

namespace util_test {

inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kinoko-util-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

inline rt::VirtualOptions optionsIn(const std::string& dir, const std::string& language = "ja") {
    rt::VirtualOptions o;
    o.settings.dataDir = dir + "/storage";
    o.settings.assetDir = dir + "/install";
    o.settings.language = language;
    o.settings.adHost = "https://ads.example";
    return o;
}

class UtilTest : public ::testing::Test {
protected:
    UtilTest() : dir(makeTempDir()), platform(rt::makeVirtualPlatform(optionsIn(dir))) {
        utilHooks() = UtilHooks{};
    }
    ~UtilTest() override {
        utilHooks() = UtilHooks{};
        main.reset();
        store.reset();
        owner.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The save store of the root, over the test's storage folder.
    MySqlLite& openStore() {
        OneSQL::Env env;
        env.files = platform.files;
        env.clock = platform.clock;
        env.desktop = true;
        owner = std::make_unique<OneSQL>("tavi", env);
        store = std::make_shared<MySqlLite>("tavi", *owner);
        main->so = store;
        return *store;
    }

    std::string dir;
    rt::VirtualPlatform platform;
    rt::Runtime runtime{platform.services};
    std::shared_ptr<Main> main = std::make_shared<Main>();
    std::unique_ptr<OneSQL> owner;
    std::shared_ptr<MySqlLite> store;
};

// u just below 1: the largest draw the source can give.
inline const double kTop = std::nextafter(1.0, 0.0);

}  // namespace util_test
