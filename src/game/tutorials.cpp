// The tutorials after the opening story: merging and the mist sprayer at once, then unlock,
// unit letters, fever, orders and the trash snail when their moment comes in play. Each one
// is one bit of tutorialEvent, shows a page or a notice, and may lock chosen controls of the
// heads-up display while it runs.
#include <cmath>
#include <map>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/placed_buttons.h"
#include "screens/popup_field.h"
#include "screens/story_popups.h"
#include "shell/loading.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

namespace {

void playSE(Main* main, const char* name) {
    if (main->soundMaster) main->soundMaster->playSE(name);
}

void enable(rt::DisplayObject* control, bool flg) {
    if (control) Tutility::toEnabled(*control, flg);
}

// A clip of the library at a place, playing from `frame`.
std::shared_ptr<rt::MovieClip> makeClip(const char* name, double x, double y, int frame) {
    auto clip = popups::make<rt::MovieClip>(name);
    if (!clip) return nullptr;
    clip->setX(x);
    clip->setY(y);
    clip->gotoAndPlay(frame);
    return clip;
}

}  // namespace

// ------------------------------------------------------------------ which tutorial runs

void MainScene::loopTutorial() {
    if ((tutorialEvent & TUTORIAL_OPENING) == 0 || main->pro->getPlayOpening() == 1) {
        loopOpening();
    } else if ((tutorialEvent & TUTORIAL_MERGE) == 0) {
        tutorialMergeStep();
    } else if ((tutorialEvent & TUTORIAL_KIRIFUKI) == 0) {
        tutorialKirifukiStep();
    } else {
        tutorialLaterSteps();
    }
}

void MainScene::tutorialPopOpen(int32_t page, double y, bool ok) {
    auto pop = story::open<TutorialPop>(tutorialPop, *this, layerPopDummy);
    if (!pop) return;
    pop->setX(0);
    pop->setY(y);
    pop->showPage(page, ok);
}

void MainScene::tutorialPopRow() {
    story::drive<TutorialPop>(tutorialPop, [](TutorialPop& pop) {
        if (pop.onButtonFlg == TutorialPop::CODE_OK) {
            popups::playSE("se_button");
            pop.close();
        }
    });
}

void MainScene::orderKaihouPopRow() {
    story::drive<Popup>(orderKaihouPop, [](Popup& pop) {
        if (pop.onButtonFlg == 1) {
            popups::playSE("se_button");
            pop.close();
        }
    });
}

// ------------------------------------------------------------------ the input masks

namespace {

// The controls a mask may lock, by kind.
struct MaskedControls {
    bool pieces, menu, fever, feverDougaZukanSyutsugen, kirifuki, footerRest;
};

}  // namespace

static void applyMask(MainScene& s, const MaskedControls& m, bool flg) {
    if (m.pieces)
        for (int i = 1; i <= MainScene::MAP_Y_MAX; ++i)
            for (int j = 1; j <= MainScene::MAP_X_MAX; ++j) enable(s.kinoko[i][j].get(), flg);
    if (m.menu && s.header) {
        enable(s.header->menuButton.get(), flg);
        enable(s.header->jisyaButton.get(), flg);
        enable(s.header->helpButton.get(), flg);
    }
    // The fever button takes touches again only once its cool-down is over.
    if (m.fever) enable(s.feverButton.get(), flg ? s.feverInterval <= 0 : false);
    if (m.feverDougaZukanSyutsugen) {
        enable(s.feverDougaButton.get(), flg);
        enable(s.zukanButton.get(), flg);
        enable(s.kinokoSyutsugenButton.get(), flg);
    }
    if (m.kirifuki && s.footer) enable(s.footer->kirifukiButton.get(), flg);
    if (m.footerRest && s.footer) {
        enable(s.footer->mokuhyouButton.get(), flg);
        enable(s.footer->orderButton.get(), flg);
        enable(s.footer->rankHyoujiButton.get(), flg);
    }
}

