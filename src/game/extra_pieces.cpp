// The extra pieces a merge yields and the chain-direction rule.
//
// At the merge place (and at each cell the search enters) one new and one old piece go
// where, by a two-step count, three of their rank would meet, so that the chain can merge
// again; the others fill the free neighbours and then the nearest free cells of a search
// that widens step by step. A piece sent onto an equal piece is stacked under it (a ghost).
#include "game/main_scene.h"
#include "pieces/kinoko.h"

namespace {
// Direction numbers: 1 up, 2 right, 3 down, 4 left, 5 up-right, 6 down-right, 7 down-left,
// 8 up-left, as (column, row) steps.
constexpr int DX[9] = {0, 0, 1, 0, -1, 1, 1, -1, -1};
constexpr int DY[9] = {0, -1, 0, 1, 0, -1, 1, 1, -1};
}  // namespace

bool MainScene::kinokoBonusTargetOK(int32_t x, int32_t y, int32_t g) const {
    // The held piece's cell and a cell busy in another group (a member in flight, another
    // group's extra piece) never take a piece: it would be duplicated, cut off or lost. The
    // group's own cells do, a cell that this resolution has just filled included: an equal
    // piece sent there is stacked on the one that is about to fly in.
    if (kinokoIsHeld(x, y)) return false;
    const int32_t v = kinokoMergeEvent[y][x];
    return v == 0 || game::mergeGroupOf(v) == g;
}

int32_t MainScene::kinokoBonusAki(int32_t g) const {
    int32_t n = 0;
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x)
            if (kinokoIsCell(x, y) && kinokoRankAt(x, y) == 0 && kinokoBonusTargetOK(x, y, g)) ++n;
    return n;
}

void MainScene::kinokoBonusPlace(int32_t x, int32_t y, int32_t g, bool newPiece, bool stack) {
    Kinoko& piece = *kinoko[y][x];
    if (stack && piece.rank > 0) {
        if (auto& ghost = kinokoMergeTemp[y][x]) ghost->rank = piece.rank;
        kinokoBonusSamePlace(x, y, g);
    }
    const int32_t R = kinokoRankAt(kinokoMergePlaceX[g], kinokoMergePlaceY[g]);
    if (newPiece) {
        piece.rank = R;
        newKinokoNum[g] -= 1;
    } else {
        piece.rank = R - 1;
        oldKinokoNum[g] -= 1;
        if (comboBonusFlg[g] == 1) {
            setComboBonus(x, y);
            comboBonusFlg[g] = 0;
        }
    }
    piece.time = 0;
    kinokoMergeEvent[y][x] = 11 + 100 * g;
    boardLedger.yielded += 1;
    kinokoSearchFlgClear();
}

bool MainScene::kinokoBonusStackOK(int32_t x, int32_t y, int32_t rank, int32_t g) const {
    if (!kinokoIsCell(x, y) || !kinokoBonusTargetOK(x, y, g)) return false;
    const int32_t here = kinokoRankAt(x, y);
    if (here == 0) return true;
    // A cell holds one stacked piece at most; a second goes elsewhere.
    const auto& ghost = kinokoMergeTemp[y][x];
    return here == rank && (!ghost || ghost->rank == 0);
}

