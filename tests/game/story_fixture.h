#pragma once
// The game screen booted on the virtual platform for the story's scenarios: a fresh or a
// prepared save, the switch from the title, taps on pieces, and the sounds played.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/main_scene.h"
#include "rt/stage.h"
#include "screens/popup_field.h"
#include "shell/boot_fixture.h"
#include "shell/loading.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "sound/my_sound.h"
#include "sound/my_sound_manager.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"

namespace story_test {

class StoryScreen : public boot::GameBoot {
protected:
    // The title, then `prepare` on the store, then the game screen, its curtain open.
    void toGame(const std::function<void(MySqlLite&)>& prepare = nullptr) {
        if (!runtime) start();
        settle();
        if (prepare) {
            prepare(store());
            store().flush();
        }
        controller().toScene(sceneClass<MainScene>());
        settle();
        ASSERT_TRUE(screen());
        ASSERT_TRUE(screen()->layerPopDummy && screen()->header) << "the game screen's layout";
    }
    // A saved game past every tutorial, with `pageNoMax` kinds unlocked.
    static std::function<void(MySqlLite&)> savedGame(int32_t pageNoMax = 1, int32_t tutorialEvent = 255) {
        return [=](MySqlLite& so) {
            so.data.set("loadOK", Value(int32_t{1}));
            so.data.set("tutorialEvent", Value(tutorialEvent));
            so.data.set("pageNoMax", Value(pageNoMax));
            so.data.set("pageNo", Value(pageNoMax));
            so.data.set("kinokoMaxRank", Value(pageNoMax));
        };
    }
    std::shared_ptr<MainScene> screen() {
        return std::dynamic_pointer_cast<MainScene>(controller().targetScene);
    }

    bool curtainOpen() { return controller().loading->currentFrame() == controller().loading->totalFrames(); }

    void tap(const rt::DisplayObject& obj) {
        const auto b = obj.getBounds(&runtime->stage());
        runtime->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        step();
    }
    // A popup's panel child, tapped.
    void tapChild(const std::shared_ptr<rt::MovieClip>& popup, const std::string& path) {
        ASSERT_TRUE(popup) << path;
        auto child = pieces::childAtPath(*popup, path);
        ASSERT_TRUE(child) << path;
        tap(*child);
    }
    uint64_t playSeq(const char* name) { return main().soundMaster->sm->mySoundSEArr.at(name)->playSeq; }
    // Steps one frame and says whether `sound` played in it.
    bool stepPlays(const char* sound) {
        const uint64_t before = playSeq(sound);
        step();
        return playSeq(sound) != before;
    }
};

}  // namespace story_test
