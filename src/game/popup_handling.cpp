// Popup handling and the kind chooser: the rows of the frame loop that drive the chooser,
// the unlock, the sprayer recovery, the fever video and the notices, and carry out their
// buttons on the game state.
#include <algorithm>
#include <string>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "popups/book_popups.h"
#include "popups/fever_popups.h"
#include "popups/houchi_bonus_pop.h"
#include "popups/kinoko_syutsugen_pop.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "popups/notices.h"
#include "popups/panel_parts.h"
#include "popups/popup_host.h"
#include "popups/staging_cards.h"
#include "services/analytics.h"
#include "shell/main.h"
#include "util/tutility.h"

namespace {

// The analytics event of an unlock goes for the first ten levels, every fifth up to 50 and
// every tenth above (never for the last).
bool unlockIsReported(int32_t level) {
    if (level <= 10) return true;
    if (level <= 50) return level % 5 == 0;
    return level % 10 == 0 && level < MainScene::KINOKO_MAX;
}

// The row of a popup with one button that only closes it.
template <class T>
void closeOnlyRow(std::shared_ptr<rt::MovieClip>& field, int32_t code, const char* sound) {
    popups::driveAs<T>(field, [code, sound](T& pop) {
        if (pop.onButtonFlg == code) popups::closeWith(pop, sound);
    });
}

// The row of a rewarded-video popup: its reward flag lets go once the popup has finished,
// the video button plays a video (or `onVideo` answers it first and returns true), with the
// no-video notice when none comes; the close button closes.
template <class T, class OnVideo>
void videoRow(MainScene& scene, std::shared_ptr<rt::MovieClip>& field, int32_t& rewardFlag, OnVideo&& onVideo) {
    if (auto popup = popups::as<Popup>(field); popup && popup->stat == 0) rewardFlag = 0;
    popups::driveAs<T>(field, [&](T& pop) {
        switch (pop.onButtonFlg) {
            case VideoPopup::CODE_VIDEO:
                if (!onVideo(pop))
                    popups::pressVideo(popups::as<VideoPopup>(field), [&scene] { scene.openDougaMissPop(); });
                break;
            case VideoPopup::CODE_CLOSE:
                popups::closeWith(pop, "se_closeButton");
                break;
            default:
                break;
        }
    });
}

}  // namespace

void MainScene::openDougaMissPop() {
    if (layerPopDummy) popups::openAs<DougaMissPop>(dougaMissPop, *this, *layerPopDummy);
}

// ------------------------------------------------------------------ the kind chooser

