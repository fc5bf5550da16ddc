// Merge groups: the flood fill, the group's flights and resolution, chains and combos.
//
// A merge group takes one of five slots. Its first step starts at the drop; three or more
// equal pieces connected to the merge place raise it one rank while the others fly in.
// Once they have landed the group resolves: the gathered count gives extra pieces, which
// fly out and may merge again (a chain) until no candidate merges. While any group runs
// most heads-up controls are locked.
#include <algorithm>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/board_marks.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/merge_effects.h"
#include "pieces/placed_buttons.h"
#include "util/tutility.h"

// The range tests stand before the map read, so a neighbour of an edge cell, such as x = 0, is
// turned away without indexing map. Cells count from 1.
bool MainScene::kinokoIsCell(int32_t x, int32_t y) const {
    return x >= 1 && x <= MAP_X_MAX && y >= 1 && y <= MAP_Y_MAX && map[y][x] > 0;
}

bool MainScene::kinokoIsHeld(int32_t x, int32_t y) const {
    return catchFlg != 0 && x == catchPlaceX && y == catchPlaceY;
}

// Gives 0 both for a cell without a piece and for an emptied one, so the flood fill's rank
// comparison turns both away in the same test.
int32_t MainScene::kinokoRankAt(int32_t x, int32_t y) const {
    const auto& piece = kinoko[y][x];
    return piece ? piece->rank : 0;
}

// Recursive fill over the four side neighbours. A cell's event holds its state plus 100 times its
// group: 201 is a cell just gathered by group 2, and 0 is a free cell. It only marks and counts;
// kinokoMergeStepStart then keeps or undoes the marks.
void MainScene::kinokoMerge(int32_t kinokoPlaceX, int32_t kinokoPlaceY, int32_t kinokoMergeGroupNo) {
    const int32_t g = kinokoMergeGroupNo;
    const int32_t r = kinokoRankAt(kinokoPlaceX, kinokoPlaceY);
    // A stacked piece under this one counts with it; it is taken only if the step holds.
    const auto& ghost = kinokoMergeTemp[kinokoPlaceY][kinokoPlaceX];
    if (ghost && ghost->rank == r && r > 0 && kinokoMergeGhostMark[kinokoPlaceY][kinokoPlaceX] == 0) {
        // The mark holds the group's slot, so the ghost is counted once and kinokoMergeStepStart
        // can find it again when it accepts or drops the step.
        kinokoMergeGhostMark[kinokoPlaceY][kinokoPlaceX] = g;
        kinokoMergeNum[g] += 1;
    }
    static constexpr int DX[4] = {0, 1, 0, -1}, DY[4] = {-1, 0, 1, 0};
    for (int d = 0; d < 4; ++d) {
        const int32_t x = kinokoPlaceX + DX[d], y = kinokoPlaceY + DY[d];
        if (!kinokoIsCell(x, y)) continue;
        // The merge place is already in the count through firstNum and must not be gathered as one
        // of its own neighbours.
        if (x == kinokoMergePlaceX[g] && y == kinokoMergePlaceY[g]) continue;
        if (kinokoIsHeld(x, y)) continue;
        const int32_t v = kinokoMergeEvent[y][x];
        // Only a free cell or one of this group's own waiting candidates (state 19) may join.
        // Cells in flight and cells of other groups stay with what they are doing.
        if (v != 0 && v != 19 + 100 * g) continue;
        if (kinokoRankAt(x, y) != r) continue;
        // The mark goes on before the recursion; otherwise two neighbours would find each other
        // again without end.
        kinokoMergeEvent[y][x] = 1 + 100 * g;
        kinokoMergeNum[g] += 1;
        kinokoMerge(x, y, g);
    }
}

