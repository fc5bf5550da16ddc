// Drag and drop of a piece, the merge guide and the box-overlap test.
//
// A press picks a piece up; while it is held it floats above the finger, the cell under it
// is marked, and the guide shows the pieces a drop there would merge, leaning them toward
// the cell. The release moves the piece, swaps it with another or puts it back, and starts
// a merge attempt there.
#include <cmath>
#include <cstdlib>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/board_marks.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "rt/sprite.h"
#include "shell/main.h"
#include "sound/sound_master.h"
#include "util/my_util.h"
#include "util/tutility.h"

namespace {
constexpr int DX[4] = {0, 1, 0, -1}, DY[4] = {-1, 0, 1, 0};

void putOn(rt::DisplayObject& obj, rt::Point p) {
    obj.setPosition(p.x, p.y);
}
}  // namespace

bool MainScene::collision(const rt::DisplayObject& obj1, const rt::DisplayObject& obj2) {
    const rt::Point a = MyUtil::getGlobalPoint(obj1), b = MyUtil::getGlobalPoint(obj2);
    const double dx = std::abs(std::trunc(a.x - b.x));
    if (!(dx < 0.4 * (obj1.width() + obj2.width()))) return false;
    const double dy = std::abs(std::trunc(a.y - b.y));
    return dy < 0.4 * (obj1.height() + obj2.height());
}

bool MainScene::kinokoProtected(int32_t r) const {
    if (r < kinokoMaxRank || r <= pageNoMax) return false;
    if (kinokoMaxRank < KINOKO_MAX) return true;
    int32_t top = 0;
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x)
            if (kinokoRankAt(x, y) >= kinokoMaxRank) ++top;
    return top <= 1;
}

void MainScene::gomiLook(const char* label, bool eating) {
    if (gomi && gomi->currentLabel() != label) gomi->gotoAndStop(label);
    gomiShellPose(eating);
}

void MainScene::gomiShellPose(bool eating) {
    if (!kinokoGomi1) return;
    kinokoGomi1->setX(eating ? gomiShellX - 6 : gomiShellX);
    kinokoGomi1->setRotation(eating ? -10 : 0);
}

bool MainScene::gomiFukidashiTicketReady() const {
    return gomiFukidashi && gomiFukidashi->fukidashi && gomiFukidashi->fukidashi->currentFrame() == 2;
}

void MainScene::kinokoTempPlace() {
    if (!kinokoTemp) return;
    double h = 95;
    if (auto picture = kinokoTemp->picture()) h = picture->getBounds(kinokoTemp.get()).height;
    kinokoTemp->setPosition(catchX, catchY - 0.38 * h - 10);
}

int32_t MainScene::kinokoHoverCell() {
    if (!kinokoTemp || !kinokoTemp->dummyMC) return 0;
    // The piece the player sees under the held one wins: nearer rows and later columns are
    // drawn over the others, so the search takes the cells in the reverse of drawing order.
    // Taken in reading order, a tap on a piece would find the row above it one time in six.
    for (int y = MAP_Y_MAX; y >= 1; --y) {
        for (int x = MAP_X_MAX; x >= 1; --x) {
            if (map[y][x] <= 0 || !cell[y][x]) continue;
            auto box = cell[y][x]->getChildByName("dummy2");
            if (box && collision(*kinokoTemp->dummyMC, *box)) return game::flatIndex(y, x);
        }
    }
    return 0;
}

void MainScene::kinokoMergeGuideClear() {
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            kinokoMergeGuideEvent[y][x] = 0;
            if (cellMark[y][x]) cellMark[y][x]->setVisible(false);
            if (kinoko[y][x]) putOn(*kinoko[y][x], cellPosition(y, x));
        }
    }
    kinokoMergeGuideFlg = false;
}

