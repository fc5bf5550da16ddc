// The shelf characters, the spawn level, the rank badges, the desk-rank digits, the
// combo-bonus marks, the fever sparkles and the "!" marks.
#include <algorithm>
#include <array>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/board_marks.h"
#include "pieces/chara.h"
#include "pieces/fever_effects.h"
#include "pieces/kinoko.h"
#include "pieces/library_clip.h"
#include "pieces/merge_effects.h"
#include "pieces/picture_holders.h"
#include "rt/random.h"
#include "rt/runtime.h"
#include "shell/main.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace {

// Where the visible shelf characters stand, by how many show: on the spots, or between two
// neighbouring spots (their mean).
rt::Point shelfPosition(int32_t count, int32_t slot) {
    const auto& X = GameState::CHARA_INIT_X;
    const auto& Y = GameState::CHARA_INIT_Y;
    auto spot = [&](int s) { return rt::Point{X[s], Y[s]}; };
    auto between = [&](int s) { return rt::Point{(X[s] + X[s + 1]) / 2, (Y[s] + Y[s + 1]) / 2}; };
    // Slots count from 1, and the smaller groups are centred on spot 3. Two characters stand
    // halfway between spots 2 and 3 and between 3 and 4; three stand on spots 2, 3 and 4; four
    // fill the gaps from 1 to 5.
    switch (count) {
        case 1:
            return spot(3);
        case 2:
            return between(slot + 1);
        case 3:
            return spot(slot + 1);
        case 4:
            return between(slot);
        default:
            return spot(slot);
    }
}

// The clip of class `prefix` + n, for n in 1..max; none otherwise.
std::shared_ptr<rt::MovieClip> numberedClip(const char* prefix, int32_t n, int32_t max) {
    // A number out of range gives null before a class name is built, so callers may pass a rank of
    // 0. "Chara" with 7 asks for Chara7.
    if (n < 1 || n > max) return nullptr;
    return pieces::createClip(prefix + std::to_string(n));
}

}  // namespace

// Makes a new clip on each call and does not place it: the caller hands it to a holder's change().
std::shared_ptr<rt::MovieClip> MainScene::setCharaMC(int32_t charaRank) {
    return numberedClip("Chara", charaRank, KINOKO_MAX);
}

std::shared_ptr<rt::MovieClip> MainScene::setOrderCharaMC(int32_t orderCharaNo) {
    return numberedClip("OrderChara", orderCharaNo, ORDER_CHARA_PICTURE_MAX);
}

// The count also serves as the last visible slot. That holds because changeSyutsugenKinoko shows
// slots from 1 upward without a gap.
int32_t MainScene::visibleCharaCount() const {
    int32_t c = 0;
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i)
        if (chara[i] && chara[i]->visible()) ++c;
    return c;
}

// Works from the visibility flags, so they must be set before the call.
void MainScene::setCharaXY() {
    const int32_t c = visibleCharaCount();
    if (c > 0)
        for (int i = 1; i <= c; ++i)
            if (chara[i]) {
                const rt::Point p = shelfPosition(c, i);
                chara[i]->setPosition(p.x, p.y);
            }
    // A greeting is 210 wide over its speaker; the shelf's last places stand so near the right
    // edge that it would run off the stage, so it slides in (the tail then leans to the speaker).
    constexpr double bubbleHalfWidth = 105 + 4;
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i)
        if (charaFukidashi[i] && chara[i]) {
            // The half width with its margin is 109, so a speaker at x 60 gets a bubble centred on
            // 109, while one in the middle of the stage has it straight above.
            const double x = std::clamp(chara[i]->x(), bubbleHalfWidth, Main::stageWidth - bubbleHalfWidth);
            charaFukidashi[i]->setPosition(x, chara[i]->y() - charaFukidashi[i]->height());
        }
    setKinokoSyutsugenButton();
}

