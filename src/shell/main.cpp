/*
 * Claims the one root slot, copies the run's settings into it, and then builds and connects the
 * whole game. Construction does only the first two; startUp opens the save store, prepares the
 * display, makes the managers and asks for the title scene, in an order that later steps rely on.
 * From then on the root is a hub: adverts, scene switches and platform lifecycle events call back
 * into it, and it hands suspension, resumption and exit to MainShori.
 */
#include "shell/main.h"

#include "ads/ad_manager.h"
#include "ads/video_rewards_plus.h"
#include "data/tables.h"
#include "data/text_manager.h"
#include "game/main_scene.h"
#include "pieces/bitmap_data_master.h"
#include "rt/device.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/settings.h"
#include "screens/title_scene.h"
#include "services/analytics.h"
#include "services/my_db.h"
#include "services/my_share.h"
#include "services/my_tweet.h"
#include "shell/log_scene.h"
#include "shell/main_shori.h"
#include "shell/my_click_manager.h"
#include "shell/pro.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"

namespace {
// Falls back to default settings when no runtime is running or the runtime carries none, so a root
// can be made on its own.
rt::Settings runningSettings() {
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull())
        if (const auto& s = runtime->services().settings) return *s;
    return rt::Settings{};
}

// A saved flag as the start-up reads it: missing or not a number counts as 0.
int32_t flag(MySqlLite& so, const char* key) {
    return so.data.get(key).toInt32();
}
}  // namespace

Main::Main() : Main(runningSettings()) {}

Main::Main(const rt::Settings& settings) {
    // There is one root for the life of the process; a second one changes nothing.
    if (_instance != nullptr) return;
    // Claimed here rather than in startUp, so getInstance() also finds a root that was never
    // started.
    _instance = this;

    // A static member, unlike the fields below: a second construction has already returned and
    // cannot change it.
    TEST_FLAG = settings.test;
    appID = settings.appId;
    appName = settings.appName;
    appPrefix = settings.appPrefix;
    push_app_id = "qv-" + appPrefix;
    // A host written without a scheme is reached over https; one that is no web address
    // at all falls back to the local stand-in rather than to a malformed request.
    auto base = [](const std::string& host) {
        return rt::normalizeServerBase(host).value_or(rt::kDefaultServerBase);
    };
    domain = base(settings.adHost);
    push_domain = base(settings.pushHost);
    switch_domain = base(settings.switchHost);
    web_domain = base(settings.webHost);
}

Main::~Main() {
    // Only the holder of the slot empties it, so destroying a surplus Main leaves the real root
    // registered.
    if (_instance == this) {
        _instance = nullptr;
        // MainShori keeps its state in statics, which outlive the root; a listener id left there
        // would belong to a freed object.
        if (started_) MainShori::_reset();
    }
}

