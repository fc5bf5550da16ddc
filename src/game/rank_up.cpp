// Experience particles, the desk rank-up and new-kind stagings, the rank labels' fade.
//
// Each merge step sends up to five particles from the merged piece to the desk meter, and
// one of them carries the step's point of experience. A full meter plays the desk rank-up
// card: the board opens a cell (up to desk rank 14, clearing one group of moss) or the
// sprayer gains a charge. A merge beyond the best kind ever made shows its glow and then
// the new-kind card. Both pause play and wait for each other.
#include <algorithm>

#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "data/tables.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/board_marks.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/merge_effects.h"
#include "popups/popup_host.h"
#include "popups/staging_cards.h"
#include "rt/number.h"
#include "shell/main.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "util/my_util.h"
#include "util/tutility.h"

namespace {
// Launch slot and offset of the k-th particle of a merge step (k = 1..5).
constexpr int32_t HAICHI[6] = {0, 0, 1, 3, 4, 2};
// Index 0 is unused, as k starts at 1. The second particle, k = 2, gets slot 1 and starts at x -
// 20, y - 6, so it is the carrier.
constexpr double OFFSET_X[6] = {0, 0, -20, -40, 40, 20};
constexpr double OFFSET_Y[6] = {0, 0, -6, -12, 12, 6};
// The particle in this launch slot carries the experience.
constexpr int32_t EXP_SLOT = 1;
}  // namespace

// Reads one map table cell as an integer, and 0 when the tables are absent. Callers treat the
// table as blocks of seven rows per desk rank: for rank 3 the needed experience is at row 14,
// column 1, and the first board row is row 16.
int32_t MainScene::mapTableInt(int32_t row, int32_t column) const {
    if (!main->_tables) return 0;
    return rt::toInt32(rt::stringToNumber(main->_tables->getMapData(row, column)));
}

// The share is clamped because exp can pass nextExp while a rank-up waits: 12 of 10 still draws a
// full bar, 7 of 10 draws 0.7. A nextExp of zero or less counts as full, which also avoids the
// division, and the top rank shows full whatever exp holds.
void MainScene::bookMeterUpdate() {
    if (!header || !header->meter) return;
    const double share = nextExp > 0 ? static_cast<double>(exp) / nextExp : 1;
    header->meter->setScaleX(bookRank >= BOOK_RANK_MAX ? 1 : std::min(1.0, std::max(0.0, share)));
}

// With no controller or no curtain clip the answer is true, so the stagings that wait on it are
// not held up forever.
bool MainScene::loadingCurtainOpen() const {
    auto* controller = main->sceneController.get();
    if (!controller || !controller->loading) return true;
    return controller->loading->currentFrame() == controller->loading->totalFrames();
}

bool MainScene::interOverlayShown() const {
    return main->adManager && main->adManager->_is_disp_interAdMC();
}

// Takes up to five idle particles (state 0) from the pool and puts them in state 1, from where
// loopBookJouka flies them. Slots are handed out in the order found, so with a single idle
// particle only slot 0 is filled and nothing carries the point.
void MainScene::bookJoukaLaunch(double x, double y) {
    int32_t taken = 0;
    bool carries = false;
    for (int32_t i = 1; i <= BOOK_JOUKA_MAX && taken < 5; ++i) {
        if (bookJoukaEvent[i] != 0 || !bookJouka[i]) continue;
        const int32_t k = ++taken;
        bookJoukaEvent[i] = 1;
        bookJoukaKeikaFrame[i] = 0;
        bookJouka[i]->haichi = HAICHI[k];
        bookJouka[i]->setPosition(x + OFFSET_X[k], y + OFFSET_Y[k]);
        if (HAICHI[k] == EXP_SLOT) carries = true;
    }
    // With the particles all in flight the step's point is earned at the landing: fevers
    // and long chains lose no experience.
    if (!carries) bookExpGain();
}

