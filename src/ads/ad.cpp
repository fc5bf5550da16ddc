/*
 * Runs one web page in a view laid over the stage and moves it between its box and places off
 * screen. The slot loads its address in _reload, and the view answers through onComplete or
 * onError, which settle the state and show or hide the page. StartFlg (wanted), compFlg
 * (accepted), ngFlg (failed or not loaded) and chudanFlg (suspended) are shared by these steps. A
 * timer drives retries and periodic reloads through onTick. A box must be set before _start takes
 * effect, either earlier or through its argument.
 */
#include "ads/ad.h"

#include <cmath>
#include <stdexcept>

#include "ads/ad_manager.h"
#include "ads/ad_ng.h"
#include "rt/display_object.h"
#include "rt/runtime.h"
#include "rt/timer.h"
#include "shell/main.h"
#include "util/my_util.h"

namespace {

// reload_sec and timerCnt count ticks of this length, not seconds.
constexpr double kTickMs = 10000;
// A load younger than this blocks a new one in _reload; an older one is stopped and replaced.
constexpr double kLoadGiveUpMs = 5000;

// Null without a runtime or a phone service. openWebView passes that on as a null view, which is
// why the slot's methods test webView before using it.
std::shared_ptr<rt::WebViewFactory> webViews() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime || !runtime->services().phone) return nullptr;
    return runtime->services().phone->webViews;
}

double runtimeMs() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->clock().nowMs() : 0;
}

}  // namespace

Ad::Ad(Main* main, AdManager* adManager, std::string adUrl, int32_t reloadSec, int32_t width, int32_t height)
    : adUrl(std::move(adUrl)), url_width(width), url_height(height), main(main), adManager(adManager) {
    if (reloadSec < 30) throw std::invalid_argument("AD ERROR:リロード秒数は30秒以上にしてください");
    // Integer division drops the remainder: 60 gives 6 ticks, while 35 gives 3, which is 30 s. The
    // minimum checked above keeps the result at 3 or more.
    reload_sec = reloadSec / 10;
    makeWebView();
}

Ad::~Ad() {
    if (timer) timer->stop();
    destroyWebView();
}

// The marks are matched case-sensitively and anywhere in the title, so "404 Not Found" fails on
// its first mark.
bool Ad::titleAcceptable(const std::string& title) {
    return !title.empty() && title.find("404") == std::string::npos &&
           title.find("Not") == std::string::npos && title.find("ページが") == std::string::npos;
}

void Ad::dispatch(const char* type) {
    rt::Event e(type);
    dispatchEvent(e);
}

// The callbacks may hold a plain `this`, so each wrapper tests `alive` first and an event arriving
// after the owner is gone does nothing. The handlers are in place before attach, so the view is
// never attached without them.
std::shared_ptr<rt::WebView> Ad::openWebView(std::weak_ptr<const void> alive, std::function<void()> complete,
                                             std::function<void()> error,
                                             std::function<void(rt::LocationChange&)> changing) {
    auto factory = webViews();
    auto view = factory ? factory->create() : nullptr;
    if (!view) return nullptr;
    rt::WebViewHandlers h;
    h.complete = [alive, complete] {
        if (!alive.expired()) complete();
    };
    h.error = [alive, error](const std::string&) {
        if (!alive.expired()) error();
    };
    h.locationChanging = [alive, changing](rt::LocationChange& change) {
        if (!alive.expired()) changing(change);
    };
    view->setHandlers(std::move(h));
    view->attach();
    return view;
}

void Ad::dropWebView(std::shared_ptr<rt::WebView>& view) {
    if (!view) return;
    // The handlers go first, so nothing raised by stop, detach or dispose can call back into an
    // owner that is letting the view go.
    view->setHandlers({});
    view->stop();
    view->detach();
    view->dispose();
    view.reset();
}

void Ad::makeWebView() {
    webView = openWebView(
        alive_, [this] { onComplete(); }, [this] { onError(); },
        [this](rt::LocationChange& change) { onLocationChanging(change); });
    if (!webView) return;
    // A fresh view holds no page. The value 99 makes _start and _reload_sec_over load at once
    // instead of waiting for the interval.
    ngFlg = 99;
    compFlg = 0;
    loaded = false;
    park();
}

void Ad::destroyWebView() {
    dropWebView(webView);
}

void Ad::show() {
    if (webView) webView->setViewPort({double(adX), double(adY), double(adW), double(adH)});
}

// Only y changes, to -2000. The page stays loaded, and show can bring it back without a reload.
void Ad::hide() {
    if (webView) webView->setViewPort({double(adX), -2000, double(adW), double(adH)});
}

// Uses the page's own size rather than the box, since adW and adH are 0 until a position is set.
void Ad::park() {
    if (webView) webView->setViewPort({-1000, -1000, double(url_width), double(url_height)});
}

