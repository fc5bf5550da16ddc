#pragma once
// The advertising manager: the owner of every web-page advert (the banner slots and their
// factories, the block list, the interstitial overlay with its idle-advert mode, the
// full-screen promotion page and the promotion wall). It decides which of them may show
// together, suspends, resumes and stops all slots together, keeps the clock and counters the
// interstitial rules read, holds the app suspended while a video advert plays, and answers
// sinsaCheck: whether the advert server has delivered an acceptable page in this run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad.h"
#include "ads/ad_ng.h"
#include "ads/inter_ad_mc.h"
#include "ads/jisha_pages.h"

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

    void useJishaZengamen(double haikei_alpha = 0.6);
    void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> colse_btn,
                      std::shared_ptr<rt::BitmapData> title);
    void useInterAdMC(InterHook call_start_movieInter, InterHook call_end_movieInter);

    std::shared_ptr<Ad> addFotter();
    std::shared_ptr<Ad> addHeader();
    std::shared_ptr<Ad> addRectangle(int32_t width = 600);
    std::shared_ptr<Ad> addIcon(int32_t width = 100, const std::string& bgcolor = "000000");
    std::shared_ptr<Ad> addInFeed(int32_t all_width = 420, int32_t icon_width = 100,
                                  const std::string& bgcolor = "FFFFFF",
                                  const std::string& textcolor = "000000");
    std::shared_ptr<Ad> addNativeWide(int32_t width = 150, const std::string& bgcolor = "000000",
                                      const std::string& textcolor = "FFFFFF");

    void _adChudanAll();
    void _adActiveAll();
    void _adStopAll();

    void _start_jishaZengamen();
    void _stop_jishaZengamen();
    void _start_jishaWall();
    void _stop_jishaWall();
    bool _start_interAdMC();
    void _stop_interAdMC();
    bool _is_disp_jishaZengamen() const;
    bool _is_disp_jishaWall() const;
    bool _is_disp_interAdMC() const;

    bool sinsaCheck() const;
    int32_t getLastInterSec() const;
    int32_t getLastInterChangeCnt() const { return kirikaeCntNow; }

    void warapCallInterFunctionStart(bool interFlg, int32_t interKubun);
    void wrapCallInterFunctionEnd();

    // A video advert takes the screen (the app is held suspended), the player left the app
    // from it, and it closed.
    void _videoStart();
    void _videoLeft();
    void _videoEnd();

    static int64_t nowSec();

    // The page address of a slot kind: the advert server, the prefix's path, the screen,
    // stage and display sizes, the kind's own keys, the version and the runtime version.
    std::string slotUrl(const std::string& suffix, const std::string& ownKeys) const;
    // The query tail of the version keys every promotion page ends with.
    std::string versionKeys() const;

    Main* main;
    std::string domain;
    int32_t appID;
    std::string appPrefix;
    std::string vNo;
    int32_t runtimeVersion = 0;  // from the application descriptor, 0 when it cannot be read
    int32_t reload_sec = 60;

    std::shared_ptr<AdNG> adNG;
    int32_t checkOKFlg = 0;
    std::shared_ptr<Zengamen> jishaZengamen;
    std::shared_ptr<Appjisha> jishaWall;
    std::shared_ptr<InterAdMC> interAdMC;
    std::vector<std::shared_ptr<Ad>> adArr;

    int32_t zengamenCnt = 0;
    int32_t kirikaeCntNow = 0;
    int64_t lastCMTime = 0;
    int32_t houchiFPSCntNow = 0;
    int32_t houchiFPSCntMax = 0;
    bool houchiOn = true;
    int32_t fukki_no_ad = 0;
    int32_t auto_active_ng = 0;
    bool videoLeftFlg = false;
    bool chudanFukkiOn = true;
    std::string ad_id;

    int32_t useJishaZengamenFlg = 0;
    double jishaZengamenHaikei_alpha = 0.6;
    int32_t useJishaWallFlg = 0;
    std::shared_ptr<rt::BitmapData> wallhaikei, wallcolse_btn, walltitle;
    bool interFlg = false;
    int32_t interKubun = 0;

    InterHook callInterFunctionStart;
    InterHook callInterFunctionEnd;

private:
    std::shared_ptr<Ad> registered(std::shared_ptr<Ad> ad);
    void dropZengamen();
};
