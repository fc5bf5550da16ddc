// Small data files in the storage folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/my_file.h"
#include "util_fixture.h"

namespace {

// These tests work on real files under the fixture's storage folder. Some write to a file's path
// directly, past MyFile, to produce contents that MyFile itself would not write.
class Files : public util_test::UtilTest {};

TEST_F(Files, WhatIsWrittenReadsBackEqual) {
    MyFile file("album.dat");
    EXPECT_FALSE(file.exists());
    // A missing file reads as no value; a file that exists but cannot be decoded throws instead.
    EXPECT_EQ(file.read(), std::nullopt);
    // The picture bytes hold a zero and a 0xFF, so the length 10 is passed explicitly: without it
    // the string would end at the zero.
    const nlohmann::json object = {{"no", 3},
                                   {"name", "しいたけ"},
                                   {"ranks", {1, 2, 99}},
                                   {"money", 9.99999e80},
                                   {"ok", true},
                                   {"picture", MyFile::bytes(std::string("\x89PNG\r\n\x1a\n\0\xff", 10))}};
    file.write_new(object);
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.read(), object);
    EXPECT_EQ(MyFile::bytesOf(file.read()->at("picture"))->size(), 10u);
    EXPECT_EQ(file.fileUrl, (std::filesystem::path(dir) / "storage" / "album.dat").string());
}

TEST_F(Files, AppendedObjectsFollowTheFirst) {
    MyFile file("log.dat");
    file.write_append("first");
    file.write_append({1, 2});
    // read() gives back only the first object, however many follow. write_new then replaces the
    // whole file, so 7 comes first afterwards.
    EXPECT_EQ(file.read(), nlohmann::json("first"));
    file.write_new(7);
    EXPECT_EQ(file.read(), nlohmann::json(7));
}

TEST_F(Files, DeleteAndMissingFiles) {
    MyFile file("gone.dat");
    EXPECT_NO_THROW(file._delete());
    file.write_new("x");
    file._delete();
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.read(), std::nullopt);
}

TEST_F(Files, NamesStayInsideTheStorageFolder) {
    // Even "sub/file.dat", which would stay inside the folder, is refused: a name may not contain
    // a path, with either kind of slash. The constructor throws, so no file is touched.
    for (const char* name : {"", ".", "..", "../escape.dat", "sub/file.dat", "..\\escape.dat", "/etc/passwd"})
        EXPECT_THROW(MyFile{name}, std::invalid_argument) << name;
}

TEST_F(Files, FailuresReachTheCaller) {
    MyFile file("broken.dat");
    platform.files->failNext(rt::FileOp::write, "broken.dat");
    EXPECT_THROW(file.write_new("x"), std::runtime_error);
    // 0xFF cannot start a CBOR item, so decoding fails at the first byte.
    std::ofstream(file.fileUrl, std::ios::binary) << "\xff\xff not cbor";
    EXPECT_ANY_THROW(file.read());
    // Opening with trunc leaves a file of zero bytes, which throws and is not taken for a missing
    // file.
    std::ofstream(file.fileUrl, std::ios::binary | std::ios::trunc);
    EXPECT_ANY_THROW(file.read());
}

TEST(MyFileBytes, OnlyByteStringsHaveBytes) {
    EXPECT_EQ(MyFile::bytesOf(nlohmann::json("text")), std::nullopt);
    EXPECT_EQ(MyFile::bytesOf(MyFile::bytes("ab")), "ab");
}

}  // namespace
