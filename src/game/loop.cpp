// The frame loop: the only place where the game advances. One call runs every phase in one
// fixed order; the rules of most phases live in the files of their own rules.
#include <algorithm>
#include <cmath>

#include "ads/ad_manager.h"
#include "game/main_scene.h"
#include "shell/main.h"
#include "shell/pro.h"
#include "sound/sound_master.h"

void MainScene::play_loop(rt::Event&) {
    loopPlayTime();               // A  the play clock
    playFlg = playFlgCheck();     // B  the gate of the economy
    if (playFlg) loopPlayTick();  // C  the half-second and second ticks
    loopButtonDown();             // D  press and move
    loopKirifukiButtonDown();     // E  sprayer press
    loopButtonFlg();              // F  button codes
    loopButtonUp();               // G  release: the drop
    loopKirifukiButtonUp();       // H  sprayer release
    loopCellMarkBlink();          // I
    loopMerge();                  // J  merge groups
    loopKinokoChange();           // K  swapped pieces fly back
    loopMergeGuideWobble();       // L
    loopBookJouka();              // M  experience particles
    loopBookRankUp();             // N  desk rank-up staging
    loopComboClips();             // O
    loopNewKinoko();              // P  new-kind staging
    loopRankHyouji();             // Q  rank labels fade
    loopFever();                  // R  fever
    loopCharaWalk();              // S  shelf characters walk in
    loopCharaJump();              // T  shelf character hop
    loopOrderChara();             // U  visiting customer
    loopOrderEne();               // V  order coins
    loopGomi();                   // W  the snail digests
    loopGomiCancel();             // X  the snail gives a piece back
    loopGomiFukidashi();          // Y  the snail's balloon
    if (tutorialEvent != TUTORIAL_END || main->pro->getPlayOpening() == 1) loopTutorial();  // Z
    // Popups, in their fixed order.
    kinokoSyutsugenPopRow();
    kinokoKaihouKakuninPopRow();
    kinokoKaihouKanryouPopRow();
    newKinokoEnsyutsuRow();
    bookRankUpEnsyutsuRow();
    feverResultRow();
    zukanPopRow();
    zukanSyousaiPopRow();
    kirifukiKaifukuPopRow();
    kirifukiKaifukuDougaPopRow();
    feverDougaPopRow();
    feverKaihouPopRow();
    tutorialPopRow();
    menuPopRow();
    sharePopRow();
    houchiBonusPopRow();
    houchiBonusTrigger();
    orderPopRow();
    orderCancelPopRow();
    orderIrainushiPopRow();
    orderBoxRow();
    orderDougaPopRow();
    orderHousyuuPopRow();
    orderHousyuuDougaPopRow();
    orderKaihouPopRow();
    orderFriendPopRow();
    orderStartRow();
    dougaMissPopRow();
    jissekiPopRow();
    ticketGomiPopRow();
    reviewPop1Row();
    reviewPop2Row();
    reviewPop3Row();
    helpPopRow();
    loopOpeningTaps();    // AZ
    endingEnsyutsuRow();  // the ending card
    loopFeverNokori();    // BB
    loopBikkuriFrame();   // BC
    loopInterMusic();     // BD
}

void MainScene::loopPlayTime() {
    ++playKeikaFrame;
    if (playKeikaFrame < main->fps) return;
    // The play clock counts in every state; above its counters' cap it starts again.
    playTime = playTime >= JISSEKI_PARAM_MAX ? 0 : playTime + 1;
    if (playTime % ORDER_CHARA_TIME == 0 && orderCharaEvent == 0 && main->pro->getPlayOpening() == 0)
        orderCharaVisit();
    jissekiUpdate(1, playTime);
    jissekiUpdate(2, playTime);
    playKeikaFrame = 0;
}

bool MainScene::playFlgCheck() const {
    if (houchiBonusPop) return false;
    if (bookRankUpEvent != 0 || bookRankUpEnsyutsu) return false;
    if (newKinokoEvent != 0 || newKinokoEnsyutsu) return false;
    if (feverEvent >= 8 || feverResult) return false;
    if (gomiCancelEvent != 0) return false;
    const int32_t needed = TUTORIAL_OPENING | TUTORIAL_MERGE | TUTORIAL_KIRIFUKI;
    if ((tutorialEvent & needed) != needed) return false;
    if ((tutorialEvent & TUTORIAL_TANI) == 0 && tutorialTani > 0) return false;
    if ((tutorialEvent & TUTORIAL_GOMI) == 0 && tutorialGomi > 0) return false;
    return main->pro->getPlayOpening() == 0;
}

void MainScene::loopPlayTick() {
    const int32_t fps = std::max(1, main->fps);
    ++playFlgOnKeikaFrame;
    // Two spawn ticks a second at every rate: at the rounded half and at the full second
    // (an odd rate used to halve the spawn pace).
    const int32_t half = static_cast<int32_t>(std::lround(fps / 2.0));
    if (playFlgOnKeikaFrame == half || playFlgOnKeikaFrame >= fps) {
        const int32_t period = feverEvent == 5 ? 1 : 60;
        ++kinokoSyutsugenTime;
        if (kinokoSyutsugenTime >= period) kinokoSyutsugen();
    }
    if (playFlgOnKeikaFrame < fps) return;
    // Test builds count the seconds of play for their per-kind log.
    if (Main::TEST_FLAG) playTimeLogOnly = jissekiAdd(playTimeLogOnly);
    kinokoIncome();
    setMoney();
    setSpec();
    if (kirifukiKaifukuFlg > 0 && (!kirifukiKaifukuPop || !kirifukiKaifukuPopWaterRunning()))
        kirifukiKaifukuStep();
    kirifukiGaugeUpdate();
    feverTimerStep();
    if (kinokoMaxRank >= ORDER_KAIHOU_KINOKO_MAX_RANK && orderFlg <= 0) orderIntervalStep();
    playFlgOnKeikaFrame = 0;
}

void MainScene::loopBikkuriFrame() {
    ++bikkuriFrame;
    if (bikkuriFrame >= BIKKURI_FRAME_MAX) bikkuriFrame = 2;
}

void MainScene::loopInterMusic() {
    const bool shown = main->adManager && main->adManager->_is_disp_interAdMC();
    if (main->soundMaster) {
        if (shown && !isDispInterAdMCKako) {
            main->soundMaster->playBGM("bgm_houchi");
        } else if (!shown && isDispInterAdMCKako) {
            if (newKinokoEnsyutsu)
                main->soundMaster->playBGM("bgm_newKinoko");
            else if (feverEvent >= 1 && feverEvent <= 7)
                main->soundMaster->playBGM("bgm_main3");
            else
                main->soundMaster->playBGM("bgm_main1");
        }
    }
    isDispInterAdMCKako = shown;
}
