/*
 * Checks the picture codecs by going out and back: pixels are encoded to PNG in memory or on disk,
 * decoded again and compared exactly, while JPEG output is decoded with TurboJPEG and compared
 * loosely. The rest covers what must be refused, such as damaged data, unusable paths and names
 * that lead out of the bitmap folder. Tests that touch the disk work in a folder from tempDir and
 * remove it as their last step.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"

namespace {

using namespace render_test;

// The process id keeps test processes running at the same time out of each other's folders.
std::filesystem::path tempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("kinoko_render_" + name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(getpid()));
    // A run that stopped early may have left files under the same name, and these would upset the
    // checks on what exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A picture with every kind of pixel: opaque colours, soft edges, clear areas.
std::shared_ptr<rt::BitmapData> sample(bool transparent) {
    auto b = std::make_shared<rt::BitmapData>(37, 23, transparent, 0);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Alpha runs through the whole range: 0 at (0, 0), and 494 % 256 = 238 at (36, 22).
            // Red and green stay within a byte, at most 216 and 242, but x * y reaches 792 and
            // needs the mask to keep it out of green.
            uint32_t a = transparent ? uint32_t((x * 7 + y * 11) % 256) : 0xFF;
            b->setPixel32(
                x, y, (a << 24) | uint32_t(x * 6) << 16 | uint32_t(y * 11) << 8 | uint32_t((x * y) & 0xFF));
        }
    }
    return b;
}

TEST(Png, RoundTripKeepsThePixels) {
    for (bool transparent : {true, false}) {
        for (bool fast : {true, false}) {
            auto original = sample(transparent);
            std::vector<uint8_t> png = render::encodePng(*original, fast);
            ASSERT_GT(png.size(), 8u);
            EXPECT_EQ(png[1], 'P');
            auto back = render::decodePng(png.data(), png.size());
            ASSERT_TRUE(back);
            ASSERT_EQ(back->width(), 37);
            ASSERT_EQ(back->height(), 23);
            // Compared exactly, since both the fast and the normal setting must be lossless.
            EXPECT_EQ(back->pixels(), original->pixels())
                << "transparent " << transparent << " fast " << fast;
        }
    }
}

TEST(Png, BadDataGivesNothing) {
    // Starts with a genuine PNG signature, so a check of the first bytes alone would not be enough
    // to refuse it.
    const char junk[] = "\x89PNG\r\n\x1a\n not really";
    EXPECT_EQ(render::decodePng(junk, sizeof junk), nullptr);
    EXPECT_EQ(render::decodePng(nullptr, 0), nullptr);
    std::vector<uint8_t> png = render::encodePng(*sample(true));
    // The header is still whole here, so decoding can begin; a half-read picture must not be
    // handed back.
    png.resize(png.size() / 2);  // cut short
    EXPECT_EQ(render::decodePng(png.data(), png.size()), nullptr);
    EXPECT_EQ(render::loadPng("/nonexistent/picture.png"), nullptr);

    // A disposed picture has no pixels left, and both encoders answer with empty data.
    rt::BitmapData gone(4, 4);
    gone.dispose();
    EXPECT_TRUE(render::encodePng(gone).empty());
    EXPECT_TRUE(render::encodeJpeg(gone).empty());
}

TEST(Png, WrittenFileLoadsBack) {
    auto dir = tempDir("png");
    auto original = sample(true);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(render::writePng(path, *original));
    // No temporary file may stay beside the picture after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto back = render::loadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), original->pixels());
    // Missing parent folders are not created; the write just reports failure.
    EXPECT_FALSE(render::writePng((dir / "no" / "such" / "folder.png").string(), *original));
    std::filesystem::remove_all(dir);
}

TEST(Png, WritingOntoWhatIsNotAFileNeverReplacesIt) {
    auto dir = tempDir("png_special");
    auto original = sample(true);
    const std::vector<uint8_t> expected = render::encodePng(*original);
    namespace fs = std::filesystem;

    // A pipe with a reader gets the picture itself and stays a pipe.
    const std::string pipe = (dir / "pipe.png").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer, which can't come because the same
    // thread writes later.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(render::writePng(pipe, *original));
    std::vector<uint8_t> got;
    uint8_t buf[4096];
    // Nothing drains the pipe until writePng has returned, so the picture must be small enough for
    // the pipe's buffer. The loop ends when read gives 0, once the writer has closed its end.
    for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) got.insert(got.end(), buf, buf + n);
    // Leaves the pipe without a reader, which the next write depends on.
    close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(got, expected);

    // With no reader the write fails at once (no hang) and the pipe is left as it was.
    EXPECT_FALSE(render::writePng(pipe, *original));
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A folder is refused; a link to a picture writes the picture and stays a link.
    const fs::path folder = dir / "folder.png";
    fs::create_directory(folder);
    EXPECT_FALSE(render::writePng(folder.string(), *original));
    EXPECT_TRUE(fs::is_directory(folder));
    const fs::path real = dir / "real.png", link = dir / "link.png";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    EXPECT_TRUE(render::writePng(link.string(), *original));
    EXPECT_TRUE(fs::is_symlink(link));
    // Read through the real path and not the link, to show that the old text in the target was
    // replaced.
    auto back = render::loadPng(real.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), original->pixels());

    // symlink_status doesn't follow links, so even a dangling link left under the temporary name
    // would be noticed.
    for (const char* name : {"pipe.png", "folder.png", "link.png"})
        EXPECT_FALSE(fs::exists(symlink_status(dir / (std::string(name) + ".tmp")))) << name;
    fs::remove_all(dir);
}

TEST(Jpeg, DecodesToThePictureSize) {
    // The left half stays opaque red and the right half is cleared, to be filled by the blue
    // background passed to encodeJpeg.
    rt::BitmapData picture(120, 80, true, 0xFFFF0000);
    picture.fillRect({60, 0, 60, 80}, 0x00000000);  // clear: laid over the background
    std::vector<uint8_t> jpeg = render::encodeJpeg(picture, 90, 0x0000FF);
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    tjhandle h = tjInitDecompress();
    ASSERT_TRUE(h);
    int w = 0, hgt = 0, sub = 0, space = 0;
    ASSERT_EQ(tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &w, &hgt, &sub, &space), 0);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(hgt, 80);
    std::vector<unsigned char> rgb(size_t(w) * hgt * 3);
    // The pitch of 0 means rows are packed without padding, which the index in the lambda below
    // relies on.
    ASSERT_EQ(tjDecompress2(h, jpeg.data(), jpeg.size(), rgb.data(), w, 0, hgt, TJPF_RGB, 0), 0);
    tjDestroy(h);
    auto at = [&](int x, int y) { return &rgb[(size_t(y) * w + x) * 3]; };
    // JPEG is lossy, so the colours are only held to limits, and both points lie 40 pixels from
    // the edge at x = 60, where the halves could blur together.
    EXPECT_GT(at(20, 40)[0], 230);
    EXPECT_LT(at(20, 40)[2], 30);
    EXPECT_LT(at(100, 40)[0], 30);
    EXPECT_GT(at(100, 40)[2], 230) << "the clear half shows the background";
}

TEST(PackagedBitmaps, LoadsByNameInsideTheFolderOnly) {
    auto dir = tempDir("assets");
    std::filesystem::create_directories(dir / "bitmaps");
    ASSERT_TRUE(render::writePng((dir / "bitmaps" / "kinoko_1.png").string(), *sample(true)));
    // A real picture just outside the bitmap folder: if "../secret" were followed it would load,
    // so the null below shows a refusal and not merely a missing file.
    ASSERT_TRUE(render::writePng((dir / "secret.png").string(), *sample(true)));
    rt::Library::BitmapSource source = render::packagedBitmaps(dir.string());
    auto b = source("kinoko_1");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pixels(), sample(true)->pixels());
    EXPECT_EQ(source("kinoko_2"), nullptr);
    for (const char* bad : {"", "../secret", "..", "a/../../secret", "sub/kinoko_1", "..\\secret"}) {
        EXPECT_EQ(source(bad), nullptr) << bad;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, ScreenshotOfTheStage) {
    // The square ends exactly at the stage's far corner, 600 + 40 = 640 and 1080 + 40 = 1120, so a
    // shot cut short or shifted would miss its centre at (620, 1100).
    addBitmap(40, 40, kRed, 600, 1080);
    auto dir = tempDir("shot");
    const std::string path = (dir / "stage.png").string();
    ASSERT_TRUE(render::writePng(path, renderer.renderStage(stage)));
    auto shot = render::loadPng(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 640);
    EXPECT_EQ(shot->height(), 1120);
    EXPECT_EQ(shot->getPixel32(620, 1100), kRed);
    EXPECT_EQ(shot->getPixel32(10, 10), kWhite);
    std::filesystem::remove_all(dir);
}

}  // namespace
