#pragma once
// The application root on the virtual platform, over files in a fresh temporary folder that
// is removed after the test, with the root's save store opened on request. The sound and the
// helper tests build on it; each names its folder and chooses the platform's settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"
#include "store/my_sql_lite.h"
#include "store/one_sql.h"

namespace common_test {

// A new, empty folder in the temp folder whose name starts with `prefix` ("kinoko-sound-").
inline std::string makeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

class RootTest : public ::testing::Test {
protected:
    // dirPrefix: the start of the temporary folder's name; options: the platform's settings
    // for that folder.
    RootTest(const std::string& dirPrefix,
             const std::function<rt::VirtualOptions(const std::string&)>& options)
        : dir(makeTempDir(dirPrefix)), platform(rt::makeVirtualPlatform(options(dir))) {}
    ~RootTest() override {
        // The root and the store let go of the save file before its folder goes.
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

}  // namespace common_test