// Credits a point that no particle carries. When a new-kind staging or another rank-up is running,
// the point still counts but no card starts; exp then stays at or above nextExp until a later gain
// or a landing carrier tests it again.
void MainScene::bookExpGain() {
    if (bookRank >= BOOK_RANK_MAX) return;
    exp += 1;
    bookMeterUpdate();
    if (newKinokoEvent == 0 && exp >= nextExp && bookRankUpEvent == 0) bookRankUpStart();
}

void MainScene::bookRankUpStart() {
    if (main->soundMaster) main->soundMaster->playSE("se_bookRankUp");
    if (header && header->bookRankUpMC) {
        header->bookRankUpMC->setVisible(true);
        header->bookRankUpMC->gotoAndPlay(3);
    }
    // The card is stored before it starts, since loopBookRankUp follows its frame to time the
    // board change.
    if (layerEnsyutsuDummy) {
        auto card = popups::make<BookRankUpEnsyutsu>(BookRankUpEnsyutsu::CLASS_NAME);
        if (card) {
            bookRankUpEnsyutsu = card;
            popups::insertAtMarker(card, *layerEnsyutsuDummy);
            card->_start(*this);
        }
    }
    if (main->ad_fotter) main->ad_fotter->_stop();
    bookRankUpEvent = 1;
}

// Steps each particle through its states: 1 sets the target, 2 waits and flies, 3 credits the
// point, 4 checks for a rank-up, 5 lets the clip finish and returns the particle to the pool.
void MainScene::loopBookJouka() {
    for (int32_t i = 1; i <= BOOK_JOUKA_MAX; ++i) {
        auto& p = bookJouka[i];
        if (!p) continue;
        switch (bookJoukaEvent[i]) {
            case 1: {
                rt::Point end{p->x(), p->y()};
                if (header && header->meter) {
                    const rt::Point meter = MyUtil::getGlobalPoint(*header->meter);
                    // The meter lives in another clip, so its global point is converted to this
                    // scene's coordinates, and the random offset spreads the landings along the
                    // bar. Without a meter the particle's own position is the target.
                    const rt::Point local = globalToLocal(meter);
                    end = {local.x + Tutility::getRandom(0, 182), local.y};
                }
                p->setVisible(true);
                setPos_bookJouka(end.x, end.y, i);
                bookJoukaEvent[i] = 2;
                break;
            }
            case 2:
                bookJoukaKeikaFrame[i] += 1;
                // Launches are staggered by two frames a slot: slot 0 leaves on the first pass,
                // slot 1 on the second and slot 4 on the eighth. The call repeats on each later
                // frame spent in this state.
                if (bookJoukaKeikaFrame[i] >= 2 * p->haichi) gotoTargetPos_bookJouka(i);
                break;
            case 3:
                if (p->haichi == EXP_SLOT && bookRank < BOOK_RANK_MAX) {
                    exp += 1;
                    bookMeterUpdate();
                }
                bookJoukaEvent[i] = 4;
                break;
            case 4:
                if (p->currentFrame() == 1 || p->currentFrame() == p->totalFrames() - 1) p->setVisible(false);
                // A new-kind staging holds the particle here, so a rank-up reached meanwhile is
                // not lost but tested once the staging ends. The particle stays out of the idle
                // pool until then.
                if (newKinokoEvent != 0) break;
                if (p->haichi == EXP_SLOT && exp >= nextExp && bookRankUpEvent == 0 &&
                    bookRank < BOOK_RANK_MAX)
                    bookRankUpStart();
                bookMeterUpdate();
                bookJoukaEvent[i] = 5;
                break;
            case 5:
                if (p->currentFrame() == 1 || p->currentFrame() == p->totalFrames() - 1) {
                    p->setVisible(false);
                    bookJoukaEvent[i] = 0;
                }
                break;
            default:
                break;
        }
    }
}

