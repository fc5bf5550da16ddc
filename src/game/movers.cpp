// Eased movement of every travelling sprite: a start (setPos_) and a step a frame
// (gotoTargetPos_). A flight runs along the straight line from where the sprite stood to its
// end point; each step keeps a share of the distance left (a quick start that slows into
// the target) or walks a fixed length. The step in which less than one unit is left hands
// the sprite back to its owner through the arrival effect.
#include <algorithm>
#include <cmath>

#include "game/main_scene.h"
#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "pieces/hud_controls.h"
#include "pieces/merge_effects.h"
#include "pieces/notice_effects.h"
#include "pieces/picture_holders.h"
#include "game/screen_parts.h"
#include "rt/text_field.h"
#include "shell/main.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace {

// One flight record of the game screen's fields.
struct Flight {
    // The members are references, so a Flight passed by value still writes through to the scene's
    // own arrays, and the distance left carries over from one frame to the next.
    rt::Point& start;
    rt::Point& end;
    rt::Point& mid;
    double& dis;
    double& disMax;
};

// Records the line from where the object stands now, so it must be placed at its starting position
// before this call. The object itself is not moved.
void startFlight(Flight f, const rt::DisplayObject& obj, double endX, double endY) {
    f.start = {obj.x(), obj.y()};
    f.end = {endX, endY};
    f.disMax = f.dis = rt::Point::distance(f.start, f.end);
    f.mid = {(f.start.x + f.end.x) / 2, (f.start.y + f.end.y) / 2};
}

// Places the object for the distance left; true once less than one unit is left, and then
// the object stands on its end point: a walk's last step would otherwise stop it up to a
// step short, and an eased flight a fraction of a unit short.
bool stepFlight(Flight f, rt::DisplayObject& obj) {
    // A walk subtracts a fixed length and can pass zero.
    if (f.dis < 0) f.dis = 0;
    if (f.dis < 1) {
        obj.setPosition(f.end.x, f.end.y);
        return true;
    }
    {
        const double t = f.disMax > 0 ? f.dis / f.disMax : 0;
        // Weights of a quadratic curve, where t is the share of the way still left: t = 1 gives
        // the start, t = 0 the end. As mid is exactly halfway, the curve is a straight line; at t
        // = 0.5 the weights 0.25, 0.5 and 0.25 give the midpoint.
        const double a = t * t, b = 2 * t * (1 - t), c = (1 - t) * (1 - t);
        obj.setPosition(a * f.start.x + b * f.mid.x + c * f.end.x, a * f.start.y + b * f.mid.y + c * f.end.y);
    }
    return false;
}

bool shareStep(Flight f, rt::DisplayObject& obj, double keep) {
    f.dis *= keep;
    return stepFlight(f, obj);
}

// Constant speed, so the time depends on the distance: 10 units at length 4 leave 6, then 2, then
// arrive on the third step.
bool walkStep(Flight f, rt::DisplayObject& obj, double length) {
    f.dis -= length;
    return stepFlight(f, obj);
}

}  // namespace

// ---------------------------------------------------------------- board pieces

void MainScene::setPos_kinoko(double endPointX, double endPointY, int32_t _indexX, int32_t _indexY) {
    // The parameters come as x, y, but the arrays are indexed by row first.
    auto& piece = kinoko[_indexY][_indexX];
    if (!piece) return;
    startFlight(
        {startPoint_kinoko[_indexY][_indexX], endPoint_kinoko[_indexY][_indexX],
         chukeiPoint_kinoko[_indexY][_indexX], dis_kinoko[_indexY][_indexX], disMax_kinoko[_indexY][_indexX]},
        *piece, endPointX, endPointY);
    // The first step is taken at once. The caller in loopMerge sets the flight state only
    // afterwards, so that step cannot set off the arrival branch for that state.
    gotoTargetPos_kinoko(_indexX, _indexY);
}

