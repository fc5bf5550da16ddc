/*
 * Runs the window that picks the spawn level, up to five neighbouring ranks ending at that level,
 * and the offer to unlock the next kind, followed by that unlock's confirmation and completion
 * popups. Button handlers only record codes and finger positions. At the open pose step compares
 * nextPage and the knob with the values last drawn (nextPageKako, scrollCurrentPositionKako) and
 * redraws on a difference. Whoever draws must therefore update those two as well, or the next step
 * takes the drawing for new input.
 */
#include "popups/kinoko_syutsugen_pop.h"

#include <algorithm>
#include <string>

#include "game/main_scene.h"
#include "shell/main.h"
#include "shell/my_click_manager.h"
#include "util/tutility.h"

namespace {

// Where the window's characters stand, centred on the panel, 101 apart.
constexpr double CHARA_X[6][5] = {
    {0}, {1}, {-49.5, 51.5}, {-100, 1, 102}, {-150.5, -49.5, 51.5, 152.5}, {-201, -100, 1, 102, 203}};

// Shows n in up to three digit holders, the leading digit first; the holders not needed
// are hidden.
void showRange(std::shared_ptr<KinokoRankMC> (&holders)[3], int n) {
    // Missing holders are left out of the list. The raw pointers serve this call only, while the
    // shared pointers in holders keep the objects alive.
    std::vector<BitmapHolder*> list;
    for (auto& h : holders)
        if (h) list.push_back(h.get());
    showDigits(list, n);
}

}  // namespace

KinokoSyutsugenPop::KinokoSyutsugenPop() : Popup(PopupFrames{3, 16, 17, 0, true, false}) {}