void MainScene::setTutorialMergeMouseEnabled(bool flg) {
    // The board stays free: the player drags the three mushrooms together.
    tutorialMergeMouseEnabled = flg;
    applyMask(*this, {false, true, true, true, true, true}, flg);
}

void MainScene::setTutorialKirifukiMouseEnabled(bool flg) {
    // The sprayer stays free and the board is locked: the board is filled by spraying.
    tutorialKirifukiMouseEnabled = flg;
    applyMask(*this, {true, true, true, true, false, true}, flg);
}

void MainScene::setTutorialKaihouMouseEnabled(bool flg) {
    tutorialKaihouMouseEnabled = flg;
    applyMask(*this, {false, true, false, false, false, false}, flg);
}

void MainScene::setTutorialTaniMouseEnabled(bool flg) {
    tutorialTaniMouseEnabled = flg;
    applyMask(*this, {true, true, true, true, true, true}, flg);
}

void MainScene::setTutorialGomiMouseEnabled(bool flg) {
    tutorialGomiMouseEnabled = flg;
    applyMask(*this, {true, true, true, true, true, true}, flg);
}

// ------------------------------------------------------------------ merging

void MainScene::tutorialMergeStep() {
    // Locked afresh on every frame only while the three mushrooms are being placed: from the
    // finger on, the end of the player's merge group gives the heads-up display its touches
    // back (all but help) before the tutorial is over.
    if (tutorialMerge <= 2) setTutorialMergeMouseEnabled(false);
    const int32_t fps = main->fps > 0 ? main->fps : 24;
    auto piecePoint = [this](int row, int column) {
        const auto& piece = kinoko[row][column];
        return piece ? rt::Point{piece->x(), piece->y()} : cellPosition(row, column);
    };
    switch (tutorialMerge) {
        case 0:
            for (int i = 1; i <= MAP_Y_MAX; ++i)
                for (int j = 1; j <= MAP_X_MAX; ++j)
                    if (auto& piece = kinoko[i][j]) {
                        if (piece->rank > 0) boardLedger.left += 1;
                        piece->rank = 0;
                        piece->setVisible(false);
                    }
            tutorialMergeKeikaFrame = 0;
            tutorialMerge = 1;
            break;
        case 1:
            if (!loadingCurtainOpen()) break;
            ++tutorialMergeKeikaFrame;
            if (tutorialMergeKeikaFrame == 1) tutorialPopOpen(6, -128, false);
            if (tutorialMergeKeikaFrame >= 3 * fps) {
                if (auto pop = story::as<TutorialPop>(tutorialPop)) pop->close();
                tutorialMergeKeikaFrame = 0;
                tutorialMerge = 2;
            }
            break;
        case 2: {
            if (tutorialPop) break;
            ++tutorialMergeKeikaFrame;
            // Every half second (at an odd rate, once a second) one more mushroom, on the
            // first of the three cells that is empty.
            if (std::fmod(static_cast<double>(tutorialMergeKeikaFrame), fps / 2.0) == 0) {
                static constexpr int cells[3][2] = {{3, 2}, {3, 3}, {4, 4}};
                for (const auto& c : cells) {
                    auto& piece = kinoko[c[0]][c[1]];
                    if (!piece || piece->rank > 0) continue;
                    piece->rank = 1;
                    boardLedger.spawned += 1;
                    if (auto picture = piece->picture()) picture->gotoFrame(1);
                    piece->setVisible(true);
                    piece->gotoAndPlay(20);
                    setRankHyouji(*piece);
                    break;
                }
                tutorialMergeKeikaFrame = 0;
            }
            if (kinoko[4][4] && kinoko[4][4]->rank > 0) {
                tutorialPopOpen(1, -128, false);
                freeClip(yubi1);
                const rt::Point from = piecePoint(4, 4), to = piecePoint(3, 3);
                yubi1 = popups::make<rt::MovieClip>("Yubi1");
                if (yubi1) {
                    yubi1->setX(from.x + 40);
                    yubi1->setY(from.y + 20);
                    insertBelow(yubi1, layerPopDummy);
                }
                setPos_yubi(to.x + 40, to.y + 20);
                tutorialMergeKeikaFrame = 0;
                tutorialMerge = 3;
            }
            break;
        }
        case 3:
        case 5:
            // The finger rests a second on the third mushroom, then glides to the middle one;
            // its arrival moves the tutorial on.
            ++tutorialMergeKeikaFrame;
            if (tutorialMergeKeikaFrame >= fps) gotoTargetPos_yubi();
            break;
        case 4:
            if (++tutorialMergeKeikaFrame >= fps) {
                const rt::Point from = piecePoint(4, 4), to = piecePoint(3, 3);
                if (yubi1) {
                    yubi1->setX(from.x + 40);
                    yubi1->setY(from.y + 20);
                }
                setPos_yubi(to.x + 40, to.y + 20);
                tutorialMergeKeikaFrame = 0;
                tutorialMerge = 5;
            }
            break;
        case 6:
            if (++tutorialMergeKeikaFrame >= fps) {
                freeClip(yubi1);
                tutorialMergeKeikaFrame = 0;
                tutorialMerge = 7;
            }
            break;
        case 7: {
            auto pop = story::as<TutorialPop>(tutorialPop);
            if (newKinokoEnsyutsu) {
                // The page goes without its closing as the new kind's card stands open, and
                // the tutorial ends with the card.
                if (newKinokoEnsyutsu->currentFrame() == 17 && pop) pop->gotoAndStop(pop->lastFrame());
                if (newKinokoEnsyutsu->currentFrame() == newKinokoEnsyutsu->totalFrames()) {
                    if (pop) pop->gotoAndStop(pop->lastFrame());
                    tutorialEvent |= TUTORIAL_MERGE;
                    setTutorialMergeMouseEnabled(true);
                }
                break;
            }
            const bool hikari = newKinokoHikari && newKinokoHikari->visible();
            bool merged = false;
            for (int g = 1; g <= KINOKO_MERGE_GROUP_MAX; ++g) merged = merged || kinokoMergeMC[g];
            if (kinokoMaxRank >= 2 && !hikari && merged) {
                if (popups::notClosing(pop)) pop->close();
                tutorialEvent |= TUTORIAL_MERGE;
                setTutorialMergeMouseEnabled(true);
            }
            break;
        }
        default:
            break;
    }
}

