// The real kinoko binary in a real X window: Xvfb on a free display, clicks sent with
// xdotool at window points, and the stage points at which the presses arrived read from
// the binary's --print-events output. Also the window focus as the app's deactivate and
// activate, and SIGTERM ending the run through "exiting". And the window itself, in this
// process, read back from Xvfb's screen: what a present puts there, and what it leaves out.
#include <SDL.h>
#include <signal.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "devserver.h"
#include "platform/desktop_window.h"
#include "process.h"
#include "rt/bitmap.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Frame {
    int windowW = 0, windowH = 0, frameW = 0, frameH = 0;
};

class WindowTest : public e2e::XvfbTest {
protected:
    WindowTest() : XvfbTest("800x600x24", "kinoko-e2e-") {}

    // Starts the game in a window and waits for its first frame on screen.
    Frame startGame(const std::string& device) {
        std::vector<std::string> argv{KINOKO_BINARY, "--print-events", "--no-audio", "--device", device,
                                      "--data-dir", dir.string()};
        const std::vector<std::string> quiet = e2e::quietServerArgs();
        argv.insert(argv.end(), quiet.begin(), quiet.end());
        game = std::make_unique<e2e::Child>(argv, env);
        Frame f;
        auto line = game->readLine(20s);
        if (!line || std::sscanf(line->c_str(), "window %d %d frame %d %d", &f.windowW, &f.windowH, &f.frameW,
                                 &f.frameH) != 4) {
            ADD_FAILURE() << "no window line; output so far:\n" << game->transcript();
        }
        auto found = e2e::run({"xdotool", "search", "--sync", "--name", "^kinoko$"}, env, 10s);
        std::istringstream ids(found.output);
        ids >> windowId;
        if (windowId.empty()) ADD_FAILURE() << "xdotool found no kinoko window: " << found.output;
        return f;
    }

    void click(int x, int y) {
        auto r = e2e::run({"xdotool", "mousemove", "--window", windowId, std::to_string(x), std::to_string(y),
                           "click", "1"},
                          env);
        ASSERT_EQ(r.code, 0) << r.output;
    }

    // The next output line that starts with `prefix`.
    std::optional<std::string> expectLine(const std::string& prefix) {
        while (auto line = game->readLine(10s)) {
            if (line->rfind(prefix, 0) == 0) return line;
        }
        return std::nullopt;
    }

    std::string windowId;
};

TEST_F(WindowTest, ClicksArriveAtTheStagePointUnderThePointer) {
    // The 800 by 600 screen is smaller than the frame, so the window is scaled down; on the
    // tall phone profile the frame also has margins above and below the stage.
    struct Case {
        const char* device;
        int frameH;
        int stageY;  // where the stage starts in the frame
    } cases[] = {
        {"desktop", 1120, 0},
        {"ios", 1387, 133},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Frame f = startGame(c.device);
        ASSERT_FALSE(windowId.empty());
        EXPECT_EQ(f.frameW, 640);
        EXPECT_EQ(f.frameH, c.frameH);
        EXPECT_LE(f.windowH, 600);
        // Points of the window as fractions of its size, and where they are on the stage.
        struct Point {
            double fx, fy;
        } points[] = {{0.5, 0.5}, {0.25, 0.75}, {0.9, 0.1}};
        for (const auto& p : points) {
            const int wx = static_cast<int>(f.windowW * p.fx);
            const int wy = static_cast<int>(f.windowH * p.fy);
            const double scale = std::min(static_cast<double>(f.windowW) / f.frameW,
                                          static_cast<double>(f.windowH) / f.frameH);
            const double offX = (f.windowW - f.frameW * scale) / 2;
            const double offY = (f.windowH - f.frameH * scale) / 2;
            const double expectX = (wx - offX) / scale;
            const double expectY = (wy - offY) / scale - c.stageY;
            click(wx, wy);
            auto press = expectLine("press ");
            ASSERT_TRUE(press.has_value()) << game->transcript();
            double x = 0, y = 0;
            ASSERT_EQ(std::sscanf(press->c_str(), "press %lf %lf", &x, &y), 2) << *press;
            // One window pixel is about two stage units at this scale.
            EXPECT_NEAR(x, expectX, 1.0 / scale + 0.5) << "window point " << wx << "," << wy;
            EXPECT_NEAR(y, expectY, 1.0 / scale + 0.5) << "window point " << wx << "," << wy;
        }
        game->signal(SIGTERM);
        EXPECT_TRUE(expectLine("app exiting").has_value()) << game->transcript();
        EXPECT_EQ(game->wait(10s), 0);
        game.reset();
    }
}

