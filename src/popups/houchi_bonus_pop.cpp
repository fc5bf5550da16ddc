/*
 * Works out what taking the idle bonus, plain or doubled, would leave the player with, and
 * compares both sums with the next kind's price to choose between hint, notice and close button.
 * _start puts moved parts back, fill writes the amounts and sets the first view, and step times
 * the hint and brings in the close button. Once the video is granted, showPaid switches to the
 * paid view.
 */
#include "popups/houchi_bonus_pop.h"

#include <algorithm>

#include "game/main_scene.h"
#include "pieces/chara.h"
#include "shell/main.h"

namespace {

double capped(double v) {
    return std::min(v, MainScene::MONEY_MAX);
}

}  // namespace

int32_t HouchiBonusPop::rewardFlag() const {
    MainScene* scene = mainScene();
    return scene ? scene->getRewardHouchiBonus : 0;
}

void HouchiBonusPop::grantReward() {
    MainScene* scene = mainScene();
    if (!scene) return;
    // The scene pays first: showPaid reads houchiMoney afresh and would otherwise draw the state
    // from before the grant.
    scene->setRewardHouchiBonus();
    // The amount box shows the doubled bonus that has just been paid.
    showPaid();
}

void HouchiBonusPop::bind() {
    // Binds once per object. closeY_ and wakuY_ must be read before fill or showPaid moves those
    // parts; a second reading could take a moved place for the original one.
    if (bound_ || !pop) return;
    bound_ = true;
    waku_ = panelChild("waku");
    jouhouWaku_ = panelChild("jouhouWaku");
    kaihouWaku_ = panelChild("kaihouWaku");
    oshiraseMC_ = panelChild("oshiraseMC");
    dougaMC_ = panelChild("dougaMC");
    if (waku_) bonus_ = popups::BigNumber(*waku_, "houchiBonus", BONUS_X_ALONE);
    if (jouhouWaku_) douga_ = popups::BigNumber(*jouhouWaku_, "houchiBonusDouga", DOUGA_X_ALONE);
    if (kaihouWaku_)
        if (auto fukidashi = kaihouWaku_->getChildByNameAs<rt::MovieClip>("fukidashi"))
            price_ = popups::BigNumber(*fukidashi, "newKinokoPrice", PRICE_X_ALONE);
    if (auto close = closeButton()) closeY_ = close->y();
    if (waku_) wakuY_ = waku_->y();
}

void HouchiBonusPop::_start(rt::DisplayObject& owner) {
    // A popup started again starts over: its frame count, its close button and its hint.
    keikaFrame = 0;
    setVideoRewardFrame = 0;
    isPlayed = false;
    bind();
    if (auto close = closeButton()) close->setY(closeY_);
    if (waku_) waku_->setY(wakuY_);
    if (kaihouWaku_) {
        kaihouWaku_->setVisible(true);
        // Frame 2 is the hint's waiting state: step plays it on from 3 only when it finds it
        // there.
        kaihouWaku_->gotoAndStop(2);
    }
    popups::show(jouhouWaku_, true);
    popups::show(dougaButton(), true);
    VideoPopup::_start(owner);
}

void HouchiBonusPop::setHouchiBonus() {
    MainScene* scene = mainScene();
    if (!scene) return;
    if (scene->houchiMoney > MainScene::MONEY_MAX) scene->houchiMoney = MainScene::MONEY_MAX;
    // Both sums are the player's money after payment, capped at MONEY_MAX: with 100 in hand and a
    // bonus of 40 they are 140 and 180.
    bonusAddMoney = capped(scene->money + scene->houchiMoney);
    bonusDougaAddMoney = capped(scene->money + 2 * scene->houchiMoney);
    bonus_.show(popups::moneyTexts(scene->houchiMoney));
}

void HouchiBonusPop::setHouchiBonusDouga() {
    MainScene* scene = mainScene();
    if (scene) douga_.show(popups::moneyTexts(capped(2 * scene->houchiMoney)));
}

void HouchiBonusPop::setNewKinokoPrice() {
    MainScene* scene = mainScene();
    if (!scene) return;
    newKinokoPrice = popups::kinokoNumber(scene->pageNoMax + 1, 3);
    price_.show(popups::moneyTexts(newKinokoPrice));
}

void HouchiBonusPop::fill() {
    MainScene* scene = mainScene();
    if (!scene) return;
    popups::show(closeButton(), true);
    setHouchiBonus();
    const bool more = scene->pageNoMax < MainScene::KINOKO_MAX;
    if (more) {
        const int32_t next = scene->pageNoMax + 1;
        auto fukidashi = kaihouWaku_ ? kaihouWaku_->getChildByNameAs<rt::MovieClip>("fukidashi") : nullptr;
        if (auto chara = fukidashi ? fukidashi->getChildByNameAs<CharaHolder>("newChara") : nullptr) {
            popups::showChara(*chara, scene, next);
            popups::silhouette(*chara, true);
            popups::freeze(*chara);
        }
        setNewKinokoPrice();
        // A kind not yet made on the board keeps its price hidden. Otherwise, if the plain bonus
        // already covers the price, the hint goes and the close button takes its height.
        if (scene->kinokoMaxRank < next) {
            price_.showAlone("???");
        } else if (newKinokoPrice <= bonusAddMoney) {
            popups::show(kaihouWaku_, false);
            if (auto close = closeButton(); close && kaihouWaku_) close->setY(kaihouWaku_->y());
        }
    }
    setHouchiBonusDouga();
    popups::show(dougaMC_, false);
    popups::show(oshiraseMC_, false);
    // The close button waits for step to show it again. With no kind left to unlock it must stay
    // visible, since step then returns before reaching that line.
    if (more && kaihouWaku_ && kaihouWaku_->currentFrame() != kaihouWaku_->totalFrames())
        popups::show(closeButton(), false);
    setVideoReward();
    popups::enable(pop, true);
    popups::enable(dougaButton(), true);
    popups::enable(closeButton(), true);
    if (auto douga = dougaButton()) popups::enable(douga->getChildByName("xText"), false);
}

void HouchiBonusPop::step() {
    MainScene* scene = mainScene();
    if (!scene || currentFrame() != frames().pose) return;
    ++keikaFrame;
    if (keikaFrame == 1) popups::playSE("se_houchiBonus");
    if (keikaFrame < HINT_FRAMES || scene->pageNoMax >= MainScene::KINOKO_MAX || !kaihouWaku_) return;
    if (kaihouWaku_->currentFrame() == 2 && newKinokoPrice > bonusAddMoney) {
        kaihouWaku_->setVisible(true);
        kaihouWaku_->gotoAndPlay(3);
    }
    if (newKinokoPrice <= bonusAddMoney || kaihouWaku_->currentFrame() == kaihouWaku_->totalFrames() - 1) {
        // The notice needs a price between the two sums: at 140 and 180 a price of 150 brings it
        // out, 140 needs no video, and 200 is out of reach even with it.
        if (scene->kinokoMaxRank >= scene->pageNoMax + 1 && newKinokoPrice > bonusAddMoney &&
            newKinokoPrice <= bonusDougaAddMoney)
            popups::show(oshiraseMC_, true);
        popups::show(closeButton(), true);
    }
}

void HouchiBonusPop::showPaid() {
    setHouchiBonus();
    popups::show(kaihouWaku_, false);
    popups::show(jouhouWaku_, false);
    popups::show(oshiraseMC_, false);
    if (waku_) waku_->setY(WAKU_PAID_Y);
    popups::show(dougaMC_, true);
    popups::show(dougaButton(), false);
}