// Moves the shelf's window of kinds to a new pageNo and starts the walk of the newcomers, which
// loopCharaWalk then carries on.
void MainScene::changeSyutsugenKinoko(int32_t pageNoTemp) {
    kinokoUsed.fill(0);
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i) {
        if (pageNo >= i || pageNo >= PAGE_CHARA_MAX) kinokoUsed[shelfRank(i)] = 1;
        // A greeting under way is cut off.
        if (charaFukidashi[i]) charaFukidashi[i]->gotoAndStop(2);
    }
    // Must stay below the loop that fills kinokoUsed. That loop records the kinds shown under the
    // old pageNo, and with the new value already set the newcomers would count as known and none
    // would walk in.
    pageNo = pageNoTemp;
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i) {
        if (!chara[i]) continue;
        chara[i]->change(setCharaMC(shelfRank(i)));
        chara[i]->setVisible(pageNo >= i);
    }
    // Needs the flags set just above, and gives each newcomer the resting place from which its
    // starting point is measured.
    setCharaXY();
    // Only the kinds new to the shelf walk in, from the left and a little above their place.
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i) {
        if (!chara[i] || !chara[i]->visible()) continue;
        const int32_t rank = shelfRank(i);
        if (kinokoUsed[rank] == 1) continue;
        kinokoUsed[rank] = 1;
        // Only the start is set here. loopCharaWalk works out the resting place again from the
        // same table and uses it as the target.
        chara[i]->setPosition(chara[i]->x() - 640, chara[i]->y() - 94);
        kinokoUseEvent[i] = 1;
    }
}

void MainScene::setKinokoSyutsugenButton() {
    KinokoSyutsugenButton* button = kinokoSyutsugenButton.get();
    if (!button) return;
    // Once pageNo has reached PAGE_CHARA_MAX the window is five kinds wide: pageNo 12 shows 8 and
    // 12. Before that it starts at kind 1.
    const int32_t low = pageNo < PAGE_CHARA_MAX ? 1 : pageNo - 4;
    // The lowest and the highest kind of the window, in their still pose.
    auto still = [this](Chara* holder, int32_t rank) {
        if (!holder) return;
        holder->change(setCharaMC(rank));
        if (auto clip = holder->mc(); clip && clip->frameOfLabel("new") > 0) clip->gotoAndStop("new");
    };
    still(button->chara1.get(), low);
    still(button->chara2.get(), pageNo);
    // xs has one row per number of digits shown. Two digits use the second row, whose third entry
    // is then only padding.
    auto place = [](std::array<BookRankMC*, 3> holders, int32_t n, std::array<std::array<double, 3>, 3> xs) {
        const int shown = showDigits({holders[0], holders[1], holders[2]}, n);
        for (int d = 0; d < shown; ++d)
            if (holders[d]) holders[d]->setX(xs[shown - 1][d]);
    };
    // The rows keep the number centred however long it is, with digits 14 apart: around -29 here
    // (-36 and -22 for two digits) and around 43 for the upper kind below.
    place({button->rank1_1.get(), button->rank1_2.get(), button->rank1_3.get()}, low,
          {{{-29, 0, 0}, {-36, -22, 0}, {-43, -29, -15}}});
    place({button->rank2_1.get(), button->rank2_2.get(), button->rank2_3.get()}, pageNo,
          {{{43, 0, 0}, {36, 50, 0}, {29, 43, 57}}});
}

void MainScene::setRankHyouji(Kinoko& piece) {
    auto badge = std::dynamic_pointer_cast<RankHyouji>(piece.rankHyouji());
    if (!badge) return;
    // Frame 2 marks a piece at or above the best kind so far. The test for a rank above 0 keeps an
    // empty piece on frame 1.
    badge->gotoAndStop(piece.rank > 0 && piece.rank >= kinokoMaxRank ? 2 : 1);
    const int shown = showDigits({badge->rank1.get(), badge->rank2.get(), badge->rank3.get()}, piece.rank);
    // Digits stand 16 apart around 0, so a two-digit rank sits at -8 and 8.
    static constexpr std::array<std::array<double, 3>, 3> xs = {{{0, 0, 0}, {-8, 8, 0}, {-16, 0, 16}}};
    BookRankMC* holders[] = {badge->rank1.get(), badge->rank2.get(), badge->rank3.get()};
    for (int d = 0; d < shown; ++d)
        if (holders[d]) holders[d]->setX(xs[shown - 1][d]);
}

