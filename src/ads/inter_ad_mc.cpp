/*
 * Puts an advert panel over the root, either on request or after a run of frames without a touch.
 * _start and _start_houchi both halt the other advert slots, show the panel and add it to the
 * root; _stop takes it down, and _stop_and_ad_active also wakes the slots. dispFlg says whether
 * the panel is up, houtiDisp whether it is up as the idle advert. The idle count lives in
 * AdManager: onFrame raises it, touches zero it, and reaching the limit calls _start_houchi.
 */
#include "ads/inter_ad_mc.h"

#include "ads/ad_manager.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "sound/sound_master.h"

namespace {

std::shared_ptr<rt::MovieClip> libraryClip(const char* name) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().library) return nullptr;
    return runtime->services().library->create(name);
}

// Goes down one name per step, so {"houchiAd", "close_btn"} finds the button inside houchiAd. A
// missing name, a step that is no container, or an empty list gives null.
std::shared_ptr<rt::DisplayObject> childPath(rt::DisplayObject* root,
                                             std::initializer_list<const char*> names) {
    std::shared_ptr<rt::DisplayObject> at;
    rt::DisplayObject* cur = root;
    for (const char* n : names) {
        auto* c = dynamic_cast<rt::DisplayObjectContainer*>(cur);
        if (!c) return nullptr;
        at = c->getChildByName(n);
        if (!at) return nullptr;
        cur = at.get();
    }
    return at;
}

// Without the clip library (a bare test root) the overlay keeps the placeholder's shape.
std::shared_ptr<rt::Sprite> box(double x, double y, double w, double h) {
    auto s = std::make_shared<rt::Sprite>();
    // The fill is fully transparent: nothing shows, but the sprite gets a size, which the
    // constructor reads for the advert.
    s->graphics().beginFill(0xFFFFFF, 0.0);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

}  // namespace

BaseInterAdMC::BaseInterAdMC(Main* main, AdManager* adManager, std::string url, int32_t reloadSec)
    : main(main), adManager(adManager), url(std::move(url)) {
    setName("interAdMC");
    mc = libraryClip("InterAdMC");
    if (mc) {
        addChild(mc);
        mc->gotoAndStop(1);
        ad_dummyddd = childPath(mc.get(), {"houchiAd", "ad_dummy"});
        close_btn_dd = childPath(mc.get(), {"houchiAd", "close_btn"});
    }
    // The two parts fall back separately, so a clip that lacks just the button still uses its own
    // advert area.
    if (!ad_dummyddd) {
        auto placeholder = box(20, 290, 600, 500);
        addChild(placeholder);
        ad_dummyddd = placeholder;
    }
    if (!close_btn_dd) {
        auto close = box(560, 220, 64, 64);
        addChild(close);
        close_btn_dd = close;
    }
    setVisible(false);
    ad = std::make_shared<Ad>(main, adManager, this->url, reloadSec,
                              static_cast<int32_t>(ad_dummyddd->width()),
                              static_cast<int32_t>(ad_dummyddd->height()));
    ad->_reload();
    ad->shurui = 1;
    ad->_set_position(*ad_dummyddd);
    // The listener holds a bare this, so it first tests a token that dies with the panel; a frame
    // event after that does nothing.
    std::weak_ptr<const void> alive = alive_;
    addEventListener(rt::Event::ENTER_FRAME, [this, alive](rt::Event&) {
        if (!alive.expired()) onFrame();
    });
}

BaseInterAdMC::~BaseInterAdMC() = default;

// shared_from_this needs a shared_ptr that already owns the panel, so _start and _start_houchi
// cannot be called from the constructor.
std::shared_ptr<rt::DisplayObject> BaseInterAdMC::self() {
    return std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
}

// Turns seconds into frames: 60 s at 24 frames a second gives a limit of 1440. A limit of 0 keeps
// the idle advert from coming up, see onFrame.
void BaseInterAdMC::setHouchiDispSec(int32_t sec) {
    const int32_t fps = main ? main->fps : 24;
    if (adManager) adManager->houchiFPSCntMax = sec * fps;
}

