#include "ads/ad_manager.h"

#include <cmath>

#include "rt/clock.h"
#include "rt/runtime.h"
#include "shell/app_descriptor.h"
#include "shell/main.h"
#include "shell/main_shori.h"

AdManager::AdManager(Main* main, std::string domain, int32_t appID, std::string appPrefix, std::string vNo)
    : main(main),
      domain(std::move(domain)),
      appID(appID),
      appPrefix(std::move(appPrefix)),
      vNo(std::move(vNo)),
      adNG(std::make_shared<AdNG>()) {
    lastCMTime = nowSec();
    auto descriptor = readApplicationDescriptor();
    runtimeVersion = descriptor ? descriptorRuntimeVersion(*descriptor) : "0";
}

AdManager::~AdManager() = default;

int64_t AdManager::nowSec() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime) return 0;
    return static_cast<int64_t>(std::floor(runtime->clock().wallMs() / 1000.0));
}

void AdManager::useJishaZengamen(double haikei_alpha) {
    useZengamen = true;
    zengamenAlpha = haikei_alpha;
}

void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData> haikei,
                             std::shared_ptr<rt::BitmapData> colse_btn,
                             std::shared_ptr<rt::BitmapData> title) {
    useWall = true;
    wallHaikei = std::move(haikei);
    wallCloseBtn = std::move(colse_btn);
    wallTitle = std::move(title);
}

void AdManager::useInterAdMC(InterHook call_start_movieInter, InterHook call_end_movieInter) {
    callStart_ = std::move(call_start_movieInter);
    callEnd_ = std::move(call_end_movieInter);
    interAdMC = std::make_shared<InterAdMC>(this);
    if (main) main->addChild(interAdMC);
}

namespace {
std::shared_ptr<Ad> registered(std::vector<std::shared_ptr<Ad>>& slots, std::shared_ptr<Ad> ad) {
    slots.push_back(ad);
    return ad;
}
}  // namespace

std::shared_ptr<Ad> AdManager::addFotter() {
    const int32_t width = main ? main->displayWidth : Main::stageWidth;
    return registered(adArr, std::make_shared<Ad>("_fotter.php", width, 100, 60));
}

std::shared_ptr<Ad> AdManager::addRectangle(int32_t width) {
    return registered(adArr, std::make_shared<Ad>("_600_500.php", width, 500 * width / 600));
}

std::shared_ptr<Ad> AdManager::addIcon(int32_t width, const std::string&) {
    return registered(adArr, std::make_shared<Ad>("_icon.php", width, width));
}

std::shared_ptr<Ad> AdManager::addInFeed(int32_t all_width, int32_t icon_width, const std::string&,
                                         const std::string&) {
    return registered(adArr, std::make_shared<Ad>("_feed.php", all_width, icon_width));
}

std::shared_ptr<Ad> AdManager::addNativeWide(int32_t width, const std::string&, const std::string&) {
    return registered(adArr, std::make_shared<Ad>("_300_180.php", width, 90 * width / 150));
}

void AdManager::_adChudanAll() {
    for (auto& ad : adArr) ad->_chudan();
}

void AdManager::_adActiveAll() {
    for (auto& ad : adArr) ad->_active();
}

void AdManager::_adStopAll() {
    for (auto& ad : adArr) ad->_stop();
}

void AdManager::_start_jishaZengamen() {
    ++zengamenCnt;
}

void AdManager::_stop_jishaZengamen() {}

void AdManager::_stop_jishaWall() {}

bool AdManager::_start_interAdMC() {
    if (!interAdMC || !sinsaCheck()) return false;
    if (!interAdMC->isDisp()) {
        if (main) main->addChild(interAdMC);  // over the scene
        interAdMC->show();
        _stop_jishaWall();
        _stop_jishaZengamen();
        _adChudanAll();
    }
    return true;
}

void AdManager::_stop_interAdMC() {
    if (!interAdMC || !interAdMC->isDisp()) return;
    interAdMC->hide();
    wrapCallInterFunctionEnd();
}

bool AdManager::_is_disp_jishaZengamen() const {
    return false;
}

bool AdManager::_is_disp_interAdMC() const {
    return interAdMC && interAdMC->isDisp();
}

bool AdManager::sinsaCheck() const {
    for (const auto& ad : adArr)
        if (ad->loaded) return true;
    return interAdMC && interAdMC->ad && interAdMC->ad->loaded;
}

int32_t AdManager::getLastInterSec() const {
    return static_cast<int32_t>(nowSec() - lastCMTime);
}

void AdManager::warapCallInterFunctionStart(bool interFlg, int32_t interKubun) {
    this->interFlg = interFlg;
    this->interKubun = interKubun;
    if (callStart_) callStart_(interFlg, interKubun);
}

void AdManager::wrapCallInterFunctionEnd() {
    if (callEnd_) callEnd_(interFlg, interKubun);
}

void AdManager::_videoStart() {
    fukki_no_ad = 1;
    auto_active_ng = 1;
    MainShori::chudanSystemFlg = 1;
    if (main) MainShori::_chudan(*main);
    if (interAdMC && interAdMC->ad) interAdMC->ad->_chudan();
    _stop_jishaWall();
    _stop_jishaZengamen();
}

void AdManager::_videoEnd() {
    auto_active_ng = 0;
    MainShori::chudanSystemFlg = 0;
    if (main) MainShori::_active(*main);
}
