#pragma once
// The advertising manager: the owner of every banner slot, the interstitial overlay, the
// full-screen promotion page and the promotion wall of the maker's apps, with the counters
// that decide when an interstitial may come.
//
// This build has no web view for advert pages yet, so no page ever loads: the advert check
// (sinsaCheck) never passes, the overlay never shows, the promotion page and the wall never
// open. The manager still keeps every setting, counter and protocol flag the app's screens
// and its suspension read and write, and it carries the video adverts' suspension of the
// app (_videoStart / _videoEnd).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad.h"
#include "ads/ad_ng.h"
#include "ads/inter_ad_mc.h"

namespace rt {
class BitmapData;
}
class Main;

class AdManager {
public:
    // Called with (video flag, kind) when an interstitial starts and ends.
    using InterHook = std::function<void(bool flg, int32_t kubun)>;

    AdManager(Main* main, std::string domain, int32_t appID, std::string appPrefix, std::string vNo);
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // The full-screen promotion page of the maker's apps, with a background of that opacity.
    void useJishaZengamen(double haikei_alpha = 0.6);
    // The promotion wall with its three packaged bitmaps.
    void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> colse_btn,
                      std::shared_ptr<rt::BitmapData> title);
    // Creates the interstitial overlay on the root, hidden.
    void useInterAdMC(InterHook call_start_movieInter, InterHook call_end_movieInter);

    // Banner slots, registered among the manager's slots and not yet started.
    std::shared_ptr<Ad> addFotter();
    std::shared_ptr<Ad> addRectangle(int32_t width = 600);
    std::shared_ptr<Ad> addIcon(int32_t width = 100, const std::string& bgcolor = "000000");
    std::shared_ptr<Ad> addInFeed(int32_t all_width = 420, int32_t icon_width = 100,
                                  const std::string& bgcolor = "FFFFFF",
                                  const std::string& textcolor = "000000");
    std::shared_ptr<Ad> addNativeWide(int32_t width = 150, const std::string& bgcolor = "000000",
                                      const std::string& textcolor = "FFFFFF");

    // Every slot paused with the app, resumed, or stopped.
    void _adChudanAll();
    void _adActiveAll();
    void _adStopAll();

    // The promotion page: opening it counts in zengamenCnt.
    void _start_jishaZengamen();
    void _stop_jishaZengamen();
    void _stop_jishaWall();
    // Shows the overlay as an interstitial; false while the advert check has not passed.
    bool _start_interAdMC();
    void _stop_interAdMC();
    bool _is_disp_jishaZengamen() const;
    bool _is_disp_interAdMC() const;

    // True once any advert page has loaded with an acceptable title in this run.
    bool sinsaCheck() const;
    // Whole seconds since the last interstitial, and switches since then.
    int32_t getLastInterSec() const;
    int32_t getLastInterChangeCnt() const { return kirikaeCntNow; }

    // Remembers the interstitial's flag and kind and reports its start to the root; the end
    // reports the remembered values.
    void warapCallInterFunctionStart(bool interFlg, int32_t interKubun);
    void wrapCallInterFunctionEnd();

    // A video advert takes over the screen: the app is suspended and held until it closes.
    void _videoStart();
    void _videoEnd();

    // The wall clock in whole seconds since 1970.
    static int64_t nowSec();

    Main* main;
    std::string domain;
    int32_t appID;
    std::string appPrefix;
    std::string vNo;
    std::string runtimeVersion;  // from the application descriptor's namespace, "0" when unknown

    std::shared_ptr<AdNG> adNG;
    std::shared_ptr<InterAdMC> interAdMC;
    std::vector<std::shared_ptr<Ad>> adArr;

    int32_t zengamenCnt = 0;      // full-screen promotions started this run (the push prompt adds 1)
    int32_t kirikaeCntNow = 0;    // scene switches since the last interstitial
    int64_t lastCMTime = 0;       // whole seconds since 1970 of the last interstitial
    int32_t houchiFPSCntNow = 0;  // frames counted towards the idle interstitial
    int32_t fukki_no_ad = 0;      // the next resumption returns from a screen of the app's own
    int32_t auto_active_ng = 0;   // a video advert holds the suspension
    bool chudanFukkiOn = true;    // a resumption may show an interstitial
    std::string ad_id;            // appended to every banner load; "" until the first scene

    bool useZengamen = false;
    double zengamenAlpha = 0.6;
    bool useWall = false;
    std::shared_ptr<rt::BitmapData> wallHaikei, wallCloseBtn, wallTitle;
    // The flag and kind of the interstitial last reported as started.
    bool interFlg = false;
    int32_t interKubun = 0;

private:
    InterHook callStart_;
    InterHook callEnd_;
};
