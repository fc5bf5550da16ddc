/*
 * Switches scenes in two stages. A request such as toScene or addScene rearranges the scene and
 * class fields, sets changeDiv and starts the curtain through sceneChange; deleting and creating
 * wait for fpsCheck, which runs each frame and calls swap once the curtain has closed. openCurtain
 * ends the switch and starts or resumes the scene according to changeDiv. showInterNow takes a
 * shorter path through cm_loop, which closes and opens the same curtain without touching the
 * scene. Both loops share the curtain, cm_disp_checkFlg and the inter_hairu_flg steps.
 */
#include "shell/scene_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ads/ad_manager.h"
#include "ads/video_rewards_plus.h"
#include "rt/bitmap.h"
#include "rt/device.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "rt/text_field.h"
#include "services/kx_push_ios.h"
#include "services/my_tweet.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "sound/my_sound_manager.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"

namespace {

rt::Library* runningLibrary() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->services().library.get() : nullptr;
}

// Empty without a runtime or device, which push_display treats as not being iOS.
std::string manufacturer() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().device) return runtime->services().device->manufacturer;
    return {};
}

}  // namespace

SceneController::SceneController(Main* main, std::shared_ptr<AdManager> adManager,
                                 ChangeFunction callChangeFunction)
    : main(main),
      adManager(std::move(adManager)),
      callChangeFunction(std::move(callChangeFunction)),
      so_sql(main ? main->so : nullptr),
      loading(Loading::create(runningLibrary())) {
    // The controller only listens for frames; scenes and the curtain are added to main, so hiding
    // it hides neither.
    setVisible(false);
}

SceneController::~SceneController() = default;

// Without a runtime the time stays 0, so a settle window measures 0 ms and passes as soon as its
// frame count is reached.
double SceneController::nowMs() const {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? runtime->clock().nowMs() : 0;
}

// ---- scenes

void SceneController::registScence(SceneClass regClass) {
    // A class missing here is not refused at the request but at the swap, where targetSceneCreate
    // throws.
    sceneArr.push_back(regClass);
}

void SceneController::toScene(SceneClass TargetClass) {
    changeDiv = 0;
    // targetScene is null on the first switch and while an earlier request still waits for its
    // swap. In the second case beforeScene keeps the old scene, so it is still deleted at the
    // coming swap and does not get _remove again.
    if (targetScene) {
        beforeScene = targetScene;
        beforeClass = targetClass;
        sceneContract(beforeScene)->_remove();
    }
    if (taikiScene) sceneContract(taikiScene)->_remove();
    if (taikiScene2) sceneContract(taikiScene2)->_remove();
    targetClass = TargetClass;
    targetScene = nullptr;
    sceneChange();
}

void SceneController::addScene(SceneClass TargetClass) {
    // Checked before anything changes, so a refused call leaves the running scene and both parked
    // ones as they were.
    if (taikiScene && taikiScene2) throw std::runtime_error("★ERROR:addSceneは二回まで！！！");
    if (taikiScene) {
        taikiScene2 = taikiScene;
        taikiClass2 = taikiClass;
    }
    // The running scene moves into the parked slot, which keeps it alive; at the swap it leaves
    // the root without being deleted.
    taikiScene = targetScene;
    taikiClass = targetClass;
    if (taikiScene) sceneContract(taikiScene)->_taiki();
    beforeClass = targetClass;
    targetClass = TargetClass;
    targetScene = nullptr;
    changeDiv = 1;
    sceneChange();
}

void SceneController::toTaikiFukki() {
    // Nothing to leave, or nothing to return to.
    if (!targetScene || !taikiScene) return;
    // With 2, targetSceneCreate puts the existing object back on the root and openCurtain calls
    // _fukki instead of _start.
    changeDiv = 2;
    beforeScene = targetScene;
    beforeClass = targetClass;
    sceneContract(beforeScene)->_remove();
    targetScene = taikiScene;
    targetClass = taikiClass;
    taikiScene = taikiScene2;
    taikiClass = taikiClass2;
    taikiScene2 = nullptr;
    taikiClass2 = nullptr;
    sceneChange();
}

