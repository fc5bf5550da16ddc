#pragma once
// The game screen booted as the binary boots it, on the virtual platform: a game from a
// save written with plain SQL (or a new one), entered the way a scene switch enters it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/scenario.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/kinoko.h"
#include "shell/pro.h"
#include "shell/scene_class.h"

namespace game_test {

// A saved game's rows as the store keeps them, written by hand: "P" values as text, "VI"
// lists as one line per slot.
inline std::string viText(const std::vector<int>& slots) {
    std::string out;
    for (int v : slots) out += std::to_string(v) + "\n";
    return out;
}

class GameScreen : public scenario::AppTest {
protected:
    // A save of a game past every tutorial (and past the first run's defaults), so the economy runs from the
    // first frame.
    void prepareGame(const std::vector<std::pair<std::string, std::string>>& values = {}) {
        std::vector<std::pair<std::string, std::string>> rows = {
            {"ini", "1"}, {"loadOK", "1"}, {"tutorialEvent", "255"}};
        rows.insert(rows.end(), values.begin(), values.end());
        for (const auto& [key, text] : rows) saveRow(key, text, "P");
    }
    void prepareList(const std::string& key, const std::vector<int>& slots) {
        saveRow(key, viText(slots), "VI");
    }
    // A board list of 26 slots with (row, column, value) set.
    static std::vector<int> board(std::initializer_list<std::tuple<int, int, int>> cells) {
        std::vector<int> b(26, 0);
        for (auto [row, column, v] : cells) b[static_cast<std::size_t>(game::flatIndex(row, column))] = v;
        return b;
    }

    // The app started, the title passed, the game screen entered (from the title when asked).
    void enterGame(bool fromTitle = false) {
        start();
        settle();
        main().pro->setTitleSceneToMainScene(fromTitle ? 1 : 0);
        controller().toScene(sceneClass<MainScene>());
        settle();
        ASSERT_TRUE(screen()) << "the game screen is not the current scene";
    }
    MainScene* screen() { return dynamic_cast<MainScene*>(controller().targetScene.get()); }
    MainScene& game() { return *screen(); }
    // Frames of the game screen: one second is fps frames.
    void seconds(int n) { step(n * main().fps); }
};

}  // namespace game_test