void Main::startUp() {
    // Turns away a surplus Main as well as a repeated call. The flag goes up before the work
    // begins, so a nested call returns here too.
    if (_instance != this || started_) return;
    started_ = true;
    rt::Runtime& runtime = rt::Runtime::current();
    myDB = std::make_shared<MyDB>();

    so = MySqlLite::getLocal(appPrefix);
    // Comes before the managers because it fills in vNo, which the AdManager is given below, along
    // with the frame rate and the visible size.
    MainShori::_constract(*this);

    std::weak_ptr<const void> alive = alive_;
    runtime.application().addEventListener(
        rt::Event::ACTIVATE, [this](rt::Event&) { onActivate(); }, alive);
    runtime.application().addEventListener(
        rt::Event::DEACTIVATE, [this](rt::Event&) { onDeactivate(); }, alive);
    runtime.application().addEventListener(
        rt::Event::EXITING, [this](rt::Event&) { onExiting(); }, alive);

    adManager = std::make_shared<AdManager>(this, domain, appID, appPrefix, vNo);
    adManager->useJishaZengamen();
    rt::Library* library = runtime.services().library.get();
    // Without a library each lookup gives null, and the call below still goes through with three
    // null bitmaps.
    auto bitmap = [library](const char* name) { return library ? library->bitmap(name) : nullptr; };
    adManager->useJishaWall(bitmap("JishaHikei"), bitmap("JishaCloseBtn"), bitmap("JishaTitle"));
    adManager->useInterAdMC([this](bool flg, int32_t kubun) { callInterStart(flg, kubun); },
                            [this](bool flg, int32_t kubun) { callInterEnd(flg, kubun); });

    // True at every start where install still reads 0, not just the first, so useMovieInter is put
    // back to 1 each time until then.
    if (flag(*so, "install") == 0) {
        so->data.set("useMovieInter", Value(int32_t{1}));
        so->flush();
    }

    adManager->interAdMC->setHouchiDispSec(60);
    adManager->interAdMC->setHouchiOn(true);
    // MainShori::_active asks for this switch before it starts an interstitial on a return to the
    // app.
    adManager->interAdMC->setChudanFukkiOn(true);

    ad_fotter = adManager->addFotter();
    ad_rectan_540 = adManager->addRectangle(540);
    ad_icon = adManager->addIcon(100, "00FF00");
    ad_feed = adManager->addInFeed(420, 100, "224422", "000000");
    ad_wide = adManager->addNativeWide(150, "000000", "FFFFFF");
    ad_fotter->addEventListener(
        Ad::DISPLAY_OK, [this](rt::Event& e) { _ad_disp_ok(e); }, alive);
    ad_fotter->addEventListener(
        Ad::DISPLAY_NG, [this](rt::Event& e) { _ad_disp_ng(e); }, alive);

    sceneController = std::make_shared<SceneController>(
        this, adManager, [this](SceneClass mae, SceneClass tugi) { callSceneChange(mae, tugi); });
    sceneController->autoDelFlg = true;
    sceneController->disposeFlg = false;
    sceneController->set_fps_ok_per(80);
    sceneController->set_fps_ok_sec(1);
    sceneController->registScence(sceneClass<TitleScene>());
    sceneController->registScence(sceneClass<MainScene>());
    if (TEST_FLAG) sceneController->registScence(sceneClass<LogScene>());

    myTW = std::make_shared<MyTweet>(domain, appName, appPrefix);
    // The pressed lightness given to each object hooked for a tap or a press, until setDownMeido
    // changes it for that object.
    myClickManager = std::make_shared<MyClickManager>(-0.3);
    pro = std::make_shared<Pro>(this);

    soundMaster = std::make_shared<SoundMaster>(this);
    SoundDG::regist();
    soundMaster->muteSet();

    bitmapDataMaster = std::make_shared<BitmapDataMaster>(this);
    _tables = std::make_shared<Tables>();
    textManager = std::make_shared<TextManager>(this);

    videoRewards = VideoRewardsPlus::getInstance();
    videoRewards->create();

    myShare = std::make_shared<MyShare>();
    myFireBase = std::make_shared<MyFireBase>();
    myTenjin = std::make_shared<MyTenjin>();

    // The marker and the six zeros are covered by one flush. Later starts read ini as 1 and skip
    // the block, so values stored under these keys since then are kept.
    if (flag(*so, "ini") == 0) {
        so->data.set("ini", Value(int32_t{1}));
        for (const char* key : {"op", "ed", "review", "soundNg", "loadOK", "tutorial"})
            so->data.set(key, Value(int32_t{0}));
        so->flush();
    }

    if (flag(*so, "install") == 0) {
        const auto& device = runtime.services().device;
        const bool ios = device && device->manufacturer.find("iOS") != std::string::npos;
        // Passes 1 when the manufacturer text contains iOS and 2 otherwise, which includes a
        // runtime without a device service.
        myDB->_install(domain, appPrefix, so, ios ? 1 : 2);
    }

    sceneController->onetime_set_fps_ok_per(60);
    sceneController->onetime_set_fps_ok_sec(0.1);
    // Must stay last: a switch calls back into callSceneChange, which uses adManager and pro
    // without testing them.
    sceneController->toScene(sceneClass<TitleScene>());
}

void Main::_start() {
    // A root that was never started has no text manager, and then nothing is loaded.
    if (!textManager) return;
    for (const char* name : Tables::DATA_FILE_NAMES) textManager->addFile(name);
}

void Main::callSceneChange(SceneClass maeScene, SceneClass tugiScene) {
    const int32_t sec = adManager->getLastInterSec();
    const SceneClass game = sceneClass<MainScene>();
    // Only the game scene replacing itself qualifies, so entering it from the title never does.
    // The time limit is inclusive: a sec of 90 passes, 89 does not.
    if (adManager->sinsaCheck() && maeScene == game && tugiScene == game && pro->getDougaInterFlg() == 1 &&
        sec >= 90) {
        sceneController->showInterSceneChange();
    }
    // Cleared on every switch, whether or not an advert was asked for, so the flag cannot carry
    // over to a later change.
    pro->setDougaInterFlg(0);
}

void Main::callInterStart(bool, int32_t) {}
void Main::callInterEnd(bool, int32_t) {}
void Main::call_zengamen_ok() {}

void Main::call_zengamen_stop(int32_t) {
    adManager->_adActiveAll();
}

void Main::call_zengamen_ng() {
    adManager->_adActiveAll();
}

void Main::call_appJisha_stop(int32_t) {
    adManager->_adActiveAll();
}

void Main::_ad_disp_ok(rt::Event&) {}
void Main::_ad_disp_ng(rt::Event&) {}

void Main::onActivate() {
    // Has to be tested before _active, which clears the flag when it resumes. An activation with
    // no suspension before it changes nothing.
    if (chudanFlg == 0) return;
    MainShori::_active(*this);
    // Even when a video or the share sheet still holds the suspension.
    if (myFireBase) myFireBase->_fukki();
    if (myTenjin) myTenjin->_fukki();
}

void Main::onDeactivate() {
    MainShori::_chudan(*this);
}

// If a deactivation did come first, _chudan returns at once and the save and time stamp made then
// stand.
void Main::onExiting() {
    // A window can be closed (or the process told to end) without a deactivation first:
    // save through the suspension, as leaving the app would, before the end.
    MainShori::_chudan(*this);
    MainShori::_exit(*this);
}