void SceneController::toTaikiAndTaikiFukki() {
    if (!targetScene || !taikiScene2) return;
    changeDiv = 2;
    beforeScene = targetScene;
    beforeClass = targetClass;
    sceneContract(beforeScene)->_remove();
    if (taikiScene) sceneContract(taikiScene)->_remove();
    targetScene = taikiScene2;
    targetClass = taikiClass2;
    taikiScene2 = nullptr;
    taikiClass2 = nullptr;
    sceneChange();
}

SceneClass SceneController::getBeforeClass() const {
    // While a scene is parked, its class counts as the one before, ahead of the class recorded by
    // the last switch.
    return taikiClass ? taikiClass : beforeClass;
}

rt::DisplayObjectContainer* SceneController::getParentScene(rt::DisplayObject* ddd) const {
    if (!targetClass || std::find(sceneArr.begin(), sceneArr.end(), targetClass) == sceneArr.end())
        return nullptr;
    // The walk begins at the object itself, so a scene passed in finds itself; a null object gives
    // null.
    for (rt::DisplayObject* o = ddd; o; o = o->parent()) {
        if (targetClass->isInstance(*o)) return o->asContainer();
    }
    return nullptr;
}

void SceneController::sceneChange() {
    // Cleared before the change hook runs, because the hook may set it through
    // showInterSceneChange; startCurtain then reads it to choose the curtain's picture. Clearing
    // it later would lose the hook's request.
    showInterFlg = false;
    cm_disp_checkFlg = true;
    is_start = false;
    // The first switch has no class before it and is not counted.
    if (beforeClass && adManager) adManager->kirikaeCntNow += 1;
    if (callChangeFunction) callChangeFunction(beforeClass, targetClass);
    if (adManager) {
        adManager->_stop_jishaZengamen();
        adManager->_stop_jishaWall();
        adManager->_stop_interAdMC();
    }
    startCurtain();
    if (main && main->soundMaster && main->soundMaster->sm) main->soundMaster->sm->no_play_del_all();
}

// ---- the curtain of a switch

void SceneController::curtainOnTop() {
    // Adding the curtain again brings it above whatever was added to the root since, such as the
    // new scene or the debug meter.
    if (main) main->addChild(loading);
}

void SceneController::holdCurtain() {
    loading->gotoAndStop(Loading::FRAME_HOLD);
}

void SceneController::startCurtain() {
    fpsCheckTime = nowMs();
    fpsCnt = 0;
    fpsNgTime = 0;
    fpsWindowChudan = false;
    // A one-time value of 0 means unset, so the default applies. Both are fixed here for the whole
    // switch.
    use_fps_ok_per = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
    use_fps_ok_sec = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
    // A request made during a running switch reuses the listener; a second one would count every
    // frame twice and shorten the settle check.
    if (fpsCheckListener_ == 0)
        fpsCheckListener_ = addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { fpsCheck(); });
    fps_ok_flg = 0;
    curtainOnTop();
    loading->_in->gotoAndStop(showInterFlg ? 2 : 1);
    loading->gotoAndPlay(2);
}

