/*
 * Moves the app between its running and suspended states, after setting up the display once.
 * _chudan raises chudanFlg, quiets adverts and sound, lets the scene save, stamps the time and
 * stops the frames; _active reverses this, or goes to the title when the stamp is old enough.
 * Their shared state is the root's fields plus two statics, the hold flag and the guard's listener
 * id. Each manager is tested before use, because a root that has not finished starting has empty
 * ones.
 */
#include "shell/main_shori.h"

#include <cmath>
#include <optional>

#include "ads/ad_manager.h"
#include "ads/video_rewards_plus.h"
#include "rt/device.h"
#include "rt/runtime.h"
#include "rt/sound.h"
#include "screens/title_scene.h"
#include "shell/app_descriptor.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"

namespace {

rt::DeviceInfo device() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().device) return *runtime->services().device;
    return rt::DeviceInfo{};
}

// Whole seconds, used both for the stamp and for the comparison with it. Without a runtime it
// gives 0, which _active takes as no stamp.
double wallSeconds() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    return runtime ? std::floor(runtime->clock().wallMs() / 1000.0) : 0;
}

void stopEverySound() {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (runtime && runtime->services().sound) runtime->services().sound->stopAll();
}

void removeGuard(Main& main) {
    if (MainShori::_check_enter_loop != 0) main.removeEventListener(MainShori::_check_enter_loop);
    MainShori::_check_enter_loop = 0;
}

}  // namespace

// Keeps one side of the stage and extends the other to the screen's shape. With a 640 by 1120
// stage (ratio 1.75), a 1080 by 2340 screen is slimmer and gives 640 by 1386, the fraction of
// 1386.67 being cut; a 768 by 1024 screen is squatter and gives 840 by 1120.
MainShori::VisibleSize MainShori::visibleSize(double W, double H, double stageW, double stageH) {
    VisibleSize size{static_cast<int32_t>(stageW), static_cast<int32_t>(stageH)};
    // The negated form also catches NaN, for which every comparison is false; a test with <= 0
    // would let it through.
    if (!(W > 0) || !(H > 0) || !(stageW > 0) || !(stageH > 0)) return size;  // the platform told nothing
    const double screen = H / W;
    const double stage = stageH / stageW;
    if (screen < stage) {
        size.width = static_cast<int32_t>(std::trunc(W / H * stageH));
    } else if (screen > stage) {
        size.height = static_cast<int32_t>(std::trunc(H / W * stageW));
    }
    return size;
}

void MainShori::_constract(Main& main) {
    rt::Runtime* runtime = rt::Runtime::currentOrNull();
    if (!runtime) return;
    rt::Stage& stage = runtime->stage();
    main.fps = static_cast<int32_t>(stage.frameRate());
    stage.setQuality("low");
    stage.setScaleMode(rt::ScaleMode::showAll);
    // Keep-awake, touch-point input and the ambient audio mode are the phone runtime's; this
    // build has no such switches.

    main.vNo = "";
    if (auto descriptor = readApplicationDescriptor()) main.vNo = descriptorVersionNumber(*descriptor);

    const rt::DeviceInfo d = device();
    const VisibleSize size =
        visibleSize(d.screenWidth, d.screenHeight, stage.stageWidth(), stage.stageHeight());
    main.displayWidth = size.width;
    main.displaynHeight = size.height;
    // On a desktop the screen's shape does not count: the full stage height and a width of 640
    // replace the measured size.
    if (d.isDesktop()) {
        main.displaynHeight = static_cast<int32_t>(stage.stageHeight());
        main.displayWidth = 640;
    }
    // Applied last, so it limits the measured and the desktop height alike: 1386 becomes 1270.
    if (main.displaynHeight > main.displayHeightMax) main.displaynHeight = main.displayHeightMax;
}

