#pragma once
// A runtime on a virtual clock with the root on the stage and its tap manager (press tint
// -0.3, as the start-up makes it): the base of the touch-input tests of the app shell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rt/clock.h"
#include "rt/fixed_text_layout.h"
#include "rt/movie_clip.h"
#include "rt/runtime.h"
#include "rt/services.h"
#include "rt/settings.h"
#include "rt/sprite.h"
#include "shell/if_scene.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"

namespace shell_test {

// A scene that does nothing: only its kind matters here.
class TestScene : public rt::MovieClip, public IFScene {
public:
    void _start() override {}
    void play_loop(rt::Event&) override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};

// A clip with a filled rectangle of its own at (0, 0).
template <class T = rt::MovieClip>
std::shared_ptr<T> boxClip(const std::string& name, double x, double y, double w, double h) {
    auto c = std::make_shared<T>();
    c->setName(name);
    c->setPosition(x, y);
    c->graphics().beginFill(0x808080);
    c->graphics().drawRect(0, 0, w, h);
    c->graphics().endFill();
    return c;
}

class ShellInputTest : public ::testing::Test {
protected:
    static rt::Services virtualServices() {
        rt::Services s;
        s.clock = std::make_shared<rt::VirtualClock>();
        s.textLayout = std::make_shared<rt::FixedTextLayout>();
        return s;
    }

    ShellInputTest() {
        stage.addChild(root);
        root->myClickManager = std::make_shared<MyClickManager>(-0.3);
    }
    ~ShellInputTest() override { root->myClickManager.reset(); }

    // A press and a release at one point, delivered in the next tick.
    void tapAt(double x, double y) {
        runtime.pointerDown(x, y);
        runtime.pointerUp(x, y);
        runtime.step();
    }

    rt::Runtime runtime{virtualServices()};
    rt::Stage& stage = runtime.stage();
    std::shared_ptr<Main> root = std::make_shared<Main>(rt::Settings{});
    MyClickManager& manager() { return *root->myClickManager; }
};

}  // namespace shell_test
