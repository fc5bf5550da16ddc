/*
 * Fills and runs three popups: a board of goals, a paged book of kinds, and the page for one kind.
 * In each, wireButtons() ties the panel's named children to button codes, and fill() sets the
 * starting picture from the MainScene and the data tables. The board and the book keep arrays of
 * their slots, which wireButtons() must fill before fill() reads them and releaseNamedChildren()
 * empties at the end. Slots are numbered from 1, and a child missing from the panel is skipped.
 * Looking at a goal also changes the scene's own flags, so the board is more than a view.
 */
#include "popups/book_popups.h"

#include <string>

#include "data/tables.h"
#include "game/main_scene.h"
#include "game/screen_parts.h"
#include "pieces/picture_holders.h"
#include "pieces/placed_buttons.h"
#include "popups/panel_parts.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "shell/text_auto_fitter.h"
#include "util/sutility.h"

namespace {

// Gives an empty text when there is no Main or its tables are not there.
std::string jissekiData(int no, int column) {
    Main* root = Main::getInstance();
    return root && root->_tables ? root->_tables->getJissekiData(no, column) : "";
}

}  // namespace

// ------------------------------------------------------------------ the achievements board

JissekiPop::JissekiPop() : Popup(PopupFrames{3, 16, 20, 28, true, true}) {}

// Defaulted here, where TextAutoFitter is a complete type, which a unique_ptr needs in order to
// delete it.
JissekiPop::~JissekiPop() = default;

void JissekiPop::wireButtons() {
    latchChild("fukidashi", SHARE);
    latchChild("closeButton", CLOSE);
    for (int i = 1; i <= JISSEKI_MC_NUM; ++i) {
        // Starts at 1 because the child jissekiMC0 is not a slot but the big picture, which is
        // looked up by name where it is needed.
        jissekiMC[i] = panelChild("jissekiMC" + std::to_string(i));
        if (!jissekiMC[i]) continue;
        latch(*jissekiMC[i], SLOT, i);
        if (main && main->myClickManager) main->myClickManager->setKey(*jissekiMC[i], i);
    }
}

// Sets all slots from the scene's flags and leaves the detail area blank until jissekiUpdate() is
// given a goal.
void JissekiPop::fill() {
    MainScene* scene = mainScene();
    for (int i = 1; i <= JISSEKI_MC_NUM; ++i) {
        auto& slot = jissekiMC[i];
        if (!slot) continue;
        auto number = slot->getChildByNameAs<rt::TextField>("jissekiNoText");
        auto picture = slot->getChildByNameAs<JissekiPicture>("jissekiPicture");
        auto bikkuri = slot->getChildByNameAs<rt::MovieClip>("bikkuri");
        popups::setText(number, std::to_string(i));
        if (picture) {
            picture->change();
            if (picture->picture) picture->picture->gotoFrame(i);
            popups::enable(picture, false);
        }
        popups::enable(number, false);
        // 0 is a goal not reached, 1 one reached but not yet looked at, 2 one looked at. Only 1
        // shows the bikkuri mark, and jissekiUpdate() turns 1 into 2. Without a scene each goal
        // counts as not reached.
        const int32_t flag = scene ? scene->jissekiFlg[i] : 0;
        if (scene && bikkuri) scene->bikkuriVisible(bikkuri.get(), flag == 1);
        // A reached goal shows its picture on frame 1 and hides the number; any other shows the
        // number on frame 2, hides the picture and takes no taps.
        if (flag > 0) {
            slot->gotoAndStop(1);
            popups::show(number, false);
        } else {
            slot->gotoAndStop(2);
            popups::show(picture, false);
            popups::enable(slot, false);
        }
    }
    if (auto c1 = panelChild<Chara>("chara1")) {
        popups::showChara(*c1, scene, 1);
        // Not every clip need have a "stay" label, so it is looked for before jumping to it.
        if (auto m = c1->mc(); m && m->frameOfLabel("stay") > 0) m->gotoAndStop("stay");
        c1->gotoAndPlay(2);
    }
    if (auto c2 = panelChild<Chara>("chara2")) {
        popups::showChara(*c2, scene, 1);
        // Starts at frame 14 where the first character starts at 2, so the two do not move in
        // step.
        c2->gotoAndPlay(14);
    }
    popups::setText(panelChild<rt::TextField>("jissekiNameText"), "");
    if (auto condition = panelChild<rt::TextField>("jissekiJoukenText")) {
        // Later condition texts must go through this fitter, not straight to the field, to be
        // fitted.
        jissekiJoukenTextFitter = std::make_unique<TextAutoFitter>(condition);
        jissekiJoukenTextFitter->setText("");
    }
    if (auto big = panelChild("jissekiMC0")) {
        if (auto picture = big->getChildByNameAs<JissekiPicture>("jissekiPicture")) picture->change();
        // The number and the mark inside the big picture stay hidden; jissekiUpdate() shows only
        // the picture around them.
        popups::show(big->getChildByName("jissekiNoText"), false);
        popups::show(big->getChildByName("bikkuri"), false);
        big->setVisible(false);
    }
    // The frame of the big picture and the selection wait for the first goal chosen.
    popups::show(panelChild<rt::DisplayObject>("jissekiWaku"), false);
    popups::show(panelChild<rt::DisplayObject>("jissekiSelect"), false);
    popups::enable(panelChild<rt::DisplayObject>("closeButton"), true);
    // The bubble takes no taps until a goal is chosen, when jissekiUpdate() enables it.
    for (const char* name : {"jissekiSelect", "jissekiMC0", "fukidashi"})
        popups::enable(panelChild<rt::DisplayObject>(name), false);
}

