/*
 * Shows two web pages of the advert server inside the app, a full-screen promotion and a wall, and
 * hands closing back to the root. JishaPage owns the web view: it loads the page off the display,
 * moves it into its box once the load event and title test pass, and reports through onComplete or
 * onError. Zengamen and Appjisha put the background, loading clip and close button around it and
 * set the box before _start. Zengamen's page is dropped on each stop, while the wall's stays
 * loaded for the next showing.
 */
#include "ads/jisha_pages.h"

#include <algorithm>
#include <cmath>

#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "rt/bitmap.h"
#include "rt/device.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/timer.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "util/my_util.h"

namespace {

std::shared_ptr<rt::MovieClip> libraryClip(const char* name) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().library) return nullptr;
    return runtime->services().library->create(name);
}

// A placed child of the clip, or a stand-in of the given box when the clip lacks it.
std::shared_ptr<rt::DisplayObject> placed(rt::MovieClip* mc, rt::Sprite& owner, const char* name, double x,
                                          double y, double w, double h) {
    if (mc)
        if (auto c = mc->getChildByName(name)) return c;
    auto s = std::make_shared<rt::Sprite>();
    s->setName(name);
    s->graphics().beginFill(0xFFFFFF, 0.0);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    owner.addChild(s);
    return s;
}

// Fires on the press, not on the release. fn usually holds a bare this, so the token is tested
// before it runs, and the earlier listener is removed so that a second call replaces it.
void onPress(Main* main, rt::DisplayObject& obj, std::weak_ptr<const void> alive, std::function<void()> fn) {
    if (!main || !main->myClickManager) return;
    main->myClickManager->removeEventListener(obj);
    main->myClickManager->addEventListenerDown(obj, [alive, fn](rt::MouseEvent&) {
        if (!alive.expired()) fn();
    });
    main->myClickManager->setDownMeido(obj, 0);
}

void stopClip(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(obj)) clip->stop();
}
void playClip(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(obj)) clip->play();
}

void putBitmap(const std::shared_ptr<rt::DisplayObject>& holder,
               const std::shared_ptr<rt::BitmapData>& data) {
    auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(holder);
    if (!c || !data) return;
    c->addChild(std::make_shared<rt::Bitmap>(data, true));
}

}  // namespace

// Keeps one side of the 640 by 1120 stage and stretches the other to the screen's shape. A 1080 by
// 2340 screen has ratio 2.17, above 1.75, so the height becomes 1386 and the width stays 640. A
// 1536 by 2048 screen has ratio 1.33, so the width becomes 840 and the height stays 1120. With no
// device or no screen size the defaults stand.
JishaDisplay jishaDisplaySize() {
    JishaDisplay d;
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().device) return d;
    const rt::DeviceInfo& dev = *runtime->services().device;
    if (dev.isDesktop() || dev.screenWidth <= 0 || dev.screenHeight <= 0) return d;
    const double screen = double(dev.screenHeight) / dev.screenWidth;
    const double stage = 1120.0 / 640.0;
    if (screen < stage)
        d.width = static_cast<int32_t>(std::trunc(double(dev.screenWidth) / dev.screenHeight * 1120));
    if (screen > stage)
        d.height = static_cast<int32_t>(std::trunc(double(dev.screenHeight) / dev.screenWidth * 640));
    return d;
}

// ---- the page ----

JishaPage::JishaPage(std::string url, bool keepOnStop) : adUrl(std::move(url)), keepOnStop_(keepOnStop) {}

JishaPage::~JishaPage() {
    _deleteWebView();
}

