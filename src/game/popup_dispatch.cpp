// The game screen's answers to the menu, the help pages, the share popup and the one-time
// review prompt. Their buttons only latch codes; each row here carries the code out on the
// game's own state, once a frame.
#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "screens/popup_field.h"
#include "screens/share_pop.h"
#include "screens/story_popups.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"
#include "store/my_sql_lite.h"
#include "util/my_util.h"

namespace {

void playSE(Main* main, const char* name) {
    if (main->soundMaster) main->soundMaster->playSE(name);
}

int32_t stored(Main* main, const char* key) {
    // Without a store the answer is 0, which the sound switch below reads as sound being on.
    return main->so ? main->so->data.get(key).toInt32() : 0;
}

void store(Main* main, const char* key, int32_t value) {
    if (!main->so) return;
    main->so->data.set(key, Value(value));
    main->so->flush();
}

}  // namespace

void MainScene::sharePopOpen(bool overStaging) {
    playSE(main, "se_button");
    // The flag only chooses the marker the popup goes below: the one the ending also uses, or the
    // one for ordinary popups.
    story::open<SharePop>(sharePop, *this, overStaging ? layerEnsyutsuDummy : layerPopDummy);
}

void MainScene::menuPopRow() {
    story::drive<MenuPop>(menuPop, [this](MenuPop& menu) {
        switch (menu.onButtonFlg) {
            case MenuPop::CODE_SOUND:
                playSE(main, "se_button");
                // A soundNg of 1 means muted, and showSound(true) goes with that state. The menu's
                // picture, both volumes and the stored value have to change together, since the
                // stored value alone decides what the next press does.
                if (stored(main, "soundNg") == 0) {
                    menu.showSound(true);
                    if (main->soundMaster) {
                        main->soundMaster->volOffBGM();
                        main->soundMaster->volOffSE();
                    }
                    store(main, "soundNg", 1);
                } else {
                    menu.showSound(false);
                    if (main->soundMaster) {
                        main->soundMaster->volOnBGM();
                        main->soundMaster->volOnSE();
                    }
                    store(main, "soundNg", 0);
                }
                break;
            case MenuPop::CODE_REVIEW:
                playSE(main, "se_button");
                MyUtil::_review();
                break;
            case MenuPop::CODE_SHARE:
                sharePopOpen();
                break;
            case MenuPop::CODE_FRIEND:
                playSE(main, "se_button");
                // In a test build this button does not reach the friend page: it moves the stored
                // times back and runs the return from a break on the spot.
                if (Main::TEST_FLAG) {
                    // Test builds: a day away, as if the player had come back tomorrow.
                    const double day = 24.0 * 60 * 60 * 1000;
                    // Both times go back by 86,400,000 ms, one day. A time that was never stored
                    // is skipped and not created, as there is nothing to count from.
                    for (const char* key : {"chudanTimeMoney", "chudanTimeOther"})
                        if (main->so && main->so->data.has(key))
                            main->so->data.set(key, Value(main->so->data.get(key).number() - day));
                    // These run after the times have been moved, so they already work with the
                    // longer absence.
                    houchiOther();
                    houchiBonus();
                    menu.close();
                } else {
                    MyUtil::_line_friend();
                }
                break;
            case MenuPop::CODE_CLOSE:
                playSE(main, "se_closeButton");
                menu.close();
                break;
            case MenuPop::CODE_OPENING:
                playSE(main, "se_button");
                // The flag is set before the change of scene, so that it is in place when
                // MainScene is entered anew.
                main->pro->setPlayOpening(1);
                main->sceneController->toScene(sceneClass<MainScene>());
                break;
            case MenuPop::CODE_ENDING:
                playSE(main, "se_button");
                // The menu is not closed here; the ending goes below its own marker while the menu
                // stays open.
                story::open(endingEnsyutsu, *this, layerEnsyutsuDummy, "EndingEnsyutsu");
                break;
            default:
                break;
        }
    });
}

void MainScene::sharePopRow() {
    story::drive<SharePop>(sharePop, [](SharePop& pop) { story::answerShare(pop); });
}

void MainScene::reviewPop1Row() {
    story::drive<ReviewPop1>(reviewPop1, [this](ReviewPop1& pop) {
        switch (pop.onButtonFlg) {
            case 1:
                playSE(main, "se_button");
                story::open<ReviewPop2>(reviewPop2, *this, layerPopDummy);
                // The first question waits without input, so its buttons cannot latch a second
                // answer while ReviewPop2 is up. reviewPop2Row closes it later.
                popups::enable(pop.pop, false);  // it stays open beneath the second question
                break;
            case 2:
            case 3:
                playSE(main, "se_button");
                // Codes 2 and 3 skip the second question: this popup closes and ReviewPop3 follows
                // directly.
                pop.close();
                story::open<ReviewPop3>(reviewPop3, *this, layerPopDummy);
                break;
            default:
                break;
        }
    });
}

void MainScene::reviewPop2Row() {
    story::drive<ReviewPop2>(reviewPop2, [this](ReviewPop2& pop) {
        // The row runs every frame, mostly with no button pressed, so any other code has to leave
        // before the sound and the closing below.
        if (pop.onButtonFlg != ReviewPop2::CODE_YES && pop.onButtonFlg != ReviewPop2::CODE_NO) return;
        playSE(main, "se_button");
        // The first question is still open beneath and goes together with this one. The notClosing
        // test keeps a close that has already begun from being started again.
        if (auto first = story::as<ReviewPop1>(reviewPop1); popups::notClosing(first)) first->close();
        pop.close();
        story::open<ReviewPop3>(reviewPop3, *this, layerPopDummy);
        // Yes and no both lead to the thanks; only yes goes on to the review, after the popups
        // have been switched.
        if (pop.onButtonFlg == ReviewPop2::CODE_YES) MyUtil::_review();
    });
}

void MainScene::reviewPop3Row() {
    story::drive<ReviewPop3>(reviewPop3, [this](ReviewPop3& pop) {
        if (pop.onButtonFlg != ReviewPop3::CODE_CLOSE) return;
        // The thanks closes with the ordinary button sound, not the close sound.
        playSE(main, "se_button");
        pop.close();
    });
}

void MainScene::helpPopRow() {
    story::drive<HelpPop>(helpPop, [this](HelpPop& help) {
        switch (help.onButtonFlg) {
            case HelpPop::CODE_NEXT:
                playSE(main, "se_button");
                // The row passes the step on without looking at the page number, so the limits at
                // the first and last page are up to HelpPop.
                help.next();
                break;
            case HelpPop::CODE_PREV:
                playSE(main, "se_button");
                help.prev();
                break;
            case HelpPop::CODE_CLOSE:
                playSE(main, "se_closeButton");
                help.close();
                break;
            default:
                break;
        }
    });
}
