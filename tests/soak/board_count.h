#pragma once
// What the soaks count on the game screen's board: the pieces it holds, and what its ledger
// says came and went. Between two moments the two change alike.
#include <cstdint>

#include "game/main_scene.h"
#include "pieces/kinoko.h"

namespace soak {

// The pieces on the board (one about to fly into a merge already counts as gone) and the
// ones stacked under them.
inline int64_t piecesOf(const MainScene& s) {
    int64_t n = 0;
    for (int i = 1; i <= GameState::MAP_Y_MAX; ++i) {
        for (int j = 1; j <= GameState::MAP_X_MAX; ++j) {
            if (s.kinoko[i][j] && s.kinoko[i][j]->rank > 0 && game::mergeStateOf(s.kinokoMergeEvent[i][j]) != 2)
                ++n;
            if (s.kinokoMergeTemp[i][j] && s.kinokoMergeTemp[i][j]->rank > 0) ++n;
        }
    }
    return n;
}

// The ledger's sum: spawns, yields and the snail's returns, less what was absorbed, the
// stacks cleared and the pieces that left.
inline int64_t ledgerOf(const MainScene& s) {
    const auto& l = s.boardLedger;
    return l.spawned + l.yielded + l.returned - l.absorbed - l.ghostsCleared - l.left;
}

}  // namespace soak
