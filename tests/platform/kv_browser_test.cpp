// The platform key-value file and the browser opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop_browser.h"
#include "platform/kv_file.h"
#include "rt/virtual_files.h"

namespace {

namespace fs = std::filesystem;

// Gives the store tests a real but private directory tree. SetUp builds the file system over it
// before a test body opens a store at `path`, and TearDown deletes the tree. Tests imitate a
// restart by opening a second KeyValueFile on the same path, so what it returns must have come
// from disk.
class KeyValueFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and neighbouring tests out of each
        // other's files.
        dir = fs::temp_directory_path() / ("kinoko-kv-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its directory behind, and process ids are reused, so stale
        // data is cleared first.
        fs::remove_all(dir);
        files =
            std::make_shared<rt::VirtualFileSystem>((dir / "storage").string(), (dir / "install").string());
        path = (dir / "storage" / "platform_store.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::shared_ptr<rt::VirtualFileSystem> files;
    std::string path;
};

TEST_F(KeyValueFileTest, ValuesSurviveARestartWhateverBytesTheyHold) {
    // Tab, line feed and backslash matter to the file format, so they appear in keys and values.
    // The last value needs its explicit length of 3, or the string would end at its leading zero
    // byte.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"ng_ad_string", "/ad/banned\r\n/other/path\r\n"},
        {"tab\tkey", "back\\slash\\n not a newline"},
        {"empty", ""},
        {"日本語", "きのこ\n"},
        {"bytes", std::string("\x00\xff\x01", 3)},
    };
    {
        platform::KeyValueFile store(files, path);
        for (const auto& [k, v] : entries) store.set(k, v);
        EXPECT_TRUE(store.lastWriteOk());
    }
    platform::KeyValueFile reopened(files, path);
    for (const auto& [k, v] : entries) {
        SCOPED_TRACE(k);
        // Asserted rather than expected, because the next line dereferences the optional. It also
        // separates the stored empty value from a key that was never set.
        ASSERT_TRUE(reopened.get(k).has_value());
        EXPECT_EQ(*reopened.get(k), v);
    }
    EXPECT_FALSE(reopened.get("never set").has_value());
}

TEST_F(KeyValueFileTest, RemoveAndOverwriteAreKept) {
    {
        platform::KeyValueFile store(files, path);
        store.set("a", "1");
        store.set("b", "2");
        store.set("a", "3");
        store.remove("b");
        // Removing an absent key must leave the other entries alone.
        store.remove("not there");
    }
    platform::KeyValueFile reopened(files, path);
    EXPECT_EQ(reopened.get("a"), "3");
    EXPECT_FALSE(reopened.get("b").has_value());
}

TEST_F(KeyValueFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryBehind) {
    {
        platform::KeyValueFile store(files, path);
        store.set("ng_ad_string", "old list");
    }
    // Taken after the first store is gone, as the exact bytes the failed write must leave in
    // place.
    const auto before = files->readFile(path);
    {
        platform::KeyValueFile store(files, path);
        // Only the next rename fails, so the new text never takes the old file's place.
        files->failNext(rt::FileOp::rename);
        store.set("ng_ad_string", "new list");
        EXPECT_FALSE(store.lastWriteOk());
        // This run keeps the new value in memory.
        EXPECT_EQ(store.get("ng_ad_string"), "new list");
    }
    EXPECT_EQ(files->readFile(path), before);
    EXPECT_FALSE(files->exists(path + ".new"));
    platform::KeyValueFile reopened(files, path);
    EXPECT_EQ(reopened.get("ng_ad_string"), "old list");
}

TEST_F(KeyValueFileTest, ADamagedLineIsDroppedAndTheRestKept) {
    files->writeFile(path, "good\tvalue\nno tab on this line\nalso\tkept\n");
    platform::KeyValueFile store(files, path);
    EXPECT_EQ(store.get("good"), "value");
    EXPECT_EQ(store.get("also"), "kept");
    EXPECT_FALSE(store.get("no tab on this line").has_value());
}

TEST_F(KeyValueFileTest, AFileLargerThanTheStoreMayBeIsNotReadAndIsReplacedByTheNextChange) {
    // An older build's store with a block list of 50 MB in it.
    const std::string big = "ng_ad_string\t" + std::string(platform::KeyValueFile::MAX_FILE_BYTES, 'x') + "\n";
    // Key, tab and line feed add 14 bytes to a value already MAX_FILE_BYTES long, so the file is
    // over the limit.
    files->writeFile(path, big);
    {
        platform::KeyValueFile store(files, path);
        EXPECT_FALSE(store.get("ng_ad_string").has_value());
        store.set("ng_ad_string", "[]");
    }
    // The exact match shows that nothing of the oversized file is carried over.
    EXPECT_EQ(files->readFile(path), "ng_ad_string\t[]\n");
}

TEST_F(KeyValueFileTest, AChangeThatWouldOverfillTheFileIsNotMade) {
    platform::KeyValueFile store(files, path);
    store.set("ng_ad_string", "[\"kept\"]");
    // What the limit leaves for the escaped value once key, tab and line feed are counted. With a
    // room of 101, 51 line feeds would escape to 102 bytes and be refused.
    const std::size_t room = platform::KeyValueFile::MAX_FILE_BYTES - std::string("ng_ad_string\t\n").size();
    // Escaped, a line feed takes two bytes: this value is one byte too many.
    store.set("ng_ad_string", std::string(room / 2 + 1, '\n'));
    EXPECT_FALSE(store.lastWriteOk());
    // A change refused for size leaves the old value in memory too, unlike a failed rename, after
    // which the new value stays readable.
    EXPECT_EQ(store.get("ng_ad_string"), "[\"kept\"]");
    // One that just fits is written, and read back at the next start.
    store.set("ng_ad_string", std::string(room, 'y'));
    EXPECT_TRUE(store.lastWriteOk());
    // The first store is still open here, so set() itself must have written the file.
    platform::KeyValueFile reopened(files, path);
    EXPECT_EQ(reopened.get("ng_ad_string"), std::string(room, 'y'));
}

class BrowserTest : public ::testing::Test {
protected:
    std::vector<std::vector<std::string>> spawned;
    // Stands in for the process starter: it records each argument list and reports success, so no
    // real browser opens.
    platform::DesktopBrowser browser{[this](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    }};
};

TEST_F(BrowserTest, WebAddressesGoToXdgOpenAsOneArgument) {
    // Characters a shell would act on stay inside the one argument.
    const std::string urls[] = {
        "https://example.com/api_v1/review.php?app_id=154",
        "http://127.0.0.1:8765/qv-friend?154-banner",
        "HTTPS://example.com/a;rm${IFS}-rf$(id)`x`|y&z'\"",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        // Emptied for each address so that the count below covers this call alone.
        spawned.clear();
        EXPECT_TRUE(browser.open(url));
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST_F(BrowserTest, AnythingButAWebAddressIsRefusedAndNothingStarts) {
    // Covers other schemes, a missing scheme or host, embedded whitespace, and a leading dash,
    // which a program could take for an option.
    const std::string urls[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "market://details?id=x",
        "-http://example.com",
        "http://",
        "https:///no-host",
        "http://exa mple.com/",
        "http://example.com/\nsecond line",
        "ftp://example.com/",
        "example.com/page",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(browser.open(url));
    }
    EXPECT_TRUE(spawned.empty());
}

TEST(BrowserSpawn, APosixSpawnOfAMissingProgramReportsFailure) {
    platform::DesktopBrowser browser(platform::posixSpawner(), "kinoko-no-such-opener-program");
    // The address is one that open() accepts, so the false result comes from the failed start.
    EXPECT_FALSE(browser.open("https://example.com/"));
}

TEST(BrowserSpawn, APosixSpawnRunsTheProgramWithTheAddressAsItsArgument) {
    // "true" ignores its argument and exits 0; a shell would have run the `touch`.
    const auto marker = fs::temp_directory_path() / ("kinoko-browser-marker-" + std::to_string(::getpid()));
    // A leftover marker from an earlier process with the same id would fail the final check.
    fs::remove(marker);
    platform::DesktopBrowser browser(platform::posixSpawner(), "true");
    // ${IFS} takes the place of a space, which open() refuses in an address, yet a shell would
    // still expand it and run the command.
    EXPECT_TRUE(browser.open("https://example.com/$(touch${IFS}" + marker.string() + ")"));
    ::usleep(200000);
    // The pause before this gives a shell, had one been involved, time to create the marker.
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