void MainShori::_chudan(Main& main) {
    // A repeated call must not stamp a later time over the real start of the absence, which would
    // make it look shorter.
    if (main.chudanFlg == 1) return;
    main.chudanFlg = 1;
    if (main.adManager) main.adManager->_adChudanAll();
    if (main.soundMaster) {
        main.soundMaster->chudanBGM();
        main.soundMaster->chudanSEAll();
    }
    // Goes straight to the sound service, so it works even before soundMaster exists.
    stopEverySound();
    {
        // The scene's save and the time of the suspension go in one transaction: a kill
        // between two would leave one of them a suspension behind the other.
        std::optional<MySqlLite::FlushGroup> together;
        if (main.so) together.emplace(*main.so);
        if (main.sceneController) main.sceneController->_chudan();
        if (main.so) {
            main.so->data.set("lastAppData", Value(wallSeconds()));
            main.so->flush();
        }
    }
    removeGuard(main);
    // Silences anything that starts playing on a frame still delivered during the suspension. The
    // old guard is removed first, so two never run together.
    _check_enter_loop = main.addEventListener(rt::Event::ENTER_FRAME, [](rt::Event&) { stopEverySound(); });
    // _active does not restart these polls; a drag is followed again only after a new press.
    if (main.myClickManager) main.myClickManager->moveTimerStopAll();
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull()) {
        rt::Stage& stage = runtime->stage();
        // Read before the rate is zeroed, and only when positive: a remembered 0 would leave the
        // stage without frames after the return.
        if (stage.frameRate() > 0) main.fps = static_cast<int32_t>(stage.frameRate());
        stage.setFrameRate(0);
    }
}

void MainShori::_active(Main& main, int32_t chudan_sec) {
    if (main.chudanFlg == 0) return;
    // This hold and the next one return with chudanFlg still 1, so a later call can resume the app
    // once they are lifted.
    if (main.adManager && main.adManager->auto_active_ng == 1) return;
    if (chudanSystemFlg == 1) return;
    removeGuard(main);
    int32_t fukki_no_ad = 0;
    if (main.adManager) {
        // Taken and cleared at once, so it covers a single resumption. Any value but 0 skips the
        // return to the title, and 1 also suppresses the interstitial at the end.
        fukki_no_ad = main.adManager->fukki_no_ad;
        main.adManager->fukki_no_ad = 0;
        if (main.adManager->adNG) main.adManager->adNG->_fukki();
    }
    if (main.videoRewards && main.videoRewards->videoNG) main.videoRewards->videoNG->_fukki();
    main.chudanFlg = 0;
    if (rt::Runtime* runtime = rt::Runtime::currentOrNull()) runtime->stage().setFrameRate(main.fps);

    if (fukki_no_ad == 0 && main.so) {
        const double last = main.so->data.get("lastAppData").number();
        // With the limit at 900, a stamp of 5000 and a clock at 5900 lead to the title, while 5899
        // resumes the scene. A stamp that is 0 or not finite counts as none.
        if (std::isfinite(last) && last != 0 && wallSeconds() - last >= chudan_sec) {
            if (main.adManager && main.adManager->interAdMC) main.adManager->interAdMC->clear();
            if (main.soundMaster) {
                main.soundMaster->stopBGM();
                main.soundMaster->stopSEAll();
            }
            if (main.adManager) {
                main.adManager->_adStopAll();
                main.adManager->zengamenCnt = 0;
            }
            if (main.sceneController) main.sceneController->toScene(sceneClass<TitleScene>());
            // The old scene is not resumed: sound and adverts were stopped above instead of being
            // replayed.
            return;
        }
    }

    if (main.soundMaster) {
        main.soundMaster->rePlayBGM();
        main.soundMaster->rePlaySEAll();
    }
    if (main.sceneController) main.sceneController->_active();
    if (main.adManager) main.adManager->_adActiveAll();

    // The app is running again by now, so each return below skips only the interstitial.
    SceneController* controller = main.sceneController.get();
    AdManager* ads = main.adManager.get();
    if (controller && controller->pushCnt > 0) {
        controller->pushCnt = 0;  // back from the push permission dialog
        return;
    }
    if (controller && controller->loading && controller->loading->parent() == &main) return;
    if (!ads || ads->_is_disp_jishaZengamen()) return;
    if (fukki_no_ad == 1) return;
    if (!ads->interAdMC || !ads->interAdMC->getChudanFukkiOn()) return;
    if (ads->interAdMC->ad) ads->interAdMC->ad->_onActive();
    if (ads->_start_interAdMC()) ads->warapCallInterFunctionStart(false, 2);
}

void MainShori::_exit(Main&) {
    // Nothing is left to do: the platform ends the process with code 0 once the exiting
    // event has been delivered, and the root saved through the suspension before this.
}

// Forgets the guard's id without removing the listener, which sits on the root that is ending.
void MainShori::_reset() {
    chudanSystemFlg = 0;
    _check_enter_loop = 0;
}
