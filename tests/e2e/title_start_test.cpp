// The whole game in a real X window: the title comes up behind the curtain, a real click on
// its start button (sent with xdotool) switches to the game screen, and the picture at the
// end of the run shows the game screen's board.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "devserver.h"
#include "process.h"
#include "xvfb.h"
#include "render/render.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

Rgb pixel(const rt::BitmapData& bitmap, int x, int y) {
    const uint32_t p = bitmap.getPixel32(x, y);
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

// Tall enough for the window to show the stage at one pixel per unit.
class TitleWindow : public e2e::XvfbTest {
protected:
    TitleWindow() : XvfbTest("900x1400x24", "kinoko-title-") {}

    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fs::create_directories(dir);
    }
};

TEST_F(TitleWindow, ARealClickOnStartOpensTheGameScreen) {
    const fs::path shot = dir / "end.png";
    std::vector<std::string> argv{KINOKO_BINARY, "--print-events", "--no-audio", "--data-dir",
                                  (dir / "data").string(), "--screenshot", shot.string()};
    const std::vector<std::string> quiet = e2e::quietServerArgs();
    argv.insert(argv.end(), quiet.begin(), quiet.end());
    game = std::make_unique<e2e::Child>(argv, env);
    int windowW = 0, windowH = 0, frameW = 0, frameH = 0;
    auto line = game->readLine(30s);
    ASSERT_TRUE(line && std::sscanf(line->c_str(), "window %d %d frame %d %d", &windowW, &windowH, &frameW,
                                    &frameH) == 4)
        << game->transcript();
    ASSERT_EQ(windowW, 640) << "the window shows the stage unscaled";
    auto found = e2e::run({"xdotool", "search", "--sync", "--name", "^kinoko$"}, env, 10s);
    std::string windowId;
    std::istringstream(found.output) >> windowId;
    ASSERT_FALSE(windowId.empty()) << found.output;

    // The start button takes taps once the title's lettering is up (a few seconds in);
    // clicks before that, and after the switch on the game's board, do nothing.
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(1s);
        auto r = e2e::run({"xdotool", "mousemove", "--window", windowId, "320", "858", "click", "1"}, env);
        ASSERT_EQ(r.code, 0) << r.output;
    }
    std::this_thread::sleep_for(3s);
    game->signal(SIGTERM);
    while (game->readLine(2s)) {
    }
    ASSERT_EQ(game->wait(20s), 0) << game->transcript();
    EXPECT_NE(game->transcript().find("press 320.0 858.0"), std::string::npos) << game->transcript();

    auto picture = render::loadPng(shot.string());
    ASSERT_TRUE(picture) << "no picture at the end of the run";
    // The game screen (its opening story runs over a new game): the desk's wood beside the
    // board and the board's wooden mat, where the title shows its sky and meadow.
    const Rgb desk = pixel(*picture, 40, 480);
    EXPECT_GT(desk.r, desk.b + 40) << "wood, not sky: " << desk.r << "," << desk.g << "," << desk.b;
    const Rgb board = pixel(*picture, 321, 596);
    EXPECT_GT(board.r, board.g) << "wood, not meadow: " << board.r << "," << board.g << "," << board.b;
    EXPECT_GT(board.g, board.b) << board.r << "," << board.g << "," << board.b;
}

}  // namespace
