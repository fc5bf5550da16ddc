// The real kinoko binary in a real X window: Xvfb on a free display, clicks sent with
// xdotool at window points, and the stage points at which the presses arrived read from
// the binary's --print-events output. Also the window focus as the app's deactivate and
// activate, and SIGTERM ending the run through "exiting".
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "devserver.h"
#include "process.h"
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

}  // namespace
