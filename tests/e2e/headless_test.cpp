// The kinoko binary without a window: the end of --frames through "exiting", screenshots,
// scripts of taps and suspensions, and refused flags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "devserver.h"
#include "process.h"
#include "rt/virtual_platform.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Width and height from a PNG file's header; nothing when it is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const fs::path& path) {
    // The 24 bytes cover the 8-byte signature, the first chunk's length and type, then width at 16
    // and height at 20. A missing or shorter file fails the read and gives nothing.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h)) return std::nullopt;
    // PNG numbers are big-endian: the bytes 0, 0, 2, 128 give 2 x 256 + 128 = 640. Each byte is
    // widened to unsigned before shifting, since a high first byte moved up 24 bits would not fit
    // in an int.
    auto be = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 |
               uint32_t(h[at + 3]);
    };
    return std::make_pair(be(16), be(20));
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test its own folder, even when several test
        // programs run at once.
        dir = fs::temp_directory_path() / ("kinoko-headless-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary with no display, a dummy audio driver and storage under the test's folder.
    // Tests that look at the error output pass true for the last argument.
    e2e::RunResult kinoko(std::vector<std::string> args, bool captureStderr = false) {
        const std::vector<std::string> quiet = e2e::quietServerArgs();
        // Both inserts go to the front, so they are written in reverse: the program and its fixed
        // flags end up first, then the quiet hosts, then the test's own flags.
        args.insert(args.begin(), quiet.begin(), quiet.end());
        args.insert(args.begin(), {KINOKO_BINARY, "--headless", "--data-dir", (dir / "data").string()});
        return e2e::run(args, {{"DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"}}, 30s, captureStderr);
    }

    fs::path dir;
};

TEST_F(HeadlessRun, FramesEndThroughExitingWithAScreenshotOfTheStage) {
    auto r = kinoko({"--frames", "12", "--print-events", "--screenshot", (dir / "end.png").string()});
    EXPECT_EQ(r.code, 0) << r.output;
    // Compared whole, so any other line on the standard output fails the test too.
    EXPECT_EQ(r.output, "app exiting\n");
    auto size = pngSize(dir / "end.png");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, std::make_pair(640u, 1120u));
}

// A display named but not there (an X server gone): the game runs headless, as without one,
// instead of showing its frames nowhere.
TEST_F(HeadlessRun, ADisplayThatCannotBeReachedRunsHeadless) {
    // Counts up from 900 to the first display number without an X socket, so the display named
    // below has no server behind it.
    int free = 900;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
    const std::vector<std::string> quiet = e2e::quietServerArgs();
    // Spelled out here because the helper would pass --headless and empty DISPLAY, and the
    // fallback would then not be tried.
    std::vector<std::string> args{KINOKO_BINARY, "--data-dir", (dir / "data").string(), "--frames", "12",
                                  "--screenshot", (dir / "end.png").string()};
    args.insert(args.end(), quiet.begin(), quiet.end());
    // The Wayland variables are emptied as well, so that a desktop session running the tests
    // offers no other display.
    auto r = e2e::run(args,
                      {{"DISPLAY", ":" + std::to_string(free)}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""},
                       {"SDL_AUDIODRIVER", "dummy"}},
                      30s, true);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.errors.find("no display to open a window on, running headless"), std::string::npos) << r.errors;
    EXPECT_TRUE(pngSize(dir / "end.png").has_value());
}

TEST_F(HeadlessRun, APhoneProfileShowsTheMarginsAroundTheStage) {
    auto r = kinoko({"--frames", "1", "--device", "android", "--virtual-time", "--screenshot",
                     (dir / "android.png").string()});
    EXPECT_EQ(r.code, 0) << r.output;
    // 2400 / 1080 x 640, cut toward zero.
    EXPECT_EQ(pngSize(dir / "android.png"), std::make_pair(640u, 1422u));
}