// One step for a board piece, shared by merge flights, the merge guide and piece changes. On
// arrival the cell's event values tell which of them it was, and merge states are tested first.
void MainScene::gotoTargetPos_kinoko(int32_t _indexX, int32_t _indexY) {
    auto& piece = kinoko[_indexY][_indexX];
    if (!piece) return;
    Flight f{startPoint_kinoko[_indexY][_indexX], endPoint_kinoko[_indexY][_indexX],
             chukeiPoint_kinoko[_indexY][_indexX], dis_kinoko[_indexY][_indexX],
             disMax_kinoko[_indexY][_indexX]};
    // The lean of the merge guide walks a twelfth of its way a step, so every piece of the
    // guide sways in time with the others.
    if (kinokoMergeGuideEvent[_indexY][_indexX] > 0)
        f.dis -= f.disMax / 12;
    else
        f.dis *= 0.6;
    // A guide lean of 24 units loses 2 a step and arrives on the twelfth, whereas other flights
    // keep 0.6 of what is left.
    if (!stepFlight(f, *piece)) return;
    const rt::Point home = cellPosition(_indexY, _indexX);
    int32_t& merge = kinokoMergeEvent[_indexY][_indexX];
    const int32_t g = game::mergeGroupOf(merge);
    if (game::mergeStateOf(merge) == 3) {
        // The absorbed piece goes back to its own cell, hidden, so the same object can serve again
        // when a later state 11 shows a new piece there.
        piece->setPosition(home.x, home.y);
        piece->setVisible(false);
        kinokoMergeLanding(g);
        // Adding 1 moves the state from 3 to 4 and keeps the group: 203 becomes 204. The group
        // resolves once none of its cells is still in flight.
        merge += 1;
    } else if (game::mergeStateOf(merge) == 12) {
        piece->setPosition(home.x, home.y);
        // An extra piece that has come home becomes a candidate, which lets the chain test start a
        // new step from it.
        merge = 19 + 100 * g;
    } else if (kinokoMergeGuideEvent[_indexY][_indexX] == 3) {
        const rt::Point place = cellPosition(kinokoMergeGuidePlaceY, kinokoMergeGuidePlaceX);
        // The lean stops a quarter of the way to the guide's place: with home at 0 and the place
        // at 80, the piece rests at 20.
        piece->setPosition(home.x + (place.x - home.x) / 4, home.y + (place.y - home.y) / 4);
        kinokoMergeGuideEvent[_indexY][_indexX] = 4;
    } else if (kinokoMergeGuideEvent[_indexY][_indexX] == 6) {
        piece->setPosition(home.x, home.y);
        // The way back ends in state 2, not in the next number as the way out does.
        kinokoMergeGuideEvent[_indexY][_indexX] = 2;
    } else if (kinokoChangeEvent[_indexY][_indexX] == 3) {
        piece->setPosition(home.x, home.y);
        kinokoChangeEvent[_indexY][_indexX] = 4;
    }
}

// ---------------------------------------------------------------- ghost pieces

void MainScene::setPos_kinokoMergeTemp(double endPointX, double endPointY, int32_t _indexX, int32_t _indexY) {
    auto& ghost = kinokoMergeTemp[_indexY][_indexX];
    if (!ghost) return;
    startFlight({startPoint_kinokoMergeTemp[_indexY][_indexX], endPoint_kinokoMergeTemp[_indexY][_indexX],
                 chukeiPoint_kinokoMergeTemp[_indexY][_indexX], dis_kinokoMergeTemp[_indexY][_indexX],
                 disMax_kinokoMergeTemp[_indexY][_indexX]},
                *ghost, endPointX, endPointY);
    // As with board pieces, the first step is taken at once, before loopMerge writes state 13.
    gotoTargetPos_kinokoMergeTemp(_indexX, _indexY);
}

void MainScene::gotoTargetPos_kinokoMergeTemp(int32_t _indexX, int32_t _indexY) {
    auto& ghost = kinokoMergeTemp[_indexY][_indexX];
    if (!ghost) return;
    if (!shareStep({startPoint_kinokoMergeTemp[_indexY][_indexX], endPoint_kinokoMergeTemp[_indexY][_indexX],
                    chukeiPoint_kinokoMergeTemp[_indexY][_indexX], dis_kinokoMergeTemp[_indexY][_indexX],
                    disMax_kinokoMergeTemp[_indexY][_indexX]},
                   *ghost, 0.6))
        return;
    int32_t& merge = kinokoMergeEvent[_indexY][_indexX];
    // Only a ghost flying out to its cell has an arrival to handle; in other states, reaching the
    // end point changes nothing.
    if (game::mergeStateOf(merge) != 13) return;
    // The stacked piece settles under the one already there: one mushroom shows.
    const rt::Point home = cellPosition(_indexY, _indexX);
    ghost->setPosition(home.x, home.y);
    ghost->setVisible(false);
    // The piece below may have been hidden when it was absorbed, so it is shown at the moment the
    // ghost disappears.
    if (auto& piece = kinoko[_indexY][_indexX]) piece->setVisible(true);
    // The cell becomes a chain candidate just as after a piece's own flight, and the ghost can
    // then count with the piece in the flood fill.
    merge = 19 + 100 * game::mergeGroupOf(merge);
}

