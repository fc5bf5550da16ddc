// The mist sprayer: a spray, the refill and its balloon.
//
// Every spray brings one mushroom at once and starts the thirty-second wait again. The
// sprayer holds its charges (one more per desk rank above 14); the last one starts a
// fifteen-minute refill of running play, which the refill window can shorten with water
// drops, a ticket or a video.
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "popups/kirifuki_kaifuku_pop.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "sound/sound_master.h"
#include "util/sutility.h"

namespace {
constexpr double MASK_Y_READY = 57.7;
constexpr double MASK_Y_PRESSED = 61.9;
}  // namespace

void MainScene::kirifukiButtonLook(int32_t frame) {
    if (!footer || !footer->kirifukiButton) return;
    KirifukiButton& button = *footer->kirifukiButton;
    button.gotoAndStop(frame);
    if (button.kirifukiMask) button.kirifukiMask->setY(frame == 2 ? MASK_Y_PRESSED : MASK_Y_READY);
}

int32_t MainScene::kirifukiButtonFrame() const {
    return footer && footer->kirifukiButton ? footer->kirifukiButton->currentFrame() : 1;
}

void MainScene::loopKirifukiButtonDown() {
    if (onKirifukiButtonDownFlg == 1 && kirifukiButtonFrame() != 3 && getMapAki() > 0) kirifukiStart();
    onKirifukiButtonDownFlg = 0;
}

void MainScene::loopKirifukiButtonUp() {
    if (onKirifukiButtonUpFlg > 0 && kirifukiButtonFrame() != 3) kirifukiButtonLook(1);
    onKirifukiButtonUpFlg = 0;
}

void MainScene::kirifukiStart() {
    if (houchiBonusPop || bookRankUpEvent != 0 || bookRankUpEnsyutsu || newKinokoEvent != 0 ||
        newKinokoEnsyutsu || feverEvent != 0 || gomiCancelEvent != 0)
        return;
    if ((tutorialEvent & TUTORIAL_OPENING) == 0 || (tutorialEvent & TUTORIAL_MERGE) == 0) return;
    if ((tutorialEvent & TUTORIAL_TANI) == 0 && tutorialTani > 0) return;
    if ((tutorialEvent & TUTORIAL_GOMI) == 0 && tutorialGomi > 0) return;
    if (main->pro->getPlayOpening() != 0 || kirifuki <= 0) return;
    SoundMaster* sound = main->soundMaster.get();
    // A spray still running is neither restarted nor sounded again.
    if (kiriMC && kiriMC->currentFrame() == 2) {
        if (sound) sound->playSE("se_kirifuki");
        kiriMC->gotoAndPlay(3);
    }
    kirifuki -= 1;
    kirifukiGaugeUpdate();
    kirifukiButtonLook(2);
    if (kirifuki <= 0) {
        if (sound) sound->playSE("se_kirifukiEmpty");
        kirifukiKaifukuFlg = 1;
        kirifukiKaifukuTimeMax = KIRIFUKI_KAIFUKU_MOKUHYOU_TIME;
        kirifukiKaifukuTime = 0;
        kirifukiButtonLook(3);
        kirifukiKaifukuTimeUpdate();
        kirifukiFukidashiUpdate();
    }
    kinokoSyutsugen();
    kirifukiUseJisseki = jissekiAdd(kirifukiUseJisseki);
    jissekiUpdate(11, kirifukiUseJisseki);
    jissekiUpdate(12, kirifukiUseJisseki);
}

void MainScene::kirifukiKaifukuTimeUpdate() {
    if (!footer || !footer->kirifukiButton || !footer->kirifukiButton->kirifukiKaifukuTimeText) return;
    auto& text = footer->kirifukiButton->kirifukiKaifukuTimeText;
    text->setText(Sutility::secHenkan(kirifukiKaifukuTimeMax - kirifukiKaifukuTime));
    text->setVisible(true);
}

void MainScene::kirifukiRefilled() {
    kirifuki = kirifukiMax;
    kirifukiGaugeUpdate();
    kirifukiButtonLook(1);
    if (footer && footer->kirifukiButton && footer->kirifukiButton->kirifukiKaifukuTimeText)
        footer->kirifukiButton->kirifukiKaifukuTimeText->setVisible(false);
    // The refill is over: a spray from now on is a spray, not part of the refill.
    kirifukiKaifukuFlg = 0;
    kirifukiKaifukuTime = 0;
    kirifukiKaifukuTimeMax = 0;
}

void MainScene::kirifukiKaifukuStep() {
    auto* pop = dynamic_cast<KirifukiKaifukuPop*>(kirifukiKaifukuPop.get());
    if (kirifukiKaifukuFlg != 1 || (pop && pop->waterEvent != 0)) return;
    kirifukiKaifukuTime += 1;
    if (kirifukiKaifukuTime >= kirifukiKaifukuTimeMax) {
        if (kirifukiKaifukuPop) {
            // The window's own jar carries the water to the sprayer and fills it.
            kirifukiKaifukuTime = kirifukiKaifukuTimeMax;
            if (pop && pop->dougaButton) pop->dougaButton->setVisible(false);
            if (auto* quick = dynamic_cast<Popup*>(kirifukiKaifukuDougaPop.get());
                quick && quick->stat == 1 && quick->currentFrame() < quick->frames().close)
                quick->close();
        } else {
            kirifukiRefilled();
        }
    }
    if (kirifukiKaifukuFlg == 1) kirifukiKaifukuTimeUpdate();
    kirifukiFukidashiUpdate();
    if (pop) pop->kirifukiKaifukuTimeUpdate();
}

void MainScene::kirifukiKaifukuKanryou() {
    if (kirifukiKaifukuTime >= kirifukiKaifukuTimeMax)
        kirifukiRefilled();
    else
        kirifukiKaifukuTimeUpdate();
    kirifukiFukidashiUpdate();
}

void MainScene::kirifukiFukidashiUpdate() {
    if (!footer || !footer->kirifukiFukidashi) return;
    KirifukiFukidashi& balloon = *footer->kirifukiFukidashi;
    auto popIn = [&balloon] {
        if (balloon.currentFrame() == 2) {
            balloon.setVisible(true);
            balloon.gotoAndPlay(3);
        }
    };
    if (kirifukiKaifukuFlg == 1) {
        popIn();
        if (balloon.fukidashi) balloon.fukidashi->gotoAndStop(2);
    } else {
        if (feverEvent == 0 && getMapAki() == 0)
            popIn();
        else if (balloon.currentFrame() != 2)
            balloon.gotoAndStop(2);
        if (balloon.fukidashi) balloon.fukidashi->gotoAndStop(1);
    }
    // A goal notice on the screen keeps clear of the bubble.
    placeJissekiOshirase(false);
}
