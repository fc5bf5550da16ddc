#pragma once
// The scene controller: shows one scene at a time and switches between the registered scene
// classes behind the loading curtain. A switch tells the running scene to stop at once,
// closes the curtain over it, deletes it and builds the next one while the curtain is
// closed (backing the save database up), and opens the curtain once the display keeps up
// with its frame rate again; the new scene then starts. The closed curtain also carries
// the interstitial adverts, during a switch or on the game screen's request.
//
// A switch, in the curtain's frames:
//   request     the old scene gets _remove (or _taiki when parked); curtain frames 2..9
//   frame 10    swap: tear-down of the old scene, creation of the new one, backup
//   hold        the curtain stays on frame 11 until the frame rate has settled and no
//               interstitial or video shows
//   opening     the new scene gets _start (or _fukki); the curtain plays to frame 18 and
//               leaves the root
// A new request in any state starts over from the request. While the app is suspended
// nothing advances.
//
// The settle check counts frames from the request; on the first frame from frame 10 on at
// which the count reaches int(fps x seconds) x share, the frame rate has settled when the
// window took at most that many seconds, else a new window starts. A display that never
// keeps up would hold the curtain for ever: after 3 seconds of failed windows (not
// counting time spent suspended) the curtain opens anyway.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rt/events.h"
#include "rt/movie_clip.h"
#include "shell/loading.h"
#include "shell/scene_class.h"

class Main;
class AdManager;
class KxPushIOS;
class MySqlLite;
namespace rt {
class TextField;
}

class SceneController : public rt::MovieClip {
public:
    using ChangeFunction = std::function<void(SceneClass maeScene, SceneClass tugiScene)>;
    using Scene = std::shared_ptr<rt::DisplayObjectContainer>;

    // Failed settle windows add up to this before the curtain opens anyway.
    static constexpr double FPS_NG_LIMIT_MS = 3000;
    // Children taken from one container in a strip.
    static constexpr int STRIP_MAX = 500;

    SceneController(Main* main, std::shared_ptr<AdManager> adManager, ChangeFunction callChangeFunction);
    ~SceneController() override;

    // --- scenes
    void registScence(SceneClass regClass);
    void toScene(SceneClass TargetClass);
    // Parks the current scene under a new one (at most two parked; a third throws).
    void addScene(SceneClass TargetClass);
    // Back to the most recently parked scene / to the earlier one.
    void toTaikiFukki();
    void toTaikiAndTaikiFukki();

    SceneClass getStartClass() const { return is_start ? targetClass : nullptr; }
    Scene getStartScene() const { return is_start ? targetScene : nullptr; }
    SceneClass getBeforeClass() const;
    SceneClass getTaikiClass() const { return taikiClass; }
    Scene getTaikiScene() const { return taikiScene; }
    SceneClass getTaikiAndTaikiClass() const { return taikiClass2; }
    Scene getTaikiAndTaikiScene() const { return taikiScene2; }
    // The first ancestor of the object (itself included) that is a scene of the current class.
    rt::DisplayObjectContainer* getParentScene(rt::DisplayObject* ddd) const;
    bool _is_start() const { return is_start; }

    void set_scene_change_dispose(bool flg) { disposeFlg = flg; }
    // A frame-rate meter at (x, y) on the root, kept on top at every swap.
    void set_debug_on(double x, double y);

    // The push prompt, once per install, on every device that is not Android.
    void push_display();

    // Suspension and resumption of the app, relayed to the started scene.
    void _chudan();
    void _active();

    // --- curtain, settle check and interstitials
    void set_fps_ok_per(double per = 80) { def_fps_ok_per = per / 100; }
    void set_fps_ok_sec(double sec = 0.5) { def_fps_ok_sec = sec; }
    void onetime_set_fps_ok_per(double per = 80) { onetime_fps_ok_per = per / 100; }
    void onetime_set_fps_ok_sec(double sec = 0.5) { onetime_fps_ok_sec = sec; }
    // Closes the curtain over the running scene and shows an interstitial under it, when
    // one can be shown.
    void showInterNow();
    // From the change hook: asks this switch to show an interstitial under its curtain.
    void showInterSceneChange();
    // The video interstitial has closed.
    void _interMovieEndFunction(bool flg);

    // The per-frame handlers (public for the frame listeners).
    void fpsCheck();
    void cm_loop();

    Main* main;
    std::shared_ptr<AdManager> adManager;
    ChangeFunction callChangeFunction;
    std::shared_ptr<MySqlLite> so_sql;
    std::vector<SceneClass> sceneArr;
    Scene targetScene;
    SceneClass targetClass = nullptr;
    Scene beforeScene;
    SceneClass beforeClass = nullptr;
    Scene taikiScene;
    SceneClass taikiClass = nullptr;
    Scene taikiScene2;
    SceneClass taikiClass2 = nullptr;
    Scene chudanScene;
    int32_t changeDiv = 0;  // 0 replace, 1 park and add, 2 return to a parked scene
    bool is_start = false;
    int32_t firstLoadFlg = 0;
    int32_t pushCnt = 0;
    bool autoDelFlg = false;
    bool disposeFlg = false;

    std::shared_ptr<Loading> loading;
    double def_fps_ok_per = 0.8;
    double def_fps_ok_sec = 0.5;
    double onetime_fps_ok_per = 0;
    double onetime_fps_ok_sec = 0;
    double use_fps_ok_per = 0;
    double use_fps_ok_sec = 0;
    int32_t fpsCnt = 0;
    double fpsCheckTime = 0;  // runtime milliseconds
    int32_t fps_ok_flg = 0;
    bool showInterFlg = false;
    bool cm_disp_checkFlg = false;
    int32_t inter_hairu_flg = 0;
    int32_t inter_hairu_cnt = 0;
    // Failed settle windows of this switch, in running milliseconds; whether the current
    // window spans a suspension (its time does not count).
    double fpsNgTime = 0;
    bool fpsWindowChudan = false;

    std::shared_ptr<KxPushIOS> kxPushIOS;  // the push registration, once asked for

private:
    void sceneChange();
    void startCurtain();
    void swap();
    void openCurtain();
    void beforeSceneDelete();
    void targetSceneCreate();
    void deleteIFScene(const Scene& scene);
    void deleteDisplayObject(rt::DisplayObject& obj);
    void dropScene(Scene& scene);
    bool cm_hairimasu_check();
    bool cm_disp_start();
    void resetInterCounters();
    void curtainOnTop();
    void holdCurtain();
    double nowMs() const;
    void debugLoop();

    rt::ListenerId fpsCheckListener_ = 0;
    rt::ListenerId cmLoopListener_ = 0;
    std::shared_ptr<rt::TextField> debugMeter_;
    rt::ListenerId debugListener_ = 0;
    int debugFrames_ = 0;
    double debugSince_ = 0;
};
