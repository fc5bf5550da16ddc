#pragma once
// The game screen booted through the scenario harness for its progress rules: the fever,
// the kind chooser and unlock, the sprayer window, the idle progress on return, the cards'
// answers. Tests set the state they need on the screen, then drive its frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/scenario.h"
#include "game/main_scene.h"
#include "rt/virtual_sound.h"
#include "store/my_sql_lite.h"

namespace progress_test {

class ProgressGame : public scenario::AppTest {
protected:
    void SetUp() override {
        scenario::AppTest::SetUp();
        // A game past its tutorials, so that play runs.
        prepareSave({{"ini", Value(1)}, {"loadOK", Value(1)}, {"tutorialEvent", Value(255)}});
        start();
        enterGame();
    }

    // From the title to the game screen, held in `screen`.
    void enterGame() {
        settle();
        controller().toScene(sceneClass<MainScene>());
        settle();
        screen = std::dynamic_pointer_cast<MainScene>(controller().targetScene);
        ASSERT_TRUE(screen);
        addMarkers();
    }

    void addMarkers() {
        // The layer markers, bottom first, where the screen's layout has none of its own.
        for (auto* marker :
             {&screen->layerCellDummy, &screen->layerMapDummy, &screen->layerKinokoTempDummy,
              &screen->layerKinokoMergeMCDummy, &screen->layerComboDummy, &screen->layerFeverDummy,
              &screen->layerKiriDummy, &screen->layerWindowKeyDummy, &screen->layerOrderBoxDummy,
              &screen->layerEnsyutsuDummy, &screen->layerPopDummy}) {
            if (*marker) continue;
            *marker = std::make_shared<rt::Sprite>();
            screen->addChild(*marker);
        }
    }

    MainScene& game() { return *screen; }

    // How often a sound was played since the start.
    int played(const std::string& name) const {
        int n = 0;
        for (const auto& e : platform.sound->log())
            if (e.kind == rt::SoundLogEntry::Kind::play && e.name == name) ++n;
        return n;
    }

    // A press and a release at the centre of a display object.
    void tapOn(const rt::DisplayObject& obj) {
        const rt::Rectangle r = obj.getBounds(&runtime->stage());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }

    // A departure stamp `ms` before now.
    void stampAway(const char* key, double ms) {
        main().so->data.set(key, Value(runtime->clock().wallMs() - ms));
    }

    std::shared_ptr<MainScene> screen;
};

}  // namespace progress_test