void JishaPage::makeWebView() {
    if (webView) return;
    webView = Ad::openWebView(
        alive_,
        [this] {
            if (!webView) return;
            // After fail() has set ngFlg, a late load event of this view only moves it off the
            // display and reports nothing.
            if (ngFlg == 1) {
                hideAway();
                return;
            }
            if (!Ad::titleAcceptable(webView->title())) {
                fail();
                return;
            }
            ngFlg = 0;
            compFlg = 1;
            // A page that finishes loading after _stop is remembered in compFlg but not shown.
            if (StartFlg == 1) complete();
        },
        [this] { fail(); }, [this](rt::LocationChange& c) { onLocationChanging(c); });
    if (!webView) return;
    ngFlg = 99;
    compFlg = 0;
    hideAway();
}

void JishaPage::_deleteWebView() {
    Ad::dropWebView(webView);
}

// Fractions are cut toward zero, so 80.9 becomes 80. A view already on show does not move until
// the next showAtBox.
void JishaPage::setBox(double x, double y, double w, double h) {
    adX = static_cast<int32_t>(std::trunc(x));
    adY = static_cast<int32_t>(std::trunc(y));
    adW = static_cast<int32_t>(std::trunc(w));
    adH = static_cast<int32_t>(std::trunc(h));
    setFlg = 1;
}

void JishaPage::showAtBox() {
    if (!webView) return;
    webView->attach();
    webView->setViewPort({double(adX), double(adY), double(adW), double(adH)});
}

// Only y changes, so the page keeps its real size while hidden. The wall is at most 1160 high, so
// at -2000 it ends at -840, still above the display.
void JishaPage::hideAway() {
    if (webView)
        webView->setViewPort({double(adX), keepOnStop_ ? -2000.0 : -1000.0, double(adW), double(adH)});
}

void JishaPage::complete() {
    showAtBox();
    if (onComplete) onComplete();
}

void JishaPage::fail() {
    ngFlg = 1;
    if (webView && !keepOnStop_) webView->detach();
    hideAway();
    // The hook comes last because the owner may drop the web view in it, as Zengamen::_error does
    // through _stop.
    if (onError) onError();
}

void JishaPage::_start() {
    StartFlg = 1;
    // Must come before the compFlg test: opening a new view zeroes compFlg, which can still be 1
    // from a wall page whose view takeOff has dropped.
    makeWebView();
    // The page is still loaded from an earlier showing, so it appears at once without a new
    // request.
    if (compFlg == 1) {
        complete();
        return;
    }
    if (!webView) {
        fail();
        return;
    }
    // adUrl already has a query, so the random number is joined with "&", as in "&xram=417". The
    // full address is kept because onLocationChanging compares against it.
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000));
    compFlg = 0;
    try {
        webView->loadURL(adUrl_ram);
    } catch (const std::exception&) {
        fail();
    }
}

void JishaPage::_stop() {
    StartFlg = 0;
    // compFlg is left alone here: a page that had loaded stays ready for the next _start, and one
    // stopped halfway is requested again.
    if (keepOnStop_) {
        if (webView) webView->stop();
        hideAway();
        return;
    }
    compFlg = 0;
    _deleteWebView();
}

void JishaPage::onLocationChanging(rt::LocationChange& change) {
    if (!webView) return;
    // Tested before leavesPage, so such links go on inside the view; other targets that leave the
    // page are cancelled and opened outside.
    if (change.target.find(STAY_FRAGMENT) != std::string::npos) return;
    if (Ad::leavesPage(webView->location(), change.target, adUrl, adUrl_ram, compFlg)) {
        change.cancel();
        MyUtil::webOpen(change.target);
    }
}

// ---- the full-screen page ----