void MainScene::kinokoMergeGuide(int32_t kinokoPlaceX, int32_t kinokoPlaceY) {
    const int32_t r = kinokoTemp ? kinokoTemp->rank : 0;
    for (int d = 0; d < 4; ++d) {
        const int32_t x = kinokoPlaceX + DX[d], y = kinokoPlaceY + DY[d];
        if (!kinokoIsCell(x, y) || (x == catchPlaceX && y == catchPlaceY)) continue;
        if (kinokoMergeEvent[y][x] != 0 || !cellMark[y][x] || cellMark[y][x]->visible()) continue;
        if (kinokoRankAt(x, y) != r) continue;
        cellMark[y][x]->setVisible(true);
        if (kinokoMergeGuideEvent[y][x] == 0) kinokoMergeGuideEvent[y][x] = 1;
        kinokoMergeGuideNum += 1;
        kinokoMergeGuide(x, y);
    }
}

void MainScene::kinokoMergeGuideCount(int32_t hx, int32_t hy) {
    kinokoMergeGuidePlaceX = hx;
    kinokoMergeGuidePlaceY = hy;
    kinokoMergeGuideNum = 1;
    for (auto& row : cellMark)
        for (auto& mark : row)
            if (mark) mark->setVisible(false);
    kinokoMergeGuide(hx, hy);
    if (kinokoMergeGuideNum >= 3 && kinokoRankAt(catchPlaceX, catchPlaceY) < KINOKO_MAX) {
        for (int y = 1; y <= MAP_Y_MAX; ++y) {
            for (int x = 1; x <= MAP_X_MAX; ++x) {
                if (kinokoMergeGuideEvent[y][x] == 1) kinokoMergeGuideEvent[y][x] = 2;
                if (!cellMark[y][x] || !cellMark[y][x]->visible()) {
                    if (kinoko[y][x]) putOn(*kinoko[y][x], cellPosition(y, x));
                    kinokoMergeGuideEvent[y][x] = 0;
                }
            }
        }
        if (cellMark[hy][hx]) cellMark[hy][hx]->setVisible(true);
        if (!kinokoMergeGuideFlg) {
            ffAlpha = 0;
            ffFlg = 0;
        }
        kinokoMergeGuideFlg = true;
    } else {
        kinokoMergeGuideClear();
    }
}

void MainScene::kinokoCatch() {
    if (houchiBonusPop || bookRankUpEvent != 0 || bookRankUpEnsyutsu || newKinokoEvent != 0 ||
        newKinokoEnsyutsu || feverEvent >= 8 || feverResult || gomiCancelEvent != 0 || catchFlg != 0)
        return;
    if (onButtonNo < 1 || onButtonNo > MAP_X_MAX * MAP_Y_MAX) return;
    const int32_t x = game::keyColumn(onButtonNo), y = game::keyRow(onButtonNo);
    auto& origin = kinoko[y][x];
    if (!origin || !kinokoTemp || kinokoMergeEvent[y][x] != 0 || origin->rank <= 0) return;
    if (main->soundMaster) main->soundMaster->playSE("se_shikkeRankUp");
    catchFlg = 1;
    catchPlaceX = x;
    catchPlaceY = y;
    kinokoTemp->rank = origin->rank;
    if (auto picture = kinokoTemp->picture()) picture->gotoFrame(kinokoTemp->rank);
    // The held piece stays in its own layer, just over the board: merge sparkles, combo
    // pop-ups, the fever displays, the heads-up display and the order views draw over it.
    kinokoTemp->setVisible(true);
    origin->setVisible(false);
    kinokoTempPlace();
    catchX_kioku = catchX;
    catchY_kioku = catchY;
    kinokoMoveOK = 0;
    setRankHyouji(*kinokoTemp);
    // A third piece of the best kind or beyond could make a new kind: the pieces that would
    // say so shine while it is held.
    const int32_t r = origin->rank;
    int32_t same = 0;
    for (int j = 1; j <= MAP_Y_MAX; ++j)
        for (int i = 1; i <= MAP_X_MAX; ++i)
            if (map[j][i] > 0 && kinokoRankAt(i, j) == r) ++same;
    if (same >= 3 && r >= kinokoMaxRank && kinokoMaxRank < KINOKO_MAX) {
        if (main->soundMaster) main->soundMaster->playSE("se_newKinoko");
        for (int j = 1; j <= MAP_Y_MAX; ++j)
            for (int i = 1; i <= MAP_X_MAX; ++i)
                if (map[j][i] > 0 && kinokoRankAt(i, j) == r) kinokoHintShow(*kinoko[j][i]);
        kinokoHintShow(*kinokoTemp);
    }
    if (kinokoProtected(r) || gomiFukidashiTicketReady()) gomiLook("sleep");
    orderBoxCatch();
}

