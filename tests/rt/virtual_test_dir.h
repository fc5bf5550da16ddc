/*
 * Gives a test the folder dir_, which exists from SetUp until TearDown; a fixture with a SetUp of
 * its own must call this one before it uses path().
 */
#pragma once
// A fresh folder per test under the system's temporary folder, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rt_test {

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string pattern =
            (std::filesystem::temp_directory_path() /
             (std::string("kinoko-") + info->test_suite_name() + "-" + info->name() + "-XXXXXX"))
                .string();
        // mkdtemp writes the name it chose over the X's in pattern, so dir_ can be set only
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code a failed removal does not throw.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& rel) const { return (dir_ / rel).string(); }
    std::filesystem::path dir_;
};

}  // namespace rt_test
