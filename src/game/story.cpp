// The opening story: the last mushroom on the mossy desk tells the player, line by line,
// why it is alone, and asks for help. It runs on a new game's first screen, and again when
// the player replays it from the menu (then with a skip button). The story's pieces only
// latch taps; this state machine tells the story from them.
#include "ads/ad_manager.h"
#include "data/tables.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/chara.h"
#include "pieces/hud_controls.h"
#include "pieces/kinoko.h"
#include "pieces/placed_buttons.h"
#include "popups/popup_host.h"
#include "rt/text_field.h"
#include "screens/opening_pieces.h"
#include "screens/popup_field.h"
#include "shell/loading.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "shell/scene_controller.h"
#include "sound/sound_master.h"

namespace {

constexpr int32_t CRY_FRAMES = 36;  // the mushroom sobs again every 1.5 s while it speaks

void playSE(Main* main, const char* name) {
    if (main->soundMaster) main->soundMaster->playSE(name);
}

std::string openingLine(Main* main, int n) {
    return main->_tables ? main->_tables->getOpeningData(n, 1) : std::string();
}

}  // namespace

void MainScene::openingSkipAction() {
    playSE(main, "se_button");
    main->pro->setPlayOpening(0);
    main->sceneController->toScene(sceneClass<MainScene>());
}

void MainScene::loopOpening() {
    auto talker = story::as<OpeningChara>(openingChara);
    auto bubble = story::as<OpeningFukidashi>(openingFukidashi);
    auto button = story::as<OpeningButton>(openingButton);
    TextWrite* writer = bubble ? bubble->textWrite.get() : nullptr;
    auto writeLine = [&](int n) {
        if (!writer) return;
        writer->clearText();
        writer->addText(openingLine(main, n));
        writer->writeStart();
    };
    // The mushroom speaks line n: its sound, its pose, the line typed from the start.
    auto speak = [&](const char* sound, const char* pose, int n) {
        playSE(main, sound);
        if (talker) talker->gotoAndPlay(pose);
        writeLine(n);
    };
    const bool written = !writer || !writer->isStart();
    auto showPrompt = [&] {
        if (written && bubble && bubble->tapMC) bubble->tapMC->setVisible(true);
    };
    auto cry = [&] {
        if (++tutorialOpeningKeikaFrame >= CRY_FRAMES) {
            playSE(main, "se_openingCry");
            tutorialOpeningKeikaFrame = 0;
        }
    };

    switch (tutorialOpening) {
        case 0: {
            // The desk as at the very start, whatever the desk rank: no controls, no pieces,
            // no shelf, all the moss.
            for (rt::DisplayObject* part : std::initializer_list<rt::DisplayObject*>{
                     header.get(), footer.get(), kinokoSyutsugenButton.get(), zukanButton.get(),
                     kinokoSyutsugenRankMaxButton.get(), feverButton.get(), feverDougaButton.get()})
                if (part) part->setVisible(false);
            if (gomiFukidashi) gomiFukidashi->gotoAndStop(2);
            for (int i = 1; i <= MAP_Y_MAX; ++i)
                for (int j = 1; j <= MAP_X_MAX; ++j) {
                    if (kinoko[i][j]) kinoko[i][j]->setVisible(false);
                    if (cell[i][j]) cell[i][j]->setVisible(false);
                }
            for (int n = 1; n <= PAGE_CHARA_MAX; ++n)
                if (chara[n]) chara[n]->setVisible(false);
            for (auto& k : kokeVec)
                if (k) k->setVisible(true);
            auto place = [this](std::shared_ptr<rt::MovieClip>& field, const char* name, double x, double y) {
                if (field) return;
                field = popups::make<rt::MovieClip>(name);
                if (!field) return;
                field->setX(x);
                field->setY(y);
                insertBelow(field, layerMapDummy);
            };
            place(openingChara, OpeningChara::CLASS_NAME, 320, 509);
            place(openingFukidashi, OpeningFukidashi::CLASS_NAME, 316, 631);
            place(openingButton, OpeningButton::CLASS_NAME, 321, 835);
            if (orderSyousaiWaku) freeClip(orderSyousaiWaku);
            tutorialOpening = 1;
            break;
        }
        case 1:
            if (loadingCurtainOpen()) tutorialOpening = 2;
            break;
        case 2:
            break;  // waits for a tap on the mushroom
        case 3:
            playSE(main, "se_openingFukidashi");
            if (talker && talker->zawazawa) talker->zawazawa->setVisible(false);
            if (bubble) {
                bubble->setVisible(true);
                bubble->gotoAndPlay(3);
            }
            tutorialOpening = 4;
            break;
        case 4:
            if (!bubble || bubble->currentFrame() == bubble->totalFrames()) {
                writeLine(1);
                tutorialOpening = 5;
            }
            break;
        case 5:
        case 9:
        case 11:
            showPrompt();
            break;
        case 6:
            speak("se_openingCry", "stay2", 2);
            tutorialOpeningKeikaFrame = 0;
            tutorialOpening = 7;
            break;
        case 7:
            cry();
            showPrompt();
            break;
        case 8:
            speak("se_openingGakkari", "stay3", 3);
            tutorialOpening = 9;
            break;
        case 10:
            speak("se_openingFukidashi", "stay4", 4);
            tutorialOpening = 11;
            break;
        case 12:
            playSE(main, "se_openingCry");
            if (talker) talker->gotoAndPlay("stay2");
            if (writer) {
                // The plea is short and written larger, in the middle of the bubble.
                writer->clearText();
                writer->addText(openingLine(main, TUTORIAL_OPENING_SERIFU_MAX));
                writer->setFontSize(32);
                if (bubble->fukidashiText) {
                    bubble->fukidashiText->setX(-147);
                    bubble->fukidashiText->setY(-25);
                }
                writer->writeStart();
            }
            tutorialOpeningKeikaFrame = 0;
            tutorialOpening = 13;
            break;
        case 13:
            cry();
            if (written) {
                if (button) {
                    button->setVisible(true);
                    button->gotoAndPlay(3);
                }
                tutorialOpening = 14;
            }
            break;
        case 14:
            cry();
            break;
        case 15:
            tutorialEvent |= TUTORIAL_OPENING;
            main->pro->setPlayOpening(0);
            tutorialOpening = 16;  // the switch ends this screen
            main->sceneController->toScene(sceneClass<MainScene>());
            break;
        default:
            break;
    }
}

void MainScene::loopOpeningTaps() {
    if (auto talker = story::as<OpeningChara>(openingChara)) {
        if (talker->onButtonFlg == 1 && tutorialOpening == 2) tutorialOpening = 3;
        talker->onButtonFlg = 0;
    }
    if (auto bubble = story::as<OpeningFukidashi>(openingFukidashi)) {
        bubble->_loop();
        // A tap moves on only once the line is written and the prompt shows.
        if (bubble->onButtonFlg == 1 && bubble->tapMC && bubble->tapMC->visible()) {
            bubble->tapMC->setVisible(false);
            ++tutorialOpening;
        }
        bubble->onButtonFlg = 0;
    }
    if (auto button = story::as<OpeningButton>(openingButton)) {
        if (button->onButtonFlg == 1 && tutorialOpening == 14) {
            playSE(main, "se_button");
            tutorialOpening = 15;
        }
        button->onButtonFlg = 0;
    }
}