void SceneController::fpsCheck() {
    if (main->chudanFlg == 1) return;
    ++fpsCnt;
    if (loading->currentFrame() < Loading::FRAME_CLOSED) return;
    // holdCurtain moves the curtain off this frame, which keeps the swap from running again on the
    // next one. The curtain is raised after the swap because the new scene has just been added
    // above it.
    if (loading->currentFrame() == Loading::FRAME_CLOSED) {
        swap();
        curtainOnTop();
        holdCurtain();
        if (adManager && adManager->_is_disp_interAdMC()) main->addChild(adManager->interAdMC);
    }
    if (fps_ok_flg == 0) {
        // With the defaults at 60 fps this is trunc(60 x 0.5) x 0.8 = 24 frames, to be reached
        // within 500 ms, so about 48 fps is enough. At a steady 30 fps each window takes 800 ms
        // and fails; the fourth brings the total to 3200 ms and opens the curtain anyway.
        const double target = std::trunc(main->fps * use_fps_ok_sec) * use_fps_ok_per;
        if (fpsCnt >= target) {
            const double now = nowMs();
            const double took = now - fpsCheckTime;
            if (took <= 1000 * use_fps_ok_sec) {
                fps_ok_flg = 1;
            } else {
                // A display that never keeps up must not keep the player behind the curtain.
                if (!fpsWindowChudan) fpsNgTime += took;
                fpsWindowChudan = false;
                if (fpsNgTime >= FPS_NG_LIMIT_MS) {
                    fps_ok_flg = 1;
                } else {
                    fpsCnt = 0;
                    fpsCheckTime = now;
                }
            }
        }
        return;
    }
    const bool videoPlaying = main->videoRewards && main->videoRewards->isVideoPlaying;
    // Checked each frame, so the curtain opens only after the advert or video has gone.
    if ((adManager && adManager->_is_disp_interAdMC()) || videoPlaying) {
        holdCurtain();
        return;
    }
    // The steps go from 0 to 2, wait there for fps / 2.5 frames (24 at 60 fps), then reach 3 and
    // try to show the advert. cm_disp_checkFlg allows one try a switch: when the advert has
    // closed, or none could be shown, control falls through to openCurtain.
    if (showInterFlg) {
        if (inter_hairu_flg == 0) {
            inter_hairu_flg = 2;
            inter_hairu_cnt = 0;
            return;
        }
        if (inter_hairu_flg == 2) {
            ++inter_hairu_cnt;
            if (inter_hairu_cnt >= main->fps / 2.5) inter_hairu_flg = 3;
            return;
        }
        if (inter_hairu_flg == 3 && cm_disp_checkFlg) {
            cm_disp_checkFlg = false;
            if (cm_disp_start()) {
                holdCurtain();
                return;
            }
        }
    }
    openCurtain();
}

void SceneController::openCurtain() {
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;
    loading->play();
    // The listener is released and is_start set before the scene is called, so a switch requested
    // from inside _start or _fukki registers its own listener and is not undone here.
    removeEventListener(fpsCheckListener_);
    fpsCheckListener_ = 0;
    is_start = true;
    if (IFScene* scene = sceneContract(targetScene)) {
        if (changeDiv == 2) {
            scene->_fukki();
        } else {
            scene->_start();
        }
    }
    // One-time settings end with the switch that opens; one replaced by a new request before
    // opening leaves them to its successor.
    onetime_fps_ok_per = 0;
    onetime_fps_ok_sec = 0;
}

// ---- the swap at the curtain's tenth frame

void SceneController::swap() {
    // The old scene goes before the new one is created, so the two are not on the root together.
    beforeSceneDelete();
    targetSceneCreate();
    if (so_sql) so_sql->backupEXE();
    if (debugMeter_ && main) main->addChild(debugMeter_);
}

void SceneController::dropScene(Scene& scene) {
    if (!scene) return;
    // The field is emptied before _delete runs, so code called from there no longer finds the
    // scene, while the local copy keeps it alive until it has left the root.
    Scene held = scene;
    scene = nullptr;
    sceneContract(held)->_delete();
    deleteIFScene(held);
    if (held->parent() == main) main->removeChild(*held);
}

void SceneController::beforeSceneDelete() {
    switch (changeDiv) {
        case 0:
            dropScene(beforeScene);
            // A plain replacement also ends the parked scenes, which already got _remove in
            // toScene.
            dropScene(taikiScene);
            taikiClass = nullptr;
            dropScene(taikiScene2);
            taikiClass2 = nullptr;
            break;
        case 1:
            // The parked scene only leaves the root; taikiScene still owns it.
            if (taikiScene && taikiScene->parent() == main) main->removeChild(*taikiScene);
            break;
        case 2:
            dropScene(beforeScene);
            dropScene(taikiScene);
            taikiClass = nullptr;
            break;
        default:
            break;
    }
}

void SceneController::targetSceneCreate() {
    // A returning scene already exists, so it needs neither the registration check nor a new
    // object.
    if (changeDiv == 2) {
        if (targetScene) main->addChild(targetScene);
        return;
    }
    if (!targetClass || std::find(sceneArr.begin(), sceneArr.end(), targetClass) == sceneArr.end()) {
        throw std::runtime_error("★ERROR:" + sceneClassText(targetClass) +
                                 "はシーンコントローラーに登録されていません！！");
    }
    // Runs once, before the first scene is created, so that scene's constructor already finds main
    // started.
    if (firstLoadFlg == 0) {
        firstLoadFlg = 1;
        if (adManager && main->myTW) adManager->ad_id = main->myTW->get_ad_id();
        main->_start();
    }
    targetScene = targetClass->create();
    main->addChild(targetScene);
}

