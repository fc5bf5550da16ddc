#pragma once
// The game screen booted as the player reaches it (title, start), over a save prepared with
// plain SQL: orders open (best rank 6), every tutorial done, a best output to pay rewards
// from. Tests add or override keys, then drive the screen through its latches and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/scenario.h"
#include "game/main_scene.h"
#include "pieces/kinoko.h"
#include "popups/popup.h"
#include "shell/scene_class.h"

namespace order_test {

using Keys = std::vector<std::pair<std::string, Value>>;

class OrderGame : public scenario::AppTest {
protected:
    static Value I(int32_t v) { return Value(v); }
    static Value D(double v) { return Value(v); }
    static Value L(std::vector<int32_t> v) { return Value(std::make_shared<IntVector>(std::move(v))); }

    // Boots, taps the title's start and returns the game screen once it has started.
    MainScene& enter(const Keys& extra = {}) {
        Keys keys = {{"ini", I(1)},           {"loadOK", I(1)},        {"tutorialEvent", I(255)},
                     {"kinokoMaxRank", I(6)}, {"pageNoMax", I(5)},     {"pageNo", I(5)},
                     {"specHiScore", D(10)},  {"orderInterval", I(0)}, {"bookRank", I(24)}};
        for (const auto& kv : extra) {
            bool replaced = false;
            for (auto& k : keys)
                if (k.first == kv.first) k.second = kv.second, replaced = true;
            if (!replaced) keys.push_back(kv);
        }
        prepareSave(keys);
        start();
        return toGame();
    }
    MainScene& toGame() {
        settle();
        EXPECT_LE(stepUntil([this] {
                      auto* b = find("startButton");
                      return b && b->asInteractive()->mouseEnabled();
                  }),
                  400);
        tap("startButton");
        settle();
        scene = dynamic_cast<MainScene*>(controller().targetScene.get());
        if (!scene) throw std::runtime_error("the game screen did not start");
        return *scene;
    }

    // A button code as its tap latches it, acted on in the next frame.
    void latch(int32_t code) {
        scene->onButtonFlg = code;
        step();
    }
    // A code latched in an open popup, answered in the next frame.
    template <class Field>
    void answer(Field& field, int32_t code) {
        ASSERT_TRUE(field);
        auto* popup = dynamic_cast<Popup*>(field.get());
        ASSERT_TRUE(popup);
        popup->onButtonFlg = code;
        step();
    }
    // Steps until a popup field is empty again (closed and freed).
    template <class Field>
    void untilGone(Field& field) {
        EXPECT_LE(stepUntil([&] { return !field; }), 200);
    }
    template <class Field>
    void untilOpen(Field& field) {
        EXPECT_LE(stepUntil([&] {
                      auto* p = dynamic_cast<Popup*>(field.get());
                      return p && p->currentFrame() == p->frames().pose;
                  }),
                  200);
    }

    // The board laid out so that no two neighbours match (no merge on a drop): rank
    // 2 + (row + column) % 3 on every cell.
    void layBoard() {
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c) setPiece(r, c, 2 + (r + c) % 3);
    }
    void setPiece(int r, int c, int32_t rank) {
        Kinoko* piece = scene->kinoko[r][c].get();
        ASSERT_TRUE(piece);
        piece->rank = rank;
        if (auto picture = piece->picture()) picture->gotoFrame(std::max(1, rank));
        piece->setVisible(rank > 0);
    }
    // A player's drag of a board piece to a stage point: press, slide down its column over
    // the pieces below one frame each, jump to the point, hold still a frame, let go. (The
    // bare desk takes no touch: a finger resting over it reads as leaving the screen.)
    void dragPiece(int r, int c, double x, double y) {
        const rt::Point a = centreOf("kinoko_" + std::to_string((r - 1) * 5 + c));
        App::press(a.x, a.y);
        for (int below = r + 1; below <= 5; ++below) {
            const rt::Point b = centreOf("kinoko_" + std::to_string((below - 1) * 5 + c));
            App::move(b.x, b.y);
        }
        App::move(x, y);
        step();
        App::release(x, y);
    }
    // Where a held piece lands in the basket and on the snail.
    static constexpr double BASKET_X = 123, BASKET_Y = 880;
    rt::Point snailPoint() {
        rt::Point p = centreOf("gomi.dummy2");
        return {p.x, p.y + 46};
    }

    int played(const std::string& name) const {
        int n = 0;
        for (const auto& e : platform.sound->log())
            if (e.kind == rt::SoundLogEntry::Kind::play && e.name == name) ++n;
        return n;
    }
    // The clock time of a sound's first play since the test began; -1 when it never played.
    double firstPlay(const std::string& name) const {
        for (const auto& e : platform.sound->log())
            if (e.kind == rt::SoundLogEntry::Kind::play && e.name == name) return e.timeMs;
        return -1;
    }

    MainScene* scene = nullptr;
};

}  // namespace order_test