// Shows one goal in the detail area and, if it was new, marks it as looked at.
void JissekiPop::jissekiUpdate(int32_t jissekiNo) {
    MainScene* scene = mainScene();
    // The range is tested first, since the number is used as an index into both jissekiMC and the
    // scene's flags.
    if (jissekiNo < 1 || jissekiNo > JISSEKI_MC_NUM || !jissekiMC[jissekiNo]) return;
    auto& slot = jissekiMC[jissekiNo];
    if (auto select = panelChild("jissekiSelect")) {
        select->setPosition(slot->x(), slot->y());
        select->setVisible(true);
    }
    // Column 1 of the goal's row is its name and column 2 its condition.
    popups::setText(panelChild<rt::TextField>("jissekiNameText"), jissekiData(jissekiNo, 1));
    if (jissekiJoukenTextFitter)
        jissekiJoukenTextFitter->setText(Sutility::kaigyo_henkan(jissekiData(jissekiNo, 2)));
    popups::show(panelChild<rt::DisplayObject>("jissekiWaku"), true);
    if (auto big = panelChild("jissekiMC0")) {
        big->setVisible(true);
        if (auto picture = big->getChildByNameAs<JissekiPicture>("jissekiPicture");
            picture && picture->picture)
            picture->picture->gotoFrame(jissekiNo);
    }
    if (scene && scene->jissekiFlg[jissekiNo] == 1) {
        // Written before the scan below, or the goal just looked at would still count as unseen.
        scene->jissekiFlg[jissekiNo] = 2;
        if (auto bikkuri = slot->getChildByNameAs<rt::MovieClip>("bikkuri"))
            scene->bikkuriVisible(bikkuri.get(), false);
        bool unseen = false;
        // Scans the scene's full range of goals, not just the board's slots, so the footer button
        // keeps its mark while any goal is still at 1.
        for (int i = 1; i <= MainScene::JISSEKI_MAX; ++i) unseen = unseen || scene->jissekiFlg[i] == 1;
        if (scene->footer && scene->footer->mokuhyouButton && scene->footer->mokuhyouButton->bikkuri)
            scene->bikkuriVisible(scene->footer->mokuhyouButton->bikkuri.get(), unseen);
    }
    if (auto bubble = panelChild("fukidashi")) {
        // Plays the bubble on only from its rest at frame 2. Choosing another goal later does not
        // restart it.
        if (bubble->currentFrame() == 2) bubble->gotoAndPlay(3);
        popups::enable(bubble, true);
    }
}

// A character found on frame 1 has come to the start of its clip again, so it is sent to frame 2
// to keep moving.
void JissekiPop::step() {
    for (const char* name : {"chara1", "chara2"})
        if (auto c = panelChild(name); c && c->currentFrame() == 1) c->gotoAndPlay(2);
}

void JissekiPop::releaseNamedChildren() {
    // destroy() needs the fitter alive, so it comes before the reset, and both come before the
    // base class lets go of the children.
    if (jissekiJoukenTextFitter) jissekiJoukenTextFitter->destroy();
    jissekiJoukenTextFitter.reset();
    jissekiMC.fill(nullptr);
    Popup::releaseNamedChildren();
}

// ------------------------------------------------------------------ the picture book

ZukanPop::ZukanPop() : Popup(PopupFrames{3, 19, 20, 0, true, false}) {}

