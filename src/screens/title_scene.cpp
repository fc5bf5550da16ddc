/*
 * Builds the title screen from library art and runs it frame by frame. A tap leaves its code in
 * onButtonFlg; play_loop acts on it and clears it, then lets runTitle follow the animation and
 * popupRows answer the open popups. The start button is disabled at construction and enabled by
 * runTitle once the animation is far enough. The other lifecycle methods mostly pass through to
 * loop_, while _delete lets go of the popups, the art and its parts.
 */
#include "screens/title_scene.h"

#include <string>

#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "pieces/library_clip.h"
#include "popups/popup_host.h"
#include "rt/library.h"
#include "rt/runtime.h"
#include "screens/share_pop.h"
#include "screens/story_popups.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "shell/pro.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"
#include "util/my_util.h"
#include "util/tutility.h"

namespace {

rt::Library* library() {
    return rt::Runtime::current().services().library.get();
}

// Never returns null: a part missing from the art becomes an empty clip outside the display tree,
// so the constructor can place and hook every part without checking.
std::shared_ptr<rt::MovieClip> part(const std::shared_ptr<rt::MovieClip>& in, const char* name) {
    auto found = in ? in->getChildByNameAs<rt::MovieClip>(name) : nullptr;
    return found ? found : std::make_shared<rt::MovieClip>();
}

}  // namespace

TitleScene::TitleScene() : main(Main::getInstance()) {
    setMouseEnabled(false);
    if (rt::Library* lib = library()) mc = lib->create("TitleSceneArt");
    if (!mc) mc = std::make_shared<rt::MovieClip>();
    addChild(mc);
    startButton = part(mc, "startButton");
    privacyPolicyButton = part(mc, "privacyPolicyButton");
    friendButton = part(mc, "friendButton");
    shareButton = part(mc, "shareButton");
    titleMC = part(mc, "titleMC");
    layerPopDummy = part(mc, "layerPopDummy");

    loadOK = main->so ? main->so->data.get("loadOK").toInt32() : 0;

    if (auto& inter = main->adManager->interAdMC) {
        inter->setHouchiOn(false);
        inter->setHouchiDispSec(60);
        inter->setChudanFukkiOn(false);
    }

    // With getStdY at -40 both margins are 40: the privacy button moves up by 40 and the other
    // three buttons move down by 40.
    saUe = saShita = -main->pro->getStdY();
    privacyPolicyButton->setY(privacyPolicyButton->y() - saUe);
    startButton->setY(startButton->y() + saShita);
    friendButton->setY(friendButton->y() + saShita);
    shareButton->setY(shareButton->y() + saShita);

    hookButton(startButton, BUTTON_START);
    hookButton(privacyPolicyButton, BUTTON_PRIVACY);
    hookButton(friendButton, BUTTON_FRIEND);
    hookButton(shareButton, BUTTON_SHARE);

    if (main->soundMaster) main->soundMaster->playBGM("bgm_main1");

    // Slot n belongs to customer n, hence one slot more than the maximum. Points stay 0 unless a
    // saved game fills them.
    orderCharaFriendPoint.assign(MainScene::ORDER_CHARA_PICTURE_MAX + 1, 0);
    if (loadOK == 1 && main->so) {
        if (auto saved = main->so->data.get("orderCharaFriendPoint").intVector()) {
            // Stops at the shorter list: a short save leaves the remaining customers at 0, and
            // surplus saved entries are ignored.
            for (std::size_t n = 1; n < orderCharaFriendPoint.size() && n < saved->size(); ++n)
                orderCharaFriendPoint[n] = (*saved)[n];
        }
    }
    for (int n = 1; n <= MainScene::ORDER_CHARA_PICTURE_MAX; ++n) {
        auto chara = titleMC->getChildByName("orderChara" + std::to_string(n));
        if (!chara) continue;
        // Reaching the limit is enough: if a customer needs 100 points, 99 keeps the clip hidden
        // and 100 shows it, provided loadOK is 1.
        chara->setVisible(loadOK == 1 &&
                          orderCharaFriendPoint[n] >= MainScene::ORDER_CHARA_FRIEND_POINT_MAX[n]);
    }

    layerPopDummy->setVisible(false);
    Tutility::toEnabled(*startButton, false);
    Tutility::toEnabled(*titleMC, false);
    Tutility::toEnabled(*layerPopDummy, false);
}

TitleScene::~TitleScene() = default;

// The taps share one field, so of two taps between frames the later one wins. The listener holds a
// bare pointer to the scene and must not fire after the scene is gone.
void TitleScene::hookButton(const std::shared_ptr<rt::MovieClip>& button, int32_t code) {
    main->myClickManager->addEventListener(*button, [this, code](rt::MouseEvent&) { onButtonFlg = code; });
    main->myClickManager->setDownMeido(*button, 0);
}

