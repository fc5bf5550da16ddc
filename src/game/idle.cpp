// Idle progress on return (the idle bonus and everything else that time away moves on), the
// idle-bonus popup, the picture book and the achievements board.
#include <algorithm>
#include <cmath>
#include <optional>

#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "popups/book_popups.h"
#include "popups/houchi_bonus_pop.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "popups/popup_host.h"
#include "rt/runtime.h"
#include "shell/loading.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "shell/scene_controller.h"
#include "store/my_sql_lite.h"
#include "util/tutility.h"

namespace idle {

// Adds up the output of s seconds away, boardOutput being the amount per second. The rate is flat
// for the first hour, climbs evenly over the next nine to GURAFU_K times boardOutput, then stays
// there. With boardOutput 10, half an hour gives 10 * 1800 = 18000.
double bonusOf(double boardOutput, int32_t s) {
    constexpr double NINE_HOURS = 3600 * 9;
    // The rise in the rate for each second of the nine-hour climb.
    const double ga = (boardOutput * GameState::GURAFU_K - boardOutput) / NINE_HOURS;
    double money = 0;
    if (s < 3600) {
        // A negative s also lands here and, with a positive output, gives a negative sum, which
        // houchiBonus treats as nothing to offer.
        money += boardOutput * s;
    } else if (s < 36000) {
        const double t = s - 3600;
        money += boardOutput * 3600;
        // The area of a trapezoid: the rate at the start, boardOutput, plus the rate at the end,
        // boardOutput + t * ga, times t, halved. For s = 10800, t is 7200, added to the full first
        // hour.
        money += (t * ga + boardOutput + boardOutput) * t / 2;
    } else {
        money += boardOutput * 3600;
        // The same trapezoid over the whole climb. Its end rate equals boardOutput * GURAFU_K, the
        // rate used beyond 36000 s, so the total has no jump where the branches meet.
        money += (NINE_HOURS * ga + boardOutput + boardOutput) * NINE_HOURS / 2;
        money += boardOutput * (s - 36000) * GameState::GURAFU_K;
    }
    return money;
}

}  // namespace idle

namespace {

// Both values are signed and describe the same clamped span.
struct Away {
    double ms = 0;
    int32_t s = 0;
};

// The time since a stored departure stamp, or nothing without one; whole seconds with the
// fraction dropped. A clock set back since the departure measures negative, down to as far
// as the longest absence counted the other way.
std::optional<Away> awayFrom(Main& main, const char* key) {
    if (!main.so) return std::nullopt;
    const double stamp = main.so->data.get(key).number();
    // Stops a NaN here, before it could reach the conversion to an integer below.
    if (std::isnan(stamp)) return std::nullopt;
    Away a;
    a.ms = std::clamp(rt::Runtime::current().clock().wallMs() - stamp, -GameState::CHUDAN_TIME_MAX,
                      GameState::CHUDAN_TIME_MAX);
    // Truncation goes towards zero on both sides: 59999 ms is 59 s, and -1500 ms is -1 s.
    a.s = static_cast<int32_t>(std::trunc(a.ms / 1000));
    return a;
}

}  // namespace

// Settles the money side of an absence, measured from its own stamp, apart from houchiOther. An
// amount due is kept in houchiMoney and offered in the popup; houchiBonusPopRow adds it to the
// money when the popup is closed.
void MainScene::houchiBonus() {
    if (const auto away = awayFrom(*main, "chudanTimeMoney")) {
        // Test builds add up the seconds away for their per-kind log.
        if (Main::TEST_FLAG) houchiTimeLogOnly = jissekiAdd(houchiTimeLogOnly, std::max(away->s, 0));
        if (away->ms < CHUDAN_TIME_MIN) {
            main->pro->setChudanOK_money(1);
        } else {
            houchiMoney = idle::bonusOf(boardOutput, away->s);
            // With an amount due but getRewardHouchiBonus already set, neither branch runs: no
            // popup opens and the settled mark keeps its value.
            if (houchiMoney > 0 && getRewardHouchiBonus == 0) {
                // Stays 0 while the offer is open; the close button's case sets it back to 1.
                main->pro->setChudanOK_money(0);
                houchiBonusPopOpen();
            } else if (!(houchiMoney > 0)) {
                // Nothing to offer: the absence is settled, so that play time is never paid
                // later as time away.
                main->pro->setChudanOK_money(1);
            }
            // Tested apart from the amount, so a long absence counts even when the board earned
            // nothing. jissekiUpdate ignores a goal already earned, so repeats do no harm.
            if (away->s >= HOUCHI_JISSEKI_MOKUHYOU * 3600) {
                houchiJisseki = 1;
                jissekiUpdate(20, 1);
            }
        }
    }
    // Cleared on every path, even without a stamp. houchiBonusTrigger waits for 1 here, so this
    // keeps it from settling again on its next call.
    main->pro->setTitleSceneToMainScene(0);
    chudanTimeMoney = rt::Runtime::current().clock().wallMs();
}