void SceneController::deleteIFScene(const Scene& scene) {
    // Tap listeners are dropped whether or not the strip below is switched on by autoDelFlg.
    if (main->myClickManager) main->myClickManager->removeEventListenerAll(*scene);
    if (!autoDelFlg) return;
    try {
        if (rt::MovieClip* clip = scene->asMovieClip()) clip->stop();
        // The strip takes the first child each time. A child that fails to leave stays at index 0,
        // and the STRIP_MAX bound is what ends the loop then.
        for (int taken = 0; scene->numChildren() > 0 && taken < STRIP_MAX; ++taken) {
            auto child = scene->getChildAt(0);
            deleteDisplayObject(*child);
        }
    } catch (...) {
        // A broken child ends the strip; the scene still leaves the root.
    }
}

void SceneController::deleteDisplayObject(rt::DisplayObject& obj) {
    // Held here: taking the object off its parent may let go of its last owner.
    auto keep = obj.sharedAs<rt::DisplayObject>();
    try {
        if (rt::DisplayObjectContainer* container = obj.asContainer()) {
            if (rt::MovieClip* clip = obj.asMovieClip()) clip->stop();
            for (int taken = 0; container->numChildren() > 0 && taken < STRIP_MAX; ++taken) {
                auto child = container->getChildAt(0);
                deleteDisplayObject(*child);
            }
        } else if (auto* bitmap = dynamic_cast<rt::Bitmap*>(&obj)) {
            if (bitmap->bitmapData()) {
                // Pixel data is disposed of only when set_scene_change_dispose asked for it;
                // otherwise the bitmap just lets go of its reference, leaving the data usable by
                // other holders.
                if (disposeFlg) bitmap->bitmapData()->dispose();
                bitmap->setBitmapData(nullptr);
            }
        }
        if (obj.parent()) obj.parent()->removeChild(obj);
    } catch (...) {
        // As in the game: a strip that fails ends for that object.
    }
}

// ---- push prompt

void SceneController::push_display() {
    // Push exists on iOS only. It is asked once an install, whatever comes of it: the flag is
    // kept before any answer, so a refused or failed registration never asks again (and
    // never again costs a start its promotion page and its first resume interstitial).
    if (manufacturer().find("iOS") == std::string::npos) return;
    // Without the save database the flag could not be kept, so nothing is asked.
    if (!so_sql) return;
    if (so_sql->data.get("pushFlg").toInt32() != 0) return;
    kxPushIOS = std::make_shared<KxPushIOS>(main->push_app_id, main->push_client_id, main->push_domain);
    kxPushIOS->_regist();
    so_sql->data.set("pushFlg", Value(int32_t{1}));
    so_sql->flush();
    if (adManager) adManager->zengamenCnt += 1;
    pushCnt += 1;
}

// ---- suspension relay

void SceneController::_chudan() {
    // The settle window running now spans the suspension; its time is not the display's.
    fpsWindowChudan = true;
    if (!is_start || !targetScene) return;
    chudanScene = targetScene;
    try {
        sceneContract(targetScene)->_chudan();
    } catch (...) {
        // The scene's own trouble must not stop the suspension.
    }
}

void SceneController::_active() {
    // Only the scene that was told of the suspension hears of the resumption; one started in
    // between does not.
    if (!is_start || !targetScene || targetScene != chudanScene) return;
    try {
        sceneContract(targetScene)->_active();
    } catch (...) {
        // As for _chudan: the resumption goes on.
    }
}

// ---- interstitials under the curtain

bool SceneController::cm_hairimasu_check() {
    // A yes means that an advert may be shown, not that it will be: cm_disp_start can still fail,
    // and the curtain then opens without one.
    if (adManager && adManager->_is_disp_interAdMC()) return false;
    if (main->videoRewards && main->videoRewards->isAdAvailable_Inter()) return true;
    if (!adManager || !adManager->sinsaCheck()) return false;
    return true;
}

void SceneController::resetInterCounters() {
    if (!adManager) return;
    adManager->kirikaeCntNow = 0;
    adManager->lastCMTime = AdManager::nowSec();
    adManager->houchiFPSCntNow = 0;
}