void MainScene::kinokoBonus(int32_t kinokoPlaceX, int32_t kinokoPlaceY, int32_t kinokoSearchNum,
                            bool firstFlg, int32_t kinokoMergeGroupNo) {
    const int32_t g = kinokoMergeGroupNo;
    const int32_t x = kinokoPlaceX, y = kinokoPlaceY;
    auto owed = [&] { return newKinokoNum[g] > 0 || oldKinokoNum[g] > 0; };
    if (!owed()) return;
    const int32_t q = kinokoRankAt(x, y);
    const int32_t R = kinokoRankAt(kinokoMergePlaceX[g], kinokoMergePlaceY[g]);
    const int32_t dNew = newKinokoNum[g] > 0 ? kinokoRensaHoukouHandan(x, y, q) : 0;
    int32_t dOld = oldKinokoNum[g] > 0 ? kinokoRensaHoukouHandan(x, y, q - 1) : 0;
    if (dNew == dOld && dNew > 0) dOld = 0;
    if (dNew > 0 && kinokoBonusStackOK(x + DX[dNew], y + DY[dNew], R, g))
        kinokoBonusPlace(x + DX[dNew], y + DY[dNew], g, true, true);
    if (dOld > 0 && oldKinokoNum[g] > 0 && kinokoBonusStackOK(x + DX[dOld], y + DY[dOld], R - 1, g))
        kinokoBonusPlace(x + DX[dOld], y + DY[dOld], g, false, true);
    if (!owed()) return;
    for (int32_t d = 1; d <= 4; ++d) {
        if (d == dNew || d == dOld) continue;
        const int32_t nx = x + DX[d], ny = y + DY[d];
        if (kinokoIsCell(nx, ny) && kinokoRankAt(nx, ny) == 0 && kinokoBonusTargetOK(nx, ny, g))
            kinokoBonusPlace(nx, ny, g, newKinokoNum[g] > 0, false);
        if (!owed()) return;
    }
    if (firstFlg) kinokoSearchFlgClear();
    // The widening search goes on while a free cell can still take a piece; a pass reaches
    // one step further than the last, and no board is wider than this many steps.
    constexpr int32_t SEARCH_MAX = MAP_X_MAX + MAP_Y_MAX;
    int32_t t = kinokoSearchNum;
    while (t > 0 && t <= SEARCH_MAX && kinokoBonusAki(g) > 0) {
        for (int32_t d = 1; d <= 4; ++d) {
            const int32_t nx = x + DX[d], ny = y + DY[d];
            if (kinokoIsCell(nx, ny) && (kinokoRankAt(nx, ny) == 0 || kinokoSearchFlg[ny][nx] == 0)) {
                kinokoSearchFlg[ny][nx] = 1;
                kinokoBonus(nx, ny, t - 1, false, g);
            }
            if (!owed()) return;
        }
        if (firstFlg) {
            ++t;
            kinokoSearchFlgClear();
        } else {
            --t;
        }
    }
}

int32_t MainScene::kinokoRensaHoukouHandan(int32_t kinokoPlaceX, int32_t kinokoPlaceY,
                                           int32_t currentKinokoRank) {
    const int32_t r = currentKinokoRank;
    auto open = [&](int32_t x, int32_t y) { return kinokoIsCell(x, y) && !kinokoIsHeld(x, y); };
    auto matches = [&](int32_t x, int32_t y) { return open(x, y) && kinokoRankAt(x, y) == r; };
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t d = 1; d <= 8; ++d) {
            const int32_t tx = kinokoPlaceX + DX[d], ty = kinokoPlaceY + DY[d];
            if (!open(tx, ty)) continue;
            const int32_t there = kinokoRankAt(tx, ty);
            if (pass == 0 ? there != 0 : there != r) continue;
            // Two steps out from the target, without a record of what was counted: a cell
            // reached along two paths counts twice.
            int32_t n = there == r ? 2 : 1;
            for (int32_t a = 1; a <= 4; ++a) {
                const int32_t nx = tx + DX[a], ny = ty + DY[a];
                if (!matches(nx, ny)) continue;
                ++n;
                for (int32_t b = 1; b <= 4; ++b) {
                    const int32_t mx = nx + DX[b], my = ny + DY[b];
                    if ((mx != tx || my != ty) && matches(mx, my)) ++n;
                }
            }
            if (n >= 3) return d;
        }
    }
    return 0;
}

void MainScene::kinokoBonusSamePlace(int32_t kinokoPlaceX_temp, int32_t kinokoPlaceY_temp,
                                     int32_t kinokoMergeGroupNo) {
    const int32_t g = kinokoMergeGroupNo;
    const int32_t r = kinokoRankAt(kinokoPlaceX_temp, kinokoPlaceY_temp);
    for (int32_t d = 1; d <= 4; ++d) {
        const int32_t x = kinokoPlaceX_temp + DX[d], y = kinokoPlaceY_temp + DY[d];
        if (!kinokoIsCell(x, y) || kinokoRankAt(x, y) != r || kinokoIsHeld(x, y)) continue;
        // Only a still cell or one already the group's candidate or place becomes a
        // candidate: a piece that has yet to fly in keeps its flight.
        const int32_t v = kinokoMergeEvent[y][x];
        if (v != 0 && v != 19 + 100 * g && v != 99 + 100 * g) continue;
        kinokoMergeEvent[y][x] = 19 + 100 * g;
    }
}