void KinokoSyutsugenPop::linkChildren(pieces::ChildLinker& link) {
    Popup::linkChildren(link);
    link(plusButton, "pop.plusButton");
    link(minusButton, "pop.minusButton");
    link(scrollBar, "pop.scrollBar");
    link(scrollCurrentPosition, "pop.scrollCurrentPosition");
    link(okButton, "pop.okButton");
    link(closeButton, "pop.closeButton");
    // charas_ and rankLabels_ are used from index 1, to match the art's names; the hani arrays
    // below start at 0 while their names start at 1.
    for (int i = 1; i <= 5; ++i) {
        link(charas_[i], "pop.chara" + std::to_string(i));
        link(rankLabels_[i], "pop.kinokoRank" + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) {
        link(hani1_[i], "pop.kinokoRankHani1_" + std::to_string(i + 1));
        link(hani2_[i], "pop.kinokoRankHani2_" + std::to_string(i + 1));
    }
    link(newChara, "pop.newChara");
    link(newKinoko, "pop.newKinoko");
    link(newKinokoRankText, "pop.newKinokoRankText");
    link(newKinokoNameText, "pop.newKinokoNameText");
    link(newKinokoSpec4Text, "pop.newKinokoSpec4Text");
    link(kinokoRankMaxText, "pop.kinokoRankMaxText");
    link(rankStar, "pop.rankStar");
    link(specWaku, "pop.specWaku");
    link(priceWaku, "pop.priceWaku");
    link(specLabel, "pop.specLabel");
    link(specCoin, "pop.specCoin");
    link(priceLabel, "pop.priceLabel");
    link(priceCoin, "pop.priceCoin");
    link(rankMaxMC, "pop.rankMaxMC");
}

void KinokoSyutsugenPop::wireButtons() {
    if (!main || !main->myClickManager) return;
    MyClickManager& taps = *main->myClickManager;
    // The codes are captured by value, as the handlers run long after hold has returned. They
    // overwrite onButtonFlg, so it tells the latest event only and is no queue.
    auto hold = [&](const std::shared_ptr<rt::MovieClip>& button, int32_t down, int32_t up, int32_t out) {
        if (!button) return;
        taps.addEventListenerDownUp(
            *button, [this, down](rt::MouseEvent&) { onButtonFlg = down; },
            [this, up](rt::MouseEvent&) { onButtonFlg = up; });
        taps.addEventListenerOut(*button, [this, out](rt::MouseEvent&) { onButtonFlg = out; });
        taps.setDownMeido(*button, 0);
    };
    hold(plusButton, PLUS_DOWN, PLUS_UP, PLUS_OUT);
    hold(minusButton, MINUS_DOWN, MINUS_UP, MINUS_OUT);
    if (scrollBar) {
        taps.addEventListenerDown(*scrollBar, [this](rt::MouseEvent& e) {
            onButtonFlg = BAR_DOWN;
            onScrollBarX = e.stageX();
        });
        taps.addEventListenerMove(*scrollBar, [this](rt::MouseEvent& e) {
            onButtonFlg = BAR_MOVE;
            onScrollBarX = e.stageX();
        });
        taps.setDownMeido(*scrollBar, 0);
    }
    if (closeButton) latch(*closeButton, CLOSE);
    if (okButton) latch(*okButton, OK);
}

// Spreads levels 5 to pageNoMax evenly over 252 units from -126 to 126: with pageNoMax 15, level
// 10 gives 252 * 5 / 10 - 126 = 0. Up to 5 there is nothing to scroll, and the early return also
// avoids dividing by zero at exactly 5.
double KinokoSyutsugenPop::levelToKnob(int32_t level, int32_t pageNoMax) {
    if (pageNoMax <= 5) return SCROLL_CURRENT_POSITION_X_MIN;
    return 252.0 * (level - 5) / (pageNoMax - 5) - 126;
}

// The two ends give the lowest and highest level; in between, the last threshold passed decides.
// With pageNoMax 15 the thresholds lie 28 apart from -126, so x = 0 passes -14 (i = 9) but not 14,
// which gives level 10. With pageNoMax 6 the loop is empty: levelNow stays and the zero divisor is
// never used.
int32_t KinokoSyutsugenPop::knobToLevel(double x, int32_t pageNoMax, int32_t levelNow) {
    if (x <= SCROLL_CURRENT_POSITION_X_MIN) return pageNoMax <= 5 ? pageNoMax : 5;
    if (x >= SCROLL_CURRENT_POSITION_X_MAX) return pageNoMax;
    if (pageNoMax <= 5) return pageNoMax;
    int32_t level = levelNow;
    for (int32_t i = 5; i <= pageNoMax - 2; ++i)
        if (x > 252.0 * (i - 5) / (pageNoMax - 6) - 126) level = i + 1;
    return level;
}

// Recording the position along with the move keeps step from taking the popup's own move for the
// finger's.
void KinokoSyutsugenPop::putKnob(double x) {
    if (scrollCurrentPosition) scrollCurrentPosition->setX(x);
    scrollCurrentPositionKako = x;
}

void KinokoSyutsugenPop::fill() {
    MainScene* scene = mainScene();
    for (auto& h : hani1_)
        if (h) h->change();
    for (auto& h : hani2_)
        if (h) h->change();
    nextPage = scene ? scene->pageNo : 1;
    drawWindow(nextPage);
    putKnob(levelToKnob(nextPage, scene ? scene->pageNoMax : 1));
    if (newKinoko) newKinoko->changeBig();
    drawNext();
    setOkByPrice();
    popups::enable(scrollBar, true);
    // Plus, minus and OK stay dead until step reaches BUTTONS_FRAME.
    popups::enable(plusButton, false);
    popups::enable(minusButton, false);
    popups::enable(okButton, false);
    popups::enable(scrollCurrentPosition, false);
}

// A higher pageNoMax changes the knob's scale even if the level stays: level 10 stands at 0 of 15
// levels but at about -11.5 of 16. The next kind on offer moves on as well.
void KinokoSyutsugenPop::newKinokoKaihou() {
    MainScene* scene = mainScene();
    drawWindow(nextPage);
    putKnob(levelToKnob(nextPage, scene ? scene->pageNoMax : 1));
    drawNext();
}

// level is the window's highest rank: 8 shows ranks 4 to 8, 3 shows ranks 1 to 3. The clamp keeps
// count within CHARA_X, whose rows are indexed by the number of characters shown.
void KinokoSyutsugenPop::drawWindow(int32_t level) {
    MainScene* scene = mainScene();
    const int32_t count = std::clamp(level, 1, 5);
    const int32_t lowest = level < 5 ? 1 : level - 4;
    for (int i = 1; i <= 5; ++i) {
        const bool shown = i <= count;
        popups::show(charas_[i], shown);
        popups::show(rankLabels_[i], shown);
        if (!shown) continue;
        const int32_t rank = lowest + i - 1;
        const double x = CHARA_X[count][i - 1];
        if (charas_[i]) {
            popups::showChara(*charas_[i], scene, rank);
            charas_[i]->setX(x);
        }
        if (rankLabels_[i]) {
            rankLabels_[i]->setX(x);
            popups::setText(rankLabels_[i]->getChildByNameAs<rt::TextField>("kinokoRankText"),
                            std::to_string(rank));
        }
    }
    showRange(hani1_, lowest);
    showRange(hani2_, level);
    popups::setText(kinokoRankMaxText, std::to_string(scene ? scene->pageNoMax : 1));
    nextPageKako = level;
}

void KinokoSyutsugenPop::drawNext() {
    MainScene* scene = mainScene();
    if (!pop) return;
    // Done on the first call only: newCharaX_ must be read before the branch for an unmade kind
    // shifts newChara by 14, or the shift would add up.
    if (!spec_.whole) {
        // Alone, a whole part moves over to where the decimals would end.
        spec_ = popups::BigNumber::shifted(*pop, "newKinokoSpec", ALONE_SHIFT);
        price_ = popups::BigNumber::shifted(*pop, "newKinokoPrice", ALONE_SHIFT);
        if (newChara) newCharaX_ = newChara->x();
    }
    const int32_t next = (scene ? scene->pageNoMax : 1) + 1;
    const bool all = next > MainScene::KINOKO_MAX;
    popups::show(rankMaxMC, all);
    // The casts give the list's elements one common type, without which the braced list could not
    // be deduced.
    for (const auto& part : {std::static_pointer_cast<rt::DisplayObject>(newChara),
                             std::static_pointer_cast<rt::DisplayObject>(newKinoko), rankStar,
                             std::static_pointer_cast<rt::DisplayObject>(newKinokoRankText),
                             std::static_pointer_cast<rt::DisplayObject>(newKinokoNameText), specWaku,
                             specLabel, specCoin, priceWaku, priceLabel, priceCoin,
                             std::static_pointer_cast<rt::DisplayObject>(newKinokoSpec4Text),
                             std::static_pointer_cast<rt::DisplayObject>(okButton)})
        popups::show(part, !all);
    // Returning here also keeps the lookups below from being asked for a rank above KINOKO_MAX.
    if (all) {
        spec_.setVisible(false);
        price_.setVisible(false);
        return;
    }
    if (newChara) {
        popups::showChara(*newChara, scene, next);
        popups::silhouette(*newChara, true);
        popups::freeze(*newChara);
    }
    if (newKinoko && newKinoko->picture()) newKinoko->picture()->gotoFrame(next);
    popups::setText(newKinokoRankText, std::to_string(next));
    const bool reached = scene && scene->kinokoMaxRank >= next;
    if (reached) {
        popups::setText(newKinokoNameText, popups::kinokoData(next, 1));
        spec_.show(popups::moneyTexts(popups::kinokoNumber(next, 2)));
        price_.show(popups::moneyTexts(popups::kinokoNumber(next, 3)));
        popups::show(newKinoko, true);
        if (newChara) newChara->setX(newCharaX_);
    } else {
        // Not yet made on the board: its picture hides and its silhouette steps aside.
        popups::show(newKinoko, false);
        if (newChara) newChara->setX(newCharaX_ + 14);
        popups::setText(newKinokoNameText, "？？？");
        spec_.showAlone("???");
        price_.showAlone("???");
    }
}

// Unlocking takes both the money and a piece of that rank already made: with pageNoMax 7, rank 8
// must have been reached and its price be in hand. step repeats this at the pose, so the button
// follows money earned while the popup is open.
void KinokoSyutsugenPop::setOkByPrice() {
    MainScene* scene = mainScene();
    if (!scene || !okButton || scene->pageNoMax >= MainScene::KINOKO_MAX) return;
    const int32_t next = scene->pageNoMax + 1;
    const bool can = scene->money >= popups::kinokoNumber(next, 3) && scene->kinokoMaxRank >= next;
    okButton->gotoAndStop(can ? 1 : 2);
    // Before frame 15 the OK waits with plus and minus.
    if (currentFrame() >= BUTTONS_FRAME) popups::enable(okButton, can);
}

void KinokoSyutsugenPop::step() {
    MainScene* scene = mainScene();
    const int32_t pageNoMax = scene ? scene->pageNoMax : 1;
    if (currentFrame() == BUTTONS_FRAME) {
        popups::enable(plusButton, true);
        popups::enable(minusButton, true);
        popups::enable(okButton, true);
    }
    if (currentFrame() == frames().pose) {
        // A changed nextPage comes first and puts the knob to match; a knob moved in the same
        // frame is overridden.
        if (nextPage != nextPageKako) {
            drawWindow(nextPage);
            putKnob(levelToKnob(nextPage, pageNoMax));
        } else if (scrollCurrentPosition && scrollCurrentPosition->x() != scrollCurrentPositionKako) {
            // The finger moved the knob: the knob stays where it is put.
            const int32_t level = knobToLevel(scrollCurrentPosition->x(), pageNoMax, nextPageKako);
            scrollCurrentPositionKako = scrollCurrentPosition->x();
            if (level != nextPageKako) {
                // nextPage has to follow, since drawWindow sets only nextPageKako; otherwise the
                // next step would see a difference and jump back to the old level.
                nextPage = level;
                drawWindow(level);
            }
        }
        setOkByPrice();
    }
}

// ------------------------------------------------------------------ the confirmation

void KinokoKaihouKakuninPop::wireButtons() {
    latchChild("yesButton", YES);
    latchChild("noButton", NO);
}

void KinokoKaihouKakuninPop::fill() {
    MainScene* scene = mainScene();
    if (!pop) return;
    const int32_t next = (scene ? scene->pageNoMax : 1) + 1;
    if (auto chara = panelChild<Chara>("newChara")) {
        popups::showChara(*chara, scene, next);
        popups::silhouette(*chara, true);
    }
    popups::setText(panelChild<rt::TextField>("newKinokoNameText"), popups::kinokoData(next, 1));
    if (auto label = panelChild("newKinokoRank"))
        popups::setText(label->getChildByNameAs<rt::TextField>("kinokoRankText"), std::to_string(next));
    popups::BigNumber::shifted(*pop, "newKinokoSpec", KinokoSyutsugenPop::ALONE_SHIFT)
        .show(popups::moneyTexts(popups::kinokoNumber(next, 2)));
    popups::BigNumber::shifted(*pop, "newKinokoPrice", KinokoSyutsugenPop::ALONE_SHIFT)
        .show(popups::moneyTexts(popups::kinokoNumber(next, 3)));
}

// ------------------------------------------------------------------ the unlock done

void KinokoKaihouKanryouPop::wireButtons() {
    // Holder and button share the name "okButton": the outer clip plays into view, the inner one
    // takes the tap.
    if (auto ok = okButton())
        if (auto button = popups::findChild(*ok, "okButton")) latch(*button, OK);
    latchChild("shareButton", SHARE);
    latchChild("twitterButton", TWITTER);
    latchChild("lineButton", LINE);
}

std::shared_ptr<rt::MovieClip> KinokoKaihouKanryouPop::okButton() const {
    return panelChild("okButton");
}

void KinokoKaihouKanryouPop::_start(rt::DisplayObject& owner, int32_t rank) {
    // Stored before the start is handed on, because fill takes its texts and character from
    // kinokoRank.
    kinokoRank = rank;
    Popup::_start(owner);
}

void KinokoKaihouKanryouPop::fill() {
    MainScene* scene = mainScene();
    if (auto chara = panelChild<Chara>("chara")) popups::showChara(*chara, scene, kinokoRank);
    const std::string name = popups::kinokoData(kinokoRank, 1);
    popups::setText(panelChild<rt::TextField>("nameText"), name);
    popups::setText(panelChild<rt::TextField>("rankText"), std::to_string(kinokoRank));
    popups::setText(panelChild<rt::TextField>("setsumeiText"), name + " が生えてきます");
    if (auto fukidashi = panelChild("fukidashi"))
        if (auto inner = popups::findChildAs<rt::MovieClip>(*fukidashi, "fukidashi")) {
            const int32_t pick = Tutility::getRandom(0, 7);
            popups::setText(inner->getChildByNameAs<rt::TextField>("fukidashiText"),
                            MainScene::CHARA_FUKIDASHI[pick]);
        }
    popups::enable(okButton(), false);
    for (const char* name : {"shareButton", "twitterButton", "lineButton"})
        popups::enable(panelChild<rt::DisplayObject>(name), true);
}

void KinokoKaihouKanryouPop::step() {
    auto ok = okButton();
    // Once the OK holder has reached frame 3 the count is over, so the sound, bubble and music are
    // not set off again.
    if (currentFrame() != frames().pose || !ok || ok->currentFrame() >= 3) return;
    const int fps = main ? main->fps : 24;
    ++keikaFrame;
    // Timed in seconds through fps: at 24 the bubble comes at count 48 and the OK, with the music,
    // at 72.
    if (keikaFrame == fps * 2) {
        popups::playSE("se_chara");
        if (auto fukidashi = panelChild("fukidashi")) fukidashi->gotoAndPlay(3);
    }
    if (keikaFrame >= fps * 3) {
        MainScene* scene = mainScene();
        popups::playBGM(scene && scene->feverEvent > 0 ? "bgm_main3" : "bgm_main1");
        ok->gotoAndPlay(3);
        popups::enable(ok, true);
        keikaFrame = 0;
    }
}
