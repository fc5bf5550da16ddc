// The trash snail: it eats the pieces dropped on it, counts them toward a sprayer ticket
// (one per 40), gives the last one back on request, and keeps the best new kind from the
// player's hand by refusing it.
#include <algorithm>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/kinoko_gomi_ochiru.h"
#include "popups/notices.h"
#include "game/order_view_host.h"
#include "shell/main.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace {

void playSE(Main* main, const char* name) {
    if (main && main->soundMaster) main->soundMaster->playSE(name);
}

// One piece takes the look and data of another (picture, rank, output timer).
void takePiece(Kinoko& to, const Kinoko& from) {
    to.rank = from.rank;
    to.time = from.time;
    // Frames count from 1, so an empty piece with rank 0 is given frame 1.
    if (auto picture = to.picture()) picture->gotoFrame(std::max(1, from.rank));
}

// Rank 0 is the mark of an empty piece that the rest of the snail's code tests for; the object
// itself stays for reuse.
void emptyPiece(Kinoko& piece) {
    Tutility::_stopAllClips(piece);
    piece.rank = 0;
    piece.time = 0;
    piece.setVisible(false);
}

}  // namespace

// The piece in the shell drops out for good.
void MainScene::gomiDrop() {
    // Copies only the look to the falling clip. kinokoGomi1 keeps its rank, so the caller has to
    // refill or empty it afterwards.
    if (!kinokoGomi1 || kinokoGomi1->rank <= 0 || !kinokoGomiOchiru) return;
    if (auto picture = kinokoGomiOchiru->picture()) picture->gotoFrame(kinokoGomi1->rank);
    kinokoGomiOchiru->setVisible(true);
    kinokoGomiOchiru->gotoAndPlay(3);
    if (kinokoGomiOchiru->kinoko) kinokoGomiOchiru->kinoko->gotoAndPlay(2);
}

bool MainScene::gomiEat() {
    Kinoko* origin = kinokoOriginBusy() ? nullptr : kinoko[catchPlaceY][catchPlaceX].get();
    // The inner bubble's frame 1 is the counting look. On frame 2 a ticket is waiting, and the
    // snail takes nothing more until it is claimed.
    const bool fed = origin && origin->rank > 0 && !kinokoProtected(origin->rank) && gomiFukidashi &&
                     gomiFukidashi->fukidashi && gomiFukidashi->fukidashi->currentFrame() == 1 &&
                     (tutorialEvent & TUTORIAL_KIRIFUKI) != 0 && gomi && gomi->dummy2 &&
                     kinokoHeldOverBox(*gomi->dummy2);
    if (!fed) {
        // A refused piece shows again on the cell it was lifted from.
        if (origin && origin->rank > 0) origin->setVisible(true);
        gomiLook("stay");
        return false;
    }
    playSE(main, "se_gomi");
    if (gomi->frameOfLabel("eat2") > 0) gomi->gotoAndPlay("eat2");
    // Before takePiece, while the shell still holds the rank of the previous piece, which is the
    // one that falls.
    gomiDrop();
    if (kinokoGomi1) {
        takePiece(*kinokoGomi1, *origin);
        // Hidden while the snail eats; loopGomi brings it out.
        kinokoGomi1->setVisible(false);
        gomiShellPose(true);
    }
    // Only after the copy above, which still reads the rank and time of the piece on the board.
    kinokoLeaveBoard(*origin);
    gomiUseJisseki = jissekiAdd(gomiUseJisseki);
    jissekiUpdate(3, gomiUseJisseki);
    if (gomiCancelButton) {
        gomiCancelButton->setVisible(true);
        gomiCancelButton->gotoAndStop(1);
    }
    kirifukiFukidashiUpdate();
    ticketGomiNum = std::min(ticketGomiNum + 1, TICKET_GOMI_MAX);
    gomiFukidashiUpdate(true);
    gomiEvent = 1;
    if (gomiCancelButton) Tutility::toEnabled(*gomiCancelButton, true);
    return true;
}

void MainScene::loopGomi() {
    if (gomiEvent != 1 || !gomi) return;
    const int f = gomi->currentFrame();
    // Frames 1, 2 and the last count as the end of eating. On others the piece waits for a later
    // call.
    if (f != 1 && f != 2 && f != gomi->totalFrames()) return;
    // A piece taken back during the animation has left rank 0 here: nothing appears, but the event
    // still ends.
    if (kinokoGomi1 && kinokoGomi1->rank > 0) {
        kinokoGomi1->setVisible(true);
        kinokoGomi1->gotoAndPlay(20);
        gomiShellPose(false);
    }
    gomiEvent = 0;
}

