/*
 * Covers the file layer in two parts: the pure functions that turn a name into a path within a
 * folder, and rt::VirtualFileSystem, which works on real files in a temporary directory. The
 * fixture gives each test new storage and install folders. Failure shows in return values, as
 * false or an empty optional, and failNext() can force it for a chosen operation.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "rt/virtual_files.h"
#include "virtual_test_dir.h"

namespace {

// A name has to be a single path part. Only the exact names "." and ".." are refused for their
// dots, so "..x" stays an ordinary name; a slash or backslash anywhere gives nullopt.
TEST(ResolveName, KeepsNamesInsideTheirFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"taviDB.db", "/data/taviDB.db"},
        {"a b.txt", "/data/a b.txt"},
        {"..x", "/data/..x"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"../etc/passwd", std::nullopt},
        {"sub/file", std::nullopt},
        {"/abs", std::nullopt},
        {"back\\slash", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::resolveName("/data", c.name), c.path) << c.name;
    // A folder that already ends in a slash doesn't get a second one.
    EXPECT_EQ(rt::resolveName("/data/", "x"), "/data/x");
}

// Here slashes are allowed, but each part between them has to be a plain name. "a//b", "a/" and
// "/etc/passwd" fail on an empty part, in the middle, at the end and at the start.
TEST(ResolveRelative, PlainPartsOnly) {
    struct Case {
        const char* rel;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"textfile/mapData.txt", "/app/textfile/mapData.txt"},
        {"a.txt", "/app/a.txt"},
        {"textfile/../../x", std::nullopt},
        {"../x", std::nullopt},
        {"./x", std::nullopt},
        {"a//b", std::nullopt},
        {"a/", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"", std::nullopt},
        {"a\\..\\b", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::resolveRelative("/app", c.rel), c.path) << c.rel;
}

class VirtualFiles : public rt_test::TempDirTest {
protected:
    void SetUp() override {
        // The base class sets up first, since path() below belongs to it.
        TempDirTest::SetUp();
        fs_ = std::make_unique<rt::VirtualFileSystem>(path("storage"), path("install"));
        db_ = fs_->storageDir() + "/taviDB.db";
        backup_ = fs_->storageDir() + "/taviDB_BACKUP.db";
    }
    std::unique_ptr<rt::VirtualFileSystem> fs_;
    std::string db_, backup_;
};

TEST_F(VirtualFiles, FoldersAreCreated) {
    EXPECT_TRUE(std::filesystem::is_directory(fs_->storageDir()));
    EXPECT_TRUE(std::filesystem::is_directory(fs_->installDir()));
}

TEST_F(VirtualFiles, WholeFileOperations) {
    EXPECT_FALSE(fs_->exists(db_));
    // An absent file gives an empty optional, which keeps it distinct from an empty file with size
    // 0.
    EXPECT_FALSE(fs_->readFile(db_));
    EXPECT_FALSE(fs_->size(db_));
    EXPECT_FALSE(fs_->modificationTimeMs(db_));

    // The explicit length keeps the NUL inside the data; built from the literal alone the string
    // would end after "ab". Four bytes back prove that contents are treated as binary, and the
    // append then makes six.
    ASSERT_TRUE(fs_->writeFile(db_, std::string("ab\0c", 4)));
    EXPECT_TRUE(fs_->exists(db_));
    EXPECT_EQ(fs_->size(db_), 4u);
    EXPECT_EQ(fs_->readFile(db_), std::string("ab\0c", 4));
    ASSERT_TRUE(fs_->appendFile(db_, "de"));
    EXPECT_EQ(fs_->size(db_), 6u);
    ASSERT_TRUE(fs_->writeFile(db_, "new"));
    EXPECT_EQ(fs_->readFile(db_), "new");

    // The old backup is longer than the new content, so a copy that failed to replace the whole
    // file would leave a tail behind "new".
    ASSERT_TRUE(fs_->writeFile(backup_, "older and longer"));
    ASSERT_TRUE(fs_->copyFile(db_, backup_));
    EXPECT_EQ(fs_->readFile(backup_), "new");
    // No ".copying" file may stay behind beside the target after a successful copy.
    EXPECT_FALSE(fs_->exists(backup_ + ".copying"));

    std::string moved = fs_->storageDir() + "/moved.db";
    ASSERT_TRUE(fs_->renameFile(backup_, moved));
    EXPECT_FALSE(fs_->exists(backup_));
    EXPECT_EQ(fs_->readFile(moved), "new");
    ASSERT_TRUE(fs_->writeFile(backup_, "x"));
    ASSERT_TRUE(fs_->renameFile(moved, backup_));  // replaces
    EXPECT_EQ(fs_->readFile(backup_), "new");

    EXPECT_TRUE(fs_->removeFile(db_));
    EXPECT_FALSE(fs_->exists(db_));
    // Removing a file that isn't there reports false, so true means that something was deleted.
    EXPECT_FALSE(fs_->removeFile(db_));
    EXPECT_FALSE(fs_->copyFile(db_, backup_));  // no source: target untouched
    EXPECT_EQ(fs_->readFile(backup_), "new");
}

TEST_F(VirtualFiles, ModificationTimeCanBeSetAndReadBack) {
    ASSERT_TRUE(fs_->writeFile(db_, "x"));
    ASSERT_TRUE(fs_->setModificationTimeMs(db_, 1551776823000.0));  // 2019-03-05 09:07:03 UTC
    // Compared within a millisecond, since the time passes through the file system's own clock
    // type and back.
    EXPECT_NEAR(*fs_->modificationTimeMs(db_), 1551776823000.0, 1.0);
    // Setting the time doesn't create a missing file.
    EXPECT_FALSE(fs_->setModificationTimeMs(fs_->storageDir() + "/absent", 0));
}

// The virtual file system reports whatever figure it was given, with a fixed default, so a test
// can act out a full disk. nullopt stands for an amount that can't be determined. DiskFileSystem
// reports a value with nothing set.
TEST_F(VirtualFiles, FreeSpaceIsInjectable) {
    EXPECT_EQ(fs_->freeSpace(), 10'000'000'000ULL);
    fs_->setFreeSpace(49'999'999);
    EXPECT_EQ(fs_->freeSpace(), 49'999'999u);
    fs_->setFreeSpace(std::nullopt);
    EXPECT_FALSE(fs_->freeSpace());
    rt::DiskFileSystem disk(path("storage"), path("install"));
    EXPECT_TRUE(disk.freeSpace().has_value());
}

TEST_F(VirtualFiles, InjectedFailuresChangeNothing) {
    ASSERT_TRUE(fs_->writeFile(db_, "saved"));
    ASSERT_TRUE(fs_->writeFile(backup_, "backup"));

    // With no path or count given, the failure hits the next write on whichever file, once.
    fs_->failNext(rt::FileOp::write);
    EXPECT_FALSE(fs_->writeFile(db_, "lost"));
    EXPECT_EQ(fs_->readFile(db_), "saved");
    EXPECT_TRUE(fs_->writeFile(db_, "saved2"));  // only the next one failed

    // The text is looked for within the path and 2 is the number of failures. The first copy has
    // the backup as target, the second as source; both use up a failure, so the third goes
    // through.
    fs_->failNext(rt::FileOp::copy, "BACKUP", 2);
    EXPECT_FALSE(fs_->copyFile(db_, backup_));
    EXPECT_FALSE(fs_->copyFile(backup_, db_));  // matches either end
    EXPECT_EQ(fs_->readFile(backup_), "backup");
    EXPECT_TRUE(fs_->copyFile(db_, backup_));

    // A count of -1 keeps failing until clearFailures(). The text "taviDB.db" doesn't occur in
    // "taviDB_BACKUP.db", so the backup can still be read.
    fs_->failNext(rt::FileOp::read, "taviDB.db", -1);
    EXPECT_FALSE(fs_->readFile(db_));
    EXPECT_FALSE(fs_->readFile(db_));
    EXPECT_TRUE(fs_->readFile(backup_));  // other paths unaffected
    fs_->clearFailures();
    EXPECT_EQ(fs_->readFile(db_), "saved2");

    // The remaining operations follow the same rule: the call reports false and the file is as it
    // was before.
    fs_->failNext(rt::FileOp::remove);
    EXPECT_FALSE(fs_->removeFile(db_));
    EXPECT_TRUE(fs_->exists(db_));
    fs_->failNext(rt::FileOp::rename);
    EXPECT_FALSE(fs_->renameFile(db_, backup_));
    EXPECT_TRUE(fs_->exists(db_));
    fs_->failNext(rt::FileOp::append);
    EXPECT_FALSE(fs_->appendFile(db_, "more"));
    EXPECT_EQ(fs_->readFile(db_), "saved2");
}

}  // namespace