// The overlay counts only for slots with shurui 0; otherwise its own slot, shurui 1, would be
// covered by the overlay it belongs to.
bool Ad::covered() const {
    if (!adManager) return false;
    return adManager->_is_disp_jishaZengamen() || adManager->_is_disp_jishaWall() ||
           (shurui == 0 && adManager->_is_disp_interAdMC());
}

void Ad::_set_position(const rt::DisplayObject& obj) {
    const rt::Point p = MyUtil::getGlobalPoint(obj);
    _set_position_old(p.x, p.y, obj.width(), obj.height());
}

void Ad::_set_position_old(double x, double y, double width, double height) {
    adX = static_cast<int32_t>(std::trunc(x));
    adY = static_cast<int32_t>(std::trunc(y));
    adW = static_cast<int32_t>(std::trunc(width));
    adH = static_cast<int32_t>(std::trunc(height));
    // Moving the box also shows or hides the page and sends the matching event, so listeners can
    // hear DISPLAY_OK again for a page already on screen.
    if (StartFlg == 1 && compFlg == 1 && chudanFlg == 0) {
        show();
        dispatch(DISPLAY_OK);
    } else {
        hide();
    }
}

// Coordinates are on the 640x1120 stage, with the extra display area split evenly around it. For a
// 768x1320 display x is -64 and y is 1120 + 100 - 100 = 1120, so the 100-high strip ends at the
// display's bottom edge, 1220.
void Ad::_setOnlyDisplayFotter() {
    const int32_t dw = main ? main->displayWidth : 640;
    const int32_t dh = main ? main->displaynHeight : 1120;
    _set_position_old(-(dw - 640) / 2.0, 1120 + (dh - 1120) / 2.0 - 100, dw, 100);
}

void Ad::_setOnlyDisplayHeader() {
    const int32_t dw = main ? main->displayWidth : 640;
    const int32_t dh = main ? main->displaynHeight : 1120;
    _set_position_old(-(dw - 640) / 2.0, -(dh - 1120) / 2.0, dw, 100);
}

void Ad::_reload() {
    timerCnt = 0;
    if (!webView) return;
    // Completion, an error or suspension for a video clears this flag. If none comes, the age test
    // keeps a silent load from blocking later ones forever.
    if (load_chu_flg == 1) {
        if (runtimeMs() - load_time < kLoadGiveUpMs) return;  // still under way
        webView->stop();
        load_chu_flg = 0;
    }
    // compFlg must be 0 before loadURL: leavesPage needs it at 1, so the slot's own navigation is
    // not mistaken for a tapped link.
    ngFlg = 0;
    compFlg = 0;
    loaded = false;
    const std::string id = adManager ? adManager->ad_id : std::string();
    // The full address is kept because leavesPage compares the view's location with it and cuts at
    // "&xram=" to get adUrl back.
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(1, 1000)) +
                "&ad_id=" + MyUtil::encodeQueryValue(id);
    // Set before the call, so a handler that runs inside loadURL can clear it without being
    // overwritten.
    load_chu_flg = 1;
    load_time = runtimeMs();
    try {
        webView->loadURL(adUrl_ram);
    } catch (const std::exception&) {
        load_chu_flg = 0;
        hide();
        dispatch(DISPLAY_NG);
        ngFlg = 1;
    }
}

// After _stop the timer still counts but onTick no longer reloads an accepted page, so timerCnt
// can pass reload_sec and this call then loads a fresh one.
void Ad::_reload_sec_over() {
    if (ngFlg == 1 || ngFlg == 99 || timerCnt >= reload_sec) _reload();
}

void Ad::onComplete() {
    load_chu_flg = 0;
    if (!webView) return;
    // An error already failed this load, so a completion that follows must not bring the page up.
    if (ngFlg == 1) {
        hide();
        return;
    }
    const std::string title = webView->title();
    // An accepted page that completes again with no title keeps its standing instead of being
    // failed.
    if (compFlg == 1 && title.empty()) return;
    if (!titleAcceptable(title)) {
        ngFlg = 1;
        hide();
        dispatch(DISPLAY_NG);
        return;
    }
    if (adManager) adManager->checkOKFlg = 1;
    ngFlg = 0;
    compFlg = 1;
    loaded = true;
    if (StartFlg == 1 && chudanFlg == 0) {
        if (covered()) {
            _chudan();
        } else {
            show();
            dispatch(DISPLAY_OK);
        }
    } else {
        hide();
        dispatch(DISPLAY_NG);
    }
}

void Ad::onError() {
    load_chu_flg = 0;
    // An error after acceptance, such as from something inside the page, leaves the shown page
    // alone.
    if (compFlg == 1) return;
    ngFlg = 1;
    hide();
    dispatch(DISPLAY_NG);
}