// Runs the rank-up after bookRankUpStart: 1 changes rank and board under the card, 2 waits for the
// card to go and picks the reward, 3 clears the moss. State 0 means idle and lets the new-kind
// card start.
void MainScene::loopBookRankUp() {
    switch (bookRankUpEvent) {
        case 1: {
            if (!bookRankUpEnsyutsu || bookRankUpEnsyutsu->currentFrame() != 51) break;
            // The rank goes up first because the table rows below are computed from the new rank.
            bookRank += 1;
            setBookRankMC();
            for (int r = 1; r <= MAP_Y_MAX; ++r) {
                for (int c = 1; c <= MAP_X_MAX; ++c) {
                    map[r][c] = mapTableInt((bookRank - 1) * 7 + r + 1, c);
                    if (cell[r][c]) cell[r][c]->setVisible(map[r][c] != 0);
                }
            }
            if (bookRank < BOOK_RANK_MAX) {
                // The old requirement is taken off before the new one is read, so surplus carries
                // over: 12 points against 10 leave 2. A surplus that already fills the next rank
                // starts no card here; the next gain or carrier does.
                exp -= nextExp;
                nextExp = mapTableInt((bookRank - 1) * 7, 1);
            } else {
                exp = 0;
            }
            bookMeterUpdate();
            if (feverEvent > 0) setFeverEf();
            bookRankUpEvent = 2;
            break;
        }
        case 2: {
            if (bookRankUpEnsyutsu || !loadingCurtainOpen() || interOverlayShown()) break;
            if (bookRank <= MAP_MAX_BOOK_RANK) {
                if (main->soundMaster) main->soundMaster->playSE("se_jouka");
                int32_t slot = 1;
                int32_t k = 1;
                // k runs on through all the groups as a flat index into kokeVec: if group 1 had 3
                // patches, group 2 would begin at k = 4. It advances even for skipped patches.
                // Groups cleared earlier are passed over because their patches are hidden, and any
                // patch beyond the burst limit stays visible for the next rank-up to find.
                for (int32_t group = 1; group < bookRank && group < static_cast<int32_t>(KOKE_MAX.size());
                     ++group) {
                    for (int32_t n = 1; n <= KOKE_MAX[group]; ++n, ++k) {
                        auto& patch = kokeVec[k];
                        if (!patch || !patch->visible() || slot > BOOK_JOUKA_ENSYUTSU_MAX) continue;
                        auto burst = std::dynamic_pointer_cast<BookJoukaEnsyutsu>(
                            pieces::createClip("BookJoukaEnsyutsu"));
                        if (!burst) continue;
                        bookJoukaEnsyutsu[slot] = burst;
                        bookJoukaEnsyutsuKokeNo[slot] = k;
                        insertBelow(burst, layerKinokoMergeMCDummy);
                        const rt::Point at = globalToLocal(MyUtil::getGlobalPoint(*patch));
                        burst->setPosition(at.x, at.y);
                        burst->gotoAndPlay(3);
                        ++slot;
                    }
                }
                bookRankUpEvent = 3;
            } else {
                // Computed from the rank rather than added to, so it cannot drift: two ranks above
                // MAP_MAX_BOOK_RANK give KIRIFUKI_MAX + 2.
                kirifukiMax = KIRIFUKI_MAX + bookRank - MAP_MAX_BOOK_RANK;
                kirifukiGaugeUpdate();
                bookRankUpEvent = 0;
            }
            break;
        }
        case 3: {
            for (int32_t s = 1; s <= BOOK_JOUKA_ENSYUTSU_MAX; ++s) {
                const int32_t k = bookJoukaEnsyutsuKokeNo[s];
                if (k <= 0 || !kokeVec[k] || !kokeVec[k]->visible()) continue;
                // A fully opaque patch needs about 20 frames to fade out.
                kokeVec[k]->setAlpha(std::max(0.0, kokeVec[k]->alpha() - 0.05));
            }
            auto& first = bookJoukaEnsyutsu[1];
            // The bursts start together, so the first one stands for all. If no patch was found
            // there is no first burst and the state ends at once. Hiding the patches here is what
            // keeps later rank-ups from bursting them again.
            if (!first || first->currentFrame() == first->totalFrames()) {
                for (int32_t s = 1; s <= BOOK_JOUKA_ENSYUTSU_MAX; ++s) {
                    freeClip(bookJoukaEnsyutsu[s]);
                    const int32_t k = bookJoukaEnsyutsuKokeNo[s];
                    if (k > 0 && kokeVec[k]) kokeVec[k]->setVisible(false);
                    bookJoukaEnsyutsuKokeNo[s] = 0;
                }
                bookRankUpEvent = 0;
            }
            break;
        }
        default:
            break;
    }
}