void MainScene::houchiBonusPopOpen() {
    if (!layerPopDummy) return;
    // A popup still on screen starts over with the new amount.
    auto pop = popups::as<HouchiBonusPop>(houchiBonusPop);
    if (!pop) {
        pop = popups::make<HouchiBonusPop>(HouchiBonusPop::CLASS_NAME);
        if (!pop) return;
        houchiBonusPop = pop;
    }
    popups::insertAtMarker(pop, *layerPopDummy);
    pop->_start(*this);
}

// Applies the time away to everything but the money, from its own stamp. The fever is settled in
// order: an absence that ends it first sets the full cool-down, which the same absence then
// shortens, and only then is the look chosen.
void MainScene::houchiOther() {
    if (const auto away = awayFrom(*main, "chudanTimeOther")) {
        // A clock set back gives the sprayer, the fever and the spawns nothing and takes
        // nothing from them; only the wait for the next customer grows by it.
        const int32_t s = std::max(away->s, 0);
        // The sprayer.
        if (kirifukiKaifukuFlg > 0) {
            // While this recovery runs, the time away advances its timer alone and leaves kirifuki
            // as it is.
            kirifukiKaifukuTime = std::min(kirifukiKaifukuTime + s, kirifukiKaifukuTimeMax);
        } else if (kirifukiMax > 0) {
            // Refills at a pace of kirifukiMax per 900 s. With a maximum of 30 that is one per 30
            // s: from 5, 100 s away gives 5 + 3.33, cut to 8. The test above keeps the division
            // from meeting zero.
            kirifuki = std::min(static_cast<int32_t>(kirifuki + s / (900.0 / kirifukiMax)), kirifukiMax);
        }
        // The fever.
        if (s >= 300 && feverTime > 0) {
            // With s = 400 the fever ends and the cool-down becomes FEVER_INTERVAL_MAX - 400, or 0
            // if that is lower. Under 300 s feverTime is left untouched.
            feverTime = 0;
            feverInterval = FEVER_INTERVAL_MAX;
        }
        if (feverInterval > 0) feverInterval = std::max(feverInterval - s, 0);
        if (feverInterval <= 0 && feverTime > 0) {
            popups::playBGM("bgm_main3");
            // A fever still at its full length enters through event 1, unless an event is already
            // set; a partly spent one resumes where it stood.
            if (feverTime == feverLength()) {
                if (feverEvent == 0) feverEvent = 1;
            } else {
                feverResumeRunning();
            }
            if (feverButton) {
                feverButton->gotoAndStop(2);
                Tutility::toEnabled(*feverButton, false);
            }
            if (feverDougaButton) feverDougaButton->setVisible(false);
        } else {
            popups::playBGM("bgm_main1");
            // Without a running fever, leftovers are cleared first; then the button is set up as
            // ready or as cooling down.
            feverEvent = 0;
            feverClipsClear();
            if (haikei) haikei->gotoAndStop(1);
            if (feverInterval <= 0) {
                if (feverButton) feverButton->gotoAndPlay(3);
                feverReadyLook();
                feverDougaLeave(false);
                if (feverButton) Tutility::toEnabled(*feverButton, true);
                if (feverDougaButton) Tutility::toEnabled(*feverDougaButton, false);
            } else {
                feverCoolDownLook();
                if (feverButton) Tutility::toEnabled(*feverButton, false);
            }
        }
        // The next customer's wait.
        orderHouchi(away->s);
        // New pieces: one per 30 s away, as many as there are free cells.
        int32_t free = getMapAki();
        // Whole spans only: 95 s away gives 3 pieces.
        int32_t n = s / 30;
        int32_t picks = 0;
        // Tries random cells until the pieces are placed or the free cells run out. Both counts
        // fall together, on a placement and on a give-up alike, so the loop ends even if no cell
        // qualifies.
        while (n > 0 && free > 0) {
            const int32_t x = Tutility::getRandom(1, MAP_X_MAX);
            const int32_t y = Tutility::getRandom(1, MAP_Y_MAX);
            auto& piece = kinoko[y][x];
            // A cell takes a piece only if it is open on the map, its piece has rank 0 and no
            // merge is under way there.
            if (map[y][x] > 0 && piece && piece->rank == 0 && kinokoMergeEvent[y][x] == 0) {
                // The nonzero rank is what marks the cell as taken for later picks.
                piece->rank = kinokoSyutsugenPer(Tutility::getRandom(1, 100));
                boardLedger.spawned += 1;
                if (auto picture = piece->picture()) picture->gotoFrame(piece->rank);
                piece->gotoAndPlay(20);
                piece->setVisible(true);
                setRankHyouji(*piece);
                --n;
                --free;
                picks = 0;
            }
            // picks counts misses since the last placement and is not reset here, so once it
            // reaches LOOP_MAX each further miss gives up another piece until one is placed.
            if (++picks >= LOOP_MAX) {
                --n;
                --free;
            }
        }
        // Checked after the spawns, since they may have filled the last cell.
        if (getMapAki() == 0 && cellFullJisseki == 0 && bookRank >= MAP_MAX_BOOK_RANK) {
            cellFullJisseki = 1;
            jissekiUpdate(21, 1);
        }
        kirifukiFukidashiUpdate();
        setSpec();
    }
    // Restamped even when no stamp was stored, so the next absence has a start to count from.
    chudanTimeOther = rt::Runtime::current().clock().wallMs();
    main->pro->setChudanOK_other(1);
}

