// The order basket during a drag: it opens for a wanted piece, shows when one hovers over it,
// and takes the piece dropped on it.
#include "game/main_scene.h"
#include "game/order_rules.h"
#include "game/order_view_host.h"
#include "pieces/kinoko.h"
#include "popups/order_views.h"
#include "shell/main.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace {

// A piece the basket may take: some line still lacks it, and it is not the best kind made
// so far (that one the player keeps).
bool deliverable(const MainScene& s, int32_t rank) {
    return rank > 0 && rank < s.kinokoMaxRank && game::orderRankWanted(s, rank);
}

}  // namespace

bool MainScene::kinokoHeldOverBox(const rt::DisplayObject& box) {
    return kinokoTemp && kinokoTemp->dummyMC && collision(*kinokoTemp->dummyMC, box);
}

bool MainScene::kinokoOriginBusy() const {
    const bool onBoard =
        catchPlaceX >= 1 && catchPlaceX <= MAP_X_MAX && catchPlaceY >= 1 && catchPlaceY <= MAP_Y_MAX;
    return !onBoard || !kinoko[catchPlaceY][catchPlaceX] || kinokoMergeEvent[catchPlaceY][catchPlaceX] != 0;
}

void MainScene::kinokoLeaveBoard(Kinoko& piece) {
    if (piece.rank > 0) boardLedger.left += 1;
    Tutility::_stopAllClips(piece);
    if (auto ene = piece.kinokoEne()) ene->gotoAndStop(2);
    piece.rank = 0;
    piece.time = 0;
    piece.setVisible(false);
}

void MainScene::orderBoxCatch() {
    auto* box = orderview::as<OrderBox>(orderBox);
    if (!box || orderFlg == 0 || !kinokoTemp || !deliverable(*this, kinokoTemp->rank) || !box->canOpen())
        return;
    box->setVisible(true);
    box->gotoAndPlay(OrderBox::OPEN_FRAME);
    if (box->mc) box->mc->gotoAndStop(1);
}

void MainScene::orderBoxHover() {
    auto* box = orderview::as<OrderBox>(orderBox);
    if (!box || orderFlg == 0 || !box->mc) return;
    if (kinokoTemp && deliverable(*this, kinokoTemp->rank) && box->dummy2 &&
        kinokoHeldOverBox(*box->dummy2)) {
        if (box->mc->currentFrame() == 1) box->mc->gotoAndPlay(2);
    } else {
        box->mc->gotoAndStop(1);
    }
}

bool MainScene::orderBoxDelivery() {
    auto* box = orderview::as<OrderBox>(orderBox);
    if (!box || orderFlg == 0 || !box->takesDelivery() || !box->dummy2) return false;
    // A piece whose cell a merge has taken meanwhile belongs to the merge.
    if (kinokoOriginBusy()) return false;
    Kinoko& origin = *kinoko[catchPlaceY][catchPlaceX];
    if (origin.rank <= 0 || origin.rank >= kinokoMaxRank || !kinokoHeldOverBox(*box->dummy2)) return false;
    const int32_t line = game::orderLineFor(*this, origin.rank);
    if (line > 0) {
        game::OrderLines lines = game::orderLinesOf(*this);
        lines.num[line] += 1;
        game::setOrderLines(*this, lines);
        box->orderKinokoNumUpdate(line);
        if (main->soundMaster) main->soundMaster->playSE("se_kago");
        kinokoLeaveBoard(origin);
        if (box->star) box->star->gotoAndPlay(3);
        if (game::orderComplete(*this)) orderKanryou();
    }
    kirifukiFukidashiUpdate();
    return line > 0;
}

void MainScene::orderBoxReleaseEnd() {
    auto* box = orderview::as<OrderBox>(orderBox);
    if (box && orderFlg > 0 && box->mc) box->mc->gotoAndStop(1);
}