// Tries one step at the group's merge place and returns whether it holds. The flood marks cells
// first, and the sweep below turns the marks into launches or wipes them, so a failed try leaves
// no half-gathered cells behind.
bool MainScene::kinokoMergeStepStart(int32_t g, int32_t firstNum) {
    const int32_t px = kinokoMergePlaceX[g], py = kinokoMergePlaceY[g];
    kinokoMergeEvent[py][px] = 99 + 100 * g;
    kinokoMergeNum[g] = firstNum;
    kinokoMergeFlgChange(true, g);
    Kinoko* P = kinoko[py][px].get();
    // An emptied cell never merges: its empty neighbours are no mushrooms to gather.
    const bool occupied = P && P->rank > 0;
    if (occupied) kinokoMerge(px, py, g);
    // The count includes firstNum and stacked ghosts. With firstNum 1, one equal neighbour gives 2
    // and fails, while two neighbours, or one neighbour with a matching ghost, give 3. A piece
    // already at KINOKO_MAX has no rank to rise to.
    const bool accepted = occupied && kinokoMergeNum[g] >= 3 && P->rank < KINOKO_MAX;
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            int32_t& v = kinokoMergeEvent[y][x];
            const bool mine = game::mergeGroupOf(v) == g;
            if (accepted && mine && game::mergeStateOf(v) == 1) {
                v = 2 + 100 * g;
                boardLedger.absorbed += 1;
            } else if (!accepted && mine && (game::mergeStateOf(v) == 1 || game::mergeStateOf(v) == 99)) {
                // A failed try also frees candidates that had been in state 19, so the chain scan
                // does not test them again.
                v = 0;
            }
            if (kinokoMergeGhostMark[y][x] == g) {
                // The mark goes in either case, but the ghost is emptied only when the step holds.
                kinokoMergeGhostMark[y][x] = 0;
                if (accepted && kinokoMergeTemp[y][x]) {
                    kinokoMergeTemp[y][x]->rank = 0;
                    kinokoMergeTemp[y][x]->time = 0;
                    boardLedger.absorbed += 1;
                }
            }
        }
    }
    if (accepted) {
        P->time = 0;
        // The rank rises only after the fill, which compares neighbours with the old rank. The
        // picture keeps the old frame until kinokoMergeLanding changes it.
        P->rank += 1;
    }
    return accepted;
}

void MainScene::kinokoMergeAttempt(int32_t x, int32_t y, int32_t firstNum) {
    const int32_t g = kinokoMergeFreeSlot();
    // With every slot taken no merge starts; the drop has only moved or swapped.
    if (g == 0) return;
    kinokoMergeGroup[g] = 1;
    kinokoMergePlaceX[g] = x;
    kinokoMergePlaceY[g] = y;
    // kinokoMergeStepStart raises the group's flag before it knows the result, so a failed drop
    // has to lower it here, which also gives the slot back and unlocks the controls.
    if (!kinokoMergeStepStart(g, firstNum)) kinokoMergeFlgChange(false, g);
}

// Slots count from 1 because group 0 in a cell's event means that no group owns it; 0 can
// therefore stand for "none free".
int32_t MainScene::kinokoMergeFreeSlot() const {
    for (int32_t g = 1; g <= KINOKO_MERGE_GROUP_MAX; ++g)
        if (kinokoMergeGroup[g] == 0) return g;
    return 0;
}

// Starts or ends a group and brings the controls in line with whether any group still runs. Ending
// one group while another is active leaves the controls locked and the total combo standing.
void MainScene::kinokoMergeFlgChange(bool flg, int32_t kinokoMergeGroupNo) {
    const int32_t g = kinokoMergeGroupNo;
    kinokoMergeFlg[g] = flg;
    if (!flg) {
        kinokoMergeGroup[g] = 0;
        comboNum[g] = 0;
        comboNumKako[g] = 0;
        for (int y = 1; y <= MAP_Y_MAX; ++y) {
            for (int x = 1; x <= MAP_X_MAX; ++x) {
                auto& ghost = kinokoMergeTemp[y][x];
                // Ghosts on cells with an event still belong to a running group, so only those on
                // free cells are cleared.
                if (kinokoMergeEvent[y][x] != 0 || !ghost) continue;
                if (ghost->rank > 0) boardLedger.ghostsCleared += 1;
                ghost->rank = 0;
                ghost->time = 0;
                ghost->setVisible(false);
            }
        }
    }
    bool any = false;
    for (int32_t i = 1; i <= KINOKO_MERGE_GROUP_MAX; ++i) any = any || kinokoMergeFlg[i];
    if (!any) comboNumTotal = 0;
    const bool on = !any;
    auto set = [on](const auto& control) {
        if (control) Tutility::toEnabled(*control, on);
    };
    if (header) {
        set(header->menuButton);
        set(header->jisyaButton);
    }
    if (footer) {
        // This button is only ever switched on here; a running merge does not lock it.
        if (on) set(footer->kirifukiButton);
        set(footer->orderButton);
        set(footer->mokuhyouButton);
        set(footer->rankHyoujiButton);
        set(footer->kirifukiFukidashi);
    }
    set(kinokoSyutsugenButton);
    set(zukanButton);
    set(feverDougaButton);
    if (!on) {
        set(feverButton);
        set(gomiCancelButton);
    } else {
        // Unlocking is conditional for the next two buttons: fever needs its rank reached and its
        // interval run out, the other needs a free cell. Where the condition fails, the button is
        // left as it was.
        if (feverButton && kinokoMaxRank >= FEVER_KAIHOU_KINOKO_MAX_RANK && feverInterval <= 0)
            set(feverButton);
        if (gomiCancelButton && getMapAki() > 0) {
            set(gomiCancelButton);
            gomiCancelButton->gotoAndStop(1);
        }
    }
    kirifukiFukidashiUpdate();
}

