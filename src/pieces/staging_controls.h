#pragma once
// The placed clips of the new-kind card and of the title screen, the idle rain and the
// layout guides.
#include <memory>

#include "pieces/kinoko.h"
#include "pieces/picture_holders.h"
#include "pieces/placed_control.h"

// matome, the new-kind card's summary panel (73 frames). It holds on frame 1 until the card
// plays it from 2 (with its rogo, kinoko and hikari); on 26 the card fills the rank digits,
// the name and the output; on 38 the share holder `syea` plays from 2; on 72 the OK holder
// `ok` plays from 3 and the card switches both on; on 73 it stops.
class NewKinokoMatome : public PlacedControl {
public:
    static constexpr int SYEA_FRAME = 38;
    static constexpr int OK_FRAME = 72;

    NewKinokoMatome();

    std::shared_ptr<rt::MovieClip> rogo, kinoko, hikari, syea, shareButton, ok, okButton;
    std::shared_ptr<Kinoko> kinokoPiece;  // kinoko.kinoko, the large mushroom
    std::shared_ptr<NewKinokoRankMC> rank1, rank2, rank3;
    std::shared_ptr<rt::TextField> nameText, spec1Text, spec2Text, spec3Text, spec4Text, specPointText;
    std::shared_ptr<rt::MovieClip> ene, rectan540, waku, book, kinokoWaku;
    std::shared_ptr<rt::DisplayObject> ad;  // rectan540.ad, where the rectangle advert goes

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// titleMC, the title animation: holds on frame 1 (the start lettering hidden and stopped)
// until the title screen plays it; on 2 the logo `rogo` plays from 3; on 53 the lettering
// `start` shows and plays from 3, and the animation stops. `orderChara1`..`orderChara5` are
// the befriended customers, shown by the title screen. The animation never takes a touch
// (the start button lies over it).
class TitleMC : public PlacedControl {
public:
    static constexpr int START_FRAME = 53;

    TitleMC();
    std::shared_ptr<rt::MovieClip> rogo, start;
    std::shared_ptr<rt::MovieClip> orderChara1, orderChara2, orderChara3, orderChara4, orderChara5;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// The rain shown after a minute left idle: loops over frames 2 to 45, starting the six drops
// of the first row on frame 3 and those of the second row on 23; each drop falls once when
// played from its frame 3. It lies over the board and takes no touch.
class HouchiAme : public PlacedControl {
public:
    static constexpr int DROPS = 6;
    HouchiAme();

protected:
    void linkChildren(pieces::ChildLinker& link) override;

private:
    void startRow(int row);
    std::shared_ptr<rt::MovieClip> drops_[2][DROPS];
};

// Layout guides of the art (where an advert or a background goes): hidden from their first
// frame; the background guide also leaves its parent.
class LayoutGuide : public PlacedControl {
public:
    explicit LayoutGuide(bool leaveParent);
    ~LayoutGuide() override;

private:
    void leave();
    rt::ListenerId frameListener_ = 0;
};