// ------------------------------------------------------------------ the mist sprayer

void MainScene::tutorialKirifukiStep() {
    setTutorialKirifukiMouseEnabled(false);
    switch (tutorialKirifuki) {
        case 0:
            tutorialKirifuki = 1;
            break;
        case 1:
            tutorialPopOpen(2, -128, false);
            freeClip(moji);
            freeClip(yubi2);
            moji = makeClip("Moji", 320, 779 + saShita, 3);
            yubi2 = makeClip("Yubi2", 357, 846 + saShita, 2);
            insertBelow(moji, layerPopDummy);
            insertBelow(yubi2, layerPopDummy);
            tutorialKirifuki = 2;
            break;
        case 2:
            if (getMapAki() == 0) {
                if (auto pop = story::as<TutorialPop>(tutorialPop); popups::notClosing(pop)) pop->close();
                freeClip(moji);
                freeClip(yubi2);
                tutorialKirifuki = 3;
            }
            break;
        case 3:
            if (!tutorialPop) {
                tutorialPopOpen(7, -128, true);
                tutorialKirifuki = 4;
            }
            break;
        case 4:
            if (!tutorialPop) {
                tutorialPopOpen(8, -128, true);
                tutorialKirifuki = 5;
            }
            break;
        case 5:
            if (!tutorialPop) {
                tutorialEvent |= TUTORIAL_KIRIFUKI;
                setTutorialKirifukiMouseEnabled(true);
                // From now on a suspension stamps both idle clocks: the game has begun.
                main->pro->setChudanOK_money(1);
                main->pro->setChudanOK_other(1);
                tutorialKirifuki = 6;
            }
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------ the later tutorials

bool MainScene::tutorialStartFlgCheck() {
    for (int g = 1; g <= KINOKO_MERGE_GROUP_MAX; ++g)
        if (kinokoMergeFlg[g]) return false;
    if (houchiBonusPop || bookRankUpEvent != 0 || bookRankUpEnsyutsu || newKinokoEvent != 0 ||
        newKinokoEnsyutsu)
        return false;
    if (feverEvent >= 8 || feverResult || gomiCancelEvent != 0) return false;
    const int32_t needed = TUTORIAL_OPENING | TUTORIAL_MERGE | TUTORIAL_KIRIFUKI;
    if ((tutorialEvent & needed) != needed) return false;
    if (((tutorialEvent & TUTORIAL_TANI) == 0 && tutorialTani > 0) ||
        ((tutorialEvent & TUTORIAL_GOMI) == 0 && tutorialGomi > 0))
        return false;
    if (main->pro->getPlayOpening() == 1) return false;
    for (const auto* pop :
         {&kirifukiKaifukuPop, &tutorialPop, &houchiBonusPop, &reviewPop1, &reviewPop2, &reviewPop3,
          &orderPop, &orderHousyuuPop, &orderFriendPop, &orderKaihouPop, &feverKaihouPop})
        if (*pop) return false;
    return true;
}

void MainScene::tutorialLaterSteps() {
    const bool start = tutorialStartFlgCheck();
    auto running = [this](int32_t bit, int32_t state) { return (tutorialEvent & bit) == 0 && state > 0; };
    const bool chooserClosed = !kinokoSyutsugenPop;

    // Kind unlock: over the open chooser, once the next kind can be bought.
    if ((tutorialEvent & TUTORIAL_KAIHOU) == 0) {
        switch (tutorialKaihou) {
            case 0:
                if (start && kinokoSyutsugenPop && pageNoMax < KINOKO_MAX &&
                    money >= kinokoPrice(pageNoMax + 1)) {
                    setTutorialKaihouMouseEnabled(false);
                    tutorialKaihou = 1;
                }
                break;
            case 1:
                setTutorialKaihouMouseEnabled(false);
                if (kinokoSyutsugenPop && kinokoSyutsugenPop->currentFrame() == 16) {
                    freeClip(tutorialHaikei1);
                    tutorialHaikei1 = makeClip("TutorialHaikei1", 0, 0, 3);
                    insertBelow(tutorialHaikei1, layerPopDummy);
                    tutorialPopOpen(3, -84, false);
                    tutorialKaihou = 2;
                }
                break;
            case 2: {
                auto pop = story::as<TutorialPop>(tutorialPop);
                if (pageNoMax >= 2) {
                    if (tutorialHaikei1) tutorialHaikei1->gotoAndPlay(17);
                    if (popups::notClosing(pop)) pop->close();
                    tutorialEvent |= TUTORIAL_KAIHOU;
                    setTutorialKaihouMouseEnabled(true);
                } else if (!kinokoSyutsugenPop) {
                    // The chooser closed without a purchase: the page goes with it, and the
                    // tutorial comes back the next time the chooser is open with the money.
                    if (tutorialHaikei1 && tutorialHaikei1->currentFrame() < 17)
                        tutorialHaikei1->gotoAndPlay(17);
                    if (popups::notClosing(pop)) pop->close();
                    tutorialKaihou = 0;
                    setTutorialKaihouMouseEnabled(true);
                }
                break;
            }
            default:
                break;
        }
    }

    // Unit letters: money has reached its second unit letter.
    if ((tutorialEvent & TUTORIAL_TANI) == 0) {
        if (tutorialTani == 0) {
            if (start && chooserClosed && !running(TUTORIAL_FEVER, tutorialFever) &&
                !running(TUTORIAL_ORDER, tutorialOrder) && !running(TUTORIAL_GOMI, tutorialGomi) &&
                money >= KETA[2]) {
                setTutorialTaniMouseEnabled(false);
                tutorialTani = 1;
            }
        } else if (tutorialTani == 1) {
            setTutorialTaniMouseEnabled(false);
            tutorialPopOpen(4, -10, true);
            tutorialTani = 2;
        } else if (tutorialTani == 2 && !tutorialPop) {
            tutorialEvent |= TUTORIAL_TANI;
            setTutorialTaniMouseEnabled(true);
        }
    }

    // Fever and orders: a notice each, once the third and the sixth kind are reached.
    auto notice = [&](int32_t bit, int32_t& state, std::shared_ptr<rt::MovieClip>& field,
                      const char* className, int32_t rank, bool othersRunning) {
        if ((tutorialEvent & bit) != 0) return;
        if (state == 0) {
            if (start && chooserClosed && !othersRunning && kinokoMaxRank >= rank) state = 1;
        } else if (state == 1) {
            playSE(main, "se_buttonKaihou");
            story::open(field, *this, layerPopDummy, className);
            state = 2;
        } else if (state == 2 && !field) {
            tutorialEvent |= bit;
        }
    };
    notice(TUTORIAL_FEVER, tutorialFever, feverKaihouPop, "FeverKaihouPop", FEVER_KAIHOU_KINOKO_MAX_RANK,
           running(TUTORIAL_TANI, tutorialTani) || running(TUTORIAL_ORDER, tutorialOrder) ||
               running(TUTORIAL_GOMI, tutorialGomi));
    notice(TUTORIAL_ORDER, tutorialOrder, orderKaihouPop, "OrderKaihouPop", ORDER_KAIHOU_KINOKO_MAX_RANK,
           running(TUTORIAL_TANI, tutorialTani) || running(TUTORIAL_FEVER, tutorialFever) ||
               running(TUTORIAL_GOMI, tutorialGomi));

    // The trash snail: the board is full and nothing on it can merge (or the player is far
    // enough on to be stuck for another reason).
    if ((tutorialEvent & TUTORIAL_GOMI) == 0) {
        if (tutorialGomi == 0) {
            bool full = true;
            std::map<int32_t, int> perRank;
            for (int i = 1; i <= MAP_Y_MAX; ++i)
                for (int j = 1; j <= MAP_X_MAX; ++j) {
                    if (map[i][j] != 1) continue;
                    const int32_t rank = kinoko[i][j] ? kinoko[i][j]->rank : 0;
                    if (rank <= 0)
                        full = false;
                    else
                        ++perRank[rank];
                }
            bool threeOfOne = false;
            for (const auto& [rank, n] : perRank) threeOfOne = threeOfOne || n >= 3;
            const bool greyed = gomiCancelButton && gomiCancelButton->currentFrame() == 2;
            if (start && chooserClosed && !running(TUTORIAL_TANI, tutorialTani) &&
                !running(TUTORIAL_FEVER, tutorialFever) && !running(TUTORIAL_ORDER, tutorialOrder) &&
                greyed && catchFlg == 0 && full &&
                (!threeOfOne || kinokoMaxRank >= ORDER_KAIHOU_KINOKO_MAX_RANK)) {
                setTutorialGomiMouseEnabled(false);
                tutorialGomi = 1;
            }
        } else if (tutorialGomi == 1) {
            setTutorialGomiMouseEnabled(false);
            tutorialPopOpen(5, -10, true);
            tutorialGomi = 2;
        } else if (tutorialGomi == 2 && !tutorialPop) {
            tutorialEvent |= TUTORIAL_GOMI;
            setTutorialGomiMouseEnabled(true);
        }
    }
}