void MainScene::kinokoSyutsugenPopRow() {
    popups::driveAs<KinokoSyutsugenPop>(kinokoSyutsugenPop, [this](KinokoSyutsugenPop& pop) {
        const bool steps = pageNoMax > 5;
        switch (pop.onButtonFlg) {
            case KinokoSyutsugenPop::PLUS_DOWN:
                if (steps && pop.nextPage < pageNoMax) {
                    popups::playSE("se_button");
                    pop.nextPage = std::min(pop.nextPage + 1, pageNoMax);
                    if (pop.plusButton) pop.plusButton->gotoAndStop(2);
                }
                pop.plusButtonDownFlg = 1;
                pop.plusButtonDownKeikaFrame = 0;
                break;
            case KinokoSyutsugenPop::PLUS_UP:
            case KinokoSyutsugenPop::PLUS_OUT:
                pop.plusButtonDownFlg = 0;
                pop.plusButtonDownKeikaFrame = 0;
                if (pop.plusButton) pop.plusButton->gotoAndStop(1);
                break;
            case KinokoSyutsugenPop::MINUS_DOWN:
                if (steps && pop.nextPage > 5) {
                    popups::playSE("se_button");
                    --pop.nextPage;
                    if (pop.minusButton) pop.minusButton->gotoAndStop(2);
                }
                pop.minusButtonDownFlg = 1;
                pop.minusButtonDownKeikaFrame = 0;
                break;
            case KinokoSyutsugenPop::MINUS_UP:
            case KinokoSyutsugenPop::MINUS_OUT:
                pop.minusButtonDownFlg = 0;
                pop.minusButtonDownKeikaFrame = 0;
                if (pop.minusButton) pop.minusButton->gotoAndStop(1);
                break;
            case KinokoSyutsugenPop::CLOSE:
                popups::playSE("se_closeButton");
                changeSyutsugenKinoko(pop.nextPage);
                if (auto& top = kinokoSyutsugenRankMaxButton) {
                    if (pageNo < pageNoMax && top->currentFrame() == 2) {
                        top->setVisible(true);
                        top->gotoAndPlay(3);
                        Tutility::toEnabled(*top, true);
                    } else if (pageNo == pageNoMax) {
                        top->setVisible(false);
                        top->gotoAndPlay(15);
                        Tutility::toEnabled(*top, false);
                    }
                }
                pop.close();
                if (tutorialKaihou > 0 && tutorialPop) {
                    tutorialPop->gotoAndPlay(17);
                    if (tutorialHaikei1) tutorialHaikei1->gotoAndPlay(17);
                }
                break;
            case KinokoSyutsugenPop::BAR_DOWN:
            case KinokoSyutsugenPop::BAR_MOVE:
                if (steps && pop.scrollCurrentPosition)
                    pop.scrollCurrentPosition->setX(std::clamp(
                        pop.onScrollBarX - 319.95, KinokoSyutsugenPop::SCROLL_CURRENT_POSITION_X_MIN,
                        KinokoSyutsugenPop::SCROLL_CURRENT_POSITION_X_MAX));
                break;
            case KinokoSyutsugenPop::OK:
                if (pageNoMax < KINOKO_MAX && money >= popups::kinokoNumber(pageNoMax + 1, 3) &&
                    layerPopDummy) {
                    if (!kinokoKaihouKakuninPop) popups::playSE("se_button");
                    popups::openAs<KinokoKaihouKakuninPop>(kinokoKaihouKakuninPop, *this, *layerPopDummy);
                }
                break;
            default:
                break;
        }
        pop.onButtonFlg = 0;
        // The hold repeat: a held button steps on the press, three frames later, then every
        // four frames, and lets go by itself at the end of the range.
        auto hold = [&](int32_t& down, int32_t& frames, const std::shared_ptr<rt::MovieClip>& button,
                        bool more, int32_t by) {
            if (down <= 0) return;
            if (steps && more) {
                if (++frames >= PAGE_CHANGE_BUTTON_DOWN_MOKUHYOU_FRAME) {
                    pop.nextPage = std::clamp(pop.nextPage + by, 5, pageNoMax);
                    frames = 0;
                }
            } else {
                down = 0;
                frames = 0;
                if (button) button->gotoAndStop(1);
            }
        };
        hold(pop.plusButtonDownFlg, pop.plusButtonDownKeikaFrame, pop.plusButton, pop.nextPage < pageNoMax, 1);
        hold(pop.minusButtonDownFlg, pop.minusButtonDownKeikaFrame, pop.minusButton, pop.nextPage > 5, -1);
    });
}

void MainScene::kinokoKaihouKakuninPopRow() {
    popups::driveAs<KinokoKaihouKakuninPop>(kinokoKaihouKakuninPop, [this](KinokoKaihouKakuninPop& pop) {
        switch (pop.onButtonFlg) {
            case KinokoKaihouKakuninPop::YES: {
                // The price, the top level and the unlock condition are read again now: the
                // money may have gone since the chooser's OK.
                const int32_t next = pageNoMax + 1;
                const double price = popups::kinokoNumber(next, 3);
                if (pageNoMax >= KINOKO_MAX || money < price || kinokoMaxRank < next) {
                    popups::closeWith(pop, "se_closeButton");
                    break;
                }
                popups::playSE("se_button");
                popups::playBGM("bgm_kinokoKaihou");
                money -= price;
                if (money < 0) money = 0;
                ++pageNoMax;
                if (Main::TEST_FLAG) {
                    // Test builds note, for each kind bought, where the game stood then.
                    kinokoMaxRankLog[pageNoMax] = kinokoMaxRank;
                    playTimeLog[pageNoMax] = playTimeLogOnly;
                    houchiTimeLog[pageNoMax] = houchiTimeLogOnly;
                    joukaRankLog[pageNoMax] = bookRank;
                }
                if (unlockIsReported(pageNoMax) && main->myFireBase)
                    main->myFireBase->send("kinokoRank_" + std::to_string(pageNoMax));
                if (kinokoKaihouJisseki == 0 && pageNoMax >= KINOKO_MAX) {
                    kinokoKaihouJisseki = 1;
                    jissekiUpdate(23, 1);
                }
                if (auto chooser = popups::as<KinokoSyutsugenPop>(kinokoSyutsugenPop);
                    chooser && chooser->stat == 1) {
                    if (chooser->nextPage >= pageNoMax - 1) chooser->nextPage = pageNoMax;
                    chooser->newKinokoKaihou();
                }
                pop.close();
                if (layerPopDummy)
                    popups::openAs<KinokoKaihouKanryouPop>(kinokoKaihouKanryouPop, *this, *layerPopDummy,
                                                           pageNoMax);
                setMoney();
                break;
            }
            case KinokoKaihouKakuninPop::NO:
                popups::closeWith(pop, "se_closeButton");
                break;
            default:
                break;
        }
    });
}

