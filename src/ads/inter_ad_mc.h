#pragma once
// The interstitial overlay: a full-display layer on the root, hidden until it shows its
// advert page as an interstitial (on resume, after a minute without touches, or under the
// scene curtain). It holds the idle-advert and resume-interstitial settings that the
// scenes change.
//
// Without a web view for advert pages its page never loads, so the advert check never
// passes and the overlay never shows.
#include <cstdint>
#include <memory>

#include "ads/ad.h"
#include "rt/sprite.h"

class AdManager;

class BaseInterAdMC : public rt::Sprite {
public:
    explicit BaseInterAdMC(AdManager* adManager);

    // The idle interstitial comes after `sec` seconds' worth of frames without a touch; the
    // frame rate is read now.
    void setHouchiDispSec(int32_t sec);
    // Idle interstitial on or off; off also clears the frames counted towards it.
    void setHouchiOn(bool flg);
    // Whether a resumption may show an interstitial.
    void setChudanFukkiOn(bool flg);
    bool getChudanFukkiOn() const;
    // Starts the interstitial count afresh: no switch and no idle frame since now.
    void clear();

    // Whether the overlay shows now.
    bool isDisp() const { return disp_; }
    void show();
    void hide();

    AdManager* adManager;
    std::shared_ptr<Ad> ad;  // its own page: the 600 by 500 rectangle, reloading every 60 s
    int32_t houchiDispFrame = 0;
    bool houchiOn = false;

private:
    bool disp_ = false;
};

class InterAdMC : public BaseInterAdMC {
public:
    using BaseInterAdMC::BaseInterAdMC;
};