void MainScene::setBookRankMC() {
    if (!header) return;
    BookRankMC* tens = header->bookRank1.get();
    BookRankMC* ones = header->bookRank2.get();
    const bool top = bookRank >= BOOK_RANK_MAX;
    if (header->bookRankMax) header->bookRankMax->setVisible(top);
    if (top) {
        if (tens) tens->setVisible(false);
        if (ones) ones->setVisible(false);
        return;
    }
    // A one-digit rank is shown in the first holder, tens. That is why tens moves to -92.5 below,
    // the middle between the two-digit places -100 and -85.
    showDigits({tens, ones}, bookRank);
    if (bookRank >= 10) {
        if (tens) tens->setX(-100);
        if (ones) ones->setX(-85);
    } else if (tens) {
        tens->setX(-92.5);
    }
}

// Uses the first free slot of comboBonus; with all of them taken, no mark appears.
void MainScene::setComboBonus(int32_t kinokoPlaceX, int32_t kinokoPlaceY) {
    for (int k = 1; k <= COMBO_MC_MAX; ++k) {
        if (comboBonus[k]) continue;
        auto mark = std::dynamic_pointer_cast<ComboBonus>(pieces::createClip("ComboBonus"));
        if (!mark) return;
        comboBonus[k] = mark;
        insertBelow(mark, layerComboDummy);
        mark->setScale(1.1);
        // The board is indexed row first, so the parameters swap places here.
        if (const auto& piece = kinoko[kinokoPlaceY][kinokoPlaceX]) mark->setPosition(piece->x(), piece->y());
        mark->gotoAndPlay(3);
        return;
    }
}

void MainScene::setFeverEf() {
    // A 1 means an open cell or a position that already has its sparkle. The grid needs a border
    // of one cell around the board, because the steps below reach index 0 and one past each
    // maximum.
    for (auto& row : feverEfMap) row.fill(0);
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) feverEfMap[i][j] = map[i][j] > 0 ? 1 : 0;
    for (auto& ef : feverEf) freeClip(ef);
    // One sparkle on every outside position next to an open cell, however many cells touch it.
    struct Step {
        int di, dj;
        double dx, dy;
    };
    // di and dj name the neighbouring cell, dx and dy the same step on the screen. The two halves
    // of a row must agree, or a sparkle would stand away from the position it is booked for.
    static constexpr Step steps[] = {{-1, 0, -MAP_NEXT_LANE_CELL_X, -MAP_NEXT_LANE_CELL_Y},
                                     {0, 1, MAP_CELL_X, MAP_CELL_Y},
                                     {1, 0, MAP_NEXT_LANE_CELL_X, MAP_NEXT_LANE_CELL_Y},
                                     {0, -1, -MAP_CELL_X, -MAP_CELL_Y}};
    int next = 1;
    for (int i = 1; i <= MAP_Y_MAX; ++i)
        for (int j = 1; j <= MAP_X_MAX; ++j) {
            if (map[i][j] <= 0) continue;
            for (const Step& s : steps) {
                const int ni = i + s.di, nj = j + s.dj;
                // The bounds are tested first, so the map is not asked about a cell off the board.
                const bool outside = ni < 1 || ni > MAP_Y_MAX || nj < 1 || nj > MAP_X_MAX || map[ni][nj] <= 0;
                // A position between two open cells gets its sparkle from the first one in reading
                // order. Once FEVER_EF_MAX sparkles are out, the rest of the edge stays bare.
                if (!outside || feverEfMap[ni][nj] != 0 || next > FEVER_EF_MAX) continue;
                auto ef = std::dynamic_pointer_cast<FeverEf>(pieces::createClip("FeverEf"));
                if (!ef) continue;
                feverEf[next++] = ef;
                insertBelow(ef, layerWindowKeyDummy);
                const rt::Point p = cellPosition(i, j);
                ef->setPosition(p.x + s.dx, p.y + s.dy);
                feverEfMap[ni][nj] = 1;
            }
        }
}

