// The heads-up buttons: what each latched button code does.
#include "game/main_scene.h"
#include "shell/log_scene.h"
#include "shell/main.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"

void MainScene::loopButtonFlg() {
    if (onButtonFlg == 2) {
        // The maker's apps; in test builds the state viewer.
        if (main->soundMaster) main->soundMaster->playSE("se_button");
        if (Main::TEST_FLAG) main->sceneController->toScene(sceneClass<LogScene>());
    }
    onButtonFlg = 0;
}
