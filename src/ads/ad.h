#pragma once
// One advert slot: a web view showing one page of the advert server in a box over the
// stage. The page loads unseen, is judged by its title, shows at its box while its owner
// wants it and nothing covers it, reloads every reload interval, is tried again every 10 s
// after a failure, hides while the app is suspended, and sends a link the advert follows to
// the system browser. It reports "DISPLAY_OK" when its page is put at its box and
// "DISPLAY_NG" when it hides, fails or stops.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/events.h"
#include "rt/phone.h"

namespace rt {
class DisplayObject;
class Timer;
}  // namespace rt
class AdManager;
class Main;

class Ad : public rt::EventDispatcher {
public:
    static constexpr const char* DISPLAY_OK = "DISPLAY_OK";
    static constexpr const char* DISPLAY_NG = "DISPLAY_NG";
    static constexpr const char* CLICK = "CLICK";

    // Throws "AD ERROR:リロード秒数は30秒以上にしてください" below 30 s. Makes the web
    // view at once, parked, and loads nothing.
    Ad(Main* main, AdManager* adManager, std::string adUrl, int32_t reloadSec, int32_t width, int32_t height);
    ~Ad() override;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    // The owner wants the slot shown, over `obj` when one is given.
    void _start(const rt::DisplayObject* obj = nullptr);
    void _stop();
    // Reloads now when the last load failed, nothing was loaded yet, or the interval passed.
    void _reload_sec_over();
    void _reload();
    void _chudan();
    void _onActive();
    // The older name of _onActive.
    void _active() { _onActive(); }

    void _set_position(const rt::DisplayObject& obj);
    void _set_position_old(double x, double y, double width, double height);
    void _setOnlyDisplayFotter();
    void _setOnlyDisplayHeader();

    // The page passes the advert check: a title that is not empty and holds none of the
    // marks of an error page.
    static bool titleAcceptable(const std::string& title);
    // A link tapped on the accepted page itself (not a page reached inside the view) leaves
    // for the system browser: the view stands on exactly the address it loaded last, whose
    // part before "&xram=" is the page's own address, and the target is another address.
    // A web view over the stage from the platform, its events going to the handlers while
    // `alive` stands; nothing where the platform has no web views. dropWebView lets one go.
    static std::shared_ptr<rt::WebView> openWebView(std::weak_ptr<const void> alive,
                                                    std::function<void()> complete,
                                                    std::function<void()> error,
                                                    std::function<void(rt::LocationChange&)> changing);
    static void dropWebView(std::shared_ptr<rt::WebView>& view);
    static bool leavesPage(const std::string& current, const std::string& target, const std::string& pageUrl,
                           const std::string& lastLoad, int32_t compFlg);

    std::shared_ptr<rt::WebView> webView;
    std::string adUrl;
    std::string adUrl_ram;
    std::shared_ptr<rt::Timer> timer;
    int32_t timerFlg = 0;
    int32_t ngFlg = 99;  // 99 nothing loaded, 0 loading or accepted, 1 failed
    int32_t adX = -1000, adY = -1000, adW = 0, adH = 0;
    int32_t reload_sec = 6;  // in 10 s ticks
    int32_t StartFlg = 0;
    int32_t& startFlg = StartFlg;
    int32_t timerCnt = 0;
    int32_t compFlg = 0;
    int32_t reload_sec_ng = 1;
    int32_t chudanFlg = 0;
    int32_t url_width = 0, url_height = 0;
    int32_t shurui = 0;  // 1: the interstitial overlay's own slot
    int32_t load_chu_flg = 0;
    double load_time = 0;
    bool loaded = false;  // the current page was accepted (compFlg as a flag)

    Main* main;
    AdManager* adManager;

private:
    void makeWebView();
    void destroyWebView();
    void show();
    void hide();
    void park();
    bool covered() const;
    void dispatch(const char* type);
    void onComplete();
    void onError();
    void onLocationChanging(rt::LocationChange& change);
    void onTick();
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