void ZukanPop::wireButtons() {
    for (int i = 1; i <= ZUKAN_MAX; ++i) {
        zukan[i] = panelChild("zukan" + std::to_string(i));
        if (!zukan[i]) continue;
        latch(*zukan[i], ENTRY, i);
        if (main && main->myClickManager) main->myClickManager->setKey(*zukan[i], i);
        // When the entry has a "dummy" child, that child's shape decides where a tap counts
        // instead of the drawn parts.
        if (auto hit = zukan[i]->getChildByName("dummy")) zukan[i]->setHitArea(hit);
    }
    latchChild("nextButton", NEXT);
    latchChild("prevButton", PREV);
    latchChild("closeButton", CLOSE);
}

// Opens on page 1. The number of pages follows from the best rank made so far, or from rank 1
// without a scene.
void ZukanPop::fill() {
    MainScene* scene = mainScene();
    pageNo = 1;
    pageNoMax = pagesFor(scene ? scene->kinokoMaxRank : 1);
    for (int i = 1; i <= ZUKAN_MAX; ++i) {
        if (!zukan[i]) continue;
        if (auto piece = zukan[i]->getChildByNameAs<Kinoko>("kinoko")) piece->changeBig();
        // Remembers where each character stands in the layout. This must happen before
        // zukanUpdate(), which places characters from charaX_ and shifts some of them.
        if (auto chara = zukan[i]->getChildByName("chara")) charaX_[i] = chara->x();
        // The entry takes the tap; nothing inside it does.
        for (const char* part : {"chara", "kinoko", "obi", "waku"})
            popups::enable(zukan[i]->getChildByName(part), false);
    }
    zukanUpdate();
    popups::show(panelChild<rt::DisplayObject>("nextButton"), pageNoMax > 1);
    popups::show(panelChild<rt::DisplayObject>("prevButton"), false);
    popups::setText(panelChild<rt::TextField>("pageNoText"), std::to_string(pageNo));
    popups::setText(panelChild<rt::TextField>("pageNoMaxText"), std::to_string(pageNoMax));
    // Off while the popup opens; step() turns them on at BUTTONS_FRAME.
    for (const char* name : {"nextButton", "prevButton", "closeButton"})
        popups::enable(panelChild<rt::DisplayObject>(name), false);
}

void ZukanPop::step() {
    if (currentFrame() == BUTTONS_FRAME)
        for (const char* name : {"nextButton", "prevButton", "closeButton"})
            popups::enable(panelChild<rt::DisplayObject>(name), true);
}

// Redraws the entries for pageNo. An entry is in one of three states: made and unlocked (character
// in full), made but locked (silhouette beside the picture), or not yet made (blank and closed to
// taps).
void ZukanPop::zukanUpdate() {
    MainScene* scene = mainScene();
    const int32_t best = scene ? scene->kinokoMaxRank : 1;
    // The scene's pageNoMax is used here as the highest unlocked rank; it is not the popup's own
    // pageNoMax, which counts pages.
    const int32_t unlocked = scene ? scene->pageNoMax : 1;
    for (int i = 1; i <= ZUKAN_MAX; ++i) {
        auto& entry = zukan[i];
        if (!entry) continue;
        // Ranks run on from page to page: if ZUKAN_MAX were 9, entry 2 on page 3 would be rank (3
        // - 1) * 9 + 2 = 20.
        const int32_t rank = (pageNo - 1) * ZUKAN_MAX + i;
        auto chara = entry->getChildByNameAs<Chara>("chara");
        auto piece = entry->getChildByNameAs<Kinoko>("kinoko");
        auto obi = entry->getChildByNameAs<rt::MovieClip>("obi");
        auto waku = entry->getChildByNameAs<rt::MovieClip>("waku");
        if (rank <= best) {
            if (chara) {
                chara->setVisible(true);
                // The same entries serve every page, so position, silhouette and picture are first
                // put back to the unlocked state; otherwise a shift from the last page would
                // remain.
                chara->setX(charaX_[i]);
                popups::showChara(*chara, scene, rank);
                popups::silhouette(*chara, false);
            }
            popups::show(piece, false);
            if (rank > unlocked) {
                // Made but not yet unlocked for spawning: a still silhouette over the picture,
                // stepped aside so that the picture shows beside it.
                if (chara) {
                    chara->setX(charaX_[i] - LOCKED_CHARA_SHIFT);
                    popups::silhouette(*chara, true);
                    popups::freeze(*chara);
                }
                if (piece) {
                    piece->setVisible(true);
                    if (auto picture = piece->picture()) picture->gotoFrame(rank);
                }
            }
            popups::show(obi, true);
            if (obi) popups::setText(obi->getChildByNameAs<rt::TextField>("rankText"), std::to_string(rank));
            if (waku) waku->gotoAndStop(1);
            popups::enable(entry, true);
        } else {
            // Hides all that an earlier page may have shown in this entry, and frame 2 of waku
            // stands for the blank state.
            popups::show(chara, false);
            popups::show(piece, false);
            popups::show(obi, false);
            if (waku) waku->gotoAndStop(2);
            popups::enable(entry, false);
        }
    }
}