bool SceneController::cm_disp_start() {
    if (!main->videoRewards || !adManager) return false;
    const int32_t kubun = loading->parent() == main ? 3 : 4;
    // The video may end after the controller is gone; the weak reference turns the callback into
    // nothing then.
    std::weak_ptr<SceneController> self = sharedAs<SceneController>();
    if (main->videoRewards->playAd_Inter([self](bool flg) {
            if (auto c = self.lock()) c->_interMovieEndFunction(flg);
        })) {
        resetInterCounters();
        adManager->warapCallInterFunctionStart(true, kubun);
        return true;
    }
    // The advert manager's own interstitial is the fallback when no video starts.
    if (adManager->_start_interAdMC()) {
        resetInterCounters();
        adManager->warapCallInterFunctionStart(false, kubun);
        return true;
    }
    return false;
}

void SceneController::_interMovieEndFunction(bool) {
    // Reset again at the close, so the time spent watching does not count toward the next advert.
    // The curtain is not opened here; the frame loop does that once isVideoPlaying is false.
    resetInterCounters();
    if (adManager) adManager->wrapCallInterFunctionEnd();
}

void SceneController::showInterSceneChange() {
    showInterFlg = true;
    if (!cm_hairimasu_check()) showInterFlg = false;
}

void SceneController::showInterNow() {
    if (!cm_hairimasu_check()) return;
    if (cmLoopListener_ == 0)
        cmLoopListener_ = addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { cm_loop(); });
    // Renews the single try that an earlier advert used up. The running scene gets no _remove and
    // is_start stays set, so it still counts as started.
    cm_disp_checkFlg = true;
    loading->_in->gotoAndStop(2);
    curtainOnTop();
    loading->gotoAndPlay(2);
}

void SceneController::cm_loop() {
    if (main->chudanFlg == 1) return;
    ++fpsCnt;
    if (loading->currentFrame() < Loading::FRAME_CLOSED) return;
    if (loading->currentFrame() == Loading::FRAME_CLOSED) {
        curtainOnTop();
        holdCurtain();
    }
    const bool videoPlaying = main->videoRewards && main->videoRewards->isVideoPlaying;
    if ((adManager && adManager->_is_disp_interAdMC()) || videoPlaying) {
        holdCurtain();
        return;
    }
    if (inter_hairu_flg == 0) {
        inter_hairu_flg = 2;
        inter_hairu_cnt = 0;
    }
    if (inter_hairu_flg == 2) {
        ++inter_hairu_cnt;
        // A longer wait than in a switch: 50 frames at 60 fps.
        if (inter_hairu_cnt < main->fps / 1.2) return;
        inter_hairu_flg = 3;
    }
    if (inter_hairu_flg == 3 && cm_disp_checkFlg) {
        cm_disp_checkFlg = false;
        if (cm_disp_start()) {
            holdCurtain();
            return;
        }
    }
    // Reached when the advert has closed or none could be shown. The steps go back to 0 so that
    // the next advert waits its full time again.
    inter_hairu_flg = 0;
    inter_hairu_cnt = 0;
    loading->play();
    removeEventListener(cmLoopListener_);
    cmLoopListener_ = 0;
}

// ---- debug meter

void SceneController::set_debug_on(double x, double y) {
    // Later calls only move the meter and raise it; the field and its listener are made once.
    if (!debugMeter_) {
        debugMeter_ = std::make_shared<rt::TextField>();
        debugMeter_->setMouseEnabled(false);
        debugMeter_->setBackground(true);
        debugMeter_->setBackgroundColor(0xFFFFFF);
        debugMeter_->setBoxSize(120, 24);
        debugMeter_->setText("fps --");
        debugSince_ = nowMs();
        debugListener_ = addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { debugLoop(); });
    }
    debugMeter_->setPosition(x, y);
    if (main) main->addChild(debugMeter_);
}

void SceneController::debugLoop() {
    ++debugFrames_;
    const double now = nowMs();
    if (now - debugSince_ < 1000) return;
    // Uses the real length of the window, which runs slightly past a second: 58 frames in 1016 ms
    // show as "fps 57".
    const double fps = debugFrames_ * 1000.0 / (now - debugSince_);
    debugMeter_->setText("fps " + std::to_string(static_cast<int>(std::lround(fps))));
    debugFrames_ = 0;
    debugSince_ = now;
}