// ---------------------------------------------------------------- the other movers

void MainScene::setPos_bookJouka(double endPointX, double endPointY, int32_t _index) {
    // Unlike the two movers above, this one and those below only record the flight here; the
    // object first moves when its gotoTargetPos_ is called.
    if (!bookJouka[_index]) return;
    startFlight({startPoint_bookJouka[_index], endPoint_bookJouka[_index], chukeiPoint_bookJouka[_index],
                 dis_bookJouka[_index], disMax_bookJouka[_index]},
                *bookJouka[_index], endPointX, endPointY);
}

void MainScene::gotoTargetPos_bookJouka(int32_t _index) {
    auto& particle = bookJouka[_index];
    if (!particle) return;
    // Keeping 0.82 makes a longer glide than the board's 0.6: 100 units take 24 steps instead of
    // 10.
    if (!shareStep({startPoint_bookJouka[_index], endPoint_bookJouka[_index], chukeiPoint_bookJouka[_index],
                    dis_bookJouka[_index], disMax_bookJouka[_index]},
                   *particle, 0.82))
        return;
    particle->gotoAndPlay(2);
    // Arrival moves the particle to its next stage and restarts that stage's frame count. The
    // distance stays below one unit, so another call would advance the stage again; stepping has
    // to end with this change.
    bookJoukaEvent[_index] += 1;
    bookJoukaKeikaFrame[_index] = 0;
}

void MainScene::setPos_chara(double endPointX, double endPointY, int32_t _index) {
    if (!chara[_index]) return;
    startFlight({startPoint_chara[_index], endPoint_chara[_index], chukeiPoint_chara[_index],
                 dis_chara[_index], disMax_chara[_index]},
                *chara[_index], endPointX, endPointY);
}

void MainScene::gotoTargetPos_chara(int32_t _index) {
    if (!chara[_index]) return;
    // A fixed CHARA_MOVE a step gives an even walking pace. Arrival advances kinokoUseEvent for
    // the same index, so the walk is one stage of that sequence.
    if (walkStep({startPoint_chara[_index], endPoint_chara[_index], chukeiPoint_chara[_index],
                  dis_chara[_index], disMax_chara[_index]},
                 *chara[_index], CHARA_MOVE))
        kinokoUseEvent[_index] += 1;
}

void MainScene::setPos_orderChara(double endPointX, double endPointY) {
    if (!orderChara) return;
    startFlight({startPoint_orderChara, endPoint_orderChara, chukeiPoint_orderChara, dis_orderChara,
                 disMax_orderChara},
                *orderChara, endPointX, endPointY);
}

void MainScene::gotoTargetPos_orderChara() {
    if (!orderChara) return;
    // Same pace as the other characters, but there is a single flight record and a stage counter
    // of its own.
    if (walkStep({startPoint_orderChara, endPoint_orderChara, chukeiPoint_orderChara, dis_orderChara,
                  disMax_orderChara},
                 *orderChara, CHARA_MOVE))
        orderCharaEvent += 1;
}

void MainScene::setPos_kinokoGomi(double endPointX, double endPointY) {
    if (!kinokoGomi2) return;
    startFlight({startPoint_kinokoGomi, endPoint_kinokoGomi, chukeiPoint_kinokoGomi, dis_kinokoGomi,
                 disMax_kinokoGomi},
                *kinokoGomi2, endPointX, endPointY);
}

void MainScene::gotoTargetPos_kinokoGomi() {
    if (!kinokoGomi2) return;
    // Moves kinokoGomi2 at the board's quick rate; its arrival is counted in gomiCancelEvent.
    if (shareStep({startPoint_kinokoGomi, endPoint_kinokoGomi, chukeiPoint_kinokoGomi, dis_kinokoGomi,
                   disMax_kinokoGomi},
                  *kinokoGomi2, 0.6))
        gomiCancelEvent += 1;
}