// ------------------------------------------------------------------ the idle-bonus popup

void MainScene::houchiBonusPopRow() {
    popups::driveAs<HouchiBonusPop>(houchiBonusPop, [this](HouchiBonusPop& pop) {
        switch (pop.onButtonFlg) {
            case VideoPopup::CODE_VIDEO:
                popups::pressVideo(popups::as<VideoPopup>(houchiBonusPop), [this] { openDougaMissPop(); });
                break;
            case VideoPopup::CODE_CLOSE:
                popups::closeWith(pop, "se_closeButton");
                main->pro->setChudanOK_money(1);
                // A set getRewardHouchiBonus means the plain amount is not added here.
                if (getRewardHouchiBonus == 0 && houchiMoney > 0) {
                    money += houchiMoney;
                    setMoney();
                }
                // Back to 0, or houchiBonus would not offer the next bonus.
                getRewardHouchiBonus = 0;
                break;
            default:
                break;
        }
    });
}

void MainScene::houchiBonusTrigger() {
    // Each early return leaves the title flag at 1, so a later call tries again once the curtain
    // has played out and the popups below are gone.
    if (!playFlg || main->pro->getTitleSceneToMainScene() != 1) return;
    const auto& curtain = main->sceneController ? main->sceneController->loading : nullptr;
    if (curtain && curtain->currentFrame() != curtain->totalFrames()) return;
    if (tutorialPop || reviewPop1 || reviewPop2 || reviewPop3) return;
    houchiBonus();
}

// ------------------------------------------------------------------ the picture book

void MainScene::zukanPopRow() {
    popups::driveAs<ZukanPop>(zukanPop, [this](ZukanPop& book) {
        switch (book.onButtonFlg) {
            case ZukanPop::ENTRY:
                if (layerPopDummy) {
                    // Clicks only if no detail popup is open yet.
                    if (!zukanSyousaiPop) popups::playSE("se_button");
                    // Turns page and slot into a running number: slot 4 is 4 on page 1 and
                    // ZUKAN_MAX + 4 on page 2.
                    popups::openAs<ZukanSyousaiPop>(
                        zukanSyousaiPop, *this, *layerPopDummy,
                        (book.pageNo - 1) * ZukanPop::ZUKAN_MAX + book.onButtonNo);
                }
                break;
            case ZukanPop::NEXT:
                popups::playSE("se_button");
                book.next();
                break;
            case ZukanPop::PREV:
                popups::playSE("se_button");
                book.prev();
                break;
            case ZukanPop::CLOSE:
                popups::closeWith(book, "se_closeButton");
                break;
            default:
                break;
        }
    });
}

void MainScene::zukanSyousaiPopRow() {
    popups::driveAs<ZukanSyousaiPop>(zukanSyousaiPop, [this](ZukanSyousaiPop& detail) {
        switch (detail.onButtonFlg) {
            case ZukanSyousaiPop::CLOSE:
                popups::closeWith(detail, "se_closeButton");
                break;
            case ZukanSyousaiPop::CHARA:
                // One hop at a time; a tap while it hops does nothing.
                if (auto chara = detail.panelChild("chara"); chara && chara->currentFrame() == 1) {
                    popups::playSE("se_chara");
                    // Leaving frame 1 is what shuts out further taps until the clip is back there.
                    chara->gotoAndPlay(2);
                }
                break;
            case ZukanSyousaiPop::SHARE:
            case ZukanSyousaiPop::TWITTER:
            case ZukanSyousaiPop::LINE:
                sharePopOpen(false);
                break;
            default:
                break;
        }
    });
}

// ------------------------------------------------------------------ the achievements board

void MainScene::jissekiPopRow() {
    popups::driveAs<JissekiPop>(jissekiPop, [this](JissekiPop& board) {
        switch (board.onButtonFlg) {
            case JissekiPop::SHARE:
                sharePopOpen(false);
                break;
            case JissekiPop::CLOSE:
                popups::closeWith(board, "se_closeButton");
                break;
            case JissekiPop::SLOT:
                popups::playSE("se_button");
                // This is the board's own method, not MainScene::jissekiUpdate, which earns goals.
                board.jissekiUpdate(board.onButtonNo);
                break;
            default:
                break;
        }
    });
}
