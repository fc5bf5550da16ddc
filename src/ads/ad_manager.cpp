/*
 * Builds the advert slots and their page addresses, and arbitrates between them and the three
 * large displays: the full-screen page, the wall and the interstitial overlay. Starting one large
 * display closes the other two, and the slots ask the _is_disp_ methods whether they are covered.
 * Slots made by the add methods are kept in adArr, which the suspend, resume and stop calls walk;
 * the overlay's slot is reached through interAdMC. The use methods must come first, since a
 * display not enabled by them does not start. _videoStart and _videoEnd bracket a video with flags
 * that the slots and _adActiveAll read.
 */
#include "ads/ad_manager.h"

#include <cmath>

#include "rt/device.h"
#include "rt/runtime.h"
#include "shell/app_descriptor.h"
#include "shell/main.h"
#include "shell/main_shori.h"
#include "util/my_util.h"

namespace {

// Falls back to a default DeviceInfo, so addresses can still be built without a runtime or device
// service.
rt::DeviceInfo device() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().device) return *runtime->services().device;
    return rt::DeviceInfo{};
}

// The runtime version the app declares, as a whole number (the first figure of "1.0.0").
int32_t declaredRuntimeVersion() {
    auto descriptor = readApplicationDescriptor();
    if (!descriptor) return 0;
    const std::string text = descriptorRuntimeVersion(*descriptor);
    int32_t v = 0;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        any = true;
        // v is at most 100000 before each multiplication, so it cannot exceed 1000009 and a long
        // run of digits cannot overflow it.
        if (v > 100000) break;
    }
    // A text that does not start with a digit gives 0, the same as an unreadable descriptor;
    // "33.1" gives 33.
    return any ? v : 0;
}

}  // namespace

AdManager::AdManager(Main* main, std::string domain, int32_t appID, std::string appPrefix, std::string vNo)
    : main(main),
      domain(std::move(domain)),
      appID(appID),
      appPrefix(std::move(appPrefix)),
      vNo(std::move(vNo)) {
    // getLastInterSec counts from this moment until lastCMTime is set again.
    lastCMTime = nowSec();
    // `this->` matters: the parameter of the same name was moved from in the initialiser list.
    adNG = std::make_shared<AdNG>(this->domain, main);
    runtimeVersion = declaredRuntimeVersion();
}

AdManager::~AdManager() = default;

int64_t AdManager::nowSec() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime) return 0;
    return static_cast<int64_t>(std::floor(runtime->clock().wallMs() / 1000.0));
}

std::string AdManager::versionKeys() const {
    return "&v_no=" + MyUtil::encodeQueryValue(vNo) + "&rt_ver=" + std::to_string(runtimeVersion);
}

// The app number is appended directly to the suffix, so the suffix must end in its key: prefix
// "abc", suffix "_icon.php?app_id=" and app 7 give "/ad/abc/abc_icon.php?app_id=7" after the
// domain. ownKeys must be empty or begin with "&", with its values already encoded, because it is
// inserted as it stands.
std::string AdManager::slotUrl(const std::string& suffix, const std::string& ownKeys) const {
    const rt::DeviceInfo d = device();
    const int32_t dw = main ? main->displayWidth : 640;
    const int32_t dh = main ? main->displaynHeight : 1120;
    return domain + "/ad/" + appPrefix + "/" + appPrefix + suffix + std::to_string(appID) +
           "&c_h=" + std::to_string(d.screenHeight) + "&c_w=" + std::to_string(d.screenWidth) +
           "&s_h=1120&s_w=640" + "&d_h=" + std::to_string(dh) + "&d_w=" + std::to_string(dw) + ownKeys +
           versionKeys();
}

void AdManager::useJishaZengamen(double haikei_alpha) {
    useJishaZengamenFlg = 1;
    // Kept apart from the page, because the page is dropped on each stop and _start_jishaZengamen
    // builds the next one with this value.
    jishaZengamenHaikei_alpha = haikei_alpha;
    jishaZengamen = std::make_shared<Zengamen>(main, this, 1);
    jishaZengamen->set_alpha(haikei_alpha);
}

// Only stores the images. The wall is built from them on its first start, and again after a video
// has dropped it.
void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData> haikei,
                             std::shared_ptr<rt::BitmapData> colse_btn,
                             std::shared_ptr<rt::BitmapData> title) {
    useJishaWallFlg = 1;
    wallhaikei = std::move(haikei);
    wallcolse_btn = std::move(colse_btn);
    walltitle = std::move(title);
}