Zengamen::Zengamen(Main* oya, AdManager* adManager, int32_t type) : oya(oya), adManager(adManager) {
    setName("zengamen");
    const JishaDisplay d = jishaDisplaySize();
    displayWidth = d.width;
    displaynHeight = d.height;
    mc = libraryClip("Zengamen");
    if (mc) addChild(mc);
    haikei = placed(mc.get(), *this, "haikei", -(displayWidth - 640) / 2.0, -(displaynHeight - 1120) / 2.0,
                    displayWidth, displaynHeight);
    loading = placed(mc.get(), *this, "loading", 290, 600, 60, 60);
    ad_waku = mc ? mc->getChildByNameAs<rt::MovieClip>("ad_waku") : nullptr;
    if (ad_waku) {
        // Types 0 and 1 share frame 1, and other types use frame 2. The close button is looked up
        // after this, on the chosen frame.
        ad_waku->gotoAndStop(type == 0 || type == 1 ? 1 : 2);
        close_btn = ad_waku->getChildByName("close_btn");
    }
    if (!close_btn) close_btn = placed(nullptr, *this, "close_btn", 520, 380, 64, 64);
    std::weak_ptr<const void> alive = alive_;
    onPress(oya, *close_btn, alive, [this] { call_zengamen_stop(0); });
    if (ad_waku) ad_waku->setVisible(false);
    // Parked far off the stage until _start moves it to 0, 0.
    setPosition(-3000, -3000);
    std::string url =
        (adManager ? adManager->domain : std::string()) +
        "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(adManager ? adManager->appID : 0) +
        "&d_h=" + std::to_string(displaynHeight) + "&d_w=" + std::to_string(displayWidth) +
        (adManager ? adManager->versionKeys() : "");
    adZengamen = std::make_unique<JishaPage>(url, false);
    adZengamen->onComplete = [this, alive] {
        if (!alive.expired()) _complete();
    };
    adZengamen->onError = [this, alive] {
        if (!alive.expired()) _error();
    };
    stopClip(loading);
}

Zengamen::~Zengamen() {
    if (timer) timer->stop();
}

void Zengamen::set_alpha(double alpha) {
    if (haikei) haikei->setAlpha(alpha);
}

void Zengamen::_start() {
    adZengamen->setBox(80, 431, 480, 400);
    setVisible(true);
    if (ad_waku) ad_waku->setVisible(false);
    loading->setVisible(true);
    playClip(loading);
    if (oya) oya->addChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    // After a failure the screen stays parked off the stage, and neither the timer nor the page is
    // started.
    if (stat == 9) return;
    setPosition(0, 0);
    if (!timer) {
        timer = std::make_shared<rt::Timer>(LOAD_LIMIT_MS, 1);
        std::weak_ptr<const void> alive = alive_;
        timer->addEventListener(rt::TimerEvent::TIMER, [this, alive](rt::Event&) {
            if (alive.expired()) return;
            timerFlg = 0;
            if (stat != 2 && stat != 9 && isStarted()) call_zengamen_stop(0);
        });
    }
    timer->reset();
    timer->start();
    timerFlg = 1;
    // Last on purpose: without a web view the page fails inside this call, and _error must find
    // the timer already running to stop it.
    adZengamen->_start();
}

void Zengamen::_complete() {
    if (ad_waku) ad_waku->setVisible(true);
    if (timer) timer->stop();
    timerFlg = 0;
    loading->setVisible(false);
    stopClip(loading);
    stat = 2;
    setPosition(0, 0);
    if (oya) oya->call_zengamen_ok();
}

// Drops the page and parks the screen but leaves it on the root's display list; call_zengamen_stop
// is the path that takes it off.
void Zengamen::_error() {
    stat = 9;
    if (timer) timer->stop();
    timerFlg = 0;
    setPosition(-3000, -3000);
    adZengamen->_stop();
    if (oya) oya->call_zengamen_ng();
}

// The close button and the load limit both end here with flg 0, which is passed on to the root
// unchanged.
void Zengamen::call_zengamen_stop(int32_t flg) {
    if (timer) timer->stop();
    timerFlg = 0;
    takeOff();
    setVisible(false);
    stopClip(loading);
    adZengamen->_stop();
    if (oya) oya->call_zengamen_stop(flg);
}

void Zengamen::takeOff() {
    if (parent()) parent()->removeChild(*this);
    setPosition(-3000, -3000);
}

// ---- the wall ----