// Sets the bubble to one of two looks, the count or the ready ticket, and lets it be tapped only
// in the second.
void MainScene::gomiFukidashiUpdate(bool fukidashiVisible) {
    if (!gomiFukidashi || !gomiFukidashi->fukidashi) return;
    GomiFukidashiTicket& look = *gomiFukidashi->fukidashi;
    bool animate = false;
    if (ticketGomiNum >= TICKET_GOMI_MAX) {
        // Read before gotoAndStop, since afterwards the change of look could no longer be seen.
        animate = look.currentFrame() == 1;
        look.gotoAndStop(2);
        if (look.ticketGomiNumText) look.ticketGomiNumText->setVisible(false);
        if (look.ticketGomiMaxText) look.ticketGomiMaxText->setVisible(false);
        Tutility::toEnabled(*gomiFukidashi, true);
    } else {
        animate = look.currentFrame() == 2;
        look.gotoAndStop(1);
        if (look.ticketGomiNumText) {
            look.ticketGomiNumText->setVisible(true);
            look.ticketGomiNumText->setText(std::to_string(ticketGomiNum));
        }
        if (look.ticketGomiMaxText) {
            look.ticketGomiMaxText->setVisible(true);
            look.ticketGomiMaxText->setText(" / " + std::to_string(TICKET_GOMI_MAX));
        }
        Tutility::toEnabled(*gomiFukidashi, false);
    }
    // The outer bubble plays its opening only when it was closed (frame 2) or the look has
    // changed. Otherwise an open bubble just gets its new number.
    if (gomiFukidashi->currentFrame() == 2 || animate) {
        gomiFukidashi->setVisible(true);
        gomiFukidashi->gotoAndPlay(3);
    }
    // Only the count can be closed this way; a ready ticket stays on view.
    if (!fukidashiVisible && look.currentFrame() == 1) gomiFukidashi->gotoAndStop(2);
    gomiFukidashiKeikaFrame = 0;
}

void MainScene::loopGomiFukidashi() {
    if (!gomiFukidashi || !gomiFukidashi->fukidashi || gomiFukidashi->fukidashi->currentFrame() != 1) return;
    if (gomiFukidashi->currentFrame() != gomiFukidashi->totalFrames()) return;
    // Counts calls on the bubble's last frame and closes it after two seconds' worth, 60 at 30
    // fps. Each gomiFukidashiUpdate starts the wait again.
    if (++gomiFukidashiKeikaFrame >= main->fps * 2) gomiFukidashi->gotoAndStop(2);
}

void MainScene::gomiAction() {
    if (playFlg) gomiFukidashiUpdate(true);
}

void MainScene::gomiFukidashiAction() {
    if (!gomiFukidashiTicketReady()) return;
    // At 99 tickets the count stays where it is, and the 40 pieces are spent all the same:
    // the snail must never be left refusing every piece.
    playSE(main, "se_button");
    gomiLook("stay");
    gomiDrop();
    // With the shell empty, loopGomiCancel finds nothing to give back, so a piece already spent on
    // the ticket cannot return to the board.
    if (kinokoGomi1) emptyPiece(*kinokoGomi1);
    kirifukiTicket = std::min(kirifukiTicket + 1, KIRIFUKI_TICKET_MAX);
    ticketGomiNum = 0;
    if (gomiCancelButton) gomiCancelButton->setVisible(false);
    gomiEvent = 0;
    // Comes after the count is set to 0: the look goes back to counting, and false then closes the
    // bubble at once.
    gomiFukidashiUpdate(false);
    if (auto pop = orderview::open<TicketGomiPop>(ticketGomiPop, *this, layerPopDummy))
        pop->showTickets(kirifukiTicket);
}

void MainScene::gomiCancelButtonAction() {
    // Taps during a running return are ignored; loopGomiCancel does the work.
    if (gomiCancelEvent == 0) gomiCancelEvent = 1;
}

