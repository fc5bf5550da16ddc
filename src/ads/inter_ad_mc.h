#pragma once
// The interstitial overlay: a panel over the whole app with an advert page of its own (the
// 600 by 500 rectangle) and a close button. Frame 1 is its look as an interstitial (under
// the loading curtain, or on resumption), frame 2 its look as the idle advert, which comes
// up after a minute without a touch. It counts the idle frames itself, every frame.
#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad.h"
#include "rt/movie_clip.h"
#include "rt/sprite.h"

class AdManager;
class Main;

class BaseInterAdMC : public rt::Sprite {
public:
    BaseInterAdMC(Main* main, AdManager* adManager, std::string url, int32_t reloadSec);
    ~BaseInterAdMC() override;

    void setHouchiDispSec(int32_t sec);
    void setHouchiOn(bool flg);
    void setChudanFukkiOn(bool flg);
    bool getChudanFukkiOn() const;
    void clear();

    bool _start();
    bool _start_houchi();
    void _stop();
    void _stop_and_ad_active();

    bool isDisp() const { return dispFlg == 1; }

    Main* main;
    AdManager* adManager;
    std::shared_ptr<Ad> ad;
    std::shared_ptr<rt::MovieClip> mc;  // the library clip with the two looks
    std::shared_ptr<rt::DisplayObject> ad_dummyddd;
    std::shared_ptr<rt::DisplayObject> close_btn_dd;
    int32_t dispFlg = 0;
    std::string url;
    int32_t houtiDisp = 0;
    int32_t change_flg = 1;

private:
    void onFrame();
    void installClose();
    void onClose();
    void watchTouches();
    std::shared_ptr<rt::DisplayObject> self();
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

class InterAdMC : public BaseInterAdMC {
public:
    using BaseInterAdMC::BaseInterAdMC;
};
