// The 24 achievements: each watches a counter; when the counter first reaches its target
// the achievement is earned, with its sound, its toast and the goals button's "!".
#include <cmath>

#include "data/tables.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/hud_controls.h"
#include "pieces/library_clip.h"
#include "pieces/picture_holders.h"
#include "rt/number.h"
#include "shell/main.h"
#include "sound/sound_master.h"

void MainScene::jissekiUpdate(int32_t jissekiNo, int32_t value) {
    // Only goals 1 to 24 are in play; the table's later rows are placeholders.
    if (jissekiNo < 1 || jissekiNo > JISSEKI_NUM || jissekiFlg[jissekiNo] != 0) return;
    if (!main || !main->_tables) return;
    // A target that does not read as a number (the table not loaded yet) earns nothing.
    const double target = rt::stringToNumber(main->_tables->getJissekiData(jissekiNo, 3));
    if (!std::isfinite(target) || value < rt::toInt32(target)) return;
    if (main->soundMaster) main->soundMaster->playSE("se_jissekiGet");
    jissekiFlg[jissekiNo] = 1;
    if (footer && footer->mokuhyouButton) bikkuriVisible(footer->mokuhyouButton->bikkuri.get(), true);
    // The toast: made on the first earn, replayed for each one after.
    // A notice clip takes no taps of its own (LibraryClip's default): they go through it to
    // the pieces and buttons it passes over.
    if (!jissekiOshirase) jissekiOshirase = pieces::createClip("JissekiOshirase");
    if (!jissekiOshirase) return;
    insertBelow(jissekiOshirase, layerComboDummy);
    placeJissekiOshirase(true);
    jissekiOshirase->gotoAndPlay(3);
    if (auto picture =
            pieces::childAtPathAs<JissekiPicture>(*jissekiOshirase, "mc.jissekiMC.jissekiPicture")) {
        picture->change();
        if (picture->picture) picture->picture->gotoFrame(jissekiNo);
    }
    for (const char* hidden : {"mc.jissekiMC.bikkuri", "mc.jissekiMC.jissekiNoText"})
        if (auto part = pieces::childAtPath(*jissekiOshirase, hidden)) part->setVisible(false);
    if (auto name = pieces::childAtPathAs<rt::TextField>(*jissekiOshirase, "mc.jissekiNameText"))
        name->setText(main->_tables->getJissekiData(jissekiNo, 1));
}

void MainScene::placeJissekiOshirase(bool fresh) {
    if (!jissekiOshirase) return;
    const KirifukiFukidashi* bubble = footer ? footer->kirifukiFukidashi.get() : nullptr;
    const bool up = bubble && bubble->visible() && bubble->currentFrame() != 2;
    if (!up && !fresh) return;
    jissekiOshirase->setPosition(JISSEKI_OSHIRASE_X, JISSEKI_OSHIRASE_Y + saShita - (up ? JISSEKI_OSHIRASE_RISE : 0));
}