// The first cell in reading order that can take a piece back: open, empty, out of merges.
bool MainScene::gomiCancelFindCell() {
    // Here j is the row and i the column. The cell found is not reserved, which is why it is
    // tested again at landing.
    for (int j = 1; j <= MAP_Y_MAX; ++j)
        for (int i = 1; i <= MAP_X_MAX; ++i)
            if (map[j][i] > 0 && kinoko[j][i] && kinoko[j][i]->rank == 0 && kinokoMergeEvent[j][i] == 0) {
                gomiCancelPlaceX = i;
                gomiCancelPlaceY = j;
                return true;
            }
    return false;
}

void MainScene::gomiCancelFly() {
    if (!kinokoGomi2 || !kinokoGomi2->parent()) return;
    // Call this only after gomiCancelFindCell has returned true, as it relies on that cell having
    // a piece.
    const Kinoko& target = *kinoko[gomiCancelPlaceY][gomiCancelPlaceX];
    // The target goes through global coordinates because the flying piece is positioned within its
    // own parent.
    const rt::Point to = kinokoGomi2->parent()->globalToLocal(target.localToGlobal({0, 0}));
    setPos_kinokoGomi(to.x, to.y);
}

void MainScene::loopGomiCancel() {
    // 1 starts the return, 2 flies, 3 lands and 0 is idle. The step from 2 to 3 is not made in
    // this switch.
    switch (gomiCancelEvent) {
        case 1: {
            // With an empty shell or a full board the request is dropped before anything has
            // changed.
            if (!kinokoGomi1 || kinokoGomi1->rank <= 0 || !kinokoGomi2 || !gomiCancelFindCell()) {
                gomiCancelEvent = 0;
                return;
            }
            playSE(main, "se_button");
            if (gomiCancelButton) gomiCancelButton->setVisible(false);
            gomiLook("stay");
            takePiece(*kinokoGomi2, *kinokoGomi1);
            kinokoGomi2->setVisible(true);
            gomiCancelFly();
            emptyPiece(*kinokoGomi1);
            // The piece leaves the ticket count as it takes off, so 12 becomes 11; if it finds no
            // room at landing, the count goes back to 12.
            ticketGomiNum = std::max(0, ticketGomiNum - 1);
            gomiFukidashiUpdate(true);
            gomiCancelEvent = 2;
            break;
        }
        case 2:
            gotoTargetPos_kinokoGomi();
            break;
        case 3: {
            if (!kinokoGomi2) {
                gomiCancelEvent = 0;
                return;
            }
            Kinoko* cellPiece = kinoko[gomiCancelPlaceY][gomiCancelPlaceX].get();
            if (!cellPiece || cellPiece->rank != 0 ||
                kinokoMergeEvent[gomiCancelPlaceY][gomiCancelPlaceX] != 0) {
                // A merge's extra piece came down on that cell during the flight: the piece
                // flies on to the next free one rather than crush it.
                if (gomiCancelFindCell()) {
                    gomiCancelFly();
                    gomiCancelEvent = 2;
                    return;
                }
                // No room left: it goes back into the shell.
                if (kinokoGomi1) {
                    takePiece(*kinokoGomi1, *kinokoGomi2);
                    kinokoGomi1->setVisible(true);
                }
                ticketGomiNum = std::min(ticketGomiNum + 1, TICKET_GOMI_MAX);
                gomiFukidashiUpdate(true);
            } else {
                takePiece(*cellPiece, *kinokoGomi2);
                if (cellPiece->rank > 0) boardLedger.returned += 1;
                cellPiece->setVisible(true);
                setRankHyouji(*cellPiece);
                // Counted as given back only once it is on the board: a piece that found no
                // room went back into the shell.
                gomiCancelJisseki = jissekiAdd(gomiCancelJisseki);
                jissekiUpdate(4, gomiCancelJisseki);
                // Undoes the count made by gomiEat, so feeding and taking back the same piece does
                // not raise the total.
                gomiUseJisseki = std::max(0, gomiUseJisseki - 1);
            }
            // Both outcomes end here: the flying piece is emptied and put back at the shell, ready
            // for the next return.
            emptyPiece(*kinokoGomi2);
            if (kinokoGomi1) kinokoGomi2->setPosition(kinokoGomi1->x(), kinokoGomi1->y());
            gomiCancelEvent = 0;
            kirifukiFukidashiUpdate();
            break;
        }
        default:
            break;
    }
}