void MainScene::kinokoSearchFlgClear() {
    for (auto& row : kinokoSearchFlg) row.fill(0);
}

// With stagingToo, landed pieces (4), candidates (19) and the merge place (99) count as settled,
// which is the test for resolving. Without it, state 4 is still busy: a group holding 104 and 199
// may resolve but must not chain yet.
bool MainScene::kinokoMergeGroupBusy(int32_t g, bool stagingToo) const {
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            const int32_t v = kinokoMergeEvent[y][x];
            if (v == 0 || game::mergeGroupOf(v) != g) continue;
            const int32_t s = game::mergeStateOf(v);
            if (stagingToo ? (s != 4 && s != 19 && s != 99) : (s >= 1 && s <= 98 && s != 19)) return true;
        }
    }
    return false;
}

void MainScene::loopMerge() {
    bool any = false;
    for (int32_t g = 1; g <= KINOKO_MERGE_GROUP_MAX; ++g) any = any || kinokoMergeFlg[g];
    if (!any) return;

    // A. Every cell acts on its own group and state.
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            const int32_t v = kinokoMergeEvent[y][x];
            const int32_t g = game::mergeGroupOf(v);
            auto& piece = kinoko[y][x];
            if (!piece || g < 1 || g > KINOKO_MERGE_GROUP_MAX) continue;
            const rt::Point place = cellPosition(kinokoMergePlaceY[g], kinokoMergePlaceX[g]);
            switch (game::mergeStateOf(v)) {
                case 2:
                    piece->time = 0;
                    // The cell is empty from take-off on, so income and output stop counting the
                    // piece while its picture is still flying.
                    piece->rank = 0;
                    setPos_kinoko(place.x, place.y, x, y);
                    // The state changes after setPos_kinoko, which already takes the first step;
                    // even a very short flight therefore lands on a later frame, through state 3.
                    kinokoMergeEvent[y][x] = 3 + 100 * g;
                    break;
                case 3:
                case 12:
                    gotoTargetPos_kinoko(x, y);
                    break;
                case 11: {
                    const rt::Point home = cellPosition(y, x);
                    auto& ghost = kinokoMergeTemp[y][x];
                    // With a stacked ghost on the cell, the ghost makes the flight from the merge
                    // place and the piece waits for it; without one, the piece flies itself.
                    if (ghost && ghost->rank > 0) {
                        ghost->setPosition(place.x, place.y);
                        if (auto picture = ghost->picture()) picture->gotoFrame(ghost->rank);
                        setRankHyouji(*ghost);
                        ghost->setVisible(true);
                        setPos_kinokoMergeTemp(home.x, home.y, x, y);
                        kinokoMergeEvent[y][x] = 13 + 100 * g;
                    } else {
                        piece->setPosition(place.x, place.y);
                        piece->setVisible(true);
                        setPos_kinoko(home.x, home.y, x, y);
                        kinokoMergeEvent[y][x] = 12 + 100 * g;
                    }
                    if (auto picture = piece->picture()) picture->gotoFrame(piece->rank);
                    setRankHyouji(*piece);
                    break;
                }
                case 13:
                    gotoTargetPos_kinokoMergeTemp(x, y);
                    break;
                default:
                    break;
            }
        }
    }

    // B. Each group in slot order: resolution, then the chain test.
    const bool staging = bookRankUpEvent > 0 || bookRankUpEnsyutsu || newKinokoEvent > 0 ||
                         newKinokoEnsyutsu || feverEvent >= 8 || feverResult;
    // Slot order matters, since a lower slot's chain test can claim free cells before a higher one
    // looks.
    for (int32_t g = 1; g <= KINOKO_MERGE_GROUP_MAX; ++g) {
        if (!kinokoMergeFlg[g]) continue;
        // Only the resolution waits for the staged scenes. The busy test on the next line reads
        // the cells afresh, so it sees whatever states the resolution left.
        if (!staging && !kinokoMergeGroupBusy(g, true)) kinokoMergeResolve(g);
        if (!kinokoMergeGroupBusy(g, false)) kinokoMergeChain(g);
    }
}