void ZukanPop::next() {
    ++pageNo;
    // Holds the page at the last one and hides the button there: with 3 pages, going on from page
    // 2 gives 3 and hides it.
    if (pageNo >= pageNoMax) {
        pageNo = pageNoMax;
        popups::show(panelChild<rt::DisplayObject>("nextButton"), false);
    }
    popups::show(panelChild<rt::DisplayObject>("prevButton"), true);
    popups::setText(panelChild<rt::TextField>("pageNoText"), std::to_string(pageNo));
    // Comes after pageNo is settled, since the ranks are worked out from it.
    zukanUpdate();
}

// The mirror of next(): stops at page 1, hides prevButton there, and brings nextButton back, as a
// later page now exists.
void ZukanPop::prev() {
    --pageNo;
    if (pageNo <= 1) {
        pageNo = 1;
        popups::show(panelChild<rt::DisplayObject>("prevButton"), false);
    }
    popups::show(panelChild<rt::DisplayObject>("nextButton"), true);
    popups::setText(panelChild<rt::TextField>("pageNoText"), std::to_string(pageNo));
    zukanUpdate();
}

void ZukanPop::releaseNamedChildren() {
    // Drops the popup's own references to the entries before the base class releases the children.
    zukan.fill(nullptr);
    Popup::releaseNamedChildren();
}

// ------------------------------------------------------------------ one kind of the book

void ZukanSyousaiPop::wireButtons() {
    latchChild("closeButton", CLOSE);
    latchChild("chara", CHARA);
    latchChild("shareButton", SHARE);
    latchChild("twitterButton", TWITTER);
    latchChild("lineButton", LINE);
}

void ZukanSyousaiPop::_start(rt::DisplayObject& owner, int32_t rank) {
    // Stored before the base class starts the popup, so that the rank is in place whenever fill()
    // runs.
    kinokoRank = rank;
    Popup::_start(owner);
}

void ZukanSyousaiPop::fill() {
    MainScene* scene = mainScene();
    if (!pop) return;
    popups::setText(panelChild<rt::TextField>("nameText"), popups::kinokoData(kinokoRank, 1));
    popups::setText(panelChild<rt::TextField>("rankText"), std::to_string(kinokoRank));
    if (auto chara = panelChild<Chara>("chara")) {
        chara->change(scene ? scene->setCharaMC(kinokoRank) : nullptr);
        // The character shows only for an unlocked rank, by the same scene limit as in the book;
        // without a scene it is left visible.
        chara->setVisible(!scene || kinokoRank <= scene->pageNoMax);
    }
    if (auto piece = panelChild<Kinoko>("kinoko")) {
        piece->changeBig();
        // The picture's frame number is the rank itself.
        if (auto picture = piece->picture()) picture->gotoFrame(kinokoRank);
    }
    popups::BigNumber output(panelChild<rt::TextField>("spec1Text"), panelChild<rt::TextField>("specPointText"),
                             panelChild<rt::TextField>("spec2Text"), panelChild<rt::TextField>("spec3Text"),
                             SPEC1_X_ALONE);
    // Column 2 of the kind's row is the amount; moneyTexts() turns it into the texts for the four
    // fields given above. The spec4 label has its own pair of x positions and is placed after the
    // amount is shown.
    output.at(SPEC1_X_UNIT, SPEC1_X_ALONE).show(popups::moneyTexts(popups::kinokoNumber(kinokoRank, 2)));
    output.placeLabel(panelChild<rt::TextField>("spec4Text").get(), SPEC4_X_UNIT, SPEC4_X_ALONE);
    // Column 4 is the description, passed through the same kaigyo_henkan() as the conditions on
    // the goals board.
    popups::setText(panelChild<rt::TextField>("setsumeiText"),
                    Sutility::kaigyo_henkan(popups::kinokoData(kinokoRank, 4)));
    for (const char* name : {"closeButton", "chara"})
        popups::enable(panelChild<rt::DisplayObject>(name), true);
}