void AdManager::useInterAdMC(InterHook call_start_movieInter, InterHook call_end_movieInter) {
    callInterFunctionStart = std::move(call_start_movieInter);
    callInterFunctionEnd = std::move(call_end_movieInter);
    interAdMC =
        std::make_shared<InterAdMC>(main, this, slotUrl("_600_500.php?app_id=", "&width=600"), reload_sec);
    // On the root, under the scenes made later until it is raised.
    if (main) main->addChild(interAdMC);
}

// adArr shares ownership, so a slot lives on with the manager even when the caller lets its
// pointer go.
std::shared_ptr<Ad> AdManager::registered(std::shared_ptr<Ad> ad) {
    adArr.push_back(ad);
    return ad;
}

std::shared_ptr<Ad> AdManager::addFotter() {
    const int32_t dw = main ? main->displayWidth : 640;
    auto ad = std::make_shared<Ad>(main, this, slotUrl("_fotter.php?app_id=", ""), reload_sec, dw, 100);
    // The box is set before the slot is handed out, so the caller can use _start without an
    // object; the kinds below need a position first.
    ad->_setOnlyDisplayFotter();
    return registered(ad);
}

std::shared_ptr<Ad> AdManager::addHeader() {
    const int32_t dw = main ? main->displayWidth : 640;
    auto ad = std::make_shared<Ad>(main, this, slotUrl("_header.php?app_id=", ""), reload_sec, dw, 100);
    ad->_setOnlyDisplayHeader();
    return registered(ad);
}

// Height keeps the 600:500 shape. Multiplying before dividing matters in integers: width 300 gives
// 150000 / 600 = 250, whereas 500 / 600 taken first would be 0.
std::shared_ptr<Ad> AdManager::addRectangle(int32_t width) {
    return registered(std::make_shared<Ad>(main, this,
                                           slotUrl("_600_500.php?app_id=", "&width=" + std::to_string(width)),
                                           reload_sec, width, 500 * width / 600));
}

std::shared_ptr<Ad> AdManager::addIcon(int32_t width, const std::string& bgcolor) {
    const std::string keys =
        "&width=" + std::to_string(width) + "&bgcolor=" + MyUtil::encodeQueryValue(bgcolor) + "&icon_no=1";
    return registered(
        std::make_shared<Ad>(main, this, slotUrl("_icon.php?app_id=", keys), reload_sec, width, width));
}

// The page is all_width wide and icon_width high, so the icon's side sets the height of the strip.
std::shared_ptr<Ad> AdManager::addInFeed(int32_t all_width, int32_t icon_width, const std::string& bgcolor,
                                         const std::string& textcolor) {
    const std::string keys =
        "&icon_width=" + std::to_string(icon_width) + "&all_width=" + std::to_string(all_width) +
        "&bgcolor=" + MyUtil::encodeQueryValue(bgcolor) + "&textcolor=" + MyUtil::encodeQueryValue(textcolor);
    return registered(std::make_shared<Ad>(main, this, slotUrl("_feed.php?app_id=", keys), reload_sec,
                                           all_width, icon_width));
}

// Height is 90/150 of the width, again multiplied first: 150 gives 90 and 200 gives 120.
std::shared_ptr<Ad> AdManager::addNativeWide(int32_t width, const std::string& bgcolor,
                                             const std::string& textcolor) {
    const std::string keys = "&width=" + std::to_string(width) +
                             "&bgcolor=" + MyUtil::encodeQueryValue(bgcolor) +
                             "&textcolor=" + MyUtil::encodeQueryValue(textcolor);
    return registered(std::make_shared<Ad>(main, this, slotUrl("_300_180.php?app_id=", keys), reload_sec,
                                           width, 90 * width / 150));
}

void AdManager::_adChudanAll() {
    for (auto& ad : adArr) ad->_chudan();
}

void AdManager::_adActiveAll() {
    // While a video holds the app, a promotion page closed under it must not bring the
    // slots' pages back: they would load behind the video and show over the suspended game.
    if (auto_active_ng == 1) return;
    for (auto& ad : adArr) ad->_onActive();
}

void AdManager::_adStopAll() {
    for (auto& ad : adArr) ad->_stop();
}

void AdManager::_start_jishaZengamen() {
    if (useJishaZengamenFlg != 1) return;
    // Stopping drops the page, so a later start finds none and rebuilds it here with the stored
    // alpha.
    if (!jishaZengamen) {
        jishaZengamen = std::make_shared<Zengamen>(main, this, 1);
        jishaZengamen->set_alpha(jishaZengamenHaikei_alpha);
    }
    ++zengamenCnt;
    jishaZengamen->_start();
    _stop_interAdMC();
    _stop_jishaWall();
    _adChudanAll();
}

// takeOff comes before the reset, while the manager still holds the page; afterwards
// _is_disp_jishaZengamen answers false.
void AdManager::dropZengamen() {
    if (!jishaZengamen) return;
    jishaZengamen->takeOff();
    jishaZengamen.reset();
}

