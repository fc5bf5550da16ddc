#include "ads/inter_ad_mc.h"

#include "ads/ad_manager.h"
#include "shell/main.h"

BaseInterAdMC::BaseInterAdMC(AdManager* adManager)
    : adManager(adManager), ad(std::make_shared<Ad>("_600_500.php", 600, 500, 60)) {
    setVisible(false);
    ad->_start();
}

void BaseInterAdMC::setHouchiDispSec(int32_t sec) {
    const int32_t fps = adManager && adManager->main ? adManager->main->fps : 24;
    houchiDispFrame = sec * fps;
}

void BaseInterAdMC::setHouchiOn(bool flg) {
    houchiOn = flg;
    if (!flg && adManager) adManager->houchiFPSCntNow = 0;
}

void BaseInterAdMC::setChudanFukkiOn(bool flg) {
    if (adManager) adManager->chudanFukkiOn = flg;
}

bool BaseInterAdMC::getChudanFukkiOn() const {
    return adManager && adManager->chudanFukkiOn;
}

void BaseInterAdMC::clear() {
    if (!adManager) return;
    adManager->kirikaeCntNow = 0;
    adManager->lastCMTime = AdManager::nowSec();
    adManager->houchiFPSCntNow = 0;
}

void BaseInterAdMC::show() {
    disp_ = true;
    setVisible(true);
}

void BaseInterAdMC::hide() {
    disp_ = false;
    setVisible(false);
}