void MainScene::kinokoKaihouKanryouPopRow() {
    popups::driveAs<KinokoKaihouKanryouPop>(kinokoKaihouKanryouPop, [this](KinokoKaihouKanryouPop& pop) {
        switch (pop.onButtonFlg) {
            case KinokoKaihouKanryouPop::OK:
                popups::playSE("se_button");
                pop.close();
                if (pageNoMax >= KINOKO_MAX && layerEnsyutsuDummy)
                    popups::openAs<EndingEnsyutsu>(endingEnsyutsu, *this, *layerEnsyutsuDummy);
                break;
            case KinokoKaihouKanryouPop::SHARE:
            case KinokoKaihouKanryouPop::TWITTER:
            case KinokoKaihouKanryouPop::LINE:
                sharePopOpen(false);
                break;
            default:
                break;
        }
    });
}

// ------------------------------------------------------------------ the sprayer recovery

bool MainScene::kirifukiKaifukuPopWaterRunning() {
    auto window = popups::as<KirifukiKaifukuPop>(kirifukiKaifukuPop);
    return window && window->waterEvent != 0;
}

void MainScene::kirifukiKaifukuPopRow() {
    popups::driveAs<KirifukiKaifukuPop>(kirifukiKaifukuPop, [this](KirifukiKaifukuPop& pop) {
        // Rubbing the window: every idle droplet under the finger is taken.
        if ((pop.onButtonDownFlg == 1 || pop.onButtonDownFlg == 2) &&
            kirifukiKaifukuTime < kirifukiKaifukuTimeMax && pop.dummyMC && pop.pop) {
            pop.dummyMC->setPosition(pop.moveX - pop.pop->x(), pop.moveY - pop.pop->y());
            for (int i = 1; i <= KirifukiKaifukuPop::SUITEKI_MAX; ++i) {
                auto& drop = pop.suiteki[i];
                if (!drop || !drop->visible() || pop.suitekiEvent[i] != 0) continue;
                auto box = drop->getChildByName("dummy2");
                if (!box || !collision(*pop.dummyMC, *box)) continue;
                popups::playSE("se_suiteki");
                pop.suitekiEvent[i] = 1;
            }
        }
        pop.onButtonDownFlg = 0;
        switch (pop.onButtonFlg) {
            case KirifukiKaifukuPop::OK:
                if (pop.waterEvent == 0) {
                    popups::playSE("se_button");
                    pop.close();
                }
                break;
            case KirifukiKaifukuPop::QUICK:
                if (layerPopDummy) {
                    if (!kirifukiKaifukuDougaPop) popups::playSE("se_button");
                    popups::openAs<KirifukiKaifukuDougaPop>(kirifukiKaifukuDougaPop, *this, *layerPopDummy);
                }
                break;
            default:
                break;
        }
        pop.onButtonUpFlg = 0;
    });
}

void MainScene::kirifukiKaifukuDougaPopRow() {
    // A paid flag lasts while its popup is present, so that the resume after the video
    // takes no idle bonus; once the popup is gone it no longer holds the next ones back.
    videoRow<KirifukiKaifukuDougaPop>(
        *this, kirifukiKaifukuDougaPop, getRewardKirifuki, [this](KirifukiKaifukuDougaPop& pop) {
            // A mist ticket held is spent in place of the video.
            if (kirifukiTicket <= 0) return false;
            popups::playSE("se_button");
            --kirifukiTicket;
            kirifukiKaifukuTime = kirifukiKaifukuTimeMax;
            auto window = popups::as<KirifukiKaifukuPop>(kirifukiKaifukuPop);
            if (window) window->kirifukiKaifukuTimeUpdate();
            pop.close();
            if (window) {
                window->showTickets(kirifukiTicket);
                popups::enable(window->pop, false);
            }
            return true;
        });
}

// ------------------------------------------------------------------ the fever video

void MainScene::feverDougaPopRow() {
    videoRow<FeverDougaPop>(*this, feverDougaPop, getRewardFever, [](FeverDougaPop&) { return false; });
}

// ------------------------------------------------------------------ the notices

void MainScene::feverKaihouPopRow() {
    closeOnlyRow<FeverKaihouPop>(feverKaihouPop, FeverKaihouPop::CODE_OK, "se_button");
}

void MainScene::dougaMissPopRow() {
    closeOnlyRow<DougaMissPop>(dougaMissPop, DougaMissPop::CODE_CLOSE, "se_closeButton");
}

void MainScene::ticketGomiPopRow() {
    closeOnlyRow<TicketGomiPop>(ticketGomiPop, TicketGomiPop::CODE_OK, "se_button");
}