void MainScene::kinokoHintShow(Kinoko& piece) {
    if (!piece.newKinokoMC) {
        piece.newKinokoMC = pieces::createClip("NewKinokoMC");
        if (!piece.newKinokoMC) return;
        piece.addChildAt(piece.newKinokoMC, std::max(0, piece.numChildren() - 1));
        auto picture = piece.picture();
        piece.newKinokoMC->setY(picture ? picture->y() : -30);
    }
    piece.newKinokoMC->gotoAndPlay(2);
}

void MainScene::kinokoHintClear(Kinoko& piece) {
    if (!piece.newKinokoMC) return;
    Tutility::_stopAllClips(*piece.newKinokoMC);
    if (piece.newKinokoMC->parent()) piece.newKinokoMC->parent()->removeChild(*piece.newKinokoMC);
    piece.newKinokoMC.reset();
}

void MainScene::boardTouchPad() {
    if (touchPad || !mc) return;
    // The whole stage answers a touch for the screen, under all its art: a finger held still
    // over the desk (where a picked-up piece stood a moment ago) stays on the screen, and
    // only leaving the stage ends a hold without a release.
    auto pad = std::make_shared<rt::Sprite>();
    pad->setName("touchPad");
    const double extra = (1270 - Main::stageHeight) / 2.0;
    pad->graphics().beginFill(0xFFFFFF, 0);
    pad->graphics().drawRect(0, -extra, Main::stageWidth, Main::stageHeight + 2 * extra);
    touchPad = pad;
    mc->addChildAt(touchPad, 0);
}

void MainScene::loopButtonDown() {
    boardTouchPad();
    // The finger's last position reaches the screen after the frame that drew the held piece
    // and its marks. In the frame of a release the piece stays where it was drawn, so the drop
    // lands on the cell whose target mark the player saw.
    if (onButtonDownFlg > 0 && catchFlg == 1 && kinokoTemp && onButtonUpFlg == 0) {
        kinokoTempPlace();
        if (kinokoMoveOK == 0 &&
            (std::abs(catchX_kioku - catchX) >= 10 || std::abs(catchY_kioku - catchY) >= 10))
            kinokoMoveOK = 1;
        const int32_t r = kinokoTemp->rank;
        const bool kirifukiDone = (tutorialEvent & TUTORIAL_KIRIFUKI) != 0;
        if (kinokoProtected(r) || gomiFukidashiTicketReady() || !kirifukiDone) gomiLook("sleep");
        const int32_t hover = kinokoHoverCell();
        const int32_t hx = hover ? game::keyColumn(hover) : 0, hy = hover ? game::keyRow(hover) : 0;
        for (auto& row : cellMark2)
            for (auto& mark : row)
                if (mark) mark->setVisible(false);
        if (cellMark2[catchPlaceY][catchPlaceX]) cellMark2[catchPlaceY][catchPlaceX]->setVisible(true);
        const bool moveStep = kinokoMoveOK == 1 && hover != 0;
        if (moveStep && cellMark2[hy][hx]) cellMark2[hy][hx]->setVisible(true);
        if (!moveStep && r < kinokoMaxRank && !gomiFukidashiTicketReady() && kirifukiDone && gomi) {
            if (gomi->dummy2 && kinokoTemp->dummyMC && collision(*kinokoTemp->dummyMC, *gomi->dummy2))
                gomiLook("eat", true);
            else
                gomiLook("stay");
        }
        if (!moveStep) orderBoxHover();
        if (moveStep || (hover != 0 && hx == catchPlaceX && hy == catchPlaceY))
            kinokoMergeGuideCount(hx, hy);
        else
            kinokoMergeGuideClear();
    }
    onButtonDownFlg = 0;
}