TEST_F(HeadlessRun, TheSettingsFileInStorageIsReadAndTheFlagsWinOverIt) {
    // The game has not run yet, so its storage folder has to be made before the settings file can
    // go in.
    fs::create_directories(dir / "data");
    {
        std::ofstream settings(dir / "data" / "settings.txt");
        settings << "# the player's own settings\ndevice=android\n";
    }
    auto fromFile = kinoko({"--frames", "1", "--virtual-time", "--screenshot", (dir / "file.png").string()});
    EXPECT_EQ(fromFile.code, 0) << fromFile.output;
    EXPECT_EQ(pngSize(dir / "file.png"), std::make_pair(640u, 1422u));
    // The settings file still names android here, so the height of 1387 instead of 1422 shows that
    // the flag won.
    auto flag = kinoko(
        {"--frames", "1", "--virtual-time", "--device", "ios", "--screenshot", (dir / "flag.png").string()});
    EXPECT_EQ(flag.code, 0) << flag.output;
    EXPECT_EQ(pngSize(dir / "flag.png"), std::make_pair(640u, 1387u));

    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next launch. An unknown device in it is refused with code 2, as it is on the command line.
    std::ofstream(dir / "data" / "settings.txt") << "device=nokia\n";
    EXPECT_EQ(kinoko({"--frames", "1"}).code, 2);
}

// Ten frames at every fourth give pictures 4 and 8. The last frame gets none of its own, and
// nothing is rounded up to 12.
TEST_F(HeadlessRun, ScreenshotsEveryNFramesAreNumberedByFrame) {
    auto r =
        kinoko({"--frames", "10", "--virtual-time", "--screenshot-every", "4", (dir / "shots").string()});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(pngSize(dir / "shots" / "frame_000004.png").has_value());
    EXPECT_TRUE(pngSize(dir / "shots" / "frame_000008.png").has_value());
    EXPECT_FALSE(fs::exists(dir / "shots" / "frame_000010.png"));
    EXPECT_FALSE(fs::exists(dir / "shots" / "frame_000012.png"));
}

TEST_F(HeadlessRun, AScriptTapsDragsSuspendsResumesAndExits) {
    {
        std::ofstream script(dir / "demo.txt");
        script << "# a short demo\n"
                  "wait 2\n"
                  "tap 100 200\n"
                  "drag 10 20 110 220 4   # press, four moves, release\n"
                  "suspend\n"
                  "away 900000\n"
                  "wait 3\n"
                  "resume\n"
                  "wait 1\n"
                  "screenshot after.png\n"
                  "exit\n"
                  "tap 1 1\n";  // never reached
    }
    auto r = kinoko({"--virtual-time", "--print-events", "--script", (dir / "demo.txt").string()});
    EXPECT_EQ(r.code, 0) << r.output;
    // A tap and a drag each print one press; the drag's moves and release print nothing. Suspend
    // and resume appear as deactivate and activate, and no press at 1, 1 follows the exit.
    EXPECT_EQ(r.output,
              "press 100.0 200.0\n"
              "press 10.0 20.0\n"
              "app deactivate\n"
              "app activate\n"
              "app exiting\n");
    // The script gave a bare file name, and the picture is expected in the folder that holds the
    // script.
    EXPECT_TRUE(pngSize(dir / "after.png").has_value());
}

TEST_F(HeadlessRun, BadFlagsAndScriptsAreRefusedBeforeTheGameStarts) {
    {
        std::ofstream script(dir / "bad.txt");
        // The first line is valid and the second is not: the script has to be refused as a whole,
        // before its wait is played.
        script << "wait 2\njump 3\n";
    }
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "-3"},
        {"--screenshot-every", "0", "x"},
        {"--no-such-flag"},
        {"--device", "windows-phone"},
        {"--fps", "0"},
        {"--script", (dir / "missing.txt").string()},
        {"--script", (dir / "bad.txt").string()},
    };
    for (const auto& args : cases) {
        // The first case has a flag and no value, so the second element is read only when it
        // exists.
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        auto r = kinoko(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.output, "");
    }
}

