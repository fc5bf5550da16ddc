#pragma once
// The spawn-kind chooser and the kind unlock.
//
// KinokoSyutsugenPop, the chooser: the characters of the five-rank window of a spawn level,
// plus and minus (with hold repeat, driven by the game screen) and a knob on a bar to move
// the level, and the next kind to unlock with its output, price and OK. The level chosen
// (nextPage) takes effect when the chooser closes. Plus, minus and OK take touches from
// frame 15; the timeline plays its closing to the end without a stop.
//   codes: 2 plus pressed, 3 plus released, 4 rolled off plus; 5 minus pressed, 6 minus
//   released, 7 rolled off minus; 8 close; 9 bar pressed, 10 moved on the bar (both store
//   the stage x in onScrollBarX); 11 OK.
//
// KinokoKaihouKakuninPop, the confirmation: the next kind as a silhouette, its name, rank,
// output and price. codes: 1 yes, 2 no.
//
// KinokoKaihouKanryouPop, the unlock done: the new kind greets the player; its OK shows three
// seconds into the open pose (when the main music comes back). codes: 1 OK, 2 share,
// 3 twitter, 4 line.
#include <memory>

#include "pieces/chara.h"
#include "pieces/kinoko.h"
#include "pieces/picture_holders.h"
#include "popups/panel_parts.h"
#include "popups/popup.h"

class KinokoSyutsugenPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "KinokoSyutsugenPop";
    static constexpr double SCROLL_CURRENT_POSITION_X_MIN = -126;
    static constexpr double SCROLL_CURRENT_POSITION_X_MAX = 126;
    static constexpr int BUTTONS_FRAME = 15;
    // How far a right-aligned whole part moves over when it stands alone (no unit).
    static constexpr double ALONE_SHIFT = 62;
    enum Code : int32_t {
        PLUS_DOWN = 2,
        PLUS_UP = 3,
        PLUS_OUT = 4,
        MINUS_DOWN = 5,
        MINUS_UP = 6,
        MINUS_OUT = 7,
        CLOSE = 8,
        BAR_DOWN = 9,
        BAR_MOVE = 10,
        OK = 11
    };

    KinokoSyutsugenPop();

    int32_t nextPage = 1;
    double onScrollBarX = 0;
    int32_t plusButtonDownFlg = 0, minusButtonDownFlg = 0;
    int32_t plusButtonDownKeikaFrame = 0, minusButtonDownKeikaFrame = 0;

    std::shared_ptr<rt::MovieClip> plusButton, minusButton, scrollBar, scrollCurrentPosition, okButton,
        closeButton;

    // After an unlock: the window, the knob and the next-kind panel for nextPage.
    void newKinokoKaihou();

    // The knob position of a level, and the level the knob gives (the pageNoMax of the
    // game screen). Level 5 is the left end and pageNoMax the right end; in between the bar
    // is cut into equal parts for the levels 6 to pageNoMax - 1.
    static double levelToKnob(int32_t level, int32_t pageNoMax);
    static int32_t knobToLevel(double x, int32_t pageNoMax, int32_t levelNow);

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;
    void linkChildren(pieces::ChildLinker& link) override;

private:
    void drawWindow(int32_t level);
    void drawNext();
    void setOkByPrice();
    void putKnob(double x);

    int32_t nextPageKako = 0;
    double scrollCurrentPositionKako = 0;
    std::shared_ptr<Chara> charas_[6];
    std::shared_ptr<rt::MovieClip> rankLabels_[6];
    std::shared_ptr<KinokoRankMC> hani1_[3], hani2_[3];
    std::shared_ptr<Chara> newChara;
    std::shared_ptr<Kinoko> newKinoko;
    std::shared_ptr<rt::TextField> newKinokoRankText, newKinokoNameText, newKinokoSpec4Text,
        kinokoRankMaxText;
    // The star and the two frames are drawn shapes, not clips; each frame has its label and coin.
    std::shared_ptr<rt::DisplayObject> rankStar, specWaku, priceWaku, specLabel, specCoin, priceLabel, priceCoin;
    std::shared_ptr<rt::MovieClip> rankMaxMC;
    popups::BigNumber spec_, price_;
    double newCharaX_ = 0;
};

class KinokoKaihouKakuninPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "KinokoKaihouKakuninPop";
    enum Code : int32_t { YES = 1, NO = 2 };
    KinokoKaihouKakuninPop() = default;

protected:
    void wireButtons() override;
    void fill() override;
};

class KinokoKaihouKanryouPop : public Popup {
public:
    static constexpr const char* CLASS_NAME = "KinokoKaihouKanryouPop";
    enum Code : int32_t { OK = 1, SHARE = 2, TWITTER = 3, LINE = 4 };
    KinokoKaihouKanryouPop() = default;

    using Popup::_start;
    void _start(rt::DisplayObject& owner, int32_t rank);

    // The rank just unlocked (the share popup reads it).
    int32_t kinokoRank = 0;

protected:
    void wireButtons() override;
    void fill() override;
    void step() override;

private:
    std::shared_ptr<rt::MovieClip> okButton() const;
};
