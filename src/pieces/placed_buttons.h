#pragma once
// The buttons placed in the screens' art whose only script is the hit box of frame 1:
// the goals button of the footer, the spawn-level button, the order popup's accept or
// cancel button, the video reward button of the order reward and idle-bonus popups, the
// sprayer refill window's video or ticket button, and the chat-friend button.
#include <memory>

#include "pieces/board_marks.h"
#include "pieces/chara.h"
#include "pieces/picture_holders.h"
#include "pieces/placed_control.h"

// A button whose touches count only over its hidden box `dummy` (taken on frame 1).
class PlacedButton : public PlacedControl {
public:
    std::shared_ptr<DummyMC> dummy;

protected:
    // stopOnFirst: the button stands on frame 1 (its other frames are looks its owner picks).
    explicit PlacedButton(bool stopOnFirst);
    void linkChildren(pieces::ChildLinker& link) override;
};

// A button of the art with nothing but its hit box (the summary panel's share and OK).
class HitBoxButton : public PlacedButton {
public:
    explicit HitBoxButton(bool stopOnFirst = false) : PlacedButton(stopOnFirst) {}
};

// footer.mokuhyouButton: opens the achievements board; `bikkuri` marks a goal not yet seen.
class MokuhyouButton : public PlacedButton {
public:
    MokuhyouButton();
    std::shared_ptr<rt::MovieClip> bikkuri;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// footer.orderButton: frame 1 a customer waits, 2 the next one is on the way, 3 orders are
// still locked. `mark` shows while an order runs; `bikkuri` is the attention mark.
class OrderButton : public PlacedButton {
public:
    OrderButton();
    std::shared_ptr<rt::MovieClip> mark, bikkuri;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// kinokoSyutsugenButton: the spawn window, its lowest and highest kind as characters
// (chara1, chara2) and their ranks in digits (rank1_1..rank1_3, rank2_1..rank2_3), which the
// game screen fills and places; `bikkuri` when the next kind can be unlocked.
class KinokoSyutsugenButton : public PlacedButton {
public:
    KinokoSyutsugenButton();
    std::shared_ptr<Chara> chara1, chara2;
    std::shared_ptr<BookRankMC> rank1_1, rank1_2, rank1_3, rank2_1, rank2_2, rank2_3;
    std::shared_ptr<rt::MovieClip> bikkuri;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};

// LinePop's pop.friendButton: opens the chat-friend page.
class FriendButton : public PlacedButton {
public:
    FriendButton();
};

// OrderPop's pop.orderButton: frame 1 accepts the order, frame 2 asks whether to cancel it.
class OrderPopButton : public PlacedButton {
public:
    OrderPopButton();
};

// pop.dougaButton of the order reward and idle-bonus popups: watch a video to double the
// reward. Its text `xText` (the factor) never takes a touch. The button shimmers on a loop.
class DougaButton : public PlacedButton {
public:
    DougaButton();
    std::shared_ptr<rt::TextField> xText;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
    void firstFrame() override;
};

// waku.dougaButton of the sprayer refill window: frame 1 the video look, frame 2 the ticket
// look with the tickets held (kirifukiTicketWaku, kirifukiTicketXText, kirifukiTicketText).
class KirifukiDougaButton : public PlacedButton {
public:
    KirifukiDougaButton();
    std::shared_ptr<rt::MovieClip> kirifukiTicketWaku;
    std::shared_ptr<rt::TextField> kirifukiTicketXText, kirifukiTicketText;

protected:
    void linkChildren(pieces::ChildLinker& link) override;
};