bool MainScene::kinokoIdleEqualNeighbour(int32_t tx, int32_t ty) const {
    const int32_t r = kinokoRankAt(tx, ty);
    for (int d = 0; d < 4; ++d) {
        const int32_t x = tx + DX[d], y = ty + DY[d];
        if (!kinokoIsCell(x, y) || (x == catchPlaceX && y == catchPlaceY)) continue;
        if (kinokoMergeEvent[y][x] == 0 && kinokoRankAt(x, y) == r) return true;
    }
    return false;
}

void MainScene::loopButtonUp() {
    if (onButtonUpFlg <= 0) return;
    if (catchFlg == 1 && kinokoTemp) {
        kinokoMergeGuideClear();
        for (auto& row : cellMark2)
            for (auto& mark : row)
                if (mark) mark->setVisible(false);
        const int32_t hover = kinokoHoverCell();
        const int32_t tx = hover ? game::keyColumn(hover) : 0, ty = hover ? game::keyRow(hover) : 0;
        const bool target = hover != 0 && kinokoMergeEvent[ty][tx] == 0;
        const bool atOrigin = target && tx == catchPlaceX && ty == catchPlaceY;
        Kinoko& origin = *kinoko[catchPlaceY][catchPlaceX];
        // A full set of merge slots leaves no room for a merge: the drop still moves or swaps.
        const bool slotFree = kinokoMergeFreeSlot() != 0;
        int32_t mergeCount = 0;  // the first count of the merge attempt, 0 for none
        bool returned = false;   // cases e and f: the piece has not moved
        if (target && !atOrigin && kinokoMoveOK == 1) {
            Kinoko& t = *kinoko[ty][tx];
            if (t.rank == 0) {
                kinokoChange(origin, t, 1);
                mergeCount = 1;
            } else if (t.rank == origin.rank) {
                if (t.rank < KINOKO_MAX && kinokoIdleEqualNeighbour(tx, ty) && slotFree) {
                    // The dropped piece joins the equal one under it: two of the merge.
                    boardLedger.absorbed += 1;
                    kinokoChange(origin, t, 1);
                    mergeCount = 2;
                } else {
                    kinokoChange(origin, t, 2);
                }
            } else {
                kinokoChange(origin, t, 2);
                mergeCount = 1;
            }
        } else {
            returned = true;
            if (atOrigin) mergeCount = 1;
        }
        if (returned) {
            // The snail and the order basket take a piece dropped on them by their own rules;
            // here the piece goes back to its cell.
            origin.setVisible(true);
            gomiLook("stay");
            if (!gomiEat()) orderBoxDelivery();
        }
        kinokoTemp->setVisible(false);
        catchFlg = 0;
        orderBoxReleaseEnd();
        if (mergeCount > 0 && slotFree) kinokoMergeAttempt(tx, ty, mergeCount);
    }
    if (main->soundMaster) main->soundMaster->stopSE("se_newKinoko");
    for (auto& row : kinoko)
        for (auto& piece : row)
            if (piece) kinokoHintClear(*piece);
    if (kinokoTemp) kinokoHintClear(*kinokoTemp);
    onButtonUpFlg = 0;
}