void MainScene::setPos_yubi(double endPointX, double endPointY) {
    if (!yubi1) return;
    startFlight({startPoint_yubi, endPoint_yubi, chukeiPoint_yubi, dis_yubi, disMax_yubi}, *yubi1, endPointX,
                endPointY);
}

void MainScene::gotoTargetPos_yubi() {
    if (!yubi1) return;
    // Arrival opens the next tutorial stage, and the frame count restarts with it so that the
    // stage is timed from here.
    if (shareStep({startPoint_yubi, endPoint_yubi, chukeiPoint_yubi, dis_yubi, disMax_yubi}, *yubi1, 0.7)) {
        tutorialMerge += 1;
        tutorialMergeKeikaFrame = 0;
    }
}

void MainScene::setPos_orderEne(double endPointX, double endPointY, int32_t _index) {
    if (!orderEne[_index]) return;
    startFlight({startPoint_orderEne[_index], endPoint_orderEne[_index], chukeiPoint_orderEne[_index],
                 dis_orderEne[_index], disMax_orderEne[_index]},
                *orderEne[_index], endPointX, endPointY);
}

void MainScene::gotoTargetPos_orderEne(int32_t _index) {
    if (!orderEne[_index]) return;
    // The gentlest easing in use here: at 0.85, 100 units take 29 steps. Each index has its own
    // record and stage, so several can fly at once.
    if (shareStep({startPoint_orderEne[_index], endPoint_orderEne[_index], chukeiPoint_orderEne[_index],
                   dis_orderEne[_index], disMax_orderEne[_index]},
                  *orderEne[_index], 0.85))
        orderEneEvent[_index] += 1;
}

// ---------------------------------------------------------------- a merge lands

void MainScene::kinokoMergeLanding(int32_t g) {
    // Called from gotoTargetPos_kinoko for each absorbed piece that lands. The first landing of a
    // step shows the new rank and runs effects, records and combo counts; later ones normally stop
    // at the due test.
    if (g < 1 || g > KINOKO_MERGE_GROUP_MAX) return;
    auto& P = kinoko[kinokoMergePlaceY[g]][kinokoMergePlaceX[g]];
    if (!P) return;
    auto& M = kinokoMergeMC[g];
    // Each slot's effect clip is made on its first landing and then used again, so groups running
    // side by side do not share one.
    if (!M) {
        M = std::dynamic_pointer_cast<KinokoMergeMC>(pieces::createClip("KinokoMergeMC"));
        if (!M) return;
        insertBelow(M, layerKinokoMergeMCDummy);
        M->setScale(1.1);
    }
    auto picture = P->picture();
    // The merged piece still shows its old rank until the first member of the step lands:
    // the effects run once a step, on that landing.
    const bool due = M->currentFrame() == 2 || (picture && picture->currentFrame != P->rank);
    if (!due) return;
    // Bringing the picture up to the rank also makes the due test false for the step's remaining
    // landings, as far as the picture decides it.
    if (picture) picture->gotoFrame(P->rank);
    M->setPosition(P->x() + (picture ? picture->x() : 0), P->y() + (picture ? picture->y() : -30));
    SoundMaster* sound = main->soundMaster.get();
    // Beating the best rank so far takes the larger show: its own sound and light, with the
    // ordinary merge clip hidden.
    if (P->rank > kinokoMaxRank) {
        if (sound) sound->playSE("se_newKinokoNarisou");
        // The light is a single shared clip, so the one from an earlier record goes before a new
        // one is made.
        freeClip(newKinokoHikari);
        newKinokoHikari = pieces::createClip("NewKinokoHikari");
        if (newKinokoHikari) {
            insertBelow(newKinokoHikari, layerKinokoMergeMCDummy);
            newKinokoHikari->setScale(1.1);
            newKinokoHikari->setPosition(M->x(), M->y());
            newKinokoHikari->gotoAndPlay(3);
        }
        P->gotoAndPlay(20);
        M->setVisible(false);
        // A value above 0 counts as staging in loopMerge, so no group resolves until this scene is
        // over.
        newKinokoEvent = 1;
        // The new record is stored before the fever test and the label refresh below, which depend
        // on it.
        kinokoMaxRank = P->rank;
        // Equality, not "at least", so the button's reveal belongs to the landing that first
        // reaches this rank and is not replayed at higher ones.
        if (kinokoMaxRank == FEVER_KAIHOU_KINOKO_MAX_RANK && feverButton) {
            feverButton->setVisible(true);
            feverButton->gotoAndPlay(3);
            feverButtonLook();
        }
        // A rank label's look follows the best rank made so far.
        for (int y = 1; y <= MAP_Y_MAX; ++y)
            for (int x = 1; x <= MAP_X_MAX; ++x)
                if (kinoko[y][x] && kinoko[y][x]->rank > 0) setRankHyouji(*kinoko[y][x]);
        zukanBikkuriVisibleFlg = 1;
        if (zukanButton) bikkuriVisible(zukanButton->bikkuri.get(), true);
    } else {
        if (sound) sound->playSE("se_kirakira");
        M->setVisible(true);
        P->gotoAndPlay(20);
    }
    M->gotoAndPlay(3);
    if (bookRank < BOOK_RANK_MAX) bookJoukaLaunch(M->x(), M->y());
    // The group's own count decides its bonus piece, while the total runs across all groups: two
    // groups landing one step each already make a total of 2 and bring up the combo display.
    comboNum[g] += 1;
    comboNumTotal += 1;
    if (comboNumTotal >= 2) {
        comboPopUp(M->x(), M->y());
        if (feverEvent == 5) feverComboNum += 1;
        comboNumJisseki = jissekiAdd(comboNumJisseki);
        jissekiUpdate(18, comboNumJisseki);
    }
    kinokoMergeJisseki = jissekiAdd(kinokoMergeJisseki);
    jissekiUpdate(5, kinokoMergeJisseki);
    jissekiUpdate(6, kinokoMergeJisseki);
    if (comboMaxJisseki < comboNumTotal) {
        // The stored record stops at JISSEKI_PARAM_MAX, even when the running total is higher.
        comboMaxJisseki = std::min(comboNumTotal, JISSEKI_PARAM_MAX);
        jissekiUpdate(19, comboMaxJisseki);
    }
    // The label is set last, after kinokoMaxRank may have changed, since its look depends on the
    // best rank.
    setRankHyouji(*P);
}