void Ad::_start(const rt::DisplayObject* obj) {
    if (obj) _set_position(*obj);
    if (!adManager || !adManager->adNG) throw std::logic_error("no adNG!!!!!!!!!!!!!!");
    // The initial box at -1000 with no size is refused here, so a slot that was never positioned
    // stays unstarted and gets no timer.
    if (adX < -200 || adY < -200 || adW < 1 || adH < 1) return;
    StartFlg = 1;
    if (compFlg == 1 && webView) {
        if (chudanFlg == 0 && covered()) {
            _chudan();
        } else if (chudanFlg == 0) {
            show();
            dispatch(DISPLAY_OK);
        } else {
            hide();
            dispatch(DISPLAY_NG);
        }
    } else if (ngFlg == 1 || ngFlg == 99 || !webView) {
        const bool remade = !webView;
        if (remade) makeWebView();
        if (remade && webView) dispatch(DISPLAY_OK);
        _reload();
    }
    if (timerFlg == 0) {
        if (!timer) {
            timer = std::make_shared<rt::Timer>(kTickMs, 0);
            std::weak_ptr<const void> alive = alive_;
            timer->addEventListener(rt::TimerEvent::TIMER, [this, alive](rt::Event&) {
                if (!alive.expired()) onTick();
            });
        }
        timer->start();
        timerFlg = 1;
    }
}

void Ad::_stop() {
    StartFlg = 0;
    chudanFlg = 0;
    dispatch(DISPLAY_NG);
    hide();
    timerFlg = 0;
}

void Ad::_chudan() {
    if (adManager && adManager->fukki_no_ad == 1) {
        // A video takes the screen: the page goes with its web view and loads again after.
        ngFlg = 99;
        compFlg = 0;
        loaded = false;
        // The dropped view can no longer report its load, and a flag left at 1 would hold back the
        // new view's first load for up to 5 s.
        load_chu_flg = 0;
        destroyWebView();
        dispatch(DISPLAY_NG);
    } else {
        hide();
        dispatch(DISPLAY_NG);
    }
    // Only a slot whose timer was started is marked as suspended.
    if (timerFlg == 1) chudanFlg = 1;
}

void Ad::_onActive() {
    chudanFlg = 0;
    if (webView) {
        if (StartFlg == 1 && compFlg == 1) {
            show();
            dispatch(DISPLAY_OK);
        } else if (StartFlg == 1) {
            park();
            _reload();
        } else {
            park();
        }
    } else {
        makeWebView();
        if (StartFlg == 1) {
            _reload();
            dispatch(DISPLAY_OK);
        }
    }
    // onTick stops the timer while the app is suspended, and timerFlg stays 1, so the restart has
    // to happen here.
    if (timerFlg == 1 && timer && !timer->running()) timer->start();
}

void Ad::onTick() {
    if (main && main->chudanFlg == 1) {
        timer->stop();
        return;
    }
    ++timerCnt;
    if (!webView) return;
    // A failed page is retried on each tick, ahead of the interval and StartFlg tests. An accepted
    // one waits: with reload_sec 6 it reloads on the sixth tick, after 60 s.
    if (ngFlg == 1) {
        timerCnt = 0;
        _reload();
        return;
    }
    if (timerCnt < reload_sec || StartFlg == 0) return;
    timerCnt = 0;
    _reload();
}

// With pageUrl "P" and lastLoad "P&xram=7&ad_id=x", a view standing on lastLoad and heading for
// "Q" leaves. Heading for "P" does not, nor does any move from another page "R".
bool Ad::leavesPage(const std::string& current, const std::string& target, const std::string& pageUrl,
                    const std::string& lastLoad, int32_t compFlg) {
    std::string base = current;
    if (auto cut = current.find("&xram="); cut != std::string::npos && cut > 0) base = current.substr(0, cut);
    return base == pageUrl && current != target && base != target && compFlg == 1 && current == lastLoad;
}

void Ad::onLocationChanging(rt::LocationChange& change) {
    if (!webView) return;
    const std::vector<std::string> list =
        adManager && adManager->adNG ? adManager->adNG->get_ng_list() : std::vector<std::string>{};
    // Without a list no link is sent out, and navigation goes on inside the view. With one, a
    // target containing a listed fragment also stays inside.
    if (list.empty()) return;
    for (const auto& entry : list) {
        const std::string fragment = MyUtil::trim(entry);
        // An empty entry would match every address and keep every link inside the slot.
        if (!fragment.empty() && change.target.find(fragment) != std::string::npos) return;
    }
    if (leavesPage(webView->location(), change.target, adUrl, adUrl_ram, compFlg)) {
        change.cancel();
        dispatch(CLICK);
        MyUtil::webOpen(change.target);
    }
}