// Turns the merge place into a chain candidate, frees the other cells and splits the gathered
// count. Seven gathered give 7 / 3 = 2 and 7 % 3 = 1; less the merged piece itself, one extra of
// the new rank and one of the rank below remain.
void MainScene::kinokoMergeResolve(int32_t g) {
    setMoney();
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x)
            if (kinokoMergeEvent[y][x] == 99 + 100 * g) kinokoMergeEvent[y][x] = 19 + 100 * g;
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            const int32_t v = kinokoMergeEvent[y][x];
            if (v != 0 && game::mergeGroupOf(v) == g && game::mergeStateOf(v) != 19)
                kinokoMergeEvent[y][x] = 0;
        }
    if (feverEvent == 5) feverKinokoMergeNum = jissekiAdd(feverKinokoMergeNum, kinokoMergeNum[g]);
    // Every three gathered make one piece of the new rank, what is left over one of the
    // rank below: the merged piece itself is the first new one.
    newKinokoNum[g] = kinokoMergeNum[g] / 3;
    oldKinokoNum[g] = kinokoMergeNum[g] % 3;
    kinokoMergeNum[g] = 0;
    // comboNum rises once per landed step, so comparing it with the last resolved value grants the
    // bonus piece once for each step, not on every resolution.
    if (comboNumTotal >= 2 && comboNum[g] > comboNumKako[g]) {
        comboBonusFlg[g] = 1;
        oldKinokoNum[g] += 1;
    }
    comboNumKako[g] = comboNum[g];
    newKinokoNum[g] -= 1;
    kinokoBonus(kinokoMergePlaceX[g], kinokoMergePlaceY[g], 1, true, g);
}

// Tries the current merge place first, then each remaining candidate in row order, and stops at
// the first step that holds. If none does, the group ends.
void MainScene::kinokoMergeChain(int32_t g) {
    if (kinokoMergeStepStart(g, 1)) return;
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            if (kinokoMergeEvent[y][x] != 19 + 100 * g || kinokoIsHeld(x, y)) continue;
            // The group's merge place moves to the candidate, because the flood, the flights and
            // the landing all read their target from it.
            kinokoMergePlaceX[g] = x;
            kinokoMergePlaceY[g] = y;
            if (kinokoMergeStepStart(g, 1)) return;
        }
    }
    if (kinokoMergeGroupBusy(g, false)) return;
    // Candidates skipped because they are held still carry state 19; they must return to 0, or
    // their cells would stay owned by a slot that is free again.
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x)
            if (game::mergeGroupOf(kinokoMergeEvent[y][x]) == g) kinokoMergeEvent[y][x] = 0;
    kinokoMergeFlgChange(false, g);
}

void MainScene::loopComboClips() {
    auto sweep = [this](auto& pool) {
        // comboPopUp looks for an empty slot, so a clip that has reached its last frame must not
        // keep its place in the pool.
        for (int32_t i = 1; i <= COMBO_MC_MAX; ++i)
            if (pool[i] && pool[i]->currentFrame() == pool[i]->totalFrames()) freeClip(pool[i]);
    };
    sweep(comboMC);
    sweep(comboBonus);
}
