#pragma once
// The parts of the game screen's layout that only the game screen has: the header with the
// money, output and desk-rank displays, the footer with the sprayer, order, goals and
// rank-label buttons, the picture-book button, the snail's undo button, the visiting
// customer's bubble and the plain buttons of the header. Their art is in
// assets/clips/game_screen.json; the classes bind their named children by one list.
#include <memory>

#include "pieces/hud_controls.h"
#include "pieces/placed_buttons.h"
#include "rt/text_field.h"

namespace rt {
class Library;
}

// header: the menu, the maker's apps and help buttons; the desk rank in digits (bookRank1,
// bookRank2) or the top-rank sign bookRankMax; the experience bar meter (x scale 0..1);
// money and output as big-number texts; ene, where reward coins fly; the rank-up glow; and
// its inner art `header`, which takes no touch.
class MainSceneHeader : public PlacedControl {
public:
    MainSceneHeader();
    std::shared_ptr<HitBoxButton> menuButton, jisyaButton, helpButton;
    std::shared_ptr<BookRankMC> bookRank1, bookRank2;
    std::shared_ptr<rt::DisplayObject> bookRankMax, meter, ene;
    std::shared_ptr<rt::TextField> money1Text, money2Text, money3Text, moneyPointText;
    std::shared_ptr<rt::TextField> spec1Text, spec2Text, spec3Text, spec4Text, specPointText;
    std::shared_ptr<BookRankUpMC> bookRankUpMC;
    std::shared_ptr<rt::MovieClip> header;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// footer: the sprayer button with its gauge, its charge texts and its balloon; the order,
// goals and rank-label buttons.
class MainSceneFooter : public PlacedControl {
public:
    MainSceneFooter();
    std::shared_ptr<KirifukiButton> kirifukiButton;
    std::shared_ptr<rt::TextField> kirifukiText, kirifukiMaxText;
    std::shared_ptr<KirifukiFukidashi> kirifukiFukidashi;
    std::shared_ptr<OrderButton> orderButton;
    std::shared_ptr<MokuhyouButton> mokuhyouButton;
    // Frame 1 the labels are shown, frame 2 hidden.
    std::shared_ptr<HitBoxButton> rankHyoujiButton;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// zukanButton: opens the picture book; `bikkuri` after a new best kind.
class ZukanButton : public PlacedButton {
public:
    ZukanButton();
    std::shared_ptr<rt::MovieClip> bikkuri;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// gomiCancelButton: gives the snail's last mushroom back; frame 1 normal, frame 2 the
// board-full look.
class GomiCancelButton : public PlacedButton {
public:
    GomiCancelButton();
};

// orderCharaFukidashi: the visiting customer's bubble, as the shelf bubbles. It opens
// beside the customer, on its left where nothing else of the screen lies, and its words
// (one to three lines) stand in the middle of it.
class OrderCharaFukidashi : public CharaFukidashi {
public:
    OrderCharaFukidashi();

private:
    bool placed_ = false;
    double textTop_ = 0, textRoom_ = 0;
};

void registerGameScreenClasses(rt::Library& library);