// Every path under a folder, for "nothing was written".
std::vector<std::string> treeOf(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing path or a plain file counts as an empty tree, which lets the same before-and-after
    // comparison serve those cases too.
    if (!fs::is_directory(root, ec)) return out;
    // Linked folders are listed but not entered, so real assets linked into a test folder add one
    // entry each.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(fs::relative(it->path(), root).string());
    // Directory order is unspecified, so two listings can be compared only once sorted.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(HeadlessRun, AnAssetFolderWithoutItsFontOrClipsStopsAtStartWritingNothing) {
    const fs::path real = rt::defaultAssetDir();
    // Builds an asset folder with links to the real fonts, the real clips, both or neither, so
    // that a case lacks just the part it is about.
    auto folder = [&](const std::string& name, bool font, bool clips) {
        const fs::path p = dir / name;
        fs::create_directories(p);
        if (font) fs::create_directory_symlink(real / "fonts", p / "fonts");
        if (clips) fs::create_directory_symlink(real / "clips", p / "clips");
        return p;
    };
    const fs::path aFile = dir / "a-file";
    std::ofstream(aFile) << "not a folder";
    // Asked for without the fonts link on purpose: the files written below would otherwise go
    // through the link and overwrite the real font.
    const fs::path emptyFont = folder("empty-font", false, true);
    fs::create_directories(emptyFont / "fonts");
    // Opening the stream is enough to create the file, which stays at zero bytes. It is expected
    // to count as no font, whereas the unreadable bytes in the next folder get a message of their
    // own.
    std::ofstream(emptyFont / "fonts" / "ipaexg.ttf").flush();
    const fs::path badFont = folder("bad-font", false, true);
    fs::create_directories(badFont / "fonts");
    std::ofstream(badFont / "fonts" / "ipaexg.ttf") << "these are no glyphs";
    const fs::path emptyClips = folder("empty-clips", true, false);
    fs::create_directories(emptyClips / "clips");

    // The folder with neither part is expected to report the font, so the font has to be checked
    // before the clips.
    struct Case {
        fs::path assets;
        const char* says;
    } cases[] = {
        {dir / "nowhere", "does not exist"},
        {aFile, "is not a folder"},
        {folder("empty", false, false), "has no font"},
        {folder("no-font", false, true), "has no font"},
        {emptyFont, "has no font"},
        {badFont, "cannot read the game's font"},
        {folder("no-clips", true, false), "has no clip library"},
        {emptyClips, "has no clip library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assets.filename().string());
        const auto before = treeOf(c.assets);
        auto r = kinoko({"--virtual-time", "--frames", "5", "--asset-dir", c.assets.string()}, true);
        // Code 1 marks a start that failed on its assets; refused flags and scripts give 2.
        EXPECT_EQ(r.code, 1) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        // The C++ runtime prints this word when an exception goes uncaught, so its absence shows
        // that the game ended by itself with a message.
        EXPECT_EQ(r.errors.find("terminate"), std::string::npos) << r.errors;
        EXPECT_EQ(treeOf(c.assets), before) << "nothing written into the asset folder";
        // The cases share one test folder, so storage made by one of them would fail the later
        // ones as well.
        EXPECT_FALSE(fs::exists(dir / "data")) << "nor a storage folder made";
    }
}

TEST_F(HeadlessRun, ScreenshotsThatCannotBeWrittenFailTheRunWithAMessage) {
    // A plain file cannot have anything beneath it, so paths through it fail for every user, the
    // superuser included.
    const fs::path aFile = dir / "a-file";
    std::ofstream(aFile) << "not a folder";
    {
        std::ofstream script(dir / "shot.txt");
        script << "wait 2\nscreenshot " << (aFile / "x.png").string() << "\nwait 1\nexit\n";
    }
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    std::vector<Case> cases = {
        {{"--frames", "4", "--screenshot-every", "2", aFile.string()}, "cannot write screenshots into"},
        {{"--frames", "4", "--screenshot-every", "2", (aFile / "shots").string()},
         "cannot write screenshots into"},
        {{"--script", (dir / "shot.txt").string()}, "cannot write the screenshot"},
        {{"--frames", "2", "--screenshot", (aFile / "end.png").string()}, "cannot write the screenshot"},
    };
    if (::geteuid() != 0) {
        // A folder without write permission (the superuser writes there all the same).
        fs::create_directories(dir / "read-only");
        // Read and execute let the folder be listed and entered; without write, no picture can be
        // created in it.
        fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({{"--frames", "4", "--screenshot-every", "2", (dir / "read-only").string()},
                         "cannot write screenshots into"});
    }
    for (const auto& c : cases) {
        // Names a case by its last two arguments, so every case needs at least two.
        SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
        std::vector<std::string> args = {"--virtual-time"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = kinoko(args, true);
        EXPECT_EQ(r.code, 1) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    }
    std::error_code ec;  // so that the folder can be removed
    // The folder is missing when the superuser runs this; the error code form then ignores the
    // failure instead of throwing.
    fs::permissions(dir / "read-only", fs::perms::owner_all, fs::perm_options::replace, ec);
}

}  // namespace
