/*
 * Ties a scene's play_loop to its own frame event through one stored listener id; both stop
 * routines drop that listener first.
 */
#include "shell/scene_loop.h"

#include "ads/ad_manager.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "sound/sound_master.h"
#include "util/tutility.h"

void SceneLoop::add() {
    if (id_ != 0) return;
    // Copying this pointer into the lambda makes the handler depend on the scene's lifetime, not
    // on the SceneLoop's.
    IFScene* scene = &scene_;
    id_ = on_.addEventListener(rt::Event::ENTER_FRAME, [scene](rt::Event& e) { scene->play_loop(e); });
}

void SceneLoop::remove() {
    if (id_ != 0) on_.removeEventListener(id_);
    id_ = 0;
}

void SceneLoop::stopForSwitch(Main& main) {
    remove();
    if (main.myClickManager) main.myClickManager->removeEventListenerAll(on_);
    if (main.adManager) main.adManager->_adStopAll();
    Tutility::_stopAllClips(on_);
}

void SceneLoop::park(Main& main) {
    remove();
    if (main.adManager) main.adManager->_adStopAll();
    if (main.soundMaster) main.soundMaster->stopBGM();
}
