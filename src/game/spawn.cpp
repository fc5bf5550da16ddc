// Spawning new pieces with the odds of the spawn level.
//
// A new mushroom comes onto a random free cell every thirty seconds of play (every tick of
// a fever, two at a time while a fever is under way) and with every spray of the mist
// sprayer. Its kind is drawn from the up to five kinds ending at the spawn level, the
// lower kinds more often.
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/kinoko.h"
#include "util/tutility.h"

int32_t MainScene::getMapAki() {
    int32_t n = 0;
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x)
            if (map[y][x] > 0 && kinokoRankAt(x, y) == 0) ++n;
    return n;
}

void MainScene::kinokoSyutsugen() {
    int32_t free = getMapAki();
    int32_t pieces = feverEvent > 0 ? 2 : 1;
    if (free > 0) {
        int32_t c = 0;
        while (pieces > 0 && free > 0) {
            const int32_t x = Tutility::getRandom(1, MAP_X_MAX);
            const int32_t y = Tutility::getRandom(1, MAP_Y_MAX);
            if (map[y][x] > 0 && kinokoRankAt(x, y) == 0 && kinokoMergeEvent[y][x] == 0 && kinoko[y][x]) {
                Kinoko& piece = *kinoko[y][x];
                piece.rank = kinokoSyutsugenPer(Tutility::getRandom(1, 100));
                piece.time = 0;
                if (auto picture = piece.picture()) picture->gotoFrame(piece.rank);
                setRankHyouji(piece);
                piece.setVisible(true);
                piece.gotoAndPlay(20);
                boardLedger.spawned += 1;
                --pieces;
                --free;
                c = 0;
            }
            // Cells of running merges count as free but take no piece: after enough misses
            // one piece is given up, and the next one gets its own full set of tries.
            if (++c >= LOOP_MAX) {
                --pieces;
                --free;
                c = 0;
            }
        }
        if (getMapAki() == 0) kinokoCellFull();
    } else {
        kinokoCellFull();
    }
    kirifukiFukidashiUpdate();
    kinokoSyutsugenTime = 0;
}

void MainScene::kinokoCellFull() {
    if (cellFullJisseki == 0 && bookRank >= MAP_MAX_BOOK_RANK) {
        cellFullJisseki = 1;
        jissekiUpdate(21, 1);
    }
    // No cell to give the snail's mushroom back to.
    if (gomiCancelButton) {
        gomiCancelButton->gotoAndStop(2);
        Tutility::toEnabled(*gomiCancelButton, false);
    }
}

int32_t MainScene::kinokoSyutsugenPer(int32_t roll) {
    const int32_t P = pageNo;
    int32_t slot = 1;
    if (P <= 1) {
        slot = 1;
    } else if (P == 2) {
        slot = roll <= 55 ? 1 : 2;
    } else if (P == 3) {
        slot = roll <= 36 ? 1 : roll <= 70 ? 2 : 3;
    } else if (P == 4) {
        slot = roll <= 35 ? 1 : roll <= 63 ? 2 : roll <= 85 ? 3 : 4;
    } else {
        slot = roll <= 30 ? 1 : roll <= 55 ? 2 : roll <= 75 ? 3 : roll <= 90 ? 4 : 5;
    }
    // Below spawn level 5 the shelf shows ranks 1.. in order; from 5 on the five ranks up
    // to the level.
    const int32_t rank = P < 5 ? slot : P - 5 + slot;
    charaJumpEvent[slot] = 1;
    if (feverEvent == 5) feverKinokoSyutsugenNum = jissekiAdd(feverKinokoSyutsugenNum);
    kinokoHasseiJisseki = jissekiAdd(kinokoHasseiJisseki);
    jissekiUpdate(13, kinokoHasseiJisseki);
    jissekiUpdate(14, kinokoHasseiJisseki);
    return rank;
}