void BaseInterAdMC::setHouchiOn(bool flg) {
    if (!adManager) return;
    adManager->houchiOn = flg;
    if (!flg) {
        adManager->houchiFPSCntNow = 0;
        // Picked up by the next onFrame: 2 only zeroes the count, while 1 also hooks up the touch
        // watch again.
        change_flg = 2;
    } else {
        change_flg = 1;
    }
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

void BaseInterAdMC::installClose() {
    if (!main || !main->myClickManager || !close_btn_dd) return;
    std::weak_ptr<const void> alive = alive_;
    // Taking the old handler off first keeps showings from stacking close handlers on the button.
    main->myClickManager->removeEventListener(*close_btn_dd);
    main->myClickManager->addEventListener(*close_btn_dd, [this, alive](rt::MouseEvent&) {
        if (!alive.expired()) onClose();
    });
    main->myClickManager->setDownMeido(*close_btn_dd, 0);
}

void BaseInterAdMC::onClose() {
    // houtiDisp has to be read before _stop clears it. The music comes back only for the idle
    // advert, since _start does not pause it.
    if (houtiDisp == 1 && main && main->soundMaster) main->soundMaster->rePlayBGM();
    _stop_and_ad_active();
}

// Returns false, with nothing changed, when there is no manager or sinsaCheck refuses. A panel
// that is already up is not started again: the other slots are halted, frame 1 is shown and the
// result is still true.
bool BaseInterAdMC::_start() {
    if (!adManager || !adManager->sinsaCheck()) return false;
    houtiDisp = 0;
    if (dispFlg == 1) {
        adManager->_stop_jishaWall();
        adManager->_stop_jishaZengamen();
        adManager->_adChudanAll();
    } else {
        ad->_reload_sec_over();
        adManager->_stop_jishaWall();
        adManager->_stop_jishaZengamen();
        adManager->_adChudanAll();
        dispFlg = 1;
        setVisible(true);
        ad->_start(ad_dummyddd.get());
        if (main) main->addChild(self());
        installClose();
    }
    if (mc) mc->gotoAndStop(1);
    return true;
}

bool BaseInterAdMC::_start_houchi() {
    if (!adManager || !adManager->sinsaCheck()) return false;
    adManager->houchiFPSCntNow = 0;
    if (dispFlg == 1) {
        adManager->_stop_jishaWall();
        adManager->_stop_jishaZengamen();
        adManager->_adChudanAll();
        houtiDisp = 1;
    } else {
        ad->_reload_sec_over();
        installClose();
        adManager->_stop_jishaWall();
        adManager->_stop_jishaZengamen();
        adManager->_adChudanAll();
        setVisible(true);
        ad->_start(ad_dummyddd.get());
        if (main) main->addChild(self());
        dispFlg = 1;
        houtiDisp = 1;
        if (main && main->soundMaster) main->soundMaster->chudanBGM();
    }
    if (mc) mc->gotoAndStop(2);
    return true;
}

void BaseInterAdMC::_stop() {
    // With the panel down nothing happens, so repeated stops do not repeat the manager's end call.
    if (dispFlg != 1) return;
    setVisible(false);
    ad->_stop();
    dispFlg = 0;
    houtiDisp = 0;
    if (adManager) {
        adManager->houchiFPSCntNow = 0;
        adManager->wrapCallInterFunctionEnd();
    }
}

void BaseInterAdMC::_stop_and_ad_active() {
    _stop();
    if (adManager) adManager->_adActiveAll();
}

void BaseInterAdMC::watchTouches() {
    if (!main || !main->myClickManager) return;
    MyClickManager& taps = *main->myClickManager;
    std::weak_ptr<const void> alive = alive_;
    auto reset = [this, alive](rt::MouseEvent&) {
        if (!alive.expired() && adManager) adManager->houchiFPSCntNow = 0;
    };
    taps.removeEventListener(*main);
    taps.addEventListenerDown(*main, reset);
    taps.addEventListenerMove(*main, reset);
    taps.setDownMeido(*main, 0);
}

void BaseInterAdMC::onFrame() {
    // While the app is suspended the count stands still and a pending change_flg waits for the
    // first frame after it.
    if (!adManager || (main && main->chudanFlg == 1)) return;
    if (change_flg == 1) {
        adManager->houchiFPSCntNow = 0;
        change_flg = 0;
        watchTouches();
    } else if (change_flg == 2) {
        change_flg = 0;
        adManager->houchiFPSCntNow = 0;
    }
    // These cases hold the count at its value instead of zeroing it, so counting goes on from
    // there once they pass.
    if (dispFlg == 1 || adManager->houchiFPSCntMax == 0 || !adManager->houchiOn || !adManager->sinsaCheck() ||
        adManager->_is_disp_jishaZengamen())
        return;
    ++adManager->houchiFPSCntNow;
    // With a limit of 1440 the panel comes up on the 1440th counted frame. _start_houchi does not
    // make the manager's start call itself, so it is made here; _stop makes the end call.
    if (adManager->houchiFPSCntNow >= adManager->houchiFPSCntMax && _start_houchi()) {
        adManager->houchiFPSCntNow = 0;
        adManager->warapCallInterFunctionStart(false, 1);
    }
}