void MainScene::bikkuriVisible(rt::MovieClip* bikkuriMC, bool flg) {
    if (!bikkuriMC) return;
    bikkuriMC->setVisible(flg);
    // Every mark plays from the shared phase, so all of them blink in step.
    if (flg)
        bikkuriMC->gotoAndPlay(bikkuriFrame);
    else
        Tutility::_stopAllClips(*bikkuriMC);
    Tutility::toEnabled(*bikkuriMC, false);
}

// Each slot runs through kinokoUseEvent: 1 sets the target, 2 walks, 3 greets and returns to 0.
// The change from 2 to 3 is not made in this loop.
void MainScene::loopCharaWalk() {
    const int32_t c = visibleCharaCount();
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i) {
        switch (kinokoUseEvent[i]) {
            case 1: {
                const rt::Point target = shelfPosition(c, i);
                setPos_chara(target.x, target.y, i);
                kinokoUseEvent[i] = 2;
                break;
            }
            case 2:
                gotoTargetPos_chara(i);
                // It hops all along its walk.
                if (chara[i] && chara[i]->currentFrame() == 1) chara[i]->gotoAndPlay(2);
                break;
            case 3:
                charaGreet(i);
                kinokoUseEvent[i] = 0;
                break;
            default:
                break;
        }
    }
}

void MainScene::loopCharaJump() {
    for (int i = 1; i <= PAGE_CHARA_MAX; ++i) {
        if (charaJumpEvent[i] != 1) continue;
        // Counted up before use, so entry 0 of the tables is not applied. With ten entries, nine
        // calls pose the body and the tenth ends the jump, leaving the body in the last pose.
        const int32_t k = ++charaJumpKeikaFrame[i];
        if (k < static_cast<int32_t>(CHARA_JUMP_Y.size())) {
            if (auto body = charaBody(i)) {
                body->setY(CHARA_JUMP_Y[k]);
                body->setScaleY(CHARA_JUMP_SCALE_Y[k]);
            }
        } else {
            charaJumpEvent[i] = 0;
            charaJumpKeikaFrame[i] = 0;
        }
    }
}

void MainScene::charaTap() {
    const int32_t i = onButtonNo;
    // The slot arrives in onButtonNo. The range test comes first because the same number indexes
    // the arrays.
    if (i < 1 || i > PAGE_CHARA_MAX || !chara[i] || feverEvent == 5) return;
    // Only a character at rest, not walking in and not already talking.
    if (chara[i]->currentFrame() != 1 || kinokoUseEvent[i] != 0) return;
    // Frame 2 is the bubble's closed state, where changeSyutsugenKinoko also parks it. A slot
    // without a bubble may still hop.
    if (charaFukidashi[i] && charaFukidashi[i]->currentFrame() != 2) return;
    if (main->soundMaster) main->soundMaster->playSE("se_chara");
    chara[i]->gotoAndPlay(2);
    charaGreet(i);
    kinokoCharaTapJisseki = jissekiAdd(kinokoCharaTapJisseki);
    jissekiUpdate(17, kinokoCharaTapJisseki);
}

void MainScene::charaGreet(int32_t slot) {
    CharaFukidashi* bubble = charaFukidashi[slot].get();
    if (!bubble) return;
    const int32_t line = Tutility::getRandom(0, static_cast<int32_t>(CHARA_FUKIDASHI.size()) - 1);
    if (bubble->fukidashiText) bubble->fukidashiText->setText(CHARA_FUKIDASHI[line]);
    bubble->gotoAndPlay(3);
}

// The jump moves this inner clip and not the holder, so it does not disturb the position that
// setCharaXY or the walk gives the holder.
std::shared_ptr<rt::DisplayObject> MainScene::charaBody(int32_t slot) const {
    if (!chara[slot]) return nullptr;
    auto clip = chara[slot]->mc();
    return clip ? clip->getChildByName("mc") : nullptr;
}