void MainScene::comboPopUp(double x, double y) {
    int32_t slot = 0;
    // Takes the lowest empty slot. When all are in use the pop-up is left out, but the combo
    // itself has already been counted.
    for (int32_t i = 1; i <= COMBO_MC_MAX && slot == 0; ++i)
        if (!comboMC[i]) slot = i;
    if (slot == 0) return;
    auto clip = std::dynamic_pointer_cast<ComboMC>(pieces::createClip("ComboMC"));
    if (!clip) return;
    comboMC[slot] = clip;
    insertBelow(clip, layerComboDummy);
    clip->setScale(1.1);
    // Raised by its own height after scaling, so the clip stands above the merge instead of over
    // it.
    clip->setPosition(x, y - clip->height());
    // Two digit holders show the count; a longer combo than they can show stands at 99.
    const int32_t total = std::min(comboNumTotal, 99);
    auto inner = clip->getChildByNameAs<rt::MovieClip>("mc");
    auto combo1 = inner ? inner->getChildByNameAs<ComboNumMC>("combo1") : nullptr;
    auto combo2 = inner ? inner->getChildByNameAs<ComboNumMC>("combo2") : nullptr;
    if (combo1) combo1->change();
    if (total >= 10) {
        if (combo2) combo2->change();
        if (combo1) {
            // Digit d sits on frame d + 1: a total of 47 puts combo1 on frame 5 and combo2 on
            // frame 8, ten units to either side of the centre.
            if (combo1->comboNum) combo1->comboNum->gotoFrame(total / 10 + 1);
            combo1->setX(-10);
        }
        if (combo2) {
            if (combo2->comboNum) combo2->comboNum->gotoFrame(total % 10 + 1);
            combo2->setX(10);
            combo2->setVisible(true);
        }
    } else {
        if (combo1) {
            // Below ten, combo1 shows the only digit, centred at 0, and combo2 is hidden; a total
            // of 7 uses frame 8.
            if (combo1->comboNum) combo1->comboNum->gotoFrame(total % 10 + 1);
            combo1->setX(0);
        }
        if (combo2) combo2->setVisible(false);
    }
    clip->gotoAndPlay(3);
}
