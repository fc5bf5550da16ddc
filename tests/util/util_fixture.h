#pragma once
// A runtime on the virtual platform with the application root made, files in a fresh
// temporary folder (removed afterwards), and the helpers' hooks cleared around each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/root_fixture.h"
#include "rt/random.h"
#include "rt/runtime.h"
#include "rt/virtual_platform.h"
#include "shell/main.h"
#include "store/my_sql_lite.h"
#include "store/one_sql.h"
#include "util/util_hooks.h"

namespace util_test {

inline rt::VirtualOptions optionsIn(const std::string& dir, const std::string& language = "ja") {
    rt::VirtualOptions o;
    o.settings.dataDir = dir + "/storage";
    o.settings.assetDir = dir + "/install";
    o.settings.language = language;
    o.settings.adHost = "https://ads.example";
    return o;
}

class UtilTest : public common_test::RootTest {
protected:
    UtilTest() : RootTest("kinoko-util-", [](const std::string& folder) { return optionsIn(folder); }) {
        utilHooks() = UtilHooks{};
    }
    ~UtilTest() override { utilHooks() = UtilHooks{}; }
};

// u just below 1: the largest draw the source can give.
inline const double kTop = std::nextafter(1.0, 0.0);

}  // namespace util_test