TEST_F(WindowTest, FocusLostAndRegainedSuspendAndResumeTheApp) {
    startGame("desktop");
    ASSERT_FALSE(windowId.empty());
    auto root = e2e::run({"xdotool", "search", "--maxdepth", "0", ""}, env);
    std::string rootId;
    std::istringstream(root.output) >> rootId;
    ASSERT_FALSE(rootId.empty());
    ASSERT_EQ(e2e::run({"xdotool", "windowfocus", "--sync", windowId}, env).code, 0);
    ASSERT_EQ(e2e::run({"xdotool", "windowfocus", rootId}, env).code, 0);
    EXPECT_TRUE(expectLine("app deactivate").has_value()) << game->transcript();
    ASSERT_EQ(e2e::run({"xdotool", "windowfocus", "--sync", windowId}, env).code, 0);
    EXPECT_TRUE(expectLine("app activate").has_value()) << game->transcript();
    game->signal(SIGTERM);
    EXPECT_TRUE(expectLine("app exiting").has_value()) << game->transcript();
    EXPECT_EQ(game->wait(10s), 0);
}

// ---- the window in this process ----

// Xvfb keeps its screen in a file (-fbdir), as an XWD image that follows every drawing.
class ScreenFile {
public:
    explicit ScreenFile(std::filesystem::path path) : path_(std::move(path)) {}
    // 0xRRGGBB at a screen point; nothing when the file cannot be read.
    std::optional<uint32_t> pixel(int x, int y) const {
        std::ifstream in(path_, std::ios::binary);
        uint8_t head[100];
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
        auto field = [&](int i) {
            const uint8_t* p = head + 4 * i;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        };
        const uint32_t headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11),
                       bytesPerLine = field(12), colours = field(19);
        if (bitsPerPixel != 32 || x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height)
            return std::nullopt;
        in.seekg(std::streamoff(headerSize + colours * 12 + uint64_t(y) * bytesPerLine + uint64_t(x) * 4));
        uint8_t p[4];
        if (!in.read(reinterpret_cast<char*>(p), 4)) return std::nullopt;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

private:
    std::filesystem::path path_;
};

class WindowPresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        dir = fs::temp_directory_path() / ("kinoko-present-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        xvfb = std::make_unique<e2e::Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-fbdir",
                                     dir.string(), "-nolisten", "tcp", "-noreset"},
            std::map<std::string, std::string>{}, false, true);
        ASSERT_TRUE(xvfb->started());
        auto display = xvfb->readExtraLine(15s);
        ASSERT_TRUE(display.has_value()) << "Xvfb did not start";
        ::setenv("DISPLAY", (":" + *display).c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl = true;
        screen = std::make_unique<ScreenFile>(dir / "Xvfb_screen0");
    }
    void TearDown() override {
        if (sdl) SDL_Quit();
        if (xvfb) {
            xvfb->signal(SIGTERM);
            xvfb->wait(5s);
        }
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A frame of blocks of 160 by 160, each of its own colour.
    static uint32_t blockColour(int column, int row) {
        return 0x203040u + uint32_t(column) * 0x3F0000u + uint32_t(row) * 0x001F11u;
    }
    static void paintBlock(rt::BitmapData& frame, int column, int row, uint32_t rgb) {
        for (int y = row * 160; y < (row + 1) * 160; ++y)
            for (int x = column * 160; x < (column + 1) * 160; ++x)
                frame.pixels()[std::size_t(y) * 640 + std::size_t(x)] = 0xFF000000u | rgb;
    }

    // Whether the screen shows each block's colour at its centre (a frame pixel taken to the
    // window's place on the screen), waiting a moment for the X server to draw.
    ::testing::AssertionResult showsBlocks(platform::DesktopWindow& window,
                                           const std::vector<uint32_t>& colours) {
        int wx = 0, wy = 0;
        SDL_Window* w = SDL_GetWindowFromID(window.windowId());
        SDL_GetWindowPosition(w, &wx, &wy);
        const auto v = platform::fitViewport(640, 1120, window.windowWidth(), window.windowHeight());
        std::string wrong;
        for (int attempt = 0; attempt < 40; ++attempt) {
            wrong.clear();
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 4; ++column) {
                    const int sx = wx + v.x + int((column * 160 + 80) * v.scale);
                    const int sy = wy + v.y + int((row * 160 + 80) * v.scale);
                    const auto got = screen->pixel(sx, sy);
                    const uint32_t want = colours[std::size_t(row) * 4 + std::size_t(column)];
                    if (!got || *got != want) {
                        char text[96];
                        std::snprintf(text, sizeof text, " block %d,%d shows %06x, not %06x;", column, row,
                                      got ? *got : 0u, want);
                        wrong += text;
                    }
                }
            }
            if (wrong.empty()) return ::testing::AssertionSuccess();
            SDL_PumpEvents();
            std::this_thread::sleep_for(50ms);
        }
        return ::testing::AssertionFailure() << wrong;
    }

    fs::path dir;
    std::unique_ptr<e2e::Child> xvfb;
    std::unique_ptr<ScreenFile> screen;
    bool sdl = false;
};

