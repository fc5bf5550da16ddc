#pragma once
// The application root: the outermost container on the stage and the one object through
// which every class of the game reaches the app's constants, server addresses, display
// measures, suspension flag and managers. Classes take it with Main::getInstance() and
// read and write its public fields directly.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/events.h"
#include "rt/movie_clip.h"
#include "shell/scene_class.h"

namespace rt {
struct Settings;
}

class MySqlLite;
class AdManager;
class Ad;
class SceneController;
class MyTweet;
class MyClickManager;
class Pro;
class SoundMaster;
class BitmapDataMaster;
class Tables;
class TextManager;
class VideoRewardsPlus;
class MyShare;
class MyFireBase;
class MyTenjin;
class MyDB;

class Main : public rt::MovieClip {
public:
    // The root is made once per process. The first construction becomes the root; a later
    // one returns at once, leaving the first root in place and its own fields at their
    // initial values. Without settings it takes those of the running runtime (defaults
    // when there is none).
    Main();
    explicit Main(const rt::Settings& settings);
    ~Main() override;

    // The root; null before the first construction (and after the root is destroyed).
    static Main* getInstance() { return _instance; }

    // The game's start, once the root is on the stage: opens the save store, sets up the
    // display, makes every manager in its fixed order, writes the first-run defaults, sends
    // the install registration while none has been answered, and asks for the title scene.
    // Only the root starts, and only once; a bare root (without this) is a plain record.
    void startUp();
    bool started() const { return started_; }

    // The scene controller calls this once, at the first scene creation: the five data files
    // start loading while the title scene is built.
    void _start();
    // The change hook of every switch: may ask for an interstitial under the curtain when
    // the game screen rebuilds itself after a rewarded video.
    void callSceneChange(SceneClass maeScene, SceneClass tugiScene);
    // Hooks of the advertising manager.
    void callInterStart(bool flg, int32_t kubun);
    void callInterEnd(bool flg, int32_t kubun);
    void call_zengamen_ok();
    void call_zengamen_stop(int32_t flg);
    void call_zengamen_ng();
    void call_appJisha_stop(int32_t flg);
    void _ad_disp_ok(rt::Event& e);
    void _ad_disp_ng(rt::Event& e);

    // Test build switch: the state viewer scene is registered and the game screen's test
    // branches run. Off in release builds; set from the run's settings by the root.
    static inline bool TEST_FLAG = false;

    // --- App constants and settings ---
    int appID = 154;                       // the app's number on the game's servers
    std::string appName = "もふりんタケ";  // display name in share texts and promotion titles
    std::string appPrefix = "tavi";        // names the save store, its files and server paths
    std::string vNo = "";                  // app version from the application descriptor
    std::string push_app_id = "qv-tavi";   // "qv-" + appPrefix: push id and the app's link page
    std::string push_client_id = "1";
    // Server base addresses with their scheme and no trailing '/'; a request is the base
    // followed by its path (domain + "/api_v1/ad_ng_list.php").
    std::string domain;         // adverts, promotion pages, install registration, shares
    std::string push_domain;    // push registration
    std::string switch_domain;  // analytics and attribution switches
    std::string web_domain;     // the game's web pages (privacy)

    // --- Display and timing (the display set-up and the suspension write these) ---
    static constexpr int stageWidth = 640;
    static constexpr int stageHeight = 1120;
    int displayWidth = 640;     // visible width in stage units
    int displaynHeight = 1120;  // visible height in stage units, at most displayHeightMax
    int displayHeightMax = 1270;
    int fps = 24;       // frames per second; every duration of the game counts in it
    int chudanFlg = 0;  // 1 while the app is suspended

    // --- Managers (made once by the start-up, never replaced; empty until their step) ---
    std::shared_ptr<MySqlLite> so;  // the key-value save store
    std::shared_ptr<AdManager> adManager;
    std::shared_ptr<Ad> ad_fotter;
    std::shared_ptr<Ad> ad_rectan_540;
    std::shared_ptr<Ad> ad_icon;
    std::shared_ptr<Ad> ad_feed;
    std::shared_ptr<Ad> ad_wide;
    std::shared_ptr<SceneController> sceneController;
    std::shared_ptr<MyTweet> myTW;
    std::shared_ptr<MyClickManager> myClickManager;
    std::shared_ptr<Pro> pro;
    std::shared_ptr<SoundMaster> soundMaster;
    std::shared_ptr<BitmapDataMaster> bitmapDataMaster;
    std::shared_ptr<Tables> _tables;
    std::shared_ptr<TextManager> textManager;
    std::shared_ptr<VideoRewardsPlus> videoRewards;
    std::shared_ptr<MyShare> myShare;
    std::shared_ptr<MyFireBase> myFireBase;
    std::shared_ptr<MyTenjin> myTenjin;
    std::shared_ptr<MyDB> myDB;

private:
    // The platform's lifecycle events.
    void onActivate();
    void onDeactivate();
    void onExiting();

    static inline Main* _instance = nullptr;
    bool started_ = false;
    // Expires with the root, so the application object's listeners never call a freed root.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