// A page that was made but not started is dropped as well, without the stop call.
void AdManager::_stop_jishaZengamen() {
    if (!jishaZengamen) return;
    if (jishaZengamen->isStarted()) jishaZengamen->call_zengamen_stop(0);
    dropZengamen();
}

void AdManager::_start_jishaWall() {
    if (useJishaWallFlg != 1) return;
    if (!jishaWall) jishaWall = std::make_shared<Appjisha>(main, this, wallhaikei, wallcolse_btn, walltitle);
    jishaWall->_start();
    _stop_interAdMC();
    _stop_jishaZengamen();
    _adChudanAll();
}

// Unlike the full-screen page, the wall object is kept after a stop and reused by the next start.
void AdManager::_stop_jishaWall() {
    if (jishaWall && jishaWall->isStarted()) jishaWall->call_stop(0);
}

// The other displays close only once the overlay has really started. If it declines, whatever was
// showing stays up and the caller gets false.
bool AdManager::_start_interAdMC() {
    if (!interAdMC) return false;
    const bool ok = interAdMC->_start();
    if (ok) {
        _stop_jishaWall();
        _stop_jishaZengamen();
    }
    return ok;
}

void AdManager::_stop_interAdMC() {
    if (interAdMC && interAdMC->dispFlg == 1) interAdMC->_stop();
}

bool AdManager::_is_disp_jishaZengamen() const {
    return jishaZengamen && jishaZengamen->isStarted();
}

bool AdManager::_is_disp_jishaWall() const {
    return jishaWall && jishaWall->isStarted();
}

bool AdManager::_is_disp_interAdMC() const {
    return interAdMC && interAdMC->dispFlg == 1;
}

// checkOKFlg is set when a slot accepts a page and survives that slot's next reload, which clears
// `loaded`. The scan over the slots and the overlay's own slot covers the case where the flag is
// not set.
bool AdManager::sinsaCheck() const {
    if (checkOKFlg == 1) return true;
    for (const auto& ad : adArr)
        if (ad->loaded) return true;
    return interAdMC && interAdMC->ad && interAdMC->ad->loaded;
}

int32_t AdManager::getLastInterSec() const {
    return static_cast<int32_t>(nowSec() - lastCMTime);
}

// The pair is stored so that wrapCallInterFunctionEnd can hand the end hook the same values the
// start hook received. Either hook may be empty.
void AdManager::warapCallInterFunctionStart(bool flg, int32_t kubun) {
    interFlg = flg;
    interKubun = kubun;
    if (callInterFunctionStart) callInterFunctionStart(flg, kubun);
}

void AdManager::wrapCallInterFunctionEnd() {
    if (callInterFunctionEnd) callInterFunctionEnd(interFlg, interKubun);
}

void AdManager::_videoStart() {
    // Both flags must be up before anything is suspended or closed. With fukki_no_ad at 1,
    // Ad::_chudan destroys the web view instead of hiding it, and auto_active_ng keeps
    // _adActiveAll from undoing that.
    fukki_no_ad = 1;
    auto_active_ng = 1;
    MainShori::chudanSystemFlg = 1;
    if (main) MainShori::_chudan(*main);
    // The overlay's slot is not registered in adArr by this class, so _adChudanAll would not reach
    // it.
    if (interAdMC && interAdMC->ad) interAdMC->ad->_chudan();
    if (_is_disp_jishaZengamen()) _stop_jishaZengamen();
    if (_is_disp_jishaWall()) _stop_jishaWall();
    // The wall survives its stop, so it is taken off and released separately; the stored images
    // allow a rebuild.
    if (jishaWall) {
        jishaWall->takeOff();
        jishaWall.reset();
    }
    // Catches a page that was made but not started, which the displayed check above passes over.
    if (jishaZengamen) {
        if (jishaZengamen->isStarted()) jishaZengamen->call_zengamen_stop(0);
        dropZengamen();
    }
}

void AdManager::_videoLeft() {
    // rfind with position 0 can match only at the start, so this is a prefix test: "AND 1" passes
    // and "X AND" does not. On other platforms the flag stays false and _videoEnd resumes the app
    // itself.
    if (device().runtimeVersion.rfind("AND", 0) == 0 ||
        device().manufacturer.find("Android") != std::string::npos)
        videoLeftFlg = true;
}

void AdManager::_videoEnd() {
    // The locks are lifted before _active, because _adActiveAll returns at once while
    // auto_active_ng is 1.
    auto_active_ng = 0;
    MainShori::chudanSystemFlg = 0;
    if (!videoLeftFlg && main) MainShori::_active(*main);
    // Cleared whether or not the app was resumed here, so one video's departure does not affect
    // the end of the next.
    videoLeftFlg = false;
}
