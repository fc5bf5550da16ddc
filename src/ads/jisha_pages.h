#pragma once
// The two screens that promote the maker's other apps, each a library clip around a web
// view of the advert server: the full-screen promotion page (Zengamen, a 480 by 400 page
// over a dimmed background that must load within 3 s or closes itself) and the promotion
// wall (Appjisha, a page that fills the display below a title). Both report to the root:
// its hooks resume the advert slots when a page closes or fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/movie_clip.h"
#include "rt/phone.h"
#include "rt/sprite.h"

namespace rt {
class BitmapData;
class Timer;
}  // namespace rt
class AdManager;
class Main;

// The web page of a promotion screen (AdZengamen and AdAppJisha).
class JishaPage {
public:
    // keepOnStop: the wall keeps its loaded page hidden above the display when it closes;
    // the full-screen page lets its web view go.
    JishaPage(std::string adUrl, bool keepOnStop);
    ~JishaPage();

    // The owner's hooks: the page loaded and passed the title test, or it failed.
    std::function<void()> onComplete;
    std::function<void()> onError;

    void setBox(double x, double y, double w, double h);
    void _start();
    void _stop();
    void _deleteWebView();

    // A link whose target holds this stays inside the page (the ad network's own pages).
    static constexpr const char* STAY_FRAGMENT = "adnw.";

    std::shared_ptr<rt::WebView> webView;
    std::string adUrl;
    std::string adUrl_ram;
    int32_t ngFlg = 99;
    int32_t adX = 0, adY = 0, adW = 0, adH = 0;
    int32_t StartFlg = 0;
    int32_t compFlg = 0;
    int32_t setFlg = 0;

private:
    void makeWebView();
    void showAtBox();
    void hideAway();
    void complete();
    void fail();
    void onLocationChanging(rt::LocationChange& change);
    bool keepOnStop_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

class Zengamen : public rt::Sprite {
public:
    Zengamen(Main* oya, AdManager* adManager, int32_t type);
    ~Zengamen() override;

    void _start();
    void _complete();
    void _error();
    void call_zengamen_stop(int32_t flg);
    void set_alpha(double alpha = 0.6);
    // Off the root's display, for good (the manager drops it).
    void takeOff();
    bool isStarted() const { return adZengamen && adZengamen->StartFlg == 1; }

    static constexpr double LOAD_LIMIT_MS = 3000;

    std::shared_ptr<rt::MovieClip> mc;
    std::shared_ptr<rt::MovieClip> ad_waku;
    std::shared_ptr<rt::DisplayObject> haikei, loading, close_btn;
    std::unique_ptr<JishaPage> adZengamen;
    Main* oya;
    AdManager* adManager;
    int32_t stat = 0;  // 0 not loaded, 2 shown, 9 failed
    std::shared_ptr<rt::Timer> timer;
    int32_t timerFlg = 0;
    int32_t displaynHeight = 1120, displayWidth = 640;

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

class Appjisha : public rt::Sprite {
public:
    Appjisha(Main* oya, AdManager* adManager, std::shared_ptr<rt::BitmapData> haikei,
             std::shared_ptr<rt::BitmapData> closeBtn, std::shared_ptr<rt::BitmapData> title);
    ~Appjisha() override;

    void _start();
    void _complete();
    void _error();
    void call_stop(int32_t flg);
    void takeOff();
    bool isStarted() const { return adZengamen && adZengamen->StartFlg == 1; }

    std::shared_ptr<rt::MovieClip> mc;
    std::shared_ptr<rt::DisplayObject> _in, close_btn, haikei, moji, loading;
    std::unique_ptr<JishaPage> adZengamen;
    Main* oya;
    AdManager* adManager;
    int32_t stat = 0;
    int32_t displayWidth = 640, displaynHeight = 1120;
    std::string adUrl;

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// The visible display in stage units as the promotion screens work it out (the root's rule
// without its height limit; the desktop build is 640 by 1120).
struct JishaDisplay {
    int32_t width = 640, height = 1120;
};
JishaDisplay jishaDisplaySize();
