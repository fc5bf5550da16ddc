#pragma once
// The game screen booted from a save written with plain SQL, for the board's rules: the
// whole app starts, the title's start button leads to the game, and the test reads and
// drives the screen's own fields. Boards are given row by row, 25 ranks (0 empty).
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../common/scenario.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/board_marks.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"

namespace board_test {

using Board = std::array<int32_t, 25>;

class BoardTest : public scenario::AppTest {
protected:
    // A saved game past every tutorial with this board, then the game screen, settled.
    void startBoard(const Board& ranks, std::vector<std::pair<std::string, Value>> extra = {}) {
        auto list = std::make_shared<IntVector>(26, 0);
        for (int i = 0; i < 25; ++i) (*list)[i + 1] = ranks[i];
        std::vector<std::pair<std::string, Value>> values = {{"ini", Value(1)},
                                                             {"op", Value(1)},
                                                             {"tutorial", Value(1)},
                                                             {"loadOK", Value(1)},
                                                             {"tutorialEvent", Value(255)},
                                                             {"kinokoRank", Value(list)}};
        for (auto& v : extra) values.push_back(std::move(v));
        prepareSave(values);
        start();
        settle();
        // The start button takes taps once the title's lettering has come in.
        stepUntil([this] {
            auto* b = find("startButton");
            return b && b->asInteractive()->mouseEnabled();
        });
        tap("startButton");
        settle();
        screen = std::dynamic_pointer_cast<MainScene>(controller().targetScene);
        ASSERT_TRUE(screen) << "the game screen did not open";
    }

    Kinoko& piece(int row, int column) { return *screen->kinoko[row][column]; }
    int32_t rank(int row, int column) { return screen->kinoko[row][column]->rank; }
    // The ranks of the board, row by row.
    Board ranks() {
        Board b{};
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) b[(i - 1) * 5 + j - 1] = rank(i, j);
        return b;
    }
    bool anyGroup() {
        for (int g = 1; g <= 5; ++g)
            if (screen->kinokoMergeFlg[g]) return true;
        return false;
    }
    // Steps until no merge group runs (at most `limit` frames); the frames taken.
    int settleMerges(int limit = 600) {
        return stepUntil([this] { return !anyGroup(); }, limit);
    }
    // The stage point of a piece's middle (the centre of its touch box).
    rt::Point pieceCentre(int row, int column) {
        const rt::Point p = MainScene::cellPosition(row, column);
        return screen->localToGlobal({p.x, p.y + 5});
    }
    // A press on a piece, handed to the screen's latches as its handlers do.
    void latchPress(int row, int column) {
        const rt::Point p = pieceCentre(row, column);
        screen->catchX = p.x;
        screen->catchY = p.y;
        screen->onButtonDownFlg = 1;
        screen->onButtonFlg = 3;
        screen->onButtonNo = (row - 1) * 5 + column;
    }
    // A press and a release on a piece before the same frame.
    void latchTap(int row, int column) {
        latchPress(row, column);
        screen->onButtonUpFlg = 1;
    }
    // A press on a piece, then moves to a stage point over `frames` frames, then a release.
    void latchDrag(int row, int column, rt::Point to, int frames = 6) {
        const rt::Point from = pieceCentre(row, column);
        latchPress(row, column);
        step();
        for (int i = 1; i <= frames; ++i) {
            screen->catchX = from.x + (to.x - from.x) * i / frames;
            screen->catchY = from.y + (to.y - from.y) * i / frames;
            screen->onButtonDownFlg = 2;
            step();
        }
        screen->onButtonUpFlg = 1;
    }

    std::shared_ptr<MainScene> screen;
};

// Row by row: an empty board with the given pieces.
inline Board board(std::initializer_list<std::pair<int, int32_t>> cells) {
    Board b{};
    for (auto [key, r] : cells) b[key - 1] = r;
    return b;
}

}  // namespace board_test