void MainScene::kinokoChange(Kinoko& currentKinoko, Kinoko& targetKinoko, int32_t flg) {
    SoundMaster* sound = main->soundMaster.get();
    if (flg == 1) {
        if (sound) sound->playSE("se_shikkeRankDown");
        targetKinoko.rank = currentKinoko.rank;
        targetKinoko.time = currentKinoko.time;
        if (auto picture = targetKinoko.picture()) picture->gotoFrame(targetKinoko.rank);
        targetKinoko.setVisible(true);
        if (auto from = currentKinoko.rankHyouji(), to = targetKinoko.rankHyouji(); from && to) {
            to->setVisible(from->visible());
            to->setAlpha(from->alpha());
        }
        setRankHyouji(targetKinoko);
        Tutility::_stopAllClips(currentKinoko);
        if (auto ene = currentKinoko.kinokoEne()) ene->gotoAndStop(2);
        currentKinoko.rank = 0;
        currentKinoko.time = 0;
        currentKinoko.setVisible(false);
        // A piece stacked under the one that left comes up in its place.
        const int32_t cx = currentKinoko.placeX, cy = currentKinoko.placeY;
        if (kinokoIsCell(cx, cy) && kinokoMergeTemp[cy][cx] && kinokoMergeTemp[cy][cx]->rank > 0) {
            currentKinoko.rank = kinokoMergeTemp[cy][cx]->rank;
            kinokoMergeTemp[cy][cx]->rank = 0;
            if (auto picture = currentKinoko.picture()) picture->gotoFrame(currentKinoko.rank);
            currentKinoko.setVisible(true);
            setRankHyouji(currentKinoko);
        }
    } else if (flg == 2) {
        if (sound) sound->playSE("se_shikkeRankUp");
        std::swap(currentKinoko.rank, targetKinoko.rank);
        std::swap(currentKinoko.time, targetKinoko.time);
        for (Kinoko* piece : {&currentKinoko, &targetKinoko}) {
            if (auto picture = piece->picture()) picture->gotoFrame(piece->rank);
            piece->setVisible(true);
            setRankHyouji(*piece);
        }
        kinokoChangePlaceX = currentKinoko.placeX;
        kinokoChangePlaceY = currentKinoko.placeY;
        currentKinoko.setPosition(targetKinoko.x(), targetKinoko.y());
        if (kinokoIsCell(kinokoChangePlaceX, kinokoChangePlaceY))
            kinokoChangeEvent[kinokoChangePlaceY][kinokoChangePlaceX] = 1;
    }
    gomiLook("stay");
}

void MainScene::loopCellMarkBlink() {
    if (catchFlg == 1) {
        if (ffFlg == 0) {
            ffAlpha += 0.05;
            if (ffAlpha >= 0.7) {
                ffAlpha = 0.7;
                ffFlg = 1;
            }
        } else {
            ffAlpha -= 0.05;
            if (ffAlpha <= 0) {
                ffAlpha = 0;
                ffFlg = 0;
            }
        }
    }
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            if (cellMark[y][x]) cellMark[y][x]->setAlpha(ffAlpha);
            if (cellMark2[y][x]) cellMark2[y][x]->setAlpha(ffAlpha);
        }
    }
}

void MainScene::loopKinokoChange() {
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            int32_t& ev = kinokoChangeEvent[y][x];
            switch (ev) {
                case 1:
                    ev = 2;
                    break;
                case 2: {
                    const rt::Point home = cellPosition(kinokoChangePlaceY, kinokoChangePlaceX);
                    ev = 3;
                    setPos_kinoko(home.x, home.y, x, y);
                    break;
                }
                case 3:
                    gotoTargetPos_kinoko(x, y);
                    break;
                case 4:
                    ev = 0;
                    break;
                default:
                    break;
            }
        }
    }
}

void MainScene::loopMergeGuideWobble() {
    if (!kinokoMergeGuideFlg) return;
    const int32_t px = kinokoMergeGuidePlaceX, py = kinokoMergeGuidePlaceY;
    const rt::Point place = cellPosition(py, px);
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            int32_t& ev = kinokoMergeGuideEvent[y][x];
            auto& piece = kinoko[y][x];
            if (!piece) continue;
            const bool isPlace = x == px && y == py;
            const rt::Point home = cellPosition(y, x);
            switch (ev) {
                case 2:
                    if (isPlace) {
                        putOn(*piece, home);
                        ev = 4;
                    } else {
                        ev = 3;
                        setPos_kinoko(home.x + (place.x - home.x) / 4, home.y + (place.y - home.y) / 4, x, y);
                    }
                    break;
                case 3:
                case 6:
                    gotoTargetPos_kinoko(x, y);
                    break;
                case 5:
                    if (isPlace) {
                        putOn(*piece, home);
                        ev = 2;
                    } else {
                        ev = 6;
                        setPos_kinoko(home.x, home.y, x, y);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    bool moving = false;
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            const int32_t ev = kinokoMergeGuideEvent[y][x];
            if (ev == 1 || ev == 2 || ev == 3 || ev == 5 || ev == 6) moving = true;
        }
    if (moving) return;
    for (int y = 1; y <= MAP_Y_MAX; ++y)
        for (int x = 1; x <= MAP_X_MAX; ++x)
            if (kinokoMergeGuideEvent[y][x] == 4) kinokoMergeGuideEvent[y][x] = 5;
}