Appjisha::Appjisha(Main* oya, AdManager* adManager, std::shared_ptr<rt::BitmapData> haikeiData,
                   std::shared_ptr<rt::BitmapData> closeData, std::shared_ptr<rt::BitmapData> titleData)
    : oya(oya), adManager(adManager) {
    setName("appjisha");
    mc = libraryClip("Appjisha");
    if (mc) addChild(mc);
    haikei = placed(mc.get(), *this, "haikei", 0, 0, 640, 1120);
    _in = placed(mc.get(), *this, "_in", 10, 100, 620, 1000);
    moji = placed(mc.get(), *this, "moji", 20, 14, 480, 72);
    close_btn = placed(mc.get(), *this, "close_btn", 548, 10, 80, 80);
    loading = placed(mc.get(), *this, "loading", 290, 560, 60, 60);
    putBitmap(haikei, haikeiData);
    putBitmap(close_btn, closeData);
    putBitmap(moji, titleData);
    const JishaDisplay d = jishaDisplaySize();
    displayWidth = d.width;
    // A tall screen is capped: 1386 becomes 1280, so up is 80 and the top parts move up by 80. On
    // an 840 wide display side is 100: the close button goes right by 100, the title and page area
    // left by 100.
    displaynHeight = std::min<int32_t>(d.height, 1280);
    const double up = (displaynHeight - 1120) / 2.0;
    const double side = (displayWidth - 640) / 2.0;
    haikei->setPosition(haikei->x() - side, haikei->y() - up);
    close_btn->setPosition(close_btn->x() + side, close_btn->y() - up);
    moji->setPosition(moji->x() - side, moji->y() - up);
    _in->setPosition(_in->x() - side, _in->y() - up);
    _in->setWidth(displayWidth - 20);
    _in->setHeight(displaynHeight - 120);
    adUrl = (adManager ? adManager->domain : std::string()) +
            "/prof/index_ver3.php?app_id=" + std::to_string(adManager ? adManager->appID : 0) +
            "&v_no=" + MyUtil::encodeQueryValue(adManager ? adManager->vNo : "") +
            "&width=620&height=" + std::to_string(displaynHeight - 120) +
            (adManager ? "&rt_ver=" + std::to_string(adManager->runtimeVersion) : std::string());
    adZengamen = std::make_unique<JishaPage>(adUrl, true);
    std::weak_ptr<const void> alive = alive_;
    adZengamen->onComplete = [this, alive] {
        if (!alive.expired()) _complete();
    };
    adZengamen->onError = [this, alive] {
        if (!alive.expired()) _error();
    };
    onPress(oya, *close_btn, alive, [this] { call_stop(0); });
    setPosition(-3000, -3000);
    adZengamen->setBox(_in->x(), _in->y(), displayWidth - 20, displaynHeight - 120);
}

Appjisha::~Appjisha() = default;

void Appjisha::_start() {
    if (oya) oya->addChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    // Without a web view the page must load again, so the old state is forgotten and the loading
    // clip shows.
    if (!adZengamen->webView) stat = 0;
    setPosition(0, 0);
    loading->setVisible(stat != 2);
    if (stat != 2) playClip(loading);
    // Comes after the loading clip is set up, because a kept page completes inside this call and
    // _complete hides the clip.
    adZengamen->_start();
}

void Appjisha::_complete() {
    loading->setVisible(false);
    stopClip(loading);
    stat = 2;
    setPosition(0, 0);
}

// Only notes the failure: the wall stays up with its close button, and the root is told when
// call_stop runs.
void Appjisha::_error() {
    stat = 9;
}

// The wall stays on the root's display list, off the stage, with its page kept; takeOff is what
// lets both go.
void Appjisha::call_stop(int32_t flg) {
    setPosition(-3000, -3000);
    adZengamen->_stop();
    if (oya) oya->call_appJisha_stop(flg);
}

void Appjisha::takeOff() {
    adZengamen->_deleteWebView();
    if (parent()) parent()->removeChild(*this);
}
