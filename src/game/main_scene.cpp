#include "game/main_scene.h"

#include "ads/ad_manager.h"
#include "pieces/library_clip.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "shell/log_scene.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "shell/pro.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"

MainScene::MainScene() : main(Main::getInstance()) {
    setMouseEnabled(false);
    loop_.add();
    if (main->adManager && main->adManager->interAdMC) {
        main->adManager->interAdMC->setHouchiDispSec(60);
        main->adManager->interAdMC->setHouchiOn(true);
        main->adManager->interAdMC->setChudanFukkiOn(true);
    }
    if (rt::Library* library = rt::Runtime::current().services().library.get())
        mc = library->create("MainSceneArt");
    if (!mc) mc = std::make_shared<rt::MovieClip>();
    addChild(mc);
    header = mc->getChildByNameAs<rt::MovieClip>("header");
    footer = mc->getChildByNameAs<rt::MovieClip>("footer");
    // The top and bottom controls keep to the edges of a taller display.
    const int32_t sa = -main->pro->getStdY();
    if (header) header->setY(header->y() - sa);
    if (footer) footer->setY(footer->y() + sa);
    if (header) {
        if (auto jisyaButton = header->getChildByName("jisyaButton")) {
            main->myClickManager->addEventListener(*jisyaButton,
                                                   [this](rt::MouseEvent&) { onButtonFlg = 1; });
            main->myClickManager->setDownMeido(*jisyaButton, 0);
        }
    }
}

MainScene::~MainScene() = default;

void MainScene::_start() {
    if (main->ad_fotter) main->ad_fotter->_start();
}

void MainScene::play_loop(rt::Event&) {
    if (onButtonFlg == 1) {
        if (main->soundMaster) main->soundMaster->playSE("se_button");
        // The header's app button opens the maker's app wall; in test builds the state viewer.
        if (Main::TEST_FLAG) main->sceneController->toScene(sceneClass<LogScene>());
    }
    onButtonFlg = 0;
}

void MainScene::_remove() {
    loop_.stopForSwitch(*main);
    dataSave();
}

void MainScene::_delete() {
    pieces::releaseRoot(*this, main);
    header.reset();
    footer.reset();
    mc.reset();
    removeChildren();
}

void MainScene::_taiki() {
    loop_.park(*main);
}

void MainScene::_fukki() {
    loop_.add();
}

void MainScene::_chudan() {
    loop_.remove();
    stampIdleClock("chudanTimeMoney", main->pro->getChudanOK_money());
    stampIdleClock("chudanTimeOther", main->pro->getChudanOK_other());
    dataSave();
}

void MainScene::_active() {
    loop_.restart();
}

void MainScene::stampIdleClock(const char* key, int32_t allowed) {
    if (!main->so) return;
    if (allowed != 1 && main->so->data.has(key)) return;
    main->so->data.set(key, Value(rt::Runtime::current().clock().wallMs()));
    main->so->flush();
}

void MainScene::dataSave() {
    // The board and its counters are saved here once the game stands on this screen; the
    // backdrop alone has nothing of its own to keep.
    if (main->so) main->so->flush();
}
