/*
 * Ties the fever's video offer and its result card to the MainScene. The offer passes the scene's
 * reward flag up and the grant back down, leaving the video's course to VideoPopup. The card's
 * fill copies the scene's fever totals into its fields and hides them; step then uncovers them by
 * a frame count that runs only at the open pose. Without a scene the figures are zero and nothing
 * is granted.
 */
#include "popups/fever_popups.h"

#include "game/main_scene.h"
#include "pieces/chara.h"
#include "shell/main.h"

int32_t FeverDougaPop::rewardFlag() const {
    MainScene* scene = mainScene();
    return scene ? scene->getRewardFever : 0;
}

void FeverDougaPop::grantReward() {
    if (MainScene* scene = mainScene()) scene->setRewardFever();
}

void FeverDougaPop::fill() {
    MainScene* scene = mainScene();
    for (int i = 1; i <= 2; ++i)
        if (auto chara = panelChild<Chara>("chara" + std::to_string(i))) popups::showChara(*chara, scene, i);
    setVideoReward();
    popups::enable(closeButton(), true);
}

// Restarting only from frame 1 lets a running hop finish; a restart on every call would hold the
// clip at frame 2.
void FeverDougaPop::step() {
    // The second character hops over and over; the first stands still.
    if (auto chara2 = panelChild("chara2"); chara2 && chara2->currentFrame() == 1) chara2->gotoAndPlay(2);
}

// ------------------------------------------------------------------ the result card

FeverResult::FeverResult() : Popup(PopupFrames{3, 17, 18, 25, true, true}, "matome") {}

std::shared_ptr<rt::MovieClip> FeverResult::ok() const {
    return panelChild("ok");
}

// The panel's "ok" clip is only a holder that plays into view; the tap is wired to its "okButton"
// child.
void FeverResult::wireButtons() {
    if (auto holder = ok())
        if (auto button = popups::findChild(*holder, "okButton")) latch(*button, CODE_OK);
}

void FeverResult::fill() {
    MainScene* scene = mainScene();
    if (!pop) return;
    if (auto chara = panelChild<Chara>("chara")) popups::showChara(*chara, scene, 1);
    const int32_t counts[3] = {scene ? scene->feverKinokoMergeNum : 0,
                               scene ? scene->feverKinokoSyutsugenNum : 0, scene ? scene->feverComboNum : 0};
    const char* texts[3] = {"kinokoMergeText", "kinokoSyutsugenText", "comboText"};
    const char* marks[3] = {"kinokoMergeNew", "kinokoSyutsugenNew", "comboNew"};
    for (int i = 0; i < 3; ++i) {
        auto field = panelChild<rt::TextField>(texts[i]);
        popups::setText(field, std::to_string(counts[i]));
        popups::show(field, false);
        popups::show(panelChild<rt::DisplayObject>(marks[i]), false);
    }
    // Built twice because the place for a lone whole part is the field's own x, known only once
    // the first build has found the field.
    bonus_ = popups::BigNumber(
        panelChild<rt::TextField>("bonus1Text"), panelChild<rt::TextField>("bonusPointText"),
        panelChild<rt::TextField>("bonus2Text"), panelChild<rt::TextField>("bonus3Text"), 0);
    // Alone the whole part keeps its place.
    if (bonus_.whole)
        bonus_ =
            popups::BigNumber(bonus_.whole, bonus_.point, bonus_.decimals, bonus_.unit, bonus_.whole->x());
    bonus_.show(popups::moneyTexts(scene ? scene->feverBonus : 0));
    bonus_.setVisible(false);
    popups::show(panelChild<rt::DisplayObject>("bonusPointText"), false);
    popups::enable(ok(), false);
}

void FeverResult::step() {
    MainScene* scene = mainScene();
    if (currentFrame() != frames().pose) return;
    // Counted only at the pose, so the entrance uses up none of the wait: the merge count appears
    // at 24, the spawns at 36.
    ++keikaFrame;
    auto reveal = [&](const char* text, const char* mark, int32_t flag) {
        popups::playSE("se_newKinokoMoji");
        popups::show(panelChild<rt::DisplayObject>(text), true);
        if (flag > 0) popups::show(panelChild<rt::DisplayObject>(mark), true);
    };
    switch (keikaFrame) {
        case MERGE_AT:
            reveal("kinokoMergeText", "kinokoMergeNew", scene ? scene->feverKinokoMergeNew : 0);
            break;
        case SPAWN_AT:
            reveal("kinokoSyutsugenText", "kinokoSyutsugenNew", scene ? scene->feverKinokoSyutsugenNew : 0);
            break;
        case COMBO_AT:
            reveal("comboText", "comboNew", scene ? scene->feverComboNew : 0);
            break;
        case BONUS_AT:
            popups::playSE("se_newKinokoMoji");
            bonus_.setVisible(true);
            break;
        case OK_AT:
            popups::playBGM("bgm_main1");
            if (auto holder = ok()) {
                // The holder takes taps only from here on; fill disabled it so that the OK cannot
                // come before the figures are out.
                holder->gotoAndPlay(3);
                popups::enable(holder, true);
            }
            break;
        default:
            break;
    }
}