void TitleScene::_start() {
    loop_.add();
    main->sceneController->push_display();
    // zengamenCnt is only read here; once it is no longer 0, a later start of this scene skips the
    // page.
    if (main->adManager->zengamenCnt == 0) main->adManager->_start_jishaZengamen();
}

void TitleScene::play_loop(rt::Event&) {
    // Done on the first frame only, so later frames leave alone any volume set since.
    if (soundSetFlg == 0) {
        soundSetFlg = 1;
        // The music started at construction; a player who switched sound off hears nothing.
        if (main->so && main->so->data.get("soundNg").toInt32() == 1 && main->soundMaster) {
            main->soundMaster->volOffBGM();
            main->soundMaster->volOffSE();
        }
    }

    auto playSE = [this](const char* name) {
        if (main->soundMaster) main->soundMaster->playSE(name);
    };
    switch (onButtonFlg) {
        case BUTTON_START:
            playSE("se_button");
            main->pro->setTitleSceneToMainScene(1);
            main->sceneController->toScene(sceneClass<MainScene>());
            Tutility::toEnabled(*startButton, false);
            Tutility::toEnabled(*privacyPolicyButton, false);
            Tutility::toEnabled(*friendButton, false);
            break;
        case BUTTON_PRIVACY:
            playSE("se_button");
            MyUtil::webOpen(main->web_domain + "/app_p/privacy.html");
            break;
        case BUTTON_FRIEND:
            // A second press while the invitation stands leaves the one that is open.
            playSE("se_button");
            popups::open(linePop, *this, *layerPopDummy);
            break;
        case BUTTON_SHARE:
            playSE("se_button");
            popups::open(sharePop, *this, *layerPopDummy);
            break;
        default:
            break;
    }
    onButtonFlg = 0;

    ++keikaFrame;
    // With fps at 30 the first 29 calls leave the title alone, and from the 30th on runTitle runs
    // in every call. Holding the counter at fps keeps it from growing without end.
    if (keikaFrame >= main->fps) {
        keikaFrame = main->fps;
        runTitle();
    }
    popupRows();
}

void TitleScene::popupRows() {
    popups::drive(linePop, [](LinePop& pop) {
        // The friend answer does not close the popup; it stays until its close button is pressed.
        if (pop.onButtonFlg == LinePop::CODE_FRIEND) {
            popups::playSE("se_button");
            MyUtil::_line_friend();
        } else if (pop.onButtonFlg == LinePop::CODE_CLOSE) {
            popups::playSE("se_closeButton");
            pop.close();
        }
    });
    popups::drive(sharePop, [](SharePop& pop) { story::answerShare(pop); });
}

void TitleScene::runTitle() {
    // Only a clip standing on frame 1 is started, so a title that has moved on is not told to play
    // again.
    if (titleMC->currentFrame() == 1) titleMC->play();
    if (auto rogo = titleMC->getChildByNameAs<rt::MovieClip>("rogo")) {
        const int frame = rogo->currentFrame();
        if (frame != rogoFrame_ && main->soundMaster) {
            // The sounds hang on exact frames of the logo: the first every 12 frames from 5 to 41,
            // the second 6 frames after each of the first three. A frame passed over between two
            // looks stays silent, and a change to the logo's timing needs new numbers here.
            if (frame == 5 || frame == 17 || frame == 29 || frame == 41)
                main->soundMaster->playSE("se_titleMoji");
            if (frame == 11 || frame == 23 || frame == 35) main->soundMaster->playSE("se_titleMoji2");
        }
        rogoFrame_ = frame;
    }
    if (auto start = titleMC->getChildByNameAs<rt::MovieClip>("start")) {
        if (start->currentFrame() >= 4) Tutility::toEnabled(*startButton, true);
    }
}

void TitleScene::_remove() {
    loop_.stopForSwitch(*main);
}

// Afterwards titleMC and the buttons are null, and play_loop uses them without a check, so the
// loop must have stopped before this runs.
void TitleScene::_delete() {
    popups::release(linePop);
    popups::release(sharePop);
    pieces::releaseRoot(*this, main);
    startButton.reset();
    privacyPolicyButton.reset();
    friendButton.reset();
    shareButton.reset();
    titleMC.reset();
    layerPopDummy.reset();
    orderCharaFriendPoint.clear();
    mc.reset();
    removeChildren();
}

void TitleScene::_taiki() {
    loop_.park(*main);
}

// keikaFrame and soundSetFlg keep their values, so a resumed title does not wait through its first
// frames again.
void TitleScene::_fukki() {
    loop_.add();
}

void TitleScene::_chudan() {
    loop_.remove();
}

void TitleScene::_active() {
    loop_.restart();
}

std::shared_ptr<rt::MovieClip> TitleScene::setCharaMC(int32_t charaRank) {
    return story::charaClip(charaRank);
}