TEST_F(WindowPresentTest, OnlyChangedFramesArePresentedAndOnlyTheirChangedPartsSent) {
    using P = platform::DesktopWindow::Presenter;
    {
        // Xvfb has no graphics card: its GL draws on the processor, so the surface is taken.
        platform::DesktopWindow automatic("kinoko-present", platform::FrameGeometry{});
        EXPECT_EQ(automatic.presenter(), P::surface);
    }
    for (P presenter : {P::surface, P::card}) {
        SCOPED_TRACE(presenter == P::card ? "card" : "surface");
        platform::DesktopWindow window("kinoko-present", platform::FrameGeometry{}, presenter);
        ASSERT_EQ(window.presenter(), presenter);
        for (int i = 0; i < 10; ++i) SDL_PumpEvents();
        rt::BitmapData frame(640, 1120, false, 0xFF000000u);
        std::vector<uint32_t> colours;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 4; ++column) {
                colours.push_back(blockColour(column, row));
                paintBlock(frame, column, row, colours.back());
            }
        frame.markChanged();
        EXPECT_TRUE(window.present(frame));
        EXPECT_TRUE(showsBlocks(window, colours));
        EXPECT_EQ(window.pixelsSent(), 640u * 1120u) << "the first frame goes whole";

        // The same frame, and a new version of the same pixels: nothing is presented.
        EXPECT_FALSE(window.present(frame));
        frame.markChanged();
        EXPECT_FALSE(window.present(frame));
        EXPECT_EQ(window.presents(), 1u);

        // A block changed where the maker says it drew: only that is sent.
        colours[2 * 4 + 1] = 0xFFEE00;
        paintBlock(frame, 1, 2, colours[2 * 4 + 1]);
        frame.markChanged();
        const std::vector<platform::PixelBox> damage{{160, 320, 320, 480}};
        EXPECT_TRUE(window.present(frame, &damage));
        EXPECT_TRUE(showsBlocks(window, colours));
        EXPECT_EQ(window.pixelsSent(), 640u * 1120u + 160u * 160u);

        // A block changed with no word of where: the window finds it.
        colours[6 * 4 + 3] = 0x00CCFF;
        paintBlock(frame, 3, 6, colours[6 * 4 + 3]);
        frame.markChanged();
        EXPECT_TRUE(window.present(frame));
        EXPECT_TRUE(showsBlocks(window, colours));
        EXPECT_EQ(window.pixelsSent(), 640u * 1120u + 2u * 160u * 160u);
        EXPECT_EQ(window.presents(), 3u);

        // Shown again whole when the window asks (exposed, resized).
        window.redraw();
        EXPECT_TRUE(showsBlocks(window, colours));

        // Made smaller: the next frame shows whole at the new size, with its change.
        SDL_SetWindowSize(SDL_GetWindowFromID(window.windowId()), 300, 420);
        for (int i = 0; i < 20 && window.windowWidth() != 300; ++i) {
            SDL_PumpEvents();
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_EQ(window.windowWidth(), 300);
        colours[0] = 0xFF00FF;
        paintBlock(frame, 0, 0, colours[0]);
        frame.markChanged();
        EXPECT_TRUE(window.present(frame));
        EXPECT_TRUE(showsBlocks(window, colours));
    }
}

}  // namespace
