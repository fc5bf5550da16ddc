// Answers of the staging cards and the interstitial rule.
#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "popups/fever_popups.h"
#include "popups/popup_host.h"
#include "popups/staging_cards.h"
#include "shell/main.h"
#include "shell/scene_controller.h"

namespace {

const char* mainMusic(int32_t feverEvent) {
    return feverEvent > 0 ? "bgm_main3" : "bgm_main1";
}

// The OK of an advert card (new kind, desk rank-up): the main music again, the rectangle
// advert off, the card closing, the footer banner back, then the interstitial rule.
template <class Card>
void advertCardOk(MainScene& screen, Card& card) {
    popups::playSE("se_button");
    popups::playBGM(mainMusic(screen.feverEvent));
    card.rectanStop();
    card.close();
    if (screen.main->ad_fotter) screen.main->ad_fotter->_start();
    screen.stagingInter(false);
}

}  // namespace

void MainScene::stagingInter(bool feverResultForm) {
    // After a card's OK an interstitial may show: the advert check passed, at least 90 s
    // since the last one, a board that has come some way, and (but for the fever result,
    // which is shown while the fever still stands in its result state) no fever.
    if (!main->adManager || !main->adManager->sinsaCheck()) return;
    if (main->adManager->getLastInterSec() < DOUGA_INTER_INTERVAL) return;
    if (!feverResultForm && feverEvent != 0) return;
    if (kinokoMaxRank < INTER_KINOKO_MAX_RANK_MIN) return;
    if (main->sceneController) main->sceneController->showInterNow();
}

void MainScene::newKinokoEnsyutsuRow() {
    popups::driveAs<NewKinokoEnsyutsu>(newKinokoEnsyutsu, [this](NewKinokoEnsyutsu& card) {
        switch (card.onButtonFlg) {
            case NewKinokoEnsyutsu::SHARE:
                sharePopOpen(true);
                card.rectanStop();
                break;
            case NewKinokoEnsyutsu::OK:
                advertCardOk(*this, card);
                break;
            default:
                break;
        }
    });
}

void MainScene::bookRankUpEnsyutsuRow() {
    popups::driveAs<BookRankUpEnsyutsu>(bookRankUpEnsyutsu, [this](BookRankUpEnsyutsu& card) {
        if (card.onButtonFlg == BookRankUpEnsyutsu::CODE_OK) advertCardOk(*this, card);
    });
}

void MainScene::feverResultRow() {
    popups::driveAs<FeverResult>(feverResult, [this](FeverResult& card) {
        if (card.onButtonFlg != FeverResult::CODE_OK) return;
        popups::playSE("se_button");
        money += feverBonus;
        feverBonus = 0;
        setMoney();
        card.close();
        stagingInter(true);
    });
}

void MainScene::endingEnsyutsuRow() {
    popups::driveAs<EndingEnsyutsu>(endingEnsyutsu, [this](EndingEnsyutsu& card) {
        switch (card.onButtonFlg) {
            case EndingEnsyutsu::SHARE:
                sharePopOpen(true);
                break;
            case EndingEnsyutsu::OK:
                popups::playSE("se_button");
                card.close();
                break;
            default:
                break;
        }
    });
}
