/*
 * Runs rt::FileTextLoader over a file system whose storage and install folders lie in the test's
 * temporary folder. A load is only queued; poll() calls the callbacks, and the fixture gathers
 * what they receive in results_, in order of arrival. Failures take the same way, with ok false
 * and an error text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rt/virtual_files.h"
#include "rt/virtual_text_loader.h"
#include "virtual_test_dir.h"

namespace {

class TextLoaderTest : public rt_test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        files_ = std::make_shared<rt::VirtualFileSystem>(path("storage"), path("install"));
        // The names passed to load are relative to the install folder, so its textfile folder is
        // made before the files are written.
        files_->makeDirectories(files_->installDir() + "/textfile");
        files_->writeFile(files_->installDir() + "/textfile/mapData.txt",
                          "\xEF\xBB\xBF"
                          "1\t2\r\n");
        files_->writeFile(files_->installDir() + "/textfile/kinokoData.txt", "level\tname\n");
        loader_ = std::make_shared<rt::FileTextLoader>(files_);
    }
    void load(const std::string& name) {
        loader_->load(name, [this](const rt::TextLoadResult& r) { results_.push_back(r); });
    }
    std::shared_ptr<rt::VirtualFileSystem> files_;
    std::shared_ptr<rt::FileTextLoader> loader_;
    std::vector<rt::TextLoadResult> results_;
};

TEST_F(TextLoaderTest, CompletesOnTheNextPollInOrder) {
    load("textfile/mapData.txt");
    load("textfile/kinokoData.txt");
    EXPECT_TRUE(results_.empty());
    EXPECT_EQ(loader_->pendingCount(), 2u);
    loader_->poll();
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_TRUE(results_[0].ok);
    EXPECT_EQ(results_[0].name, "textfile/mapData.txt");
    EXPECT_EQ(results_[0].bytes,
              "\xEF\xBB\xBF"
              "1\t2\r\n")
        << "bytes as stored, mark included";
    EXPECT_EQ(results_[1].bytes, "level\tname\n");
    EXPECT_EQ(loader_->pendingCount(), 0u);
}

TEST_F(TextLoaderTest, FailuresArriveAsResultsToo) {
    std::string outside = path("secret.txt");
    // This file really exists one level above the install folder, so "../secret.txt" fails because
    // it leads outside and not because nothing is there.
    files_->writeFile(outside, "secret");
    load("textfile/missing.txt");
    load("../secret.txt");
    load("/etc/hostname");
    // The file was written in SetUp and would load; only this prepared read error makes it fail.
    files_->failNext(rt::FileOp::read, "kinokoData");
    load("textfile/kinokoData.txt");
    loader_->poll();
    ASSERT_EQ(results_.size(), 4u);
    for (const auto& r : results_) {
        EXPECT_FALSE(r.ok) << r.name;
        EXPECT_EQ(r.bytes, "") << r.name;
        EXPECT_NE(r.error, "") << r.name;
    }
}

TEST_F(TextLoaderTest, LoadsAskedForInACallbackWaitForTheNextPoll) {
    loader_->load("textfile/mapData.txt", [this](const rt::TextLoadResult& r) {
        results_.push_back(r);
        // The inner load uses the fixture's plain callback, so the chain stops after one more
        // result. Had the first poll served it too, there would be two results at once.
        load("textfile/kinokoData.txt");
    });
    loader_->poll();
    EXPECT_EQ(results_.size(), 1u);
    loader_->poll();
    EXPECT_EQ(results_.size(), 2u);
}

}  // namespace
