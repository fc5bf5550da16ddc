#pragma once
// A test fixture that runs the game on an X server of its own: Xvfb on a display it picks
// itself, the environment that sends the game's window there (and its sound nowhere), and a
// scratch directory for the game's save data, all gone again after each test.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "process.h"

namespace e2e {

class XvfbTest : public ::testing::Test {
protected:
    // screen: Xvfb's "WIDTHxHEIGHTxDEPTH"; dirPrefix: the start of the scratch directory's
    // name, so the runs of different tests are told apart in the temp folder.
    XvfbTest(std::string screen, std::string dirPrefix)
        : screen_(std::move(screen)), dirPrefix_(std::move(dirPrefix)) {}

    void SetUp() override {
        using namespace std::chrono_literals;
        namespace fs = std::filesystem;
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (apt-get install xvfb xauth xdotool)";
        // Xvfb picks a free display itself and names it on descriptor 3.
        xvfb = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                                                screen_, "-nolisten", "tcp", "-noreset"},
                                       std::map<std::string, std::string>{}, false, true);
        ASSERT_TRUE(xvfb->started());
        auto display = xvfb->readExtraLine(15s);
        ASSERT_TRUE(display.has_value()) << "Xvfb did not start";
        env = {{"DISPLAY", ":" + *display}, {"SDL_AUDIODRIVER", "dummy"}, {"WAYLAND_DISPLAY", ""}};
        dir = fs::temp_directory_path() / (dirPrefix_ + std::to_string(::getpid()) + "-" + *display);
        fs::remove_all(dir);
    }

    void TearDown() override {
        using namespace std::chrono_literals;
        game.reset();
        if (xvfb) {
            xvfb->signal(SIGTERM);
            xvfb->wait(5s);
        }
        std::filesystem::remove_all(dir);
    }

    std::unique_ptr<Child> xvfb;
    std::unique_ptr<Child> game;
    std::map<std::string, std::string> env;
    std::filesystem::path dir;

private:
    std::string screen_;
    std::string dirPrefix_;
};

}  // namespace e2e