// While this state is not 0 no rank-up can start, yet one already running continues, because
// loopBookRankUp does not look at it. That is why the wait in state 2 cannot lock both stagings.
void MainScene::loopNewKinoko() {
    switch (newKinokoEvent) {
        case 1:
            if (!newKinokoHikari || newKinokoHikari->currentFrame() == newKinokoHikari->totalFrames() - 1)
                newKinokoEvent = 2;
            break;
        case 2: {
            // The card also waits for feverEvent to be below 8 and for the fever result to be
            // gone.
            if (bookRankUpEvent != 0 || bookRankUpEnsyutsu || feverEvent >= 8 || feverResult) break;
            if (main->soundMaster) main->soundMaster->playBGM("bgm_newKinoko");
            if (layerEnsyutsuDummy) {
                auto card = popups::make<NewKinokoEnsyutsu>(NewKinokoEnsyutsu::CLASS_NAME);
                if (card) {
                    newKinokoEnsyutsu = card;
                    popups::insertAtMarker(card, *layerEnsyutsuDummy);
                    card->_start(*this, kinokoMaxRank);
                }
            }
            if (main->ad_rectan_540) main->ad_rectan_540->_reload_sec_over();
            if (main->ad_fotter) main->ad_fotter->_stop();
            newKinokoEvent = 3;
            break;
        }
        case 3:
            // The glow is freed only once the card has reached frame 16, or at once if no card
            // could be made.
            if (!newKinokoEnsyutsu || newKinokoEnsyutsu->currentFrame() >= 16) {
                freeClip(newKinokoHikari);
                newKinokoEvent = 4;
            }
            break;
        case 4:
            if ((!newKinokoEnsyutsu ||
                 newKinokoEnsyutsu->currentFrame() == newKinokoEnsyutsu->totalFrames()) &&
                loadingCurtainOpen() && !interOverlayShown())
                newKinokoEvent = 0;
            break;
        default:
            break;
    }
}

void MainScene::loopRankHyouji() {
    // Labels fade by a tenth a frame: in while the labels are on and the piece has a rank,
    // out (and hidden once gone) while they are off.
    auto fade = [this](rt::MovieClip& label, int32_t rank) {
        if (rankHyoujiFlg > 0) {
            // A piece of rank 0 has its label faded to nothing but not hidden, so it can fade back
            // in when the rank returns.
            if (rank > 0)
                label.setAlpha(std::min(1.0, label.alpha() + 0.1));
            else
                label.setAlpha(std::max(0.0, label.alpha() - 0.1));
        } else if (label.visible()) {
            // The test comes before the step so alpha never goes negative: at 0.05 the label is
            // set to 0 and hidden.
            if (label.alpha() - 0.1 < 0) {
                label.setAlpha(0);
                label.setVisible(false);
            } else {
                label.setAlpha(label.alpha() - 0.1);
            }
        }
    };
    for (int y = 1; y <= MAP_Y_MAX; ++y) {
        for (int x = 1; x <= MAP_X_MAX; ++x) {
            if (!kinoko[y][x]) continue;
            auto label = kinoko[y][x]->rankHyouji();
            if (!label) continue;
            fade(*label, kinoko[y][x]->rank);
            // The merge ghost copies the label's state instead of fading by itself, so the two
            // cannot get out of step.
            if (kinokoMergeTemp[y][x]) {
                if (auto ghostLabel = kinokoMergeTemp[y][x]->rankHyouji()) {
                    ghostLabel->setAlpha(label->alpha());
                    ghostLabel->setVisible(label->visible());
                }
            }
        }
    }
    // This piece is held outside the grid, so the loop above does not reach it.
    if (kinokoTemp)
        if (auto label = kinokoTemp->rankHyouji()) fade(*label, kinokoTemp->rank);
}
